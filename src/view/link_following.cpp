#include "view/link_following.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "doc/document_content.h"
#include "doc/folder_listing.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "platform/ascii_case.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/sound_player.h"
#include "view/image_map.h"
#include "view/link_hit_test.h"
#include "view/navigation_host.h"
#include "view/ui_state.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsSoundPath(std::string_view p) {
    return Contains(p, ".wav") || Contains(p, ".WAV");
}
bool IsVideoPath(std::string_view p) {
    return Contains(p, ".mov") || Contains(p, ".MOV") || Contains(p, ".avi") || Contains(p, ".AVI");
}
bool IsPagePath(std::string_view p) {
    return Contains(p, ".htm") || Contains(p, ".HTM") || Contains(p, ".cgi") || Contains(p, ".CGI") ||
           Contains(p, ".prl") || Contains(p, ".PRL") || Contains(p, ".sht") || Contains(p, ".SHT");
}

// A link string made absolute the way the pointer-move handler shows it: as
// written when it holds "://" or begins with "#", else resolved (not
// normalised).
std::string ShownTarget(const std::string& base, std::string_view link) {
    if (Contains(link, "://") || link.starts_with('#')) return std::string(link.substr(0, kUrlMax));
    // A mail link is shown as its own URL, not as a file beside the page.
    if (std::optional<std::string> mail = MailUrlOfLink(link)) return *mail;
    return ResolveReference(base, link);
}

// The end of every left-button action after busy was raised. The idle update
// runs again so that the tool bar no longer shows the busy state (the
// framework's idle loop did this after every message).
void FinishLinkAction(UiState& ui, NavigationHost& host) {
    ui.busy = 0;
    host.EndWaitCursor();
    host.IdleUpdate();
}

}  // namespace

// Documented in link_following.h
const HtmlAnchor* FindFragmentTarget(const DocumentContent& content, std::string_view name) {
    for (const HtmlAnchor* anchor = content.anchorHead; anchor != nullptr; anchor = anchor->next) {
        if (anchor->name == name) return anchor;
    }
    return nullptr;
}

// Documented in link_following.h
bool FragmentScrollY(const DocumentContent& content, std::string_view name, const ViewRect& layoutRect,
                     int32_t scrollY, int32_t* newScrollY) {
    const HtmlAnchor* target = FindFragmentTarget(content, name);
    if (!target) return false;
    const int64_t delta = int64_t(target->y1) - (int64_t(layoutRect.top) + 12);
    *newScrollY = static_cast<int32_t>(std::clamp<int64_t>(int64_t(scrollY) + delta, INT32_MIN, INT32_MAX));
    return true;
}

// Documented in link_following.h
void ScrollToFragment(PageViewInterface& view, std::string_view name) {
    DocumentContent* content = view.Content();
    if (!content) return;
    const HtmlAnchor* target = FindFragmentTarget(*content, name);
    if (!target) return;
    const ViewRect rect = view.LayoutRect();
    const int32_t delta = target->y1 - (rect.top + 12);
    // Not clamped to the scroll range, so that the target line always lands
    // 12 pixels below the top, even near the end of the page.
    const int32_t scrollY =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t(view.ScrollY()) + delta, INT32_MIN, INT32_MAX));
    view.SetScrollY(scrollY);
    const int32_t range = view.MaxScrollY() != 0 ? view.MaxScrollY() : 1;
    const int64_t percent = int64_t(scrollY) * 100 / range;
    ViewWindow* window = view.Window();
    if (window)
        window->SetScrollPos(ScrollBar::Vertical,
                             static_cast<int>(std::clamp<int64_t>(percent, INT32_MIN, INT32_MAX)), true);
    for (HtmlAnchor* anchor = content->anchorHead; anchor != nullptr; anchor = anchor->next) {
        anchor->y1 -= delta;
        anchor->y2 -= delta;
    }
    // The whole area is repainted, so that the repaint rewrites every
    // picture box too.
    if (window) window->InvalidateAll(true);
}

// Documented in navigation_host.h
void PageViewInterface::ScrollToOpenedFragment(std::string_view name) {
    ScrollToFragment(*this, name);
}

