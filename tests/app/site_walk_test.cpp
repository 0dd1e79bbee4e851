// The walk under the site checker and the search: it stays in the folder
// given (links outside it, into the kernel's trees or to the root are not
// followed), its worker pool goes on when threads cannot be made, its
// budget bounds the page bytes in flight, and a page that memory cannot
// hold is reported instead of ending the program.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/page_search.h"
#include "app/site_check.h"
#include "app/site_walk.h"
#include "platform/regular_file.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The address space this process holds now, from /proc/self/status.
std::uint64_t AddressSpaceInUse() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Runs body in a child process whose address space may grow by at most
// headroom bytes past what it holds when it starts; its exit status (2 when
// body threw), -1 when a signal ended it.
int RunInChildWithHeadroom(std::uint64_t headroom, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = AddressSpaceInUse() + headroom;
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(4);
        int status = 3;
        try {
            status = body();
        } catch (...) {
            status = 2;
        }
        ::_exit(status);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SiteWalkTemp : public TempDirTest {
protected:
    std::vector<std::string> WalkedPages(const std::string& dir) {
        SiteFolder folder;
        std::string error;
        EXPECT_TRUE(OpenSiteFolder(dir, folder, error)) << error;
        std::vector<std::string> pages;
        for (const SitePage& page : folder.pages) pages.push_back(page.shown.substr(dir.size() + 1));
        return pages;
    }
};

TEST_F(SiteWalkTemp, WalksStayInsideTheFolderGiven) {
    fs::create_directories(PathOf("site/docs"));
    fs::create_directories(PathOf("elsewhere"));
    WriteFile("site/index.htm", "");
    WriteFile("site/docs/guide.htm", "");
    WriteFile("elsewhere/away.htm", "");
    const std::string site = PathOf("site");
    // Links that lead inside are followed; every other kind is not.
    fs::create_directory_symlink("docs", site + "/manual");
    fs::create_symlink("docs/guide.htm", site + "/same.htm");
    fs::create_directory_symlink("/", site + "/root");
    fs::create_directory_symlink("/proc", site + "/proc");
    fs::create_directory_symlink("/proc/self/cwd", site + "/cwd");
    fs::create_directory_symlink("/dev", site + "/dev");
    fs::create_directory_symlink("../elsewhere", site + "/out");
    fs::create_symlink("../elsewhere/away.htm", site + "/away.htm");
    fs::create_directory_symlink(m_dir, site + "/up");
    EXPECT_EQ(WalkedPages(site), (std::vector<std::string>{"docs/guide.htm", "index.htm", "same.htm"}));
    // Through a link to the folder, the folder is the one it names.
    fs::create_directory_symlink("site", PathOf("link-to-site"));
    EXPECT_EQ(WalkedPages(PathOf("link-to-site")),
              (std::vector<std::string>{"docs/guide.htm", "index.htm", "same.htm"}));
    // The kernel's trees give no pages, even from the root.
    EXPECT_EQ(WalkedPages("/proc"), std::vector<std::string>{});
}

TEST(ForEachInParallel, GoesOnWithFewerThreadsWhenNoneCanBeMade) {
    if (kSanitized) GTEST_SKIP() << "the address-space limit does not hold under the sanitizer";
    // Room for small allocations but not for one thread's stack.
    const int status = RunInChildWithHeadroom(std::uint64_t(2) << 20, [] {
        std::atomic<int> done{0};
        ForEachInParallel(100, 8, [&](std::size_t) { ++done; });
        return done == 100 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(PageByteBudget, HoldsNoMoreThanItsLimitAndALargerPageAlone) {
    const std::uint64_t sizes[] = {30, 60, 100, 250, 1, 0, 99};
    PageByteBudget budget(100);
    std::mutex mutex;
    std::uint64_t inFlight = 0;
    int holders = 0;
    bool overrun = false;
    std::atomic<int> done{0};
    ForEachInParallel(200, 8, [&](std::size_t i) {
        const std::uint64_t size = sizes[i % std::size(sizes)];
        PageByteBudget::Hold hold(budget, size);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // An empty page holds nothing and may go beside any other.
            inFlight += size;
            holders += size > 0;
            if (inFlight > budget.Limit() && holders > 1) overrun = true;
        }
        std::this_thread::yield();
        std::lock_guard<std::mutex> lock(mutex);
        inFlight -= size;
        holders -= size > 0;
        ++done;
    });
    EXPECT_FALSE(overrun);
    EXPECT_EQ(done, 200);
    EXPECT_GE(DefaultPageBytesInFlight(), kMinPageBytesInFlight);
    EXPECT_LE(DefaultPageBytesInFlight(), kMaxPageBytesInFlight);
}

TEST_F(SiteWalkTemp, APageMemoryCannotHoldIsReportedAndTheOthersSearched) {
    if (kSanitized) GTEST_SKIP() << "the address-space limit does not hold under the sanitizer";
    constexpr std::uint64_t kBig = std::uint64_t(64) << 20;
    WriteFile("big.htm", "<title>big</title>needle " + std::string(kBig, 'x'));
    WriteFile("huge.htm", "needle");
    fs::resize_file(PathOf("huge.htm"), kPageFileLimit + 1);
    WriteFile("small.htm", "<title>small</title>the needle");
    const std::string dir = m_dir;
    // Room to read the big page, not to read and fold it too.
    const int status = RunInChildWithHeadroom(kBig + kBig / 2, [&] {
        std::vector<SearchFailure> unreadable;
        const std::vector<SearchHit> hits = SearchPages(dir, {"needle"}, nullptr, nullptr, 1, &unreadable);
        if (hits.size() != 1 || hits[0].path != dir + "/small.htm") return 10;
        if (unreadable.size() != 2) return 11;
        if (unreadable[0].path != dir + "/big.htm" || unreadable[0].reason != std::strerror(ENOMEM))
            return 12;
        if (unreadable[1].path != dir + "/huge.htm" || unreadable[1].reason != "file too large") return 13;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
