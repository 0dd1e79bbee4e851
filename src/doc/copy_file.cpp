// Documented in copy_file.h
#include "doc/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "image/picture_header.h"
#include "platform/regular_file.h"

namespace {

long SystemWrite(int fd, const void* data, unsigned long size) {
    return long(::write(fd, data, size));
}

PlaceWriteFunction g_write = SystemWrite;

PlaceHookFunction g_beforePlace = nullptr;

// The longest file name the temporary name is built from: with the dot,
// ".pellix-" and the six unique characters it stays well under NAME_MAX.
constexpr std::size_t kTempNameStemMax = 200;
// How many hidden names are tried before a temporary file is given up.
constexpr int kTempNameTries = 100;

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        long n = g_write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Writes bytes to fd, gives it the mode of a new file and flushes it to the
// disk; fd stays open.
bool FillFile(int fd, std::string_view bytes) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return WriteAll(fd, bytes) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
}

// A hidden temporary name after name: ".NAME.pellix-" and six letters or
// digits, new at each call.
std::string TemporaryName(const std::string& name) {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}() ^ std::uint64_t(::getpid())};
    std::string temp = "." + name.substr(0, kTempNameStemMax) + ".pellix-";
    for (int i = 0; i < 6; ++i) temp += kChars[random() % (sizeof(kChars) - 1)];
    return temp;
}

// Gives the file at temp in folder the name target without replacing
// anything there. File systems that cannot rename that way get a hard
// link, which fails the same way when the name exists, and the temporary
// name is then dropped.
PlaceResult RenameNoReplace(int folder, const char* temp, const char* target) {
    if (::renameat2(folder, temp, folder, target, RENAME_NOREPLACE) == 0) return PlaceResult::Placed;
    if (errno == EEXIST) return PlaceResult::NameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return PlaceResult::Failed;
    if (::linkat(folder, temp, folder, target, 0) != 0) {
        return errno == EEXIST ? PlaceResult::NameTaken : PlaceResult::Failed;
    }
    ::unlinkat(folder, temp, 0);
    return PlaceResult::Placed;
}

// Gives the file at temp in folder its name as mode says; temp is gone
// afterwards whatever the outcome.
PlaceResult NameTemporary(int folder, const std::string& temp, const std::string& name, PlaceMode mode) {
    PlaceResult result = PlaceResult::Placed;
    if (mode == PlaceMode::Replace) {
        if (::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) result = PlaceResult::Failed;
    } else {
        result = RenameNoReplace(folder, temp.c_str(), name.c_str());
    }
    if (result != PlaceResult::Placed) ::unlinkat(folder, temp.c_str(), 0);
    return result;
}

// Links the open unnamed file at procPath into folder under a new hidden temporary
// name, which it returns; empty when no name could be had.
std::string LinkUnderTemporaryName(int folder, const std::string& name, const std::string& procPath) {
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        std::string temp = TemporaryName(name);
        if (::linkat(AT_FDCWD, procPath.c_str(), folder, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return temp;
        if (errno != EEXIST) break;
    }
    return std::string();
}

// The placing through an unnamed file. Unsupported when the file system
// (or a missing /proc) allows no unnamed file to be made or linked: nothing
// was placed then and the caller uses a named temporary file instead.
enum class UnnamedOutcome { Done, Unsupported };

UnnamedOutcome PlaceUnnamed(int folder, const std::string& name, std::string_view bytes, PlaceMode mode,
                            PlaceResult& result) {
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return UnnamedOutcome::Unsupported;
    bool ok = FillFile(fd, bytes);
    // An unnamed file has no name to leave behind: closing it (or the
    // process dying) frees it.
    const std::string procPath = "/proc/self/fd/" + std::to_string(fd);
    UnnamedOutcome outcome = UnnamedOutcome::Done;
    result = PlaceResult::Failed;
    if (ok && mode == PlaceMode::KeepExisting) {
        if (::linkat(AT_FDCWD, procPath.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            result = PlaceResult::Placed;
        } else if (errno == EEXIST) {
            result = PlaceResult::NameTaken;
        } else if (errno == ENOENT || errno == EOPNOTSUPP || errno == EXDEV) {
            outcome = UnnamedOutcome::Unsupported;  // no /proc, or no links of unnamed files
        }
    } else if (ok) {
        const std::string temp = LinkUnderTemporaryName(folder, name, procPath);
        if (!temp.empty()) {
            result = NameTemporary(folder, temp, name, mode);
        } else if (errno == ENOENT || errno == EOPNOTSUPP || errno == EXDEV) {
            outcome = UnnamedOutcome::Unsupported;
        }
    }
    // The bytes were flushed before the link: a failing close loses none.
    ::close(fd);
    return outcome;
}

// The placing through a hidden temporary name in folder.
PlaceResult PlaceNamed(int folder, const std::string& name, std::string_view bytes, PlaceMode mode) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < kTempNameTries && fd < 0; ++attempt) {
        temp = TemporaryName(name);
        // Created exclusively: never an existing name, never through a symlink.
        fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return PlaceResult::Failed;
    }
    if (fd < 0) return PlaceResult::Failed;
    bool ok = FillFile(fd, bytes);
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlinkat(folder, temp.c_str(), 0);
        return PlaceResult::Failed;
    }
    return NameTemporary(folder, temp, name, mode);
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

