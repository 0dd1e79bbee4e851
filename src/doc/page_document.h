// PageDocument: the document of one open page. It owns the parsed page
// (DocumentContent), reads a file into it (OnOpenDocument: the directory,
// the read, the parse and the local pictures), runs the two Save commands,
// and refuses to let the user close its page window (CanCloseFrame). It
// does not drive its view: the document template, which opens the page,
// does the history and the view's part of the open around the read.
//
// The document template makes one per opened page, with its page window and
// its view; a reload gets a new document too. Only the template destroys it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "doc/document_content.h"
#include "platform/command_ids.h"
#include "platform/text_encoding.h"

class FormControlSet;
struct FileReadFailure;
class MessageBox;
class SaveDialog;
class ShownPage;
struct AppSettings;
struct SharedPalette;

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
class PageDocument;

struct DocumentEnvironment {
    AppSettings* settings = nullptr;
    MessageBox* messages = nullptr;
    SaveDialog* saveDialog = nullptr;  // null: the Save commands fail
    // The shown page, whose URL the Save commands write and resolve the
    // pictures against; null: an empty URL.
    const ShownPage* shown = nullptr;
    // The palette shared by the pictures of the page shown (the main
    // frame's), or null (before the frame is made and after it is gone).
    std::function<SharedPalette*()> sharedPalette;
    // The run-time form controls of the document's page, which Save as HTML
    // writes the values of, asked for when it saves; empty or null: none.
    std::function<FormControlSet*(const PageDocument& document)> formControls;
};

class PageDocument : public CommandTarget {
public:
    explicit PageDocument(DocumentEnvironment environment);
    // Frees the content and deletes the shared palette.
    ~PageDocument() override;
    PageDocument(const PageDocument&) = delete;
    PageDocument& operator=(const PageDocument&) = delete;

    // Reads the page at path: frees the content (the title stays), takes
    // the directory, reads the file (a folder: its listing), chooses the
    // text encoding, parses it and loads its local pictures against
    // baseUrl. Returns false, after the message kOpenFailedMessage, when the
    // file cannot be opened or read, is no regular file or is larger than
    // kPageFileLimit. An empty or malformed page opens as whatever the parse
    // made of it.
    bool OnOpenDocument(const std::string& path, const std::string& baseUrl);

    // The user asked to close the page window: shows kCannotCloseMessage and
    // refuses.
    bool CanCloseFrame();

    // Commands ID_SAVE_AS_HTML and ID_SAVE_AS_ASCII.
    bool OnCommand(uint16_t id) override;
    bool OnUpdateCommand(uint16_t id, CommandState* state) override;

    // The document title (the page window's caption); it becomes the shown
    // page's URL before every full layout. The caption follows it.
    void SetTitle(const std::string& title);
    const std::string& Title() const { return m_title; }
    // The document path: the file the page was read from.
    void SetPathName(const std::string& path) { m_pathName = path; }
    const std::string& PathName() const { return m_pathName; }

    // Where the title goes as the page window's caption (set by the template
    // with the page window; empty: nowhere).
    void SetCaption(std::function<void(const std::string&)> caption) { m_caption = std::move(caption); }
    DocumentContent content;
    // How the page's bytes are shown, chosen when it was read.
    TextEncoding textEncoding = TextEncoding::Windows1252;
    // A large page in two stages (the document template's early show): the
    // first document holds the parse of the file's first bytes alone, shown
    // at once, while a second one reads the whole file step by step.
    //
    // Looks through every byte of the regular file at path (none is kept)
    // for the page's encoding; false when it cannot be read, with failure
    // filled in.
    static bool ScanPageEncoding(const std::string& path, TextEncoding* encoding, FileReadFailure* failure);
    // Opens the first bytes of path (at most count) as this document's page,
    // parsed as if the file ended there, in the given encoding (the whole
    // file's), with its local pictures. False as OnOpenDocument.
    bool OpenFirstPart(const std::string& path, const std::string& baseUrl, std::size_t count,
                       TextEncoding encoding);
    // Starts reading path into this document step by step (ContinueRead);
    // false when it cannot be opened, with failure filled in.
    bool BeginRead(const std::string& path, TextEncoding encoding, FileReadFailure* failure);
    // Reads and parses about bytes more. Returns Done once the page is whole
    // (parsed to its end, its local pictures loaded against baseUrl), Failed
    // when the file could no longer be read or grew past kPageFileLimit
    // (the content then empty), else More.
    enum class ReadStep { More, Done, Failed };
    ReadStep ContinueRead(std::size_t bytes, const std::string& baseUrl);
    // Set by OpenFirstPart: the content is the first part of a page whose
    // whole is being read; the Save commands are unavailable meanwhile.
    bool firstPartOnly = false;
    // Whether a read started by BeginRead has not ended yet.
    bool Reading() const { return m_stagedRead != nullptr; }

    // The bytes of a page file read and parsed at a time; 0: the whole file
    // is read first and then parsed in one (what a test compares against).
    std::size_t readChunkBytes = kPageReadChunk;
    static constexpr std::size_t kPageReadChunk = 256 * 1024;

private:
    // Reads the regular file at path and parses it as it reads (the page's
    // encoding chosen from all its bytes); false with failure filled in
    // when it cannot be read, the content then empty.
    bool ReadPageFile(const std::string& path, FileReadFailure* failure);

    DocumentEnvironment m_environment;
    std::function<void(const std::string&)> m_caption;
    std::string m_title;
    std::string m_pathName;
    struct StagedRead;
    std::unique_ptr<StagedRead> m_stagedRead;
};