// Documented in link_following.h
SplitLink SplitFragment(std::string_view link) {
    const std::size_t hash = link.find('#');
    if (hash == std::string_view::npos) return {std::string(link), std::nullopt};
    return {std::string(link.substr(0, hash)), std::string(link.substr(hash + 1))};
}

namespace {

// A page just opened for a link to its place "#fragment" goes there.
void ScrollOpenedPage(NavigationHost& host, PageDocument* opened,
                      const std::optional<std::string>& fragment) {
    if (!fragment) return;
    if (PageViewInterface* view = host.ViewOf(opened)) view->ScrollToOpenedFragment(*fragment);
}

// A folder opens as its listing page, whatever its name looks like; every
// other path is classified by its name.
LinkTargetDecision ClassifyTarget(std::string_view localPath, const std::vector<MediaAssociation>& table,
                                  LinkDecisionOrder order) {
    if (IsFolderPath(std::string(localPath))) return {LinkTargetKind::Page, {}};
    return ClassifyLocalPath(localPath, table, order);
}

void Launch(const LinkServices& services, const std::string& program, const std::string& path) {
    // The result is ignored: a program that does not start says nothing.
    (void)services.launcher.Launch(program, path);
}

// Launches program with the local file path, unless program hands it to the
// desktop's opener and the file would run there: a page's link must not
// start a program. A program of the media table that is not the opener
// receives the file as its argument and runs nothing of it. False when the
// file was refused (the status line says so).
bool LaunchLocalFile(const LinkServices& services, const std::string& program, const std::string& path) {
    if (HandsFileToDesktop(program) && IsProgramFile(path, services.contentTypes)) {
        services.host.SetStatusText(ProgramRefusedMessage(path));
        return false;
    }
    Launch(services, program, path);
    return true;
}

}  // namespace

// Documented in link_following.h
std::optional<std::string> MailUrlOfLink(std::string_view link) {
    for (std::string_view form : {"mailto:", "Mailto:", "MAILTO:"}) {
        const size_t at = link.find(form);
        if (at != std::string_view::npos) return std::string(link.substr(at, kUrlMax));
    }
    return std::nullopt;
}

// Documented in link_following.h
bool IsWebUrl(std::string_view url) {
    return UrlStartsWithNoCase(url, "http://") || UrlStartsWithNoCase(url, "https://") ||
           UrlStartsWithNoCase(url, "ftp://");
}

// Documented in link_following.h
std::string DesktopOpenedMessage(std::string_view path) {
    return std::string(kDesktopOpenedPrefix) + std::string(path);
}

// Documented in link_following.h
std::string ProgramRefusedMessage(std::string_view path) {
    return std::string(kProgramRefusedPrefix) + std::string(path) + std::string(kProgramRefusedSuffix);
}

// Documented in link_following.h
bool IsMailLink(std::string_view text) {
    return Contains(text, "mailto:") || Contains(text, "Mailto:") || Contains(text, "MAILTO:");
}

// Documented in link_following.h
LinkTargetDecision ClassifyLocalPath(std::string_view localPath, const std::vector<MediaAssociation>& table,
                                     LinkDecisionOrder order) {
    std::string copy(localPath);
    for (const MediaAssociation& entry : table) {
        const size_t n = entry.extension.size();
        // An empty extension would match every path; a longer one than the
        // path has no tail to compare.
        if (n == 0 || n > copy.size()) continue;
        for (size_t i = copy.size() - n; i < copy.size(); ++i) copy[i] = LowerAscii(copy[i]);
        if (std::string_view(copy).substr(copy.size() - n) == entry.extension)
            return {LinkTargetKind::MediaProgram, entry.program};
    }
    if (IsSoundPath(copy)) return {LinkTargetKind::Sound, {}};
    if (order == LinkDecisionOrder::FollowLink) {
        if (IsVideoPath(copy)) return {LinkTargetKind::Video, {}};
        if (IsPagePath(copy)) return {LinkTargetKind::Page, {}};
    } else {
        if (IsPagePath(copy)) return {LinkTargetKind::Page, {}};
        if (IsVideoPath(copy)) return {LinkTargetKind::Video, {}};
    }
    return {LinkTargetKind::Other, {}};
}

