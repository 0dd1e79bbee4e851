// Real pages read in chunks end as the whole read: the HTML pages of the
// documentation packages (real_pages.h), each parsed from pieces cut at odd
// places against ParseDocument of all its bytes (every element, record and
// side list), and every page (one in ten under the sanitizers) opened as the
// program opens it, once read in small chunks and once whole, then compared
// in its layout (what a full pass draws at the top and at the bottom, the
// checkpoints of every element, the link boxes, the scroll range) and its
// Save as ASCII text. The benchmark pages too, where they have been made, and
// a page large enough to be shown before it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/document_template.h"
#include "doc/page_document.h"
#include "doc/parse_helpers.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "realpages/real_pages.h"
#include "render/layout_harness.h"
#include "support/files.h"
#include "support/open_page.h"
#include "view/scroll_model.h"

namespace {

using realpages::PagesOf;
using test_support::TryReadFile;

#ifdef PELLIX_REALPAGES_SUBSET
constexpr std::size_t kOpenEvery = 10;
#else
constexpr std::size_t kOpenEvery = 1;
#endif

// Where two long descriptions first differ, for a failure message (a
// whole diff of pages this size would take too long).
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t line = at == 0 ? 0 : a.rfind('\n', at - 1) + 1;
    return "at byte " + std::to_string(at) + ":\n  " + a.substr(line, at - line + 80) + "\nagainst\n  " +
           b.substr(line, at - line + 80);
}

std::string ParsedInChunks(const std::string& html, std::size_t chunk) {
    DocumentContent doc;
    PageParse parse(doc, PageEncoding(html.data(), html.size()));
    for (std::size_t at = 0; at < html.size(); at += chunk)
        parse.Feed(html.data() + at, std::min(chunk, html.size() - at));
    parse.Finish();
    return doc_test::DescribeContent(doc);
}

// What an opened page's layout and text are after a full pass at the top
// and one at the bottom.
std::string LaidOut(const std::string& html, std::size_t chunk, bool early = false) {
    OpenPageOptions options;
    options.readChunk = chunk;
    options.showLargePagesEarly = early;
    LayoutHarness harness(html, options);
    if (early) {
        // Shown at once: the first part.
        EXPECT_TRUE(harness.View().Document().firstPartOnly);
        EXPECT_GT(harness.Page().ReadRest(), 1);
        EXPECT_FALSE(harness.View().Document().firstPartOnly);
        EXPECT_EQ(harness.History().count, 1);
    }
    std::string out = "encoding " + std::to_string(int(harness.View().Document().textEncoding)) + "\n";
    const std::vector<DrawRecord> top = harness.Full(0);
    const PageLayout& layout = harness.View().Layout();
    out += "range " + std::to_string(layout.maxScrollY) + "," + std::to_string(layout.maxScrollX) + "\n";
    for (const std::string& line : BriefAll(top)) out += line + "\n";
    for (const HtmlElement* e = harness.Document().elementHead; e; e = e->next)
        out += std::to_string(e->startX) + " " + std::to_string(e->startLineTop) + " " +
               std::to_string(e->startY) + " " + std::to_string(e->endY) + "\n";
    for (const HtmlAnchor* a = harness.Document().anchorHead; a; a = a->next)
        out += "link " + std::to_string(a->x1) + "," + std::to_string(a->y1) + "-" + std::to_string(a->x2) +
               "," + std::to_string(a->y2) + "\n";
    for (const std::string& line : BriefAll(harness.Full(layout.maxScrollY))) out += line + "\n";
    std::string text;
    WriteAsciiText(harness.Document(), "file:///page.htm", nullptr, text);
    return out + text;
}

class ReadInChunks : public testing::TestWithParam<const char*> {};

