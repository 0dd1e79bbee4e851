// ViewerApp: the application object. It starts the program (InitInstance:
// dialog colours, the main frame and its window, the home page, the window
// shown maximized, the link pointer), handles the commands that belong to no
// page, and ends it (ExitInstance: the window goes, then the main frame,
// whose destruction finishes the settings).
//
// Pages are opened through a DocumentTemplate, which makes the document, its
// page window (PageWindow) and its view. Only one page is open at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_navigation.h"
#include "platform/command_ids.h"
#include "platform/view_window.h"
#include "view/nav_history.h"
#include "view/ui_state.h"
#include "view/view_services.h"

class MainFrame;
class PageDocument;
class DocumentTemplate;
class FrameHost;
class AppDialogs;
class FileWatcher;
class FindInPagesDialog;
class DocsCommands;
class DocsDialogs;
class LiveReload;
class PageTextCache;
class FontChooser;
class ContentTypeProbe;
class Launcher;
class SoundPlayer;
struct LinkServices;
class MessageBox;
class ProgramHost;
struct AppSettings;

// The names of the one document type: type name, new-file name, file-dialog
// filter and default extension of an HTML page.
inline constexpr std::string_view kDocTypeName = "HTML_Doc";
inline constexpr std::string_view kDocNewFileName = "HTML Document";
inline constexpr std::string_view kDocFilterName = "HTML Documents (*.htm *.html)";
inline constexpr std::string_view kDocDefaultExtension = ".htm";

// The default home page, created empty in the current directory when the home
// page cannot be opened.
inline constexpr std::string_view kDefaultHomePageFile = "homepage.htm";
inline constexpr std::string_view kHomePageMissingMessage = "Couldn't find homepage.  Program exits.";

class ViewerApp : public CommandTarget {
public:
    // host, settings, messages and launcher must outlive the application.
    ViewerApp(ProgramHost& host, AppSettings& settings, MessageBox& messages, Launcher& launcher);
    ~ViewerApp() override;
    ViewerApp(const ViewerApp&) = delete;
    ViewerApp& operator=(const ViewerApp&) = delete;

    // The document template; without one every open fails. Set before
    // InitInstance.
    void SetDocumentTemplate(DocumentTemplate* documents) { m_documents = documents; }
    // The platform's sound player, dialogs, font dialog and wait cursor (true:
    // begin, false: end), which link following and the commands use. They
    // must outlive the application. Without them sounds are not played and
    // the commands that need a dialog do nothing. Set before InitInstance.
    void SetPlatformServices(SoundPlayer& sound, AppDialogs& dialogs, FontChooser& fonts,
                             std::function<void(bool)> waitCursor);
    // The platform's MIME database, which link following asks what a file
    // holds before it hands the file to the desktop; it must outlive the
    // application. Without it a file is judged by its mode and name alone.
    // Set before InitInstance.
    void SetContentTypeProbe(const ContentTypeProbe& probe) { m_contentTypes = &probe; }
    // The dialog of Find in Pages and the watcher of live reload; each must
    // outlive the application. Without the dialog Find in Pages does
    // nothing; without the watcher no page reloads by itself. Set before
    // InitInstance.
    void SetFindInPagesDialog(FindInPagesDialog& dialog) { m_findDialog = &dialog; }
    void SetFileWatcher(FileWatcher& watcher);
    // The documentation library's commands and their dialogs; both must
    // outlive the application. Without them the library's commands do
    // nothing. Set before InitInstance.
    void SetDocsCommands(DocsCommands& docs, DocsDialogs& dialogs) {
        m_docs = &docs;
        m_docsDialogs = &dialogs;
    }
    // Live reload of the page shown; null without a watcher.
    LiveReload* LiveReloader() const { return m_liveReload.get(); }

    // The program around the pages, as link following and the commands see it.
    AppNavigation& Navigation() { return m_navigation; }