// Documented in link_following.h
void OnLinkPointerMove(PageViewInterface& view, NavigationHost& host, ViewCursor linkCursor, int16_t x,
                       int16_t y) {
    if (view.Ui().busy == 1) return;
    DocumentContent* content = view.Content();
    // The link as written, a fragment of another page included.
    const std::optional<std::string> link =
        content ? HitTestLinkTarget(*content, view.LayoutRect(), x, y) : std::nullopt;
    ViewWindow* window = view.Window();
    if (!link) {
        if (window) window->SetCursor(ViewCursor::Arrow);
        host.SetStatusText(" ");
        return;
    }
    if (window) window->SetCursor(linkCursor);
    host.SetStatusText(std::string(kLinkStatusPrefix) + ShownTarget(host.Shown().Url(), *link));
}

// Documented in link_following.h
bool ShowLinkTargetAt(PageViewInterface& view, NavigationHost& host, int16_t x, int16_t y) {
    DocumentContent* content = view.Content();
    const std::optional<std::string> link =
        content ? HitTestLinkTarget(*content, view.LayoutRect(), x, y) : std::nullopt;
    if (!link) return false;
    host.SetStatusText(std::string(kLinkStatusPrefix) + ShownTarget(host.Shown().Url(), *link));
    return true;
}

// Documented in link_following.h
void OnLinkRightButton(PageViewInterface& view, NavigationHost& host, int16_t x, int16_t y) {
    DocumentContent* content = view.Content();
    const HtmlText link = content ? HitTestLink(*content, view.LayoutRect(), x, y) : HtmlText();
    if (link.IsNull() || IsMailLink(link.view())) {
        host.SetStatusText("");
        return;
    }
    const std::string target = AbsoluteUrl(host.Shown().Url(), link.view());
    host.SetStatusText(IsLocalUrl(target) ? std::string() : target);
}

// Documented in link_following.h
void FollowLink(PageViewInterface& view, const LinkServices& services, int16_t x, int16_t y) {
    UiState& ui = view.Ui();
    NavigationHost& host = services.host;
    if (ui.busy == 1) return;
    host.BeginWaitCursor();

    DocumentContent* content = view.Content();
    // The link string is a copy (opening a page frees the clicked one), with
    // the fragment of a link to a place in another page.
    const std::optional<std::string> hit =
        content ? HitTestLinkTarget(*content, view.LayoutRect(), x, y) : std::nullopt;
    if (!hit) {
        host.EndWaitCursor();
        return;
    }
    const std::string& whole = *hit;

    ui.busy = 1;
    ui.stopRequest = 0;
    host.IdleUpdate();

    if (whole.starts_with('#')) {
        ScrollToFragment(view, std::string_view(whole).substr(1));
        FinishLinkAction(ui, host);
        return;
    }
    if (std::optional<std::string> mail = MailUrlOfLink(whole)) {
        // The desktop's mail program writes the message; Pellix sends nothing.
        Launch(services, std::string(kDesktopOpener), *mail);
        host.SetStatusText(std::string(kMailHandedOverPrefix) + *mail);
        FinishLinkAction(ui, host);
        return;
    }

    // The page is what the link names before its "#"; the fragment is the
    // place the page opens at.
    const SplitLink split = SplitFragment(whole);
    const std::string& link = split.page;
    std::optional<std::string> fragment = split.fragment;
    const std::string base = host.Shown().Url();
    std::string target = AbsoluteUrl(base, link);
    if (!IsLocalUrl(target)) {
        // A web or FTP address goes to the desktop's web browser; Pellix
        // itself makes no connection. Anything else does nothing.
        if (IsWebUrl(target)) {
            Launch(services, std::string(kDesktopOpener), target);
            host.SetStatusText(std::string(kWebHandedOverPrefix) + target);
        }
        FinishLinkAction(ui, host);
        return;
    }
    // The target URL is what is shown and compared; the file opened, played
    // or launched is the one the link names, "!", '"' and "$" as written
    // (the normaliser's marks on them name no file).
    std::string fileUrl = AbsoluteFileUrl(base, link);
    std::string localPath = LocalPathOfUrl(fileUrl);

    if (const std::optional<MapPictureHit> map = HitTestMapPicture(*content, x, y, view.ZoomPercent())) {
        std::optional<std::string> mapped = LookupImageMap(localPath, map->dx, map->dy, services.messages);
        if (!mapped || !IsLocalUrl(*mapped)) {
            FinishLinkAction(ui, host);
            return;
        }
        // A map target may name a place in its page ("shapes.htm#circle"),
        // which is no part of the file's name: the page opens at that place.
        SplitLink mappedSplit = SplitFragment(*mapped);
        target = std::move(mappedSplit.page);
        fragment = std::move(mappedSplit.fragment);
        fileUrl = target;
        localPath = LocalPathOfUrl(fileUrl);
    }

    const LinkTargetDecision decision =
        ClassifyTarget(localPath, services.settings.mediaTable, LinkDecisionOrder::FollowLink);
    switch (decision.kind) {
        case LinkTargetKind::MediaProgram:
            LaunchLocalFile(services, decision.program, localPath);
            break;
        case LinkTargetKind::Sound:
            services.sound.PlayAsync(localPath);
            break;
        case LinkTargetKind::Video:
            LaunchLocalFile(services, std::string(kVideoProgram), localPath);
            break;
        case LinkTargetKind::Page: {
            // The page's URL names its file, so that its own relative links
            // and Reload find it again. The new page takes the clicked one's
            // place; the clicked view goes with its document and is not
            // touched again.
            PageSwap swap = kSwapOpenUrl;
            swap.replacing = view.Document();
            const PageSwapResult result = host.ReplacePage(fileUrl, localPath, swap);
            if (result.replaced) ScrollOpenedPage(host, result.opened, fragment);
            break;
        }
        case LinkTargetKind::Other:
            // A file of a type Pellix does not show (or a folder) goes to the
            // desktop's default program for it.
            if (struct stat st; ::stat(localPath.c_str(), &st) != 0) {
                const int error = errno;
                host.SetStatusText(std::string(kCannotOpenPrefix) + localPath + ": " + std::strerror(error));
                break;
            }
            if (LaunchLocalFile(services, std::string(kDesktopOpener), localPath))
                host.SetStatusText(DesktopOpenedMessage(localPath));
            break;
    }
    FinishLinkAction(ui, host);
}

