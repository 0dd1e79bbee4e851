// CQuilletDoc: the document of one open page. It owns the parsed page
// (DocumentContent), reads a file into it (OnOpenDocument: the directory,
// the history look-up, the "Reading file: " status text, the parse, the
// local pictures, the form controls, the first full layout and paint, the
// posted picture pass and the history record), runs the two Save commands,
// and refuses to let the user close its page window (CanCloseFrame).
//
// The document template makes one per opened page, with its page window and
// its view; a reload gets a new document too. Only the template destroys it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/command_ids.h"
#include "doc/document_content.h"
#include "platform/text_encoding.h"

class CHtmlChildWnd;
class CMainFrame;
class CQuilletView;
class MessageBox;
class SaveDialog;
struct AppSettings;
struct NavHistory;
struct UiState;

// The message of a refused close, in a plain OK box.
inline constexpr const char* kCannotCloseMessage = "Html Document window is not supposed to be closed!";
// The status text while a page is read: this, the path, then " ... ".
inline constexpr const char* kReadingFilePrefix = "Reading file: ";
// The message when the file of a page cannot be opened or read.
inline constexpr const char* kOpenFailedMessage = "Failed to open document.";
// The message a failed open shows: kOpenFailedMessage, then on a second line
// the path and the reason ("No such file or directory", "Permission
// denied", "not a regular file", "file too large").
std::string OpenFailedMessage(const std::string& path, const std::string& reason);

// What a document uses of the program; every part must outlive the document.
struct DocumentEnvironment {
    NavHistory* history = nullptr;
    AppSettings* settings = nullptr;
    MessageBox* messages = nullptr;
    SaveDialog* saveDialog = nullptr;  // null: the Save commands fail
    // The program's UI state: an open while reloading records nothing in
    // the history. Null: never reloading.
    const UiState* ui = nullptr;
    // The main frame, or null (before it is made and after it is gone).
    std::function<CMainFrame*()> mainFrame;
};

class CQuilletDoc : public CommandTarget {
public:
    explicit CQuilletDoc(DocumentEnvironment environment);
    // Frees the content and deletes the main frame's shared palette.
    ~CQuilletDoc() override;
    CQuilletDoc(const CQuilletDoc&) = delete;
    CQuilletDoc& operator=(const CQuilletDoc&) = delete;

    // Reads the page at path. Returns false, after the message
    // kOpenFailedMessage, when the file cannot be opened or read, is no
    // regular file or is larger than kPageFileLimit; nothing is
    // recorded in the history then. An empty or malformed page opens as
    // whatever the parse made of it.
    bool OnOpenDocument(const std::string& path);

    // The user asked to close frame: shows kCannotCloseMessage and refuses.
    bool CanCloseFrame(CHtmlChildWnd& frame);

    // Commands 33830 (Save as HTML) and 57604 (Save as ASCII).
    bool OnCommand(uint16_t id) override;
    bool OnUpdateCommand(uint16_t id, CommandState* state) override;

    // The document title (the page window's caption); it becomes CurrentUrl
    // before every full layout. The page window follows it when one is set.
    void SetTitle(const std::string& title);
    const std::string& Title() const { return m_title; }
    // The document path: the file the page was read from.
    void SetPathName(const std::string& path) { m_pathName = path; }
    const std::string& PathName() const { return m_pathName; }

    // The page window and the view; set by the template.
    void SetFrame(CHtmlChildWnd* frame) { m_frame = frame; }
    void SetView(CQuilletView* view) { content.view = view; }
    CQuilletView* View() const { return content.view; }

    DocumentContent content;
    // How the page's bytes are shown, chosen when it was read.
    TextEncoding textEncoding = TextEncoding::Windows1252;

private:
    CMainFrame* MainFrame() const { return m_environment.mainFrame ? m_environment.mainFrame() : nullptr; }

    DocumentEnvironment m_environment;
    CHtmlChildWnd* m_frame = nullptr;
    std::string m_title;
    std::string m_pathName;
};
