/*
 * Runs the two hot list commands and tells whether each is enabled. Both turn on
 * settings.hotListFile: the setup command changes it, and the list command derives the file's path
 * from it at each run, so a new choice needs no further notice. The dialog only records the entry
 * to go to; the page is opened here after the dialog has returned.
 */
#include "app/hot_list_commands.h"

#include <optional>
#include <string>

#include "app/hot_list_dialog.h"
#include "app/hot_list_file.h"
#include "doc/app_settings.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "platform/app_dialogs.h"
#include "platform/ascii_case.h"
#include "view/link_following.h"
#include "view/navigation_host.h"

// Documented in hot_list_commands.h
void RunHotListCommand(AppDialogs& dialogs, const LinkServices& services) {
    const std::string title = services.host.TitleOf(services.host.Shown().document);
    HotListDialog dialog(HotListPath(services.settings), services.host.Shown().Url(), title);
    dialog.ReportWritesTo(services.messages, services.settings.hotListReadOnlyTold);
    dialogs.RunHotListDialog(dialog);
    // Holds a value only after a successful Goto, so closing with Done opens nothing.
    if (const std::optional<std::string>& url = dialog.GotoUrl()) {
        // An entry without a scheme ("homepage.htm") names a file beside the
        // hot list file, so a list that travels with its pages still works.
        const std::string target =
            url->find("://") == std::string::npos
                ? NormalizeUrl(ResolveReference(FileUrlForPath(HotListPath(services.settings)), *url))
                : *url;
        OpenUrlByType(target, false, services);
    }
}

// Documented in hot_list_commands.h
void SetupHotListFile(AppSettings& settings, AppDialogs& dialogs) {
    OpenFileRequest request;
    request.title = "Open";
    request.initialName = settings.hotListFile;
    request.fileMustExist = false;
    const std::optional<std::string> chosen = dialogs.AskOpenFileName(request);
    if (!chosen || chosen->empty()) return;
    // Choosing the configured file again, as its bare name or by its full path in the next test,
    // keeps the stored text instead of swapping a short name for a long path.
    if (EqualsNoCase(*chosen, settings.hotListFile)) return;
    if (EqualsNoCase(*chosen, settings.programDir + "/home/" + settings.hotListFile)) return;
    settings.hotListFile = chosen->substr(0, kSettingsTextMax);
}

// Documented in hot_list_commands.h
bool HotListCommandState(uint16_t id, int16_t busy, CommandState* state) {
    switch (id) {
        case ID_HOT_LIST:
            // Any value of busy other than 1 leaves the command enabled, not just 0.
            state->enabled = busy != 1;
            return true;
        case ID_SETUP_HOT_LIST:
            state->enabled = true;
            return true;
        default:
            return false;
    }
}
