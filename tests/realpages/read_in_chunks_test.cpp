// Real pages read in chunks end as the whole read: the HTML pages of the
// documentation packages (real_pages.h), each parsed from pieces cut at odd
// places against ParseDocument of all its bytes (every element, record and
// side list), and every page (one in ten under the sanitizers) opened as the
// program opens it, once read in small chunks and once whole, then compared
// in its layout (what a full pass draws at the top and at the bottom, the
// checkpoints of every element, the link boxes, the scroll range) and its
// Save as ASCII text. The benchmark pages too, where they have been made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "doc/page_document.h"
#include "doc/parse_helpers.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "realpages/real_pages.h"
#include "render/layout_harness.h"
#include "support/files.h"

namespace {

using realpages::PagesOf;
using test_support::TryReadFile;

#ifdef PELLIX_REALPAGES_SUBSET
constexpr std::size_t kOpenEvery = 10;
#else
constexpr std::size_t kOpenEvery = 1;
#endif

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
std::string LaidOut(const std::string& html, std::size_t chunk) {
    OpenPageOptions options;
    options.readChunk = chunk;
    LayoutHarness harness(html, options);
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
    if (pages.empty()) GTEST_SKIP() << "no HTML pages of " << GetParam() << " installed (scripts/setup installs them)";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& page = pages[i];
        std::string html;
        ASSERT_TRUE(TryReadFile(page, html)) << page;
        SCOPED_TRACE(page);
        DocumentContent whole;
        ParseDocument(whole, html.data(), html.size());
        const std::string expected = doc_test::DescribeContent(whole);
        // A prime size, so that the cuts fall everywhere in the markup.
        ASSERT_EQ(ParsedInChunks(html, 4093), expected);
        if (i % kOpenEvery == 0) {
            ASSERT_EQ(LaidOut(html, 509), LaidOut(html, 0));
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
        EXPECT_EQ(ParsedInChunks(html, PageDocument::kPageReadChunk), doc_test::DescribeContent(whole));
        EXPECT_EQ(LaidOut(html, PageDocument::kPageReadChunk), LaidOut(html, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, ReadInChunks,
                         testing::Values("python3.11-doc", "debian-reference-en", "gnu-standards", "maint-guide"),
                         [](const auto& row) {
                             std::string name;
                             for (const char* c = row.param; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
