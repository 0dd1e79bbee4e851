// Documented in site_walk.h
#include "app/site_walk.h"

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

// Documented in site_walk.h
bool IsSitePageName(const std::string& name) {
    auto endsWith = [&](std::string_view suffix) {
        if (name.size() < suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            char c = name[name.size() - suffix.size() + i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != suffix[i]) return false;
        }
        return true;
    };
    return endsWith(".htm") || endsWith(".html");
}

namespace {

// The real path of path (links and dots resolved), empty when it cannot be
// resolved.
std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string text(real);
    std::free(real);
    return text;
}

// Whether path (a real path) is root or lies below it.
bool IsWithin(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// The kernel's trees of processes, devices and settings: walking them meets
// every process's folders (/proc/PID/cwd, /proc/PID/root) and files that
// never end.
bool IsSystemTree(const std::string& real) {
    for (const char* tree : {"/proc", "/sys", "/dev"})
        if (IsWithin(real, tree)) return true;
    return false;
}

// What the walk keeps of one folder: its real path, its device, the
// folders it has seen.
struct WalkBounds {
    std::string root;  // real path of the folder given
    dev_t device = 0;
    std::set<std::pair<dev_t, ino_t>> seen;
};

// Whether the entry at child is one the walk takes, with its stat (links
// followed) in info: a link only when its target lies within the folder,
// nothing on another device, no folder of the kernel's trees.
bool TakesEntry(const std::string& child, WalkBounds& bounds, struct stat& info) {
    struct stat own;
    if (::lstat(child.c_str(), &own) != 0) return false;
    const bool isLink = S_ISLNK(own.st_mode);
    if (isLink) {
        const std::string real = RealPath(child);
        if (real.empty() || !IsWithin(real, bounds.root) || IsSystemTree(real)) return false;
        if (::stat(child.c_str(), &info) != 0) return false;  // a dangling link
    } else {
        info = own;
    }
    if (info.st_dev != bounds.device) return false;
    if (S_ISDIR(info.st_mode)) {
        // A folder that is no link lies where the walk stands: in one of
        // the kernel's trees only when the walk started at the root.
        if (!isLink && bounds.root == "/" && IsSystemTree(RealPath(child))) return false;
        return bounds.seen.emplace(info.st_dev, info.st_ino).second;
    }
    return S_ISREG(info.st_mode);
}

}  // namespace

// Documented in site_walk.h
bool OpenSiteFolder(const std::string& dir, SiteFolder& folder, std::string& error) {
    folder = SiteFolder{};
    if (dir.empty()) {
        error = "empty folder name";
        return false;
    }
    // The folder itself must open as a folder: a file, a missing name or one
    // without permission is the caller's error, not an empty site.
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) {
        error = "cannot read " + dir + ": " + std::strerror(errno);
        return false;
    }
    ::closedir(handle);

    folder.shownDir = dir;
    while (folder.shownDir.size() > 1 && folder.shownDir.back() == '/') folder.shownDir.pop_back();
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(folder.shownDir), ec);
    if (ec) {
        error = "cannot read " + dir + ": " + ec.message();
        return false;
    }
    folder.absDir = absolute.lexically_normal().generic_string();
    while (folder.absDir.size() > 1 && folder.absDir.back() == '/') folder.absDir.pop_back();

    // Folders are walked through symbolic links that stay inside the folder
    // (documentation trees often link their HTML folder from another place
    // in the tree), each folder once by its device and inode, so a link back
    // up the tree ends the walk there.
    WalkBounds bounds;
    struct stat info;
    bounds.root = RealPath(dir);
    if (bounds.root.empty() || ::stat(dir.c_str(), &info) != 0) {
        error = "cannot read " + dir + ": " + std::strerror(errno);
        return false;
    }
    bounds.device = info.st_dev;
    bounds.seen.emplace(info.st_dev, info.st_ino);
    // A folder of the kernel's trees has no pages to walk.
    std::vector<std::string> pending;  // relative folders still to read ("" is dir itself)
    if (!IsSystemTree(bounds.root)) pending.push_back("");
    while (!pending.empty()) {
        const std::string rel = std::move(pending.back());
        pending.pop_back();
        const std::string full = rel.empty() ? folder.shownDir : folder.shownDir + "/" + rel;
        DIR* d = ::opendir(full.c_str());
        if (d == nullptr) continue;  // a folder below dir that cannot be read is left out
        // Names in order, so that of two ways to one folder the same one is
        // taken on every run.
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
        std::sort(names.begin(), names.end());
        std::vector<std::string> folders;
        for (const std::string& name : names) {
            const std::string childRel = rel.empty() ? name : rel + "/" + name;
            const std::string child = folder.shownDir + "/" + childRel;
            if (!TakesEntry(child, bounds, info)) continue;
            if (S_ISDIR(info.st_mode)) {
                folders.push_back(childRel);
            } else if (IsSitePageName(name)) {
                SitePage page;
                page.shown = folder.shownDir == "/" ? "/" + childRel : folder.shownDir + "/" + childRel;
                page.normal = folder.absDir == "/" ? "/" + childRel : folder.absDir + "/" + childRel;
                folder.pages.push_back(std::move(page));
            }
        }
        pending.insert(pending.end(), folders.rbegin(), folders.rend());
    }
    std::sort(folder.pages.begin(), folder.pages.end(),
              [](const SitePage& a, const SitePage& b) { return a.shown < b.shown; });
    return true;
}

namespace {

// The processors this process may run on (taskset and cgroups limit them),
// else the machine's hardware threads.
unsigned UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0) return unsigned(n);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

// Documented in site_walk.h
void ForEachInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work) {
    if (threads == 0) threads = UsableProcessors();
    threads = unsigned(std::min<std::size_t>(threads, count));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto run = [&] {
        try {
            for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
        } catch (...) {
            // The first failure is handed to the caller once every thread
            // has stopped; the others stop taking work.
            next.store(count);
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        // A thread the system cannot make (no memory for its stack, too
        // many threads) leaves its share to the others.
        try {
            pool.emplace_back(run);
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    run();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Documented in site_walk.h
PageByteBudget::PageByteBudget(std::uint64_t limit) : m_limit(limit) {}

// Documented in site_walk.h
void PageByteBudget::Reserve(std::uint64_t bytes) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_freed.wait(lock, [&] { return m_inFlight == 0 || bytes <= m_limit - std::min(m_inFlight, m_limit); });
    m_inFlight += bytes;
}

// Documented in site_walk.h
void PageByteBudget::Release(std::uint64_t bytes) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_inFlight -= std::min(bytes, m_inFlight);
    }
    m_freed.notify_all();
}

// Documented in site_walk.h
std::uint64_t DefaultPageBytesInFlight() {
    std::uint64_t memory = UINT64_MAX;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0) memory = std::uint64_t(pages) * std::uint64_t(pageSize);
    struct rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        memory = std::min<std::uint64_t>(memory, limit.rlim_cur);
    return std::clamp<std::uint64_t>(memory / 8, kMinPageBytesInFlight, kMaxPageBytesInFlight);
}

// Documented in site_walk.h
std::uint64_t PageFileSize(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || info.st_size < 0) return 0;
    return std::uint64_t(info.st_size);
}
