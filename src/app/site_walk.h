// The pages of a folder, for the site checker and the search across pages,
// the small worker pool both run them on, and the budget of page bytes the
// workers may hold at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct SitePage {
    std::string shown;   // as the folder was given, plus "/" and the relative path
    std::string normal;  // absolute and lexically normal
};

struct SiteFolder {
    std::string shownDir;         // the folder as given, without trailing slashes ("/" stays)
    std::string absDir;           // absolute and lexically normal, no trailing slash ("/" stays)
    std::vector<SitePage> pages;  // sorted by shown path
};

// Whether name ends in ".htm" or ".html", in any letter case.
bool IsSitePageName(const std::string& name);

// Every regular file under dir whose name IsSitePageName: folders walked
// recursively, each folder once by its device and inode, unreadable folders
// below dir skipped. The walk stays in dir: a symbolic link (to a folder or
// a page) is followed only when its real path lies inside dir's real path;
// nothing on another device than dir is walked or listed (a mount point
// below dir, a link to one), and nothing under /proc, /sys or /dev, even
// when dir is "/". False with error set when dir itself cannot be read as a
// folder.
bool OpenSiteFolder(const std::string& dir, SiteFolder& folder, std::string& error);

// Calls work(i) for every i below count, on up to threads threads (0: one
// per processor this process may run on; never more than count). A worker
// thread that cannot be made is done without: the work goes on with those
// there are, the calling thread at least. Returns when all are done; an
// exception thrown by work stops the others taking more work and is thrown
// again here.
void ForEachInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

// The bytes of pages that a walk's workers hold in memory at once. A worker
// reserves a page's size (known from stat before the read) and releases it
// when it is done with the page; a reservation waits while the budget cannot
// hold it beside those in flight. One larger than the whole budget waits
// until nothing else is in flight and then goes alone, so every page is read
// in the end. Safe to use from several threads.
class PageByteBudget {
public:
    explicit PageByteBudget(std::uint64_t limit);

    void Reserve(std::uint64_t bytes);
    void Release(std::uint64_t bytes);
    std::uint64_t Limit() const { return m_limit; }

    // A reservation held for a scope.
    class Hold {
    public:
        Hold(PageByteBudget& budget, std::uint64_t bytes) : m_budget(budget), m_bytes(bytes) {
            m_budget.Reserve(m_bytes);
        }
        ~Hold() { m_budget.Release(m_bytes); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        PageByteBudget& m_budget;
        std::uint64_t m_bytes;
    };

private:
    const std::uint64_t m_limit;
    std::uint64_t m_inFlight = 0;
    std::mutex m_mutex;
    std::condition_variable m_freed;
};

// The budget a walk uses: an eighth of the memory this process may take
// (the machine's memory, or the address-space limit when that is lower),
// between kMinPageBytesInFlight and kMaxPageBytesInFlight.
inline constexpr std::uint64_t kMinPageBytesInFlight = std::uint64_t(32) << 20;
inline constexpr std::uint64_t kMaxPageBytesInFlight = std::uint64_t(512) << 20;
std::uint64_t DefaultPageBytesInFlight();

// The size of the file at path by stat (symbolic links followed), 0 when
// it cannot be looked up (the read then fails and says why).
std::uint64_t PageFileSize(const std::string& path);
