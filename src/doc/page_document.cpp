// Documented in page_document.h
#include "doc/page_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "doc/app_settings.h"
#include "doc/folder_listing.h"
#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "doc/save_command.h"
#include "doc/shown_page.h"
#include "image/shared_palette.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"

// Documented in page_document.h
std::string OpenFailedMessage(const std::string& path, const std::string& reason) {
    return std::string(kOpenFailedMessage) + "\n" + path + ": " + reason;
}

// Documented in page_document.h
PageDocument::PageDocument(DocumentEnvironment environment) : m_environment(std::move(environment)) {}

// The open file and the parse of a read in steps.
struct PageDocument::StagedRead {
    StagedRead(DocumentContent& content, TextEncoding encoding) : parse(content, encoding) {}
    ~StagedRead() {
        if (fd >= 0) ::close(fd);
    }
    StagedRead(const StagedRead&) = delete;
    StagedRead& operator=(const StagedRead&) = delete;
    int fd = -1;
    PageParse parse;
    std::uint64_t total = 0;
    bool parsing = true;
    std::string chunk;
};

// Documented in page_document.h
PageDocument::~PageDocument() {
    m_stagedRead.reset();
    FreeContent(content);
    if (SharedPalette* palette = m_environment.sharedPalette ? m_environment.sharedPalette() : nullptr) {
        if (palette->exists) palette->Delete();
    }
}

// Documented in page_document.h
bool PageDocument::OnOpenDocument(const std::string& path, const std::string& baseUrl) {
    FreeContent(content);

    // A folder opens as its listing page, and is its own directory.
    const bool folder = IsFolderPath(path);
    // The directory keeps its final separator; a bare file name has none.
    const std::size_t slash = path.find_last_of("/\\");
    content.directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (folder) content.directory = FolderListingPath(path);

    // Only a regular file of at most kPageFileLimit bytes is read: a FIFO,
    // a device, a socket or a directory fails as a missing file does.
    FileReadFailure failure;
    bool read = false;
    if (folder) {
        std::string bytes;
        read = MakeFolderListing(path, bytes, &failure.error);
        if (read) {
            textEncoding = PageEncoding(bytes.data(), bytes.size());
            // The parse result is not looked at: an empty page opens empty.
            ParseDocument(content, bytes.data(), bytes.size());
        }
    } else if (readChunkBytes == 0) {
        std::string bytes;
        read = ReadRegularFile(path, bytes, kPageFileLimit, &failure);
        if (read) {
            textEncoding = PageEncoding(bytes.data(), bytes.size());
            ParseDocument(content, bytes.data(), bytes.size());
        }
    } else {
        read = ReadPageFile(path, &failure);
    }
    if (!read) {
        if (failure.reason.empty()) failure.reason = std::strerror(failure.error != 0 ? failure.error : EIO);
        if (m_environment.messages) m_environment.messages->ShowOk(OpenFailedMessage(path, failure.reason));
        return false;
    }

    LoadLocalPictures(content, baseUrl);
    return true;
}

// Documented in page_document.h
bool PageDocument::ReadPageFile(const std::string& path, FileReadFailure* failure) {
    // The page is parsed as it is read, a chunk at a time, so that its bytes
    // and its element list are never both held whole. The encoding is taken
    // to be UTF-8 until a byte proves otherwise; the parse then starts again
    // from the top in Windows-1252, as a read of the whole file would have
    // chosen it from the start. A page made in Windows-1252 mostly shows
    // its first such byte early on.
    const std::string title = content.title;
    TextEncoding encoding = TextEncoding::Utf8;
    for (;;) {
        PageEncodingCheck check;
        bool restart = false;
        bool read = false;
        {
            PageParse parse(content, encoding);
            bool parsing = true;
            read = ReadRegularFileInChunks(
                path, kPageFileLimit, readChunkBytes,
                [&](const char* data, std::size_t size) {
                    check.Add(data, size);
                    if (check.Invalid() && encoding == TextEncoding::Utf8) {
                        restart = true;
                        return false;
                    }
                    if (parsing) parsing = parse.Feed(data, size);
                    return true;
                },
                failure);
            // A character cut by the end of the file is no UTF-8 either.
            if (read && !restart && check.Result() != encoding && encoding == TextEncoding::Utf8)
                restart = true;
            // The parse result is not looked at: an empty page opens empty.
            if (read && !restart) parse.Finish();
        }
        if (read && !restart) {
            textEncoding = encoding;
            return true;
        }
        FreeContent(content);
        content.title = title;
        if (!read) return false;
        encoding = TextEncoding::Windows1252;
    }
}

