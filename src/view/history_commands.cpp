#include "view/history_commands.h"

#include <cstring>
#include <string>
#include <unistd.h>

#include "app/main_frame.h"
#include "doc/app_settings.h"
#include "platform/app_dialogs.h"
#include "platform/frame_host.h"
#include "platform/message_box.h"
#include "render/ui_flags.h"
#include "view/link_following.h"
#include "doc/document_template.h"
#include "view/link_state.h"
#include "view/nav_history.h"
#include "view/navigation_host.h"
#include "doc/url.h"

namespace {

// The view's scroll codes used here: the thumb position, and the view's own
// code that applies it without repainting at once.
constexpr int kScrollThumbPosition = 4;
constexpr int kScrollApplyPending = 10;

// Entries in use, kept within the arrays whatever count holds.
int CountInUse(const NavHistory& history) {
    if (history.count < 0) return 0;
    return history.count > kHistoryCapacity ? kHistoryCapacity : history.count;
}

std::string SlotText(const char* slot, std::size_t size) { return std::string(slot, strnlen(slot, size)); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The new page reopens where it was left: the remembered range, then the
// thumb position and the code that applies it without a repaint now.
void RestoreScrollPlace(NavigationHost& host, CQuilletDoc* opened, int32_t range, int16_t percent) {
    LinkView* view = host.ViewOf(opened);
    if (!view) return;
    view->SetMaxScrollY(range != 0 ? range : 1);
    view->VScroll(kScrollThumbPosition, percent);
    view->VScroll(kScrollApplyPending, 0);
}

}  // namespace

// Documented in history_commands.h
bool CanGoHome(const NavHistory& history) { return history.count > 1 && history.current > 0; }
bool CanGoPrevious(const NavHistory& history) { return history.count > 1 && history.current > 0; }
bool CanGoNext(const NavHistory& history) { return history.current < history.top; }

// Documented in history_commands.h
void GoInHistory(HistoryMove move, NavHistory& history, NavigationHost& host) {
    int target = 0;
    switch (move) {
        case HistoryMove::Home:
            if (!CanGoHome(history)) return;
            target = 0;
            break;
        case HistoryMove::Previous:
            if (history.current < 1) return;
            target = history.current - 1;
            break;
        case HistoryMove::Next:
            if (!CanGoNext(history)) return;
            target = history.current + 1;
            break;
    }
    if (target < 0 || target >= CountInUse(history)) return;

    const bool full = history.count == kHistoryCapacity;
    const int16_t rememberedTop = history.top;
    CQuilletDoc* remembered = activeDocument;
    const int32_t range = history.scrollRange[target];
    const int16_t percent = history.scrollPercent[target];
    const std::string path = SlotText(history.paths[target], kHistoryPathSize);

    TheUiFlags().stopRequest = 0;
    CQuilletDoc* opened = host.OpenDocument(path);
    if (!opened) {
        activeDocument = remembered;
        return;
    }
    if (opened != remembered) {
        if (remembered) host.CloseDocument(remembered);
        RestoreScrollPlace(host, opened, range, percent);
    }
    history.current = static_cast<int16_t>(target);
    history.top = rememberedTop;
    if (full) {
        // The open dropped entry 1 and moved the others down one place.
        if (move != HistoryMove::Home && target > 1) --history.current;
        if (history.top > 1) --history.top;
    }
}

// Documented in history_commands.h
void OnHistoryBoxSelection(NavHistory& history, NavigationHost& host) {
    CMainFrame* frame = host.Frame();
    FrameHost* box = frame ? frame->Host() : nullptr;
    if (!box) return;
    const int selection = box->HistoryBoxSelection();
    if (selection == frame->lastHistorySelection) return;
    if (selection < 0) return;
    const std::string title = box->HistoryBoxText(selection);
    if (title.empty()) return;
    const int count = CountInUse(history);
    int entry = -1;
    for (int i = 0; i < count; ++i) {
        if (SlotText(history.titles[i], kHistoryTitleSize) == title) {
            entry = i;
            break;
        }
    }
    if (entry < 0) return;

    CQuilletDoc* remembered = activeDocument;
    const int32_t range = history.scrollRange[entry];
    const int16_t percent = history.scrollPercent[entry];
    const std::string path = SlotText(history.paths[entry], kHistoryPathSize);
    TheUiFlags().stopRequest = 0;
    CQuilletDoc* opened = host.OpenDocument(path);
    if (opened && opened != remembered) {
        if (remembered) host.CloseDocument(remembered);
        RestoreScrollPlace(host, opened, range, percent);
    } else {
        activeDocument = remembered;
    }
}

// Documented in history_commands.h
void ReloadPage(LinkView& view, const LinkServices& services) {
    UiFlags& flags = TheUiFlags();
    view.SetRelayoutPending();
    flags.reloading = 1;
    // The view may be gone after this (its page was replaced).
    OpenUrlByType(CurrentUrl, true, services);
    flags.reloading = 0;
}

// Documented in history_commands.h
void SetupHomepage(NavHistory& history, AppSettings& settings, NavigationHost& host, AppDialogs& dialogs,
                   MessageBox& /*messages*/) {
    OpenFileRequest request;
    request.title = "Open";
    request.fileMustExist = true;
    const std::optional<std::string> chosen = dialogs.AskOpenFileName(request);
    if (!chosen || chosen->empty()) return;
    if (EqualsNoCase(*chosen, settings.homePage)) return;
    if (EqualsNoCase(*chosen, settings.programDir + "/home/" + settings.homePage)) return;

    SetCurrentUrl(FileUrlForPath(*chosen));
    settings.homePage = chosen->substr(0, kSettingsTextMax);

    const int previousCount = CountInUse(history);
    history.count = 0;
    CMainFrame* frame = host.Frame();
    if (frame) frame->ClearHistoryTitles();
    CQuilletDoc* remembered = activeDocument;
    CQuilletDoc* opened = host.OpenDocument(*chosen);
    if (opened && opened != remembered) {
        if (remembered) host.CloseDocument(remembered);
    } else {
        // The old page stays: it is the history's one entry, and the base of
        // its links is its own URL again.
        activeDocument = remembered;
        if (previousCount >= 1) {
            const int last = previousCount - 1;
            if (last != 0) {
                std::memcpy(history.paths[0], history.paths[last], kHistoryPathSize);
                std::memcpy(history.titles[0], history.titles[last], kHistoryTitleSize);
                std::memcpy(history.urls[0], history.urls[last], kHistoryUrlSize);
                history.scrollPercent[0] = history.scrollPercent[last];
                history.scrollRange[0] = history.scrollRange[last];
            }
            history.count = 1;
            history.current = 0;
            history.top = 0;
            SetCurrentUrl(SlotText(history.urls[0], kHistoryUrlSize));
            const std::string title = SlotText(history.titles[0], kHistoryTitleSize);
            if (frame && !title.empty()) frame->AddHistoryTitle(title);
        } else {
            history.count = 0;
            history.current = 0;
            history.top = 0;
        }
    }
    // There is no cache directory to change into: the current directory
    // stays as it is, and nothing is said.
}

// Documented in history_commands.h
void RequestStop() { TheUiFlags().stopRequest = 1; }

// Documented in history_commands.h
bool HistoryCommandState(uint16_t id, const NavHistory& history, CommandState* state) {
    switch (id) {
        case ID_NAV_HOME:
            state->enabled = CanGoHome(history);
            return true;
        case ID_NAV_PREVIOUS:
            state->enabled = CanGoPrevious(history);
            return true;
        case ID_NAV_NEXT:
            state->enabled = CanGoNext(history);
            return true;
        default:
            return false;
    }
}
