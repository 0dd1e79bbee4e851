// main() of pellix: reads the command line, makes the Qt application, the
// application object with its platform, runs start-up and the event loop,
// and ends the run.
//
// pellix [OPTION]... [PAGE]: PAGE, when given (a desktop file association
// passes it), is opened at start-up instead of the home page. --help and
// --version answer without a display; the options Qt reads itself (-platform,
// -display, -style, ...) are handed on to it.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCursor>
#include "app/app_commands.h"
#include "app/docs_commands.h"
#include "app/docs_index.h"
#include "app/document_template.h"
#include "app/help_pages.h"
#include "app/settings.h"
#include "app/version.h"
#include "app/viewer_app.h"
#include "platform/command_ids.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "qt/dialogs/qt_app_dialogs.h"
#include "qt/dialogs/qt_find_in_pages_dialog.h"
#include "qt/dialogs/qt_go_to_symbol_dialog.h"
#include "qt/frame/banded_style.h"
#include "qt/frame/qt_main_window.h"
#include "qt/frame/qt_program_host.h"
#include "qt/qt_content_types.h"
#include "qt/qt_file_watcher.h"
#include "qt/qt_font_chooser.h"
#include "qt/qt_save_dialog.h"
#include "qt/qt_sound_player.h"
#include "qt/svg/qt_svg_renderer.h"
#include "qt/view/qt_page_view.h"

namespace {

// Message boxes as QMessageBox, parented to the active window.
class QtMessageBoxes final : public MessageBox {
public:
    MessageResult Show(const std::string& text, const std::string& caption, MessageButtons buttons) override {
        QMessageBox::StandardButtons shown = QMessageBox::Ok;
        if (buttons == MessageButtons::YesNo) shown = QMessageBox::Yes | QMessageBox::No;
        if (buttons == MessageButtons::OkCancel) shown = QMessageBox::Ok | QMessageBox::Cancel;
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                        shown, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        switch (box.exec()) {
            case QMessageBox::Cancel:
                return MessageResult::Cancel;
            case QMessageBox::Yes:
                return MessageResult::Yes;
            case QMessageBox::No:
                return MessageResult::No;
            default:
                return MessageResult::Ok;
        }
    }
};

// The source tree this program was built from, for running it from its build
// tree (the help pages are then found in the source's help/ folder).
std::string SourceTreeDir() {
    namespace fs = std::filesystem;
    // This file is src/qt/program/main.cpp of the tree.
    const fs::path file(__FILE__);
    if (!file.is_absolute()) return {};
    return file.parent_path().parent_path().parent_path().parent_path().parent_path().string();
}

// The options that Qt reads from the command line itself (QGuiApplication,
// QApplication and the X11 platform), with or without a second leading dash.
// Those that take a value take the next argument; "-style=NAME" and the like
// carry it in the same argument.
constexpr std::string_view kQtOptionsWithValue[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "geometry",
                                                    "qwindowtitle",
                                                    "title",
                                                    "qwindowicon",
                                                    "icon",
                                                    "session",
                                                    "display",
                                                    "name",
                                                    "visual",
                                                    "style",
                                                    "stylesheet"};
constexpr std::string_view kQtFlags[] = {"reverse",     "testability", "sync",   "nograb",       "dograb",
                                         "widgetcount", "qdevel",      "qdebug", "qmljsdebugger"};
constexpr std::string_view kQtOptionsJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};

template <size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
    for (std::string_view candidate : names)
        if (name == candidate) return true;
    return false;
}

