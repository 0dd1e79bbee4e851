// Documented in site_walk.h
#include "app/site_walk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <thread>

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

    // Folders are walked through symbolic links too (documentation trees
    // often link their HTML folder from elsewhere), each folder once by its
    // device and inode, so a link back up the tree ends the walk there.
    std::set<std::pair<dev_t, ino_t>> seen;
    struct stat info;
    if (::stat(dir.c_str(), &info) != 0) {
        error = "cannot read " + dir + ": " + std::strerror(errno);
        return false;
    }
    seen.emplace(info.st_dev, info.st_ino);
    std::vector<std::string> pending{""};  // relative folders still to read ("" is dir itself)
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
            if (::stat(child.c_str(), &info) != 0) continue;  // a dangling link
            if (S_ISDIR(info.st_mode)) {
                if (seen.emplace(info.st_dev, info.st_ino).second) folders.push_back(childRel);
            } else if (S_ISREG(info.st_mode) && IsSitePageName(name)) {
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
    if (threads <= 1) {
        run();
    } else {
        std::vector<std::thread> pool;
        pool.reserve(threads - 1);
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run);
        run();
        for (std::thread& t : pool) t.join();
    }
    if (failure) std::rethrow_exception(failure);
}
