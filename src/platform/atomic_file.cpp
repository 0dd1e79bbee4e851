// Documented in atomic_file.h
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/message_box.h"

namespace {

AtomicWriteFunction g_write = ::write;

// The tail of every temporary name of ReplaceUserFile; the six X become
// letters and digits (mkstemp).
constexpr std::string_view kUserTempTail = ".pellix-";
constexpr size_t kUserTempSuffixLength = 6;
// A temporary older than this was left by a run that died: no rewrite takes
// that long.
constexpr time_t kStaleTemporaryAge = 60 * 60;
// How many symlinks are followed before giving up (the system's own limit).
constexpr int kMaxLinkHops = 40;
// Longest file name most file systems take.
constexpr size_t kNameMax = 255;

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view contents, int& error) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = g_write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// The mode a new file gets: 0666 less the umask.
mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes contents to the open temporary fd, sets its mode, flushes and
// closes it (fd is closed on every path), then renames temp to target.
// Removes temp on failure.
bool FinishTemporary(int fd, const std::string& temp, const std::string& target, std::string_view contents,
                     mode_t mode, int& error) {
    bool ok = WriteAll(fd, contents, error);
    if (ok && ::fchmod(fd, mode) != 0) ok = false, error = errno;
    if (ok && ::fsync(fd) != 0) ok = false, error = errno;
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false, error = errno;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// The name of the file that path ends at after its symlinks, which need not
// exist yet (a dangling link names the file to create). False with error set
// when a link cannot be read or the chain does not end.
bool ResolveLinks(std::string path, std::string& target, int& error) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            target = path;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::vector<char> link(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n;
        while ((n = ::readlink(path.c_str(), link.data(), link.size())) >= ssize_t(link.size())) {
            link.resize(link.size() * 2);
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOENT;
            return false;
        }
        std::string next(link.data(), size_t(n));
        path = next[0] == '/' ? next : DirectoryOf(path) + "/" + next;
    }
    error = ELOOP;
    return false;
}

bool IsPermissionError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Removes the temporaries of the user's own that a killed run left in dir.
void RemoveStaleTemporaries(const std::string& dir) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    const int fd = ::dirfd(folder);
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsUserFileTemporaryName(entry->d_name)) continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now - st.st_mtime < kStaleTemporaryAge) continue;
        ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(folder);
}

}  // namespace

void SetAtomicWriteFunctionForTesting(AtomicWriteFunction write) {
    g_write = write ? write : ::write;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents, const std::string& tempStem) {
    // A hidden name of the program's own pattern, so that one a killed run
    // left behind is out of sight and swept away by the next write there.
    const std::string dir = DirectoryOf(path);
    RemoveStaleTemporaries(dir);
    std::string pattern = dir + "/." + tempStem + std::string(kUserTempTail) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;

    struct stat old;
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? mode_t(old.st_mode & 07777) : NewFileMode();
    int error = 0;
    const bool written = FinishTemporary(fd, name.data(), path, contents, mode, error);
    // The failing step's errno, not the clean-up's, for the caller's message.
    if (!written && error != 0) errno = error;
    return written;
}

bool IsUserFileTemporaryName(std::string_view name) {
    // "." + at least one character + ".pellix-" + six letters or digits.
    const size_t tail = kUserTempTail.size() + kUserTempSuffixLength;
    if (name.size() < 2 + tail || name[0] != '.') return false;
    if (name.substr(name.size() - tail, kUserTempTail.size()) != kUserTempTail) return false;
    for (char c : name.substr(name.size() - kUserTempSuffixLength)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

WriteResult ReplaceUserFile(const std::string& path, std::string_view contents) {
    WriteResult result;
    result.outcome = WriteOutcome::Failed;
    std::string target;
    if (!ResolveLinks(path, target, result.error)) return result;

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        result.error = errno;
        return result;
    }
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            result.error = S_ISDIR(old.st_mode) ? EISDIR : 0;
            return result;
        }
        // access() answers for the real user; root passes it whatever the
        // mode, so a file with no write permission at all counts as
        // read-only too: the user made it so on purpose.
        if (::access(target.c_str(), W_OK) != 0) {
            result.error = errno;
            if (IsPermissionError(result.error)) result.outcome = WriteOutcome::ReadOnly;
            return result;
        }
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            result.error = EACCES;
            result.outcome = WriteOutcome::ReadOnly;
            return result;
        }
    }

    const std::string dir = DirectoryOf(target);
    RemoveStaleTemporaries(dir);
    const std::string stem =
        FileNameOf(target).substr(0, kNameMax - 1 - kUserTempTail.size() - kUserTempSuffixLength);
    std::string pattern =
        dir + "/." + stem + std::string(kUserTempTail) + std::string(kUserTempSuffixLength, 'X');
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        result.error = errno;
        if (IsPermissionError(errno)) result.outcome = WriteOutcome::ReadOnly;
        return result;
    }
    // Root rewriting someone's file hands it back to its owner, so that they
    // can still write it themselves.
    if (exists && ::geteuid() == 0 && old.st_uid != 0) {
        [[maybe_unused]] int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    }
    const mode_t mode = exists ? mode_t(old.st_mode & 07777) : NewFileMode();
    if (FinishTemporary(fd, temp.data(), target, contents, mode, result.error)) {
        result.outcome = WriteOutcome::Written;
        result.error = 0;
    }
    return result;
}

void ReportUserFileWrite(const WriteResult& result, const std::string& what, const std::string& path,
                         MessageBox* messages, int16_t& readOnlyTold, bool reportFailures) {
    if (!messages || result.outcome == WriteOutcome::Written) return;
    if (result.outcome == WriteOutcome::ReadOnly) {
        if (readOnlyTold) return;
        readOnlyTold = 1;
        messages->ShowOk("The " + what + " " + path + " is read-only: it was left as it is.");
        return;
    }
    if (!reportFailures) return;
    const std::string reason = result.error != 0 ? std::strerror(result.error) : "not a regular file";
    messages->ShowOk("The " + what + " " + path + " could not be written (" + reason +
                     "): it was left as it is.");
}
