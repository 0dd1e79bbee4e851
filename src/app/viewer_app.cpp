// Documented in viewer_app.h
#include "app/viewer_app.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/app_commands.h"
#include "app/docs_commands.h"
#include "app/document_template.h"
#include "app/find_in_pages.h"
#include "app/help_pages.h"
#include "app/hot_list_commands.h"
#include "app/main_frame.h"
#include "app/page_search.h"
#include "app/settings.h"
#include "platform/app_dialogs.h"
#include "platform/file_watcher.h"
#include "platform/frame_host.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/sound_player.h"
#include "view/history_commands.h"
#include "view/link_following.h"
#include "view/live_reload.h"
#include "view/page_view.h"

namespace fs = std::filesystem;

namespace {

// The dialogs' light grey and black.
constexpr DialogRgb kDialogBackground{192, 192, 192};
constexpr DialogRgb kDialogText{0, 0, 0};

// path made absolute; empty when that cannot be done (the current directory
// is gone).
std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, so a current directory that
    // is gone becomes the empty string that FileUrlOfPath, OpenPath and OpenHomePage test for.
    const fs::path absolute = fs::absolute(fs::path(path), error);
    if (error) return {};
    return absolute.string();
}

// The sound player when the platform gives none: plays nothing.
class SilentSoundPlayer final : public SoundPlayer {
public:
    void PlayAsync(const std::string&) override {}
};

// The player is made on the first call and lives until the process ends, so the LinkServices built
// in InitInstance can go on using it after that call returns.
SoundPlayer& SilentSound() {
    static SilentSoundPlayer silent;
    return silent;
}

}  // namespace

// A setting with a slash or backslash in it is taken as a path and returned unchanged; a bare name
// is looked for in the program's folder. With programDir "/opt/p", "start.htm" gives
// "/opt/p/start.htm", while "docs/start.htm" stays as it is and OpenPath later resolves it against
// the current directory.
std::string HomePageFile(const AppSettings& settings) {
    if (settings.homePage.find_first_of("/\\") != std::string::npos) return settings.homePage;
    return settings.programDir + "/" + settings.homePage;
}

std::string FileUrlOfPath(const std::string& path) {
    const std::string absolute = AbsolutePath(path);
    return absolute.empty() ? "file://" + path : FileUrlForPath(absolute);
}

ViewerApp::ViewerApp(ProgramHost& host, AppSettings& settings, MessageBox& messages, Launcher& launcher)
    : m_host(host), m_settings(settings), m_messages(messages), m_launcher(launcher) {}

ViewerApp::~ViewerApp() {
    ExitInstance();
}

void ViewerApp::SetFileWatcher(FileWatcher& watcher) {
    m_liveReload = std::make_unique<LiveReload>(watcher);
    m_liveReload->SetEnabled(m_viewServices.options.reloadWhenFilesChange);
}

void ViewerApp::SetPlatformServices(SoundPlayer& sound, AppDialogs& dialogs, FontChooser& fonts,
                                    std::function<void(bool)> waitCursor) {
    m_sound = &sound;
    m_dialogs = &dialogs;
    m_fonts = &fonts;
    m_navigation.SetWaitCursor(std::move(waitCursor));
}

bool ViewerApp::InitInstance(const std::optional<std::string>& startPage) {
    m_host.SetDialogColours(kDialogBackground, kDialogText);

    // The main frame loads the settings as it is made, before any window.
    m_frame = std::make_unique<MainFrame>(m_settings, &m_messages);
    m_window = m_host.CreateMainWindow(*m_frame);
    if (!m_window || m_frame->OnCreate(*m_window) != 0) {
        m_frame->OnDestroy();
        m_window.reset();
        m_frame.reset();
        return false;
    }
    m_frame->SetAppTarget(this);
    m_frame->SetCloseAllPagesHandler([this] {
        if (m_documents) m_documents->CloseAllDocuments();
    });
    m_frame->SetHistorySelectionHandler([this] { OnHistoryBoxSelection(navHistory, m_navigation, m_ui); });
    // The page views' pointer handlers and commands reach the program here;
    // the first page's picture pass already needs it.
    m_links = std::make_unique<LinkServices>(
        LinkServices{m_settings, m_navigation, m_launcher, m_sound ? *m_sound : SilentSound(), m_messages,
                     m_contentTypes ? *m_contentTypes : NoContentTypeProbe()});
    m_viewServices.links = m_links.get();
    m_viewServices.liveReload = m_liveReload.get();
    m_viewServices.dialogs = m_dialogs;
    m_viewServices.fonts = m_fonts;

    // A page named on the command line stands in for the home page. When it
    // cannot be opened (its open said why), an existing home page is shown
    // instead, else an empty page: nothing else is reported or made.
    if (!startPage) {
        OpenHomePage();
    } else if (!OpenPath(*startPage)) {
        std::error_code error;
        const std::string home = HomePageFile(m_settings);
        if (!(fs::is_regular_file(home, error) && OpenPath(home)) && m_documents)
            m_documents->OpenEmptyPage();
    }

    if (m_window->HasActiveChild()) m_window->MaximizeActiveChild();
    m_window->ShowMaximized();
    if (m_host.LoadLinkCursor()) linkCursor = ViewCursor::Link;
    m_viewServices.linkCursor = linkCursor;
    return true;
}