TEST_P(ReadInChunks, EveryPageEndsAsTheWholeRead) {
    const std::vector<std::string> pages = PagesOf(GetParam());
    if (pages.empty())
        GTEST_SKIP() << "no HTML pages of " << GetParam() << " installed (scripts/setup installs them)";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& page = pages[i];
        std::string html;
        ASSERT_TRUE(TryReadFile(page, html)) << page;
        SCOPED_TRACE(page);
        DocumentContent whole;
        ParseDocument(whole, html.data(), html.size());
        const std::string expected = doc_test::DescribeContent(whole);
        // A prime size, so that the cuts fall everywhere in the markup.
        const std::string pieces = ParsedInChunks(html, 4093);
        ASSERT_TRUE(pieces == expected) << FirstDifference(pieces, expected);
        if (i % kOpenEvery == 0) {
            const std::string chunked = LaidOut(html, 509);
            const std::string read = LaidOut(html, 0);
            ASSERT_TRUE(chunked == read) << FirstDifference(chunked, read);
        }
    }
    std::printf("%s: %zu pages\n", GetParam(), pages.size());
}

TEST(ReadInChunksBench, TheBenchmarkPagesEndAsTheWholeRead) {
    // big.html and mid.html of bench/inputs/make-inputs, when made.
    const char* inputs = std::getenv("PELLIX_BENCH_INPUTS");
    if (!inputs) GTEST_SKIP() << "PELLIX_BENCH_INPUTS is not set";
    for (const char* name : {"mid.html", "big.html"}) {
        std::string html;
        if (!TryReadFile(std::string(inputs) + "/" + name, html)) continue;
        SCOPED_TRACE(name);
        DocumentContent whole;
        ParseDocument(whole, html.data(), html.size());
        const std::string pieces = ParsedInChunks(html, PageDocument::kPageReadChunk);
        const std::string expected = doc_test::DescribeContent(whole);
        EXPECT_TRUE(pieces == expected) << FirstDifference(pieces, expected);
        const std::string early =
            LaidOut(html, PageDocument::kPageReadChunk, html.size() >= PageDocumentTemplate::kEarlyShowBytes);
        const std::string read = LaidOut(html, 0);
        EXPECT_TRUE(early == read) << FirstDifference(early, read);
    }
}

TEST(ReadInChunksEarly, ALargePageShownBeforeItIsReadEndsAsTheWholeRead) {
    // Real pages one after the other, past the size from which the program
    // shows a page's first part first; once in UTF-8, once with a byte at
    // the very end that makes the whole page Windows-1252.
    const std::vector<std::string> pages = PagesOf("python3.11-doc");
    if (pages.empty()) GTEST_SKIP() << "no HTML pages of python3.11-doc installed";
    std::string big;
    for (std::size_t i = 0; big.size() < PageDocumentTemplate::kEarlyShowBytes + (1u << 20); ++i) {
        std::string html;
        ASSERT_TRUE(TryReadFile(pages[i % pages.size()], html));
        big += html;
    }
    {
        // The whole page opens where the first part was scrolled to.
        OpenPageOptions options;
        options.showLargePagesEarly = true;
        OpenPage page(big, options);
        page.View().OnPaint(page.Screen(), nullptr);
        const int32_t firstPartRange = page.View().Layout().maxScrollY;
        ASSERT_GT(firstPartRange, 1000);
        page.View().StartAt(ScrollPlace{firstPartRange / 2, firstPartRange, 0, 1});
        page.ReadRest();
        EXPECT_EQ(page.View().Layout().scrollY, firstPartRange / 2);
        EXPECT_FALSE(page.View().Document().firstPartOnly);
    }
    for (const std::string& html : {big, big + "<p>caf\xe9"}) {
        const std::string whole = LaidOut(html, 0);
        const std::string early = LaidOut(html, PageDocument::kPageReadChunk, true);
        EXPECT_TRUE(early == whole) << FirstDifference(early, whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, ReadInChunks,
                         testing::Values("python3.11-doc", "debian-reference-en", "gnu-standards",
                                         "maint-guide"),
                         [](const auto& row) {
                             std::string name;
                             for (const char* c = row.param; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
