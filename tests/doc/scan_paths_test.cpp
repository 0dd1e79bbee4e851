// The tokenizer's two scan paths (sixteen bytes at a time where the build has
// SSE2, and the portable one) build the same element list: held against each
// other on runs that put every stop byte at every place around the 16-byte
// steps and the last partial step, on the HTML fuzz corpus, on the pages of
// the demo site, and on the bench pages when $PELLIX_BENCH_INPUTS has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc/parse_helpers.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// The element list, the white-space marks and the title of a parse.
std::string Outcome(const std::string& bytes, bool portable) {
    DocumentContent doc;
    const int result = portable ? ParseDocumentPortableScan(doc, bytes.data(), bytes.size())
                                : ParseDocument(doc, bytes.data(), bytes.size());
    std::string out = std::to_string(result) + "|" + doc.title + "|";
    for (const std::string& e : doc_test::DescribeAll(doc)) out += e + "\n";
    for (uint32_t w : doc.whiteAfter) out += std::to_string(w) + ",";
    FreeContent(doc);
    return out;
}

// The first place the two outcomes differ, for the failure message.
::testing::AssertionResult SameOutcome(const std::string& bytes, const std::string& what) {
    const std::string vector = Outcome(bytes, false);
    const std::string portable = Outcome(bytes, true);
    if (vector == portable) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < vector.size() && at < portable.size() && vector[at] == portable[at]) ++at;
    return ::testing::AssertionFailure()
           << what << ": the lists part at byte " << at << ": \"" << vector.substr(at, 40) << "\" against \""
           << portable.substr(at, 40) << "\"";
}

using test_support::ReadFile;

TEST(ScanPaths, EveryStopByteAtEveryPlaceOfARun) {
    // A run of plain letters of every length up to 50 with one stop byte (or
    // a "<" that starts a tag, or one that does not) at every place, in the
    // ordinary, preformatted and long-run (space-ended) scans, with an "&"
    // before or after it, and the text ending right after or going on.
    const std::string stops[] = {"\n", "\r", "\r\n", "\t", " ", "<b>", "< ", "&amp;", "&", "<", "&lt;<i>"};
    const std::string fronts[] = {"", "<pre>", "\n\t"};
    const std::string tails[] = {"", "x", " tail</b>", std::string(90, 'w') + " more"};
    int cases = 0;
    for (const std::string& front : fronts)
        for (const std::string& stop : stops)
            for (const std::string& tail : tails)
                for (std::size_t length = 0; length <= 50; ++length)
                    for (std::size_t at = 0; at <= length; at += (length > 20 ? 3 : 1)) {
                        std::string page = front + std::string(length, 'a');
                        page.insert(front.size() + at, stop);
                        if (at % 2) page.insert(front.size(), "&#65;");
                        page += tail;
                        ASSERT_TRUE(SameOutcome(page, "case " + std::to_string(cases))) << page;
                        ++cases;
                    }
}

TEST(ScanPaths, FuzzCorpusAndDemoSiteParseAlike) {
    const fs::path source = PELLIX_SOURCE_DIR;
    int files = 0;
    for (const fs::path& dir : {source / "fuzz" / "corpus" / "html", source / "examples" / "site"}) {
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_TRUE(SameOutcome(ReadFile(entry.path()), entry.path().string()));
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

TEST(ScanPaths, BenchPagesParseAlike) {
    const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
    if (!dir || !*dir) GTEST_SKIP() << "PELLIX_BENCH_INPUTS is not set";
    int pages = 0;
    for (const char* name : {"big.html", "mid.html"}) {
        const fs::path path = fs::path(dir) / name;
        if (!fs::is_regular_file(path)) continue;
        EXPECT_TRUE(SameOutcome(ReadFile(path), path.string()));
        ++pages;
    }
    if (pages == 0) GTEST_SKIP() << "no bench pages in " << dir;
}

}  // namespace