void ViewerApp::ExitInstance() {
    if (m_frame && m_documents) m_documents->CloseAllDocuments();
    if (m_frame) m_frame->OnDestroy();
    m_window.reset();
    m_frame.reset();
    m_viewServices.links = nullptr;
    m_viewServices.dialogs = nullptr;
    m_viewServices.fonts = nullptr;
    m_links.reset();
    m_viewServices.liveReload = nullptr;
}

PageDocument* ViewerApp::OpenPath(const std::string& path) {
    if (!m_documents) return nullptr;
    const std::string absolute = AbsolutePath(path);
    if (absolute.empty()) return nullptr;
    return m_documents->OpenPage(FileUrlForPath(absolute), absolute);
}

void ViewerApp::OpenHomePage() {
    if (OpenPath(HomePageFile(m_settings))) return;

    const fs::path fallback{std::string(kDefaultHomePageFile)};
    std::error_code error;
    if (!fs::exists(fallback, error)) {
        // One line break, so that the page is a valid, empty text file.
        std::ofstream created(fallback, std::ios::binary);
        created << '\n';
    }
    const std::string fullPath = AbsolutePath(fallback.string());
    if (fullPath.empty()) {
        m_messages.ShowOk(std::string(kHomePageMissingMessage));
        if (m_window) m_window->PostClose();
        return;
    }
    // The page shown is homepage.htm, so its URL is that file's (not the URL
    // of the home page that could not be opened), and its relative links
    // resolve beside it. When that cannot be opened either (the folder is
    // not writable) and no page is shown, the window gets an empty page.
    if (!m_documents) return;
    // A fallback that could not be made is not looked for: the home page's
    // own open has said what is missing.
    const bool opened =
        fs::exists(fallback, error) && m_documents->OpenPage(FileUrlForPath(fullPath), fullPath);
    if (!opened && !m_documents->Shown().document) m_documents->OpenEmptyPage();
}

void ViewerApp::OpenHelpPage(std::string_view name) {
    const std::string path = FindHelpPage(name, m_helpDirectories);
    if (path.empty()) {
        m_messages.ShowOk("Can't find the help page " + std::string(name) + ".");
        return;
    }
    OpenPath(path);
}

bool ViewerApp::OnCommand(uint16_t id) {
    switch (id) {
        case ID_OPEN_HOME_PAGE:
            OpenHomePage();
            return true;
        case ID_NEXT_WINDOW:
            if (m_window) m_window->ActivateNextChild();
            return true;
        case ID_HELP_INDEX:
            OpenHelpPage(kHelpIndexPage);
            return true;
        case ID_HELP_USING:
            OpenHelpPage(kHelpUsingPage);
            return true;
        case ID_EDIT_CONFIGURATION:
            EditConfigurationFile(m_settings, m_messages, m_launcher);
            return true;
        case ID_REMOTE_SITE:
            // The program makes no network connection: the button is disabled.
            return true;
        case ID_NAV_HOME:
            GoInHistory(HistoryMove::Home, navHistory, m_navigation, m_ui);
            return true;
        case ID_NAV_PREVIOUS:
            GoInHistory(HistoryMove::Previous, navHistory, m_navigation, m_ui);
            return true;
        case ID_NAV_NEXT:
            GoInHistory(HistoryMove::Next, navHistory, m_navigation, m_ui);
            return true;
        case ID_FILE_OPEN:
            if (m_dialogs) FileOpen(m_settings, m_navigation, *m_dialogs, m_messages);
            return true;
        case ID_EDIT_HTML_SOURCE:
            EditHtmlSource(navHistory, m_settings, m_launcher);
            return true;
        case ID_EDIT_HOT_LIST:
            EditHotListFile(m_settings, m_launcher);
            return true;
        case ID_APP_ABOUT:
            if (m_dialogs) m_dialogs->RunAboutDialog();
            return true;
        case ID_FILE_PRINT_SETUP:
            if (m_dialogs) m_dialogs->RunPrintSetupDialog();
            return true;
        // Hot List and Setup Hot List File, with a page shown or not.
        case ID_HOT_LIST:
            if (m_dialogs && m_links) RunHotListCommand(*m_dialogs, *m_links);
            return true;
        case ID_SETUP_HOT_LIST:
            if (m_dialogs && m_links) SetupHotListFile(m_settings, *m_dialogs);
            return true;
        // The first tool bar, before any page is open, has the Stop button
        // too; with a page open its view handles it.
        case ID_STOP:
            RequestStop(m_ui);
            return true;
        case ID_FIND_IN_PAGES:
            FindInPages();
            return true;
        case ID_DOCS_LIBRARY:
            if (m_docs && m_links) m_docs->OpenLibrary(*m_links, m_messages);
            return true;
        case ID_GO_TO_SYMBOL:
            if (m_docs && m_docsDialogs && m_links) m_docs->GoToSymbol(*m_docsDialogs, *m_links);
            return true;
        case ID_SEARCH_DOCS:
            if (m_docs && m_docsDialogs && m_links) m_docs->SearchAll(*m_docsDialogs, *m_links, m_messages);
            return true;
        case ID_RELOAD_WHEN_FILES_CHANGE:
            m_viewServices.options.reloadWhenFilesChange = !m_viewServices.options.reloadWhenFilesChange;
            if (m_liveReload) m_liveReload->SetEnabled(m_viewServices.options.reloadWhenFilesChange);
            return true;
        case ID_SHOW_MAP_REGIONS:
            ToggleMapRegions();
            return true;
        case ID_DESKTOP_COLOURS: {
            m_settings.desktopColours = m_settings.desktopColours ? 0 : 1;
            PageView* view = m_documents ? m_documents->ViewOf(m_navigation.Shown().document) : nullptr;
            if (view && view->Window()) view->Window()->InvalidateAll(true);
            return true;
        }
        case ID_VIEW_PAGE_STYLE:
        case ID_VIEW_NO_STYLE:
            SetPageStyle(id == ID_VIEW_PAGE_STYLE);
            return true;
        default:
            return false;
    }
}

