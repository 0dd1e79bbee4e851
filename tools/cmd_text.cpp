// pellix-tool text FILE [--url URL]: Save as ASCII of FILE on standard
// output, with CurrentUrl = URL (default: the file URL of FILE) and the form
// controls as they stand right after the page opened (made by the headless
// control host, untouched by any user).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/settings.h"
#include "doc/folder_listing.h"
#include "doc/form_controls.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "platform/headless/headless_form_controls.h"
#include "tool_command.h"
#include "tool_support.h"
#include "view/url.h"

namespace {

// The bytes of a page, mapped when the file can be mapped (the common case:
// a page of 20 MB is then neither copied nor zeroed first), read otherwise.
class PageBytes {
public:
    PageBytes() = default;
    ~PageBytes() {
        if (m_map != nullptr) ::munmap(m_map, m_size);
    }
    PageBytes(const PageBytes&) = delete;
    PageBytes& operator=(const PageBytes&) = delete;

    // false (with error set) when the file cannot be read.
    bool Load(const char* path, int& error) {
        int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return false;
        }
        struct stat info;
        if (::fstat(fd, &info) != 0) {
            error = errno;
            ::close(fd);
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            // A folder reads as its listing page, as the viewer shows it.
            ::close(fd);
            return MakeFolderListing(path, m_read, &error);
        }
        if (S_ISREG(info.st_mode) && info.st_size > 0) {
            void* map = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                m_map = map;
                m_size = std::size_t(info.st_size);
                ::close(fd);
                return true;
            }
        }
        char chunk[65536];
        for (;;) {
            ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = errno;
                ::close(fd);
                return false;
            }
            if (got == 0) break;
            m_read.append(chunk, std::size_t(got));
        }
        ::close(fd);
        return true;
    }

    const char* Data() const { return m_map != nullptr ? static_cast<const char*>(m_map) : m_read.data(); }
    std::size_t Size() const { return m_map != nullptr ? m_size : m_read.size(); }

private:
    void* m_map = nullptr;
    std::size_t m_size = 0;
    std::string m_read;
};

int RunText(int argc, char** argv) {
    const char* usage = "usage: pellix-tool text FILE [--url URL]";
    const char* path = nullptr;
    const char* url = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--url" && i + 1 < argc && url == nullptr) {
            url = argv[++i];
        } else if (path == nullptr && (arg.empty() || arg[0] != '-')) {
            path = argv[i];
        } else {
            return ToolUsageError(usage);
        }
    }
    if (path == nullptr) return ToolUsageError(usage);

    int error = 0;
    auto bytes = std::make_unique<PageBytes>();
    if (!bytes->Load(path, error))
        return ToolUsageError(std::string("cannot read ") + path + ": " + std::strerror(error));

    AppSettings settings;
    LoadToolSettings(settings);

    SetCurrentUrl(url != nullptr ? std::string_view(url) : std::string_view(FileUrlForPath(path)));

    DocumentContent document;
    ParseDocument(document, bytes->Data(), bytes->Size());
    const std::size_t pageSize = bytes->Size();
    bytes.reset();

    // The controls as the open leaves them: made from the records, as the
    // view's command 32802 makes them.
    HeadlessFormControls host;
    FormControlSet controls(&host);
    FormControlFonts fonts{settings.styleFonts[STYLE_NORMAL], settings.styleFonts[STYLE_FIXEDWIDTH]};
    CreateFormControls(controls, document, fonts);

    std::string out;
    // The text is mostly shorter than the page; reserving its size saves
    // the copies of a growing buffer.
    out.reserve(pageSize);
    WriteAsciiText(document, CurrentUrl, &controls, out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return ToolUsageError(std::string("cannot write standard output: ") + std::strerror(errno));
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(text, "text", "FILE [--url URL]", RunText);
