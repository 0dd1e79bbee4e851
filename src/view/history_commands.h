// The commands that move through the history and reopen pages: Home Page
// (ID_NAV_HOME), Previous (ID_NAV_PREVIOUS) and Next (ID_NAV_NEXT) with their
// enabling rules, the history box's selection, Reload (ID_RELOAD), Setup
// Homepage (ID_SETUP_HOMEPAGE) and Stop (ID_STOP). They work on NavHistory
// (view/nav_history.h), whose recording of
// every open is done by the document's open; these commands then put
// current and top back where the navigation should be.
//
// Stop and history navigation: Home Page, Previous, Next and the history box
// clear stopRequest before they open a page, as following a link does, so a
// Stop pressed on the page being left never cuts short the picture pass of
// the page that is arriving.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/command_ids.h"

class AppDialogs;
class PageViewInterface;
class MessageBox;
class NavigationHost;
struct AppSettings;
struct LinkServices;
struct NavHistory;
struct UiState;

// Enabling rules: Home Page and Previous when count > 1 and current > 0;
// Next when current < top.
bool CanGoHome(const NavHistory& history);
bool CanGoPrevious(const NavHistory& history);
bool CanGoNext(const NavHistory& history);

enum class HistoryMove { Home, Previous, Next };

// Home Page (target entry 0), Previous (current - 1) or Next (current + 1),
// when its rule allows: opens the target's path through the page swap
// (kSwapFromHistory); a failed open leaves current and top; a new page closes the old
// one and reopens at the remembered place (maxScrollY = the entry's
// scrollRange, 1 for 0; then the thumb position with its scrollPercent and
// the code 10). current becomes the target and top its old value, both
// lowered by one where the open shifted a full history.
void GoInHistory(HistoryMove move, NavHistory& history, NavigationHost& host, UiState& ui);

// The user picked an item of the history box: unless its position equals
// lastHistorySelection, the first entry with exactly that title is opened
// (it becomes the newest entry) and, for a new page, the old one closed and
// the entry's scroll place restored (the page swap, kSwapFromHistory).
void OnHistoryBoxSelection(NavHistory& history, NavigationHost& host, UiState& ui);

// Reload: the view lays out again, reloading is 1 while OpenUrlByType
// (replace current) reopens the shown page's URL, so the open records
// nothing; the page's title as it reads now becomes its entry's and the
// history box's (RetitleReloadedPage).
void ReloadPage(PageViewInterface& view, NavHistory& history, const LinkServices& services);

// Setup Homepage: asks for an existing file; one that is already the home
// page (also as programDir + "/home/" + homePage; letters compared without
// case, the values keeping their own case) changes nothing. Otherwise
// homePage becomes the path (cut to 127 bytes), the history restarts with
// the chosen page, opened with the file's URL (kSwapKeepUrl), as entry 0 and
// its title alone in the history box, and the old page is closed. When the
// open fails or gives the old page back, that page stays as the history's
// only entry (the newest entry recorded before), with its URL as the shown
// URL (with no entry before, the URL stays the file's).
// The current directory is left as it is (there is no cache directory to
// change into), and messages is not used.
void SetupHomepage(NavHistory& history, AppSettings& settings, NavigationHost& host, AppDialogs& dialogs,
                   MessageBox& messages);

// Stop: raises stopRequest.
void RequestStop(UiState& ui);

// The application's update rules for Home Page, Previous and Next; false for
// any other command.
bool HistoryCommandState(uint16_t id, const NavHistory& history, CommandState* state);