void ViewerApp::FindInPages() {
    if (!m_findDialog || !m_links || m_ui.busy == 1) return;
    if (!m_pageTexts) m_pageTexts = std::make_unique<PageTextCache>();
    PageDocument* const document = m_navigation.Shown().document;
    const std::string shown = document ? document->PathName() : std::string();
    FindInPagesRequest offered{m_lastFindWords, OfferedFolder(shown, m_lastFindFolder)};
    const std::optional<FindInPagesRequest> searched =
        RunFindInPages(*m_findDialog, offered, *m_pageTexts, *m_links, m_messages);
    if (searched) {
        m_lastFindWords = searched->words;
        m_lastFindFolder = searched->folder;
    }
}

void ViewerApp::SetPageStyle(bool on) {
    if ((m_settings.pageStyle != 0) == on) return;
    m_settings.pageStyle = on ? 1 : 0;
    // The next full pass reads the page's styles again (or drops them).
    PageDocument* const document = m_navigation.Shown().document;
    PageView* view = m_documents ? m_documents->ViewOf(document) : nullptr;
    if (!view) return;
    view->Layout().relayoutPending = true;
    if (view->Window()) view->Window()->InvalidateAll(true);
}

void ViewerApp::ToggleMapRegions() {
    m_viewServices.options.showMapRegions = !m_viewServices.options.showMapRegions;
    PageDocument* const document = m_navigation.Shown().document;
    PageView* view = m_documents ? m_documents->ViewOf(document) : nullptr;
    if (view && view->Window()) view->Window()->InvalidateAll(true);
}

bool ViewerApp::OnUpdateCommand(uint16_t id, CommandState* state) {
    switch (id) {
        case ID_REMOTE_SITE:
            // Pellix opens local files only; the tool tip says so.
            state->enabled = false;
            return true;
        case ID_OPEN_HOME_PAGE:
        case ID_NEXT_WINDOW:
        case ID_HELP_INDEX:
        case ID_HELP_USING:
        case ID_EDIT_CONFIGURATION:
        case ID_EDIT_HOT_LIST:
        case ID_APP_ABOUT:
        case ID_FILE_PRINT_SETUP:
            state->enabled = true;
            return true;
        case ID_EDIT_HTML_SOURCE:
            state->enabled = navHistory.count > 0;
            return true;
        case ID_NAV_HOME:
        case ID_NAV_PREVIOUS:
        case ID_NAV_NEXT:
            return HistoryCommandState(id, navHistory, state);
        case ID_FILE_OPEN:
        case ID_STOP:
            return BusyCommandState(id, m_ui.busy, state);
        case ID_HOT_LIST:
        case ID_SETUP_HOT_LIST:
            return HotListCommandState(id, m_ui.busy, state);
        case ID_FIND_IN_PAGES:
            state->enabled = m_findDialog != nullptr && m_ui.busy != 1;
            return true;
        case ID_DOCS_LIBRARY:
        case ID_GO_TO_SYMBOL:
        case ID_SEARCH_DOCS:
            state->enabled = m_docs != nullptr && m_ui.busy != 1;
            return true;
        case ID_RELOAD_WHEN_FILES_CHANGE:
            state->enabled = true;
            state->checked = m_viewServices.options.reloadWhenFilesChange;
            return true;
        case ID_DESKTOP_COLOURS:
            state->enabled = true;
            state->checked = m_settings.desktopColours != 0;
            return true;
        case ID_SHOW_MAP_REGIONS:
            state->enabled = true;
            state->checked = m_viewServices.options.showMapRegions;
            return true;
        case ID_VIEW_PAGE_STYLE:
        case ID_VIEW_NO_STYLE:
            state->enabled = true;
            state->checked = (m_settings.pageStyle != 0) == (id == ID_VIEW_PAGE_STYLE);
            return true;
        default:
            return false;
    }
}
