// The page swap (NavigationHost::ReplacePage): for each caller's rules and
// each way an open can end (it fails, it gives the replaced page back, it
// gives a new page), which page is shown afterwards, which URL it has and
// which page was closed. The host here opens nothing: its open makes the new
// document shown at once and takes the URL the history remembers for the
// file, as the document template's open does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "doc/page_document.h"
#include "doc/shown_page.h"
#include "view/navigation_host.h"

namespace {

enum class OpenEnds { Fails, GivesTheReplacedPage, GivesANewPage };

// A document that is never read: the swap only compares pages.
struct Page {
    PageDocument document{DocumentEnvironment{}};
};

class SwapHost final : public NavigationHost {
public:
    ShownPage& Shown() override { return shown; }
    PageDocument* OpenDocument(const std::string& path) override {
        opened.push_back(path);
        urlAtOpen = shown.Url();
        shown.document = &newPage.document;
        if (!historyUrl.empty()) shown.SetUrl(historyUrl);
        switch (ends) {
            case OpenEnds::Fails:
                shown.document = nullptr;
                return nullptr;
            case OpenEnds::GivesTheReplacedPage:
                return replaced;
            case OpenEnds::GivesANewPage:
                return &newPage.document;
        }
        return nullptr;
    }
    void CloseDocument(PageDocument* document) override { closed.push_back(document); }
    PageViewInterface* ViewOf(PageDocument*) override { return nullptr; }
    std::string TitleOf(PageDocument*) override { return std::string(); }
    void SetStatusText(const std::string&) override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void IdleUpdate() override {}
    HistoryBox* HistoryTitles() override { return nullptr; }

