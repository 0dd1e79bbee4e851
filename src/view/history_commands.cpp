#include "view/history_commands.h"

#include <unistd.h>
#include <cstring>
#include <string>

#include "doc/app_settings.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "platform/app_dialogs.h"
#include "platform/ascii_case.h"
#include "platform/message_box.h"
#include "view/frame_parts.h"
#include "view/link_following.h"
#include "view/nav_history.h"
#include "view/navigation_host.h"
#include "view/scroll_model.h"
#include "view/ui_state.h"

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

std::string SlotText(const char* slot, std::size_t size) {
    return std::string(slot, strnlen(slot, size));
}

// Where an entry was left: its range and percent, and its exact offset when
// the entry still has one for that range.
struct RememberedPlace {
    int32_t range;
    int16_t percent;
    int32_t offset;
};

RememberedPlace PlaceOf(const NavHistory& history, int entry) {
    const int32_t range = history.scrollRange[entry];
    return {range, history.scrollPercent[entry], ExactScrollOffset(history, entry, range)};
}

// The new page reopens where it was left. With the exact offset known for
// the range the page had, it starts at that pixel (a percent alone is off by
// up to a hundredth of the range: 470 pixels on a page of 47,000); the bar
// shows the same percent. Otherwise the remembered range, then the thumb
// position and the code that applies it without a repaint now.
void RestoreScrollPlace(NavigationHost& host, PageDocument* opened, const RememberedPlace& place) {
    PageViewInterface* view = host.ViewOf(opened);
    if (!view) return;
    if (place.offset >= 0) {
        ScrollPlace exact;
        exact.scrollY = place.offset;
        exact.maxScrollY = place.range;
        view->StartAt(exact);
        return;
    }
    view->SetMaxScrollY(place.range != 0 ? place.range : 1);
    view->VScroll(kScrollThumbPosition, place.percent);
    view->VScroll(kScrollApplyPending, 0);
}

}  // namespace

// Documented in history_commands.h
bool CanGoHome(const NavHistory& history) {
    return history.count > 1 && history.current > 0;
}
bool CanGoPrevious(const NavHistory& history) {
    return history.count > 1 && history.current > 0;
}
bool CanGoNext(const NavHistory& history) {
    return history.current < history.top;
}

// Documented in history_commands.h
void GoInHistory(HistoryMove move, NavHistory& history, NavigationHost& host, UiState& ui) {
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
    const RememberedPlace place = PlaceOf(history, target);
    const std::string path = SlotText(history.paths[target], kHistoryPathSize);

    ui.stopRequest = 0;
    // The open takes the URL the history remembers for the file.
    ui.restoringPlace = true;
    const PageSwapResult swap = host.ReplacePage(std::string(), path, kSwapFromHistory);
    ui.restoringPlace = false;
    if (!swap.opened) return;
    if (swap.replaced) RestoreScrollPlace(host, swap.opened, place);
    history.current = static_cast<int16_t>(target);
    history.top = rememberedTop;
    if (full) {
        // The open dropped entry 1 and moved the others down one place.
        if (move != HistoryMove::Home && target > 1) --history.current;
        if (history.top > 1) --history.top;
    }
}

// Documented in history_commands.h
void OnHistoryBoxSelection(NavHistory& history, NavigationHost& host, UiState& ui) {
    HistoryBox* box = host.HistoryTitles();
    const std::optional<int> picked = box ? box->HistoryBoxSelection() : std::nullopt;
    if (!picked) return;
    const int selection = *picked;
    if (selection == box->LastHistorySelection()) return;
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

    const RememberedPlace place = PlaceOf(history, entry);
    const std::string path = SlotText(history.paths[entry], kHistoryPathSize);
    ui.stopRequest = 0;
    ui.restoringPlace = true;
    const PageSwapResult swap = host.ReplacePage(std::string(), path, kSwapFromHistory);
    ui.restoringPlace = false;
    if (swap.replaced) RestoreScrollPlace(host, swap.opened, place);
}

// Documented in history_commands.h
void ReloadPage(PageViewInterface& view, NavHistory& history, const LinkServices& services) {
    UiState& ui = view.Ui();
    NavigationHost& host = services.host;
    PageDocument* const before = host.Shown().document;
    view.SetRelayoutPending();
    ui.reloading = true;
    // The view may be gone after this (its page was replaced).
    const std::string url = host.Shown().Url();
    OpenUrlByType(url, true, services);
    ui.reloading = false;
    PageDocument* const after = host.Shown().document;
    if (after && after != before) RetitleReloadedPage(history, host.TitleOf(after), host.HistoryTitles());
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

    const std::string url = FileUrlForPath(*chosen);
    settings.homePage = chosen->substr(0, kSettingsTextMax);

    const int previousCount = CountInUse(history);
    history.count = 0;
    HistoryBox* box = host.HistoryTitles();
    if (box) box->ClearHistoryTitles();
    if (!host.ReplacePage(url, *chosen, kSwapKeepUrl).replaced) {
        // The old page stays: it is the history's one entry, and the base of
        // its links is its own URL again.
        if (previousCount >= 1) {
            const int last = previousCount - 1;
            if (last != 0) {
                std::memcpy(history.paths[0], history.paths[last], kHistoryPathSize);
                std::memcpy(history.titles[0], history.titles[last], kHistoryTitleSize);
                std::memcpy(history.urls[0], history.urls[last], kHistoryUrlSize);
                history.scrollPercent[0] = history.scrollPercent[last];
                history.scrollRange[0] = history.scrollRange[last];
                history.scrollOffset[0] = history.scrollOffset[last];
                history.offsetRange[0] = history.offsetRange[last];
            }
            history.count = 1;
            history.current = 0;
            history.top = 0;
            host.Shown().SetUrl(SlotText(history.urls[0], kHistoryUrlSize));
            const std::string title = SlotText(history.titles[0], kHistoryTitleSize);
            if (box && !title.empty()) box->AddHistoryTitle(title);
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
void RequestStop(UiState& ui) {
    ui.stopRequest = 1;
}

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
