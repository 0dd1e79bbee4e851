// Documented in tool_support.h
#include "tool_support.h"

#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "doc/folder_listing.h"
#include "platform/regular_file.h"
#include "tool_command.h"

bool ReadToolFile(const char* path, std::string& bytes, std::string& reason) {
    FileReadFailure failure;
    if (ReadRegularFile(path, bytes, kPageFileLimit, &failure)) return true;
    reason = failure.reason;
    return false;
}

bool ReadToolPage(const char* path, std::string& bytes, std::string& reason) {
    // Folders are split off first because ReadToolFile accepts only regular files.
    if (!IsFolderPath(path)) return ReadToolFile(path, bytes, reason);
    int error = 0;
    if (MakeFolderListing(path, bytes, &error)) return true;
    // A listing that fails without setting error would otherwise print the text for errno 0, which
    // names no failure.
    reason = std::strerror(error != 0 ? error : EIO);
    return false;
}

int ToolReadError(const std::string& path, const std::string& reason) {
    // Going through ToolUsageError also records that an error line was printed, so
    // FinishStandardOutput adds no second one.
    return ToolUsageError("cannot read " + path + ": " + reason);
}

namespace {

bool ParseNumber(const char* text, long minimum, int* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // end == text catches text without digits, *end catches a tail as in "80px". A value too big
    // for long is clamped by strtol and so fails the range test, which also keeps the result
    // within int.
    if (end == text || *end != '\0' || value < minimum || value > 1000000000L) return false;
    *out = int(value);
    return true;
}

}  // namespace

OptionResult TakeViewOption(int argc, char** argv, int& i, ViewOptions& view, std::string& error) {
    const std::string arg = argv[i];
    // An option standing last has no value and is left to the caller as NotMine, not Bad.
    if (i + 1 >= argc) return OptionResult::NotMine;
    if (arg == "--width") {
        // ParseNumber stores the value before the upper limit is tested: 40000 gives Bad, yet
        // view.width already holds it.
        if (!ParseNumber(argv[++i], 1, &view.width) || view.width > 32000)
            return error = "bad --width", OptionResult::Bad;
    } else if (arg == "--height") {
        if (!ParseNumber(argv[++i], 1, &view.height) || view.height > 32000)
            return error = "bad --height", OptionResult::Bad;
    } else if (arg == "--scroll") {
        if (!ParseNumber(argv[++i], -1000000000L, &view.scroll))
            return error = "bad --scroll", OptionResult::Bad;
    } else {
        return OptionResult::NotMine;
    }
    return OptionResult::Taken;
}

void LoadToolSettings(AppSettings& settings) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    // The error_code overload reports failure in ec instead of throwing, which leads to the
    // fallback directory.
    LoadSettings(settings, ec ? StartupProgramDir() : cwd.string());
}

// Documented in tool_support.h
bool TakeNoStyleFlag(int& argc, char** argv) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--no-style") {
            found = true;
        } else {
            // kept never passes i, so no unread argument is overwritten: {text, --no-style,
            // a.html} becomes {text, a.html} with argc 2.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return found;
}

namespace {

// errno of the first write to standard output that failed; 0 while none has.
int g_standardOutputError = 0;

}  // namespace

bool WriteStandardOutput(std::string_view bytes) {
    // True means only that the stream took the bytes; buffered ones can still fail when
    // FinishStandardOutput closes it.
    if (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
    if (g_standardOutputError == 0) g_standardOutputError = errno != 0 ? errno : EIO;
    return false;
}

int FinishStandardOutput(int status, bool reported) {
    // Pending bytes and the error flag must be read before fclose, after which the stream may not
    // be used.
    const bool pending = __fpending(stdout) != 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    const bool closeFailed = std::fclose(stdout) != 0;
    const int closeError = errno;
    // EBADF with nothing pending is a descriptor closed from the start and never needed, so status
    // stands; with bytes pending, output was lost.
    if (!failedBefore && (!closeFailed || (closeError == EBADF && !pending))) return status;
    if (!reported) {
        // The first write's reason goes before that of fclose, which may succeed after an earlier
        // failure and leave closeError 0.
        int error = g_standardOutputError != 0 ? g_standardOutputError : closeError;
        if (error == 0) error = EIO;
        ToolUsageError(std::string("cannot write standard output: ") + std::strerror(error));
    }
    return 2;
}