    ShownPage shown;
    OpenEnds ends = OpenEnds::GivesANewPage;
    PageDocument* replaced = nullptr;  // what GivesTheReplacedPage returns
    std::string historyUrl;            // the URL the open takes; empty: none
    std::vector<std::string> opened;
    std::vector<PageDocument*> closed;
    std::string urlAtOpen;
    Page newPage;
};

constexpr const char* kOldUrl = "file:///site/old.htm";
constexpr const char* kNewUrl = "file:///site/new.htm";
constexpr const char* kHistoryUrl = "file:///site/as-first-opened.htm";

struct SwapCase {
    const char* name;
    PageSwap mode;
    bool replacesTheClickedPage;  // mode.replacing names another page than the shown one
    OpenEnds ends;
    bool historyKnowsTheFile;
    // Expected: the URL the open saw, the URL and page afterwards, the page closed.
    const char* urlAtOpen;
    const char* urlAfter;
    enum class Shown { Old, Clicked, New } shownAfter;
    enum class Closed { None, Old, Clicked } closedAfter;
};

void PrintTo(const SwapCase& c, std::ostream* os) {
    *os << c.name;
}

using S = SwapCase::Shown;
using C = SwapCase::Closed;

const SwapCase kSwapCases[] = {
    // File Open, the hot list: the new URL for the open, the old one back on failure.
    {"OpenUrlNewPage", kSwapOpenUrl, false, OpenEnds::GivesANewPage, false, kNewUrl, kNewUrl, S::New, C::Old},
    {"OpenUrlNewPageKnownToHistory", kSwapOpenUrl, false, OpenEnds::GivesANewPage, true, kNewUrl, kHistoryUrl,
     S::New, C::Old},
    {"OpenUrlFails", kSwapOpenUrl, false, OpenEnds::Fails, true, kNewUrl, kOldUrl, S::Old, C::None},
    {"OpenUrlSamePage", kSwapOpenUrl, false, OpenEnds::GivesTheReplacedPage, false, kNewUrl, kOldUrl, S::Old,
     C::None},
    // A followed link replaces the page clicked.
    {"LinkNewPage", kSwapOpenUrl, true, OpenEnds::GivesANewPage, false, kNewUrl, kNewUrl, S::New, C::Clicked},
    {"LinkFails", kSwapOpenUrl, true, OpenEnds::Fails, false, kNewUrl, kOldUrl, S::Clicked, C::None},
    {"LinkSamePage", kSwapOpenUrl, true, OpenEnds::GivesTheReplacedPage, false, kNewUrl, kOldUrl, S::Clicked,
     C::None},
    // Reload: the page's own URL, put back after a failed open that took the history's.
    {"ReopenNewPage", kSwapReopen, false, OpenEnds::GivesANewPage, false, kOldUrl, kOldUrl, S::New, C::Old},
    {"ReopenFails", kSwapReopen, false, OpenEnds::Fails, true, kOldUrl, kOldUrl, S::Old, C::None},
    // The history moves: the history's URL, nothing put back but the page.
    {"HistoryNewPage", kSwapFromHistory, false, OpenEnds::GivesANewPage, true, kOldUrl, kHistoryUrl, S::New,
     C::Old},
    {"HistoryFails", kSwapFromHistory, false, OpenEnds::Fails, true, kOldUrl, kHistoryUrl, S::Old, C::None},
    {"HistorySamePage", kSwapFromHistory, false, OpenEnds::GivesTheReplacedPage, false, kOldUrl, kOldUrl,
     S::Old, C::None},
    // Setup Homepage and the program's own opens: the new URL stays.
    {"KeepUrlNewPage", kSwapKeepUrl, false, OpenEnds::GivesANewPage, false, kNewUrl, kNewUrl, S::New, C::Old},
    {"KeepUrlFails", kSwapKeepUrl, false, OpenEnds::Fails, false, kNewUrl, kNewUrl, S::Old, C::None},
};

class PageSwapTest : public testing::TestWithParam<SwapCase> {};

TEST_P(PageSwapTest, ShowsClosesAndKeepsTheUrlAsTheCallerRules) {
    const SwapCase& c = GetParam();
    SwapHost host;
    Page oldPage;
    Page clickedPage;
    host.shown.document = &oldPage.document;
    host.shown.SetUrl(kOldUrl);
    if (c.historyKnowsTheFile) host.historyUrl = kHistoryUrl;
    PageSwap mode = c.mode;
    if (c.replacesTheClickedPage) mode.replacing = &clickedPage.document;
    host.replaced = c.replacesTheClickedPage ? &clickedPage.document : &oldPage.document;
    host.ends = c.ends;

    const PageSwapResult result = host.ReplacePage(kNewUrl, "/site/new.htm", mode);

    EXPECT_EQ(host.opened, std::vector<std::string>{"/site/new.htm"});
    EXPECT_EQ(host.urlAtOpen, c.urlAtOpen);
    EXPECT_EQ(host.shown.Url(), c.urlAfter);
    PageDocument* const shownAfter = c.shownAfter == S::New       ? &host.newPage.document
                                     : c.shownAfter == S::Clicked ? &clickedPage.document
                                                                  : &oldPage.document;
    EXPECT_EQ(host.shown.document, shownAfter);
    std::vector<PageDocument*> closed;
    if (c.closedAfter == C::Old) closed.push_back(&oldPage.document);
    if (c.closedAfter == C::Clicked) closed.push_back(&clickedPage.document);
    EXPECT_EQ(host.closed, closed);
    EXPECT_EQ(result.replaced, c.ends == OpenEnds::GivesANewPage);
    EXPECT_EQ(result.opened, c.ends == OpenEnds::Fails           ? nullptr
                             : c.ends == OpenEnds::GivesANewPage ? &host.newPage.document
                                                                 : host.replaced);
}

INSTANTIATE_TEST_SUITE_P(Callers, PageSwapTest, testing::ValuesIn(kSwapCases),
                         [](const testing::TestParamInfo<SwapCase>& row) {
                             return std::string(row.param.name);
                         });

// Without a page shown, a new page closes nothing; a failed open leaves no
// page shown (the open had made its own page shown meanwhile).
TEST(PageSwap, WithoutAPageShownNothingIsClosed) {
    SwapHost host;
    EXPECT_TRUE(host.ReplacePage(kNewUrl, "/site/new.htm", kSwapKeepUrl).replaced);
    EXPECT_TRUE(host.closed.empty());
    EXPECT_EQ(host.shown.document, &host.newPage.document);

    SwapHost failing;
    failing.ends = OpenEnds::Fails;
    EXPECT_FALSE(failing.ReplacePage(kNewUrl, "/site/new.htm", kSwapKeepUrl).replaced);
    EXPECT_EQ(failing.shown.document, nullptr);
    EXPECT_EQ(failing.shown.Url(), kNewUrl);
}

// The URL the swap sets is kept as the program keeps every page URL.
TEST(PageSwap, TheUrlSetIsCutTo255Characters) {
    SwapHost host;
    const std::string longUrl = "file:///" + std::string(400, 'x') + ".htm";
    host.ReplacePage(longUrl, "/site/x.htm", kSwapOpenUrl);
    EXPECT_EQ(host.urlAtOpen, longUrl.substr(0, kUrlMax));
}

}  // namespace