    // Where the help pages are looked for (see HelpPageDirectories).
    void SetHelpDirectories(std::vector<std::string> directories) {
        m_helpDirectories = std::move(directories);
    }

    // Start-up, run once. startPage: the page named on the command line,
    // opened instead of the home page (when it cannot be opened, the home page
    // is opened as without it). Returns false when the main window cannot be
    // made: the program then ends without a message.
    bool InitInstance(const std::optional<std::string>& startPage);
    // End of the run: closes every page, destroys the main window, then the
    // main frame. Safe to call more than once.
    void ExitInstance();

    // ID_OPEN_HOME_PAGE, used at start-up: opens the home page, creating an
    // empty "homepage.htm" in the current directory when the home page
    // cannot be opened; when even its full path cannot be formed, shows
    // "Couldn't find homepage.  Program exits." and closes the main window.
    void OpenHomePage();

    // Opens the help page name (kHelpIndexPage, kHelpUsingPage) as a page.
    void OpenHelpPage(std::string_view name);

    MainFrame* Frame() const { return m_frame.get(); }
    FrameHost* MainWindow() const { return m_window.get(); }
    DocumentTemplate* Documents() const { return m_documents; }

    bool OnCommand(uint16_t id) override;
    bool OnUpdateCommand(uint16_t id, CommandState* state) override;

    // The back/forward record of the pages shown.
    NavHistory navHistory;

    // The UI state of the program (busy, stopRequest, reloading), given to
    // every page view and document the template makes.
    UiState& Ui() { return m_ui; }
    // What every page view is given when it is made: the link services, the
    // dialogs and the font dialog (set by InitInstance, cleared by
    // ExitInstance), the link pointer, and the switches Show Map Regions and
    // Reload When Files Change (both kept for the run, not in the settings
    // file), which apply to every open page.
    const ViewServices& PageViewServices() const { return m_viewServices; }

    // Pages printed by the last print job.
    int16_t printPageCount = 0;
    // The pointer shown over links: the magnifying glass once start-up made
    // it; the arrow when it could not be made.
    ViewCursor linkCursor = ViewCursor::Arrow;

private:
    // Opens path (made absolute) as the page shown, with its file URL.
    PageDocument* OpenPath(const std::string& path);

    ProgramHost& m_host;
    AppSettings& m_settings;
    MessageBox& m_messages;
    Launcher& m_launcher;
    DocumentTemplate* m_documents = nullptr;
    AppNavigation m_navigation{*this};
    SoundPlayer* m_sound = nullptr;
    const ContentTypeProbe* m_contentTypes = nullptr;
    AppDialogs* m_dialogs = nullptr;
    FontChooser* m_fonts = nullptr;
    std::unique_ptr<LinkServices> m_links;
    UiState m_ui;
    ViewServices m_viewServices;
    std::vector<std::string> m_helpDirectories;
    FindInPagesDialog* m_findDialog = nullptr;
    DocsCommands* m_docs = nullptr;
    DocsDialogs* m_docsDialogs = nullptr;
    // The pages' texts, kept between searches.
    std::unique_ptr<PageTextCache> m_pageTexts;
    std::string m_lastFindFolder;
    std::string m_lastFindWords;
    std::unique_ptr<LiveReload> m_liveReload;
    void FindInPages();
    void ToggleMapRegions();
    // View > Page Style and No Style: whether the page's style sheets apply.
    void SetPageStyle(bool on);
    std::unique_ptr<MainFrame> m_frame;
    std::unique_ptr<FrameHost> m_window;
};

// The home page file named by homePage: homePage itself when it holds "/" or
// "\", else programDir + "/" + homePage.
std::string HomePageFile(const AppSettings& settings);

// The file URL of path: FileUrlForPath of path made absolute (its "%"
// escaped, so that LocalPathOfUrl gives the path back), "file://" followed
// by path unchanged when it cannot be made absolute.
std::string FileUrlOfPath(const std::string& path);