// What the command line asks for.
struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string error;                // for UsageError: what was wrong
    std::optional<std::string> page;  // the page to open instead of the home page
    std::vector<char*> qtArguments;   // the program name and Qt's own options, for QApplication
    bool platformNamed = false;       // -platform was given
    bool docs = false;                // --docs: open the installed documentation's library page
};

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine line;
    line.qtArguments.push_back(argc > 0 && argv[0] ? argv[0] : const_cast<char*>("pellix"));
    bool pageSeen = false;
    bool optionsEnded = false;
    // The first argument that is not an option names the page (an empty one
    // names none); any later ones are left alone, as they always were.
    const auto takePage = [&](char* argument) {
        if (pageSeen) return;
        pageSeen = true;
        if (argument[0] != '\0') line.page = argument;
    };
    for (int i = 1; i < argc; ++i) {
        char* argument = argv[i];
        if (argument == nullptr) continue;
        const std::string_view text(argument);
        if (optionsEnded || text.size() < 2 || text[0] != '-') {
            takePage(argument);
            continue;
        }
        if (text == "--") {
            optionsEnded = true;
            continue;
        }
        if (text == "--help" || text == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (text == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (text == "--docs") {
            line.docs = true;
            continue;
        }
        const std::string_view name = text.substr(text[1] == '-' ? 2 : 1);
        if (IsOneOf(name, kQtOptionsWithValue)) {
            if (i + 1 >= argc || argv[i + 1] == nullptr) {
                line.action = CommandLine::Action::UsageError;
                line.error = "option '" + std::string(text) + "' needs a value";
                return line;
            }
            if (name == "platform") line.platformNamed = true;
            line.qtArguments.push_back(argument);
            line.qtArguments.push_back(argv[++i]);
            continue;
        }
        bool joined = false;
        for (std::string_view prefix : kQtOptionsJoined)
            joined = joined || name.substr(0, prefix.size()) == prefix;
        if (joined || IsOneOf(name, kQtFlags)) {
            line.qtArguments.push_back(argument);
            continue;
        }
        line.action = CommandLine::Action::UsageError;
        line.error = "unknown option '" + std::string(text) + "'";
        return line;
    }
    line.qtArguments.push_back(nullptr);
    return line;
}

void PrintUsage(FILE* out) {
    std::fputs(
        "usage: pellix [OPTION]... [PAGE]\n"
        "Shows PAGE, an HTML file or a folder on the local disk, in the off-line HTML\n"
        "viewer; without PAGE, the home page named in pellix.ini of the current directory.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the version and exit\n"
        "      --docs     open the library of the installed documentation\n"
        "      --         end of options: the next argument is the page, even when it\n"
        "                 begins with '-'\n"
        "\n"
        "Qt's own options are handed on to it: -platform NAME, -display DISPLAY,\n"
        "-style NAME, -stylesheet FILE, -geometry GEOMETRY, -reverse and the others.\n"
        "\n"
        "pellix needs a graphical session (DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM\n"
        "or -platform); pellix-tool shows pages as text, PNG or PDF without one.\n"
        "PELLIX_EXIT_AFTER_FIRST_PAINT=1 in the environment quits after the first page is\n"
        "painted in full.\n"
        "See pellix(1) and pellix-tool(1).\n",
        out);
}

// Whether Qt has a display to open: an X or Wayland session, or a platform
// named in the environment or on the command line.
bool HasGraphicalSession(const CommandLine& line) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    return line.platformNamed || set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line = ReadCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            PrintUsage(stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(VersionText("pellix").c_str(), stdout);
            return 0;
        case CommandLine::Action::UsageError:
            std::fprintf(stderr, "pellix: %s\n", line.error.c_str());
            PrintUsage(stderr);
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    if (!HasGraphicalSession(line)) {
        std::fputs(
            "pellix: needs a graphical session (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set); "
            "use pellix-tool to show pages as text, PNG or PDF without one\n",
            stderr);
        return 1;
    }

    // Qt sees the program name and its own options only; the page was taken
    // out above.
    int qtArgc = int(line.qtArguments.size()) - 1;
    QApplication application(qtArgc, line.qtArguments.data());
    QApplication::setApplicationName(QString::fromUtf8(kMainWindowTitle.data(), kMainWindowTitle.size()));
    QApplication::setDesktopFileName(QStringLiteral("pellix"));
    static const QtSvgRenderer svgRenderer;
    InstallSvgRenderer(&svgRenderer);
    // The desktop's style, with its tall scroll bars painted on this thread.
    QApplication::setStyle(new BandedStyle);

    std::optional<std::string> startPage = line.page;

    AppSettings settings;
    // Live reload's watcher outlives the application object.
    QtFileWatcher watcher;
    QtProgramHost host;
    QtMessageBoxes messages;
    PosixLauncher launcher;
    ViewerApp viewer(host, settings, messages, launcher);
    // Pages open through the template, with Qt page views; the save dialog
    // is shown over whichever window is active.
    QtSaveDialog saveDialog(nullptr);
    QtPageViewFactory views;
    PageDocumentTemplate documents(viewer, settings, messages, &saveDialog, views);
    // A large page shows its first screen before the rest is read.
    documents.showLargePagesEarly = true;
    viewer.SetHelpDirectories(HelpPageDirectories(QCoreApplication::applicationDirPath().toStdString(),
                                                  SourceTreeDir(), PELLIX_BUILD_DIR));
    // Sounds, the application's dialogs and the font dialog of link following
    // and the commands; the dialogs open over the main window.
    QtSoundPlayer sound;
    QtAppDialogs dialogs;
    QtFontChooser fonts;
    viewer.SetPlatformServices(sound, dialogs, fonts, [](bool begin) {
        if (begin)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::restoreOverrideCursor();
    });
    // Link following asks the desktop's MIME database what a file holds
    // before handing it to the desktop's opener.
    QtContentTypeProbe contentTypes;
    viewer.SetContentTypeProbe(contentTypes);
    QtFindInPagesDialogs findDialogs;
    viewer.SetFindInPagesDialog(findDialogs);
    viewer.SetFileWatcher(watcher);
    // The documentation library: its commands, its dialogs, and the status
    // line that follows the index while it is built in the background.
    DocsCommands docs(DocsFoldersOfRun(StartupProgramDir()), DocsIndexPath());
    QtDocsDialogs docsDialogs;
    viewer.SetDocsCommands(docs, docsDialogs);
    if (line.docs && !startPage) {
        std::string error;
        const std::string library = WriteDocsLibraryPage(DocsFoldersOfRun(StartupProgramDir()), error);
        if (library.empty())
            std::fprintf(stderr, "pellix: %s\n", error.c_str());
        else
            startPage = library;
    }
    if (!viewer.InitInstance(startPage)) return 1;
    QTimer docsStatus;
    docsStatus.setInterval(200);
    QObject::connect(&docsStatus, &QTimer::timeout, [&docs, &viewer] {
        const std::string text = docs.StatusText();
        if (!text.empty() && viewer.MainWindow()) viewer.MainWindow()->SetMessageText(text);
    });
    docsStatus.start();
    // Files and folders dropped on the main window open as File Open opens them.
    if (auto* window = dynamic_cast<QtMainWindow*>(viewer.MainWindow())) {
        window->SetOpenDroppedPath([&settings, &viewer, &messages](const std::string& path) {
            OpenChosenPath(settings, viewer.Navigation(), messages, path);
        });
    }
    dialogs.SetParent(dynamic_cast<QWidget*>(viewer.MainWindow()));
    findDialogs.SetParent(dynamic_cast<QWidget*>(viewer.MainWindow()));
    docsDialogs.SetParent(dynamic_cast<QWidget*>(viewer.MainWindow()));
    const int result = QApplication::exec();
    viewer.ExitInstance();
    return result;
}