void SetPlaceWriteFunctionForTesting(PlaceWriteFunction write) {
    g_write = write ? write : SystemWrite;
}

void SetBeforePlaceHookForTesting(PlaceHookFunction hook) {
    g_beforePlace = hook;
}

HeldFolder::~HeldFolder() {
    if (m_fd >= 0) ::close(m_fd);
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

HeldFolder OpenFolder(const std::string& path) {
    return HeldFolder(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

PlaceResult PlaceFileAt(int folder, const std::string& name, std::string_view bytes, PlaceMode mode) {
    if (folder < 0 || !IsPlainName(name)) return PlaceResult::Failed;
    if (g_beforePlace) g_beforePlace();
    PlaceResult result = PlaceResult::Failed;
    if (PlaceUnnamed(folder, name, bytes, mode, result) == UnnamedOutcome::Done) return result;
    return PlaceNamed(folder, name, bytes, mode);
}

PlaceResult PlaceFile(const std::string& target, std::string_view bytes, PlaceMode mode) {
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    HeldFolder folder = OpenFolder(directory);
    if (!folder) return PlaceResult::Failed;
    return PlaceFileAt(folder.Fd(), name, bytes, mode);
}

HeldFolder MakeFoldersAt(int base, std::string_view relative) {
    HeldFolder current;
    int at = base;
    std::size_t from = 0;
    while (from <= relative.size()) {
        std::size_t slash = relative.find('/', from);
        if (slash == std::string_view::npos) slash = relative.size();
        const std::string part(relative.substr(from, slash - from));
        if (!IsPlainName(part)) return HeldFolder();
        // O_NOFOLLOW | O_DIRECTORY: a symlink or anything not a folder is
        // refused here, at the moment it is gone through, not looked at
        // first and gone through later.
        constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(at, part.c_str(), kFlags);
        if (fd < 0 && errno == ENOENT) {
            if (::mkdirat(at, part.c_str(), 0777) != 0 && errno != EEXIST) return HeldFolder();
            fd = ::openat(at, part.c_str(), kFlags);
        }
        if (fd < 0) return HeldFolder();
        current = HeldFolder(fd);
        at = fd;
        from = slash + 1;
    }
    return current;
}

bool MakeFolders(const std::string& base, std::string_view relative) {
    HeldFolder folder = OpenFolder(base);
    return folder && static_cast<bool>(MakeFoldersAt(folder.Fd(), relative));
}

int CopyFile(const std::string& target, const std::string& source) {
    std::error_code ec;
    if (std::filesystem::equivalent(target, source, ec) && !ec) return 0;
    std::string bytes;
    if (!ReadRegularFile(source, bytes, kPictureFileLimit)) return 0;
    return PlaceFile(target, bytes, PlaceMode::Replace) == PlaceResult::Placed ? 1 : 0;
}