// Documented in page_document.h
bool PageDocument::ScanPageEncoding(const std::string& path, TextEncoding* encoding,
                                    FileReadFailure* failure) {
    PageEncodingCheck check;
    const bool read = ReadRegularFileInChunks(
        path, kPageFileLimit, kPageReadChunk,
        [&](const char* data, std::size_t size) {
            check.Add(data, size);
            return !check.Invalid();
        },
        failure);
    if (read) *encoding = check.Result();
    return read;
}

// Documented in page_document.h
bool PageDocument::OpenFirstPart(const std::string& path, const std::string& baseUrl, std::size_t count,
                                 TextEncoding encoding) {
    FreeContent(content);
    const std::size_t slash = path.find_last_of("/\\");
    content.directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string bytes;
    FileReadFailure failure;
    if (!ReadRegularFileHead(path, bytes, count, &failure)) {
        if (failure.reason.empty()) failure.reason = std::strerror(failure.error != 0 ? failure.error : EIO);
        if (m_environment.messages) m_environment.messages->ShowOk(OpenFailedMessage(path, failure.reason));
        return false;
    }
    textEncoding = encoding;
    firstPartOnly = true;
    PageParse parse(content, encoding);
    parse.Feed(bytes.data(), bytes.size());
    parse.Finish();
    LoadLocalPictures(content, baseUrl);
    return true;
}

// Documented in page_document.h
bool PageDocument::BeginRead(const std::string& path, TextEncoding encoding, FileReadFailure* failure) {
    m_stagedRead.reset();
    FreeContent(content);
    const std::size_t slash = path.find_last_of("/\\");
    content.directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const int fd = OpenRegularFile(path, failure);
    if (fd < 0) return false;
    textEncoding = encoding;
    m_stagedRead = std::make_unique<StagedRead>(content, encoding);
    m_stagedRead->fd = fd;
    return true;
}

// Documented in page_document.h
PageDocument::ReadStep PageDocument::ContinueRead(std::size_t bytes, const std::string& baseUrl) {
    if (!m_stagedRead) return ReadStep::Failed;
    StagedRead& read = *m_stagedRead;
    auto fail = [&] {
        m_stagedRead.reset();
        FreeContent(content);
        return ReadStep::Failed;
    };
    for (std::size_t got = 0; got < bytes;) {
        read.chunk.resize(readChunkBytes > 0 ? readChunkBytes : kPageReadChunk);
        const ssize_t n = ::read(read.fd, read.chunk.data(), read.chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        if (n == 0) {
            read.parse.Finish();
            m_stagedRead.reset();
            LoadLocalPictures(content, baseUrl);
            return ReadStep::Done;
        }
        read.total += std::uint64_t(n);
        if (read.total > kPageFileLimit) return fail();
        if (read.parsing) read.parsing = read.parse.Feed(read.chunk.data(), std::size_t(n));
        got += std::size_t(n);
    }
    return ReadStep::More;
}

// Documented in page_document.h
bool PageDocument::CanCloseFrame() {
    if (m_environment.messages) m_environment.messages->ShowOk(kCannotCloseMessage);
    return false;
}

// Documented in page_document.h
void PageDocument::SetTitle(const std::string& title) {
    m_title = title;
    if (m_caption) m_caption(title);
}

// Documented in page_document.h
bool PageDocument::OnCommand(uint16_t id) {
    if (id != ID_SAVE_AS_HTML && id != ID_SAVE_AS_ASCII) return false;
    // The first part of a page still being read is not the page to save.
    if (firstPartOnly) return true;
    MessageBox* messages = m_environment.messages;
    if (!m_environment.saveDialog || !messages) {
        if (messages)
            messages->ShowOk(id == ID_SAVE_AS_HTML ? kSaveHtmlFailedMessage : kSaveAsciiFailedMessage);
        return true;
    }
    FormControlSet* controls = m_environment.formControls ? m_environment.formControls(*this) : nullptr;
    SavePage page{content,
                  m_pathName,
                  m_title,
                  m_environment.shown ? m_environment.shown->Url() : std::string(),
                  m_environment.settings ? m_environment.settings->programDir : std::string(),
                  controls};
    if (id == ID_SAVE_AS_HTML)
        OnSaveAsHtml(page, *m_environment.saveDialog, *messages);
    else
        OnSaveAsAscii(page, *m_environment.saveDialog, *messages);
    return true;
}

// Documented in page_document.h
bool PageDocument::OnUpdateCommand(uint16_t id, CommandState* state) {
    if (id != ID_SAVE_AS_HTML && id != ID_SAVE_AS_ASCII) return false;
    state->enabled = !firstPartOnly;
    return true;
}