// Documented in link_following.h
void OpenUrlByType(const std::string& whole, bool replaceCurrent, const LinkServices& services) {
    if (!IsLocalUrl(whole)) return;
    // A URL naming a place in its page ("page.htm#part") opens the page
    // there; the page's own URL is what comes before the "#".
    const SplitLink split = SplitFragment(whole);
    const std::string& url = split.page;
    const std::string localPath = LocalPathOfUrl(url);
    NavigationHost& host = services.host;
    const LinkTargetDecision decision =
        ClassifyTarget(localPath, services.settings.mediaTable, LinkDecisionOrder::OpenUrlByType);
    switch (decision.kind) {
        case LinkTargetKind::MediaProgram:
            LaunchLocalFile(services, decision.program, localPath);
            return;
        case LinkTargetKind::Sound:
            services.sound.PlayAsync(localPath);
            return;
        case LinkTargetKind::Page: {
            // Reload opens the page again before the old one is closed (not
            // after), so that a file that can no longer be read leaves the
            // page shown instead of no page and a dangling shown document.
            const PageSwapResult result =
                host.ReplacePage(url, localPath, replaceCurrent ? kSwapReopen : kSwapOpenUrl);
            if (result.replaced) ScrollOpenedPage(host, result.opened, split.fragment);
            return;
        }
        case LinkTargetKind::Video:
            LaunchLocalFile(services, std::string(kVideoProgram), localPath);
            return;
        case LinkTargetKind::Other:
            return;
    }
}

// Documented in link_following.h
bool BusyCommandState(uint16_t id, int16_t busy, CommandState* state) {
    static constexpr uint16_t kRefusedWhileBusy[] = {32804, 32806, 33813, 32795, 32771, 33803,
                                                     32774, 32772, 32773, 32794, 57601, 33823};
    if (id == ID_STOP) {
        state->enabled = busy == 1;
        return true;
    }
    for (uint16_t refused : kRefusedWhileBusy) {
        if (id == refused) {
            state->enabled = busy != 1;
            return true;
        }
    }
    return false;
}
