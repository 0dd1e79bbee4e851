// A page parsed as its bytes come (PageParse, PageDocument's chunked read)
// ends as the parse of all its bytes at once: for pages whose pieces are
// cut at every place (tags, comments and sections without their close so
// far, a CDATA section that closes at a later "]]>", a character cut in two,
// a NUL byte), and for the encoding chosen from bytes that come in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "doc/page_document.h"
#include "doc/parse_helpers.h"
#include "doc/parser.h"
#include "support/temp_folder.h"

namespace {

using doc_test::DescribeContent;
using namespace std::string_literals;
using namespace std::string_view_literals;

struct Whole {
    int result;
    std::string content;
};

Whole ParseWhole(std::string_view html) {
    DocumentContent doc;
    const int result = ParseDocument(doc, html.data(), html.size());
    return {result, DescribeContent(doc)};
}

// The parse of html fed in pieces of chunk bytes.
Whole ParseInChunks(std::string_view html, std::size_t chunk) {
    DocumentContent doc;
    PageParse parse(doc, PageEncoding(html.data(), html.size()));
    for (std::size_t at = 0; at < html.size(); at += chunk)
        parse.Feed(html.data() + at, std::min(chunk, html.size() - at));
    const int result = parse.Finish();
    return {result, DescribeContent(doc)};
}

// Pages whose pieces settle only once later bytes are seen.
const std::string_view kPages[] = {
    "<p>a &amp; b\r\n<b>x</b>\r\n\t<i>y</i>\n\r<p>z"sv,
    "<p>x<!-- <b> --> y<!----><!---> z<!-- never closed <i>w"sv,
    "<![CDATA[ a > b <p> and words enough to pass what a scan looks ahead ]]> after <b>bold</b>"sv,
    "<![CDATA[ no close > x <b>y</b> and on"sv,
    "<template><![CDATA[</template> and words enough to pass what a scan looks ahead ]]></template><p>shown"sv,
    "<template><p>in<template>deeper</template></template>out"sv,
    "<style>p { color: red }</style><script>if (a<b) x = '</p>';</script><p>t"sv,
    "<svg><title>T &amp; U</title><!-- </svg> and words to pass the look ahead --><svg/><svg></svg></svg>after"sv,
    "<svg width=10 height=10><rect/>"sv,
    "<iframe src=\"f.htm\" title=\"F\"><p>hidden</iframe>next <frame src=g.htm name=G>"sv,
    "<p>before<plaintext><b>all of it</b></plain> after"sv,
    "<form action=x method=post><textarea rows=2 cols=5>line1\nline2 &lt;</textarea>"
    "<select name=s multiple><option value=1>One<option selected>Two &eacute;\n</select>"
    "<input name=q value=\"v&amp;w\" size=4></form>"sv,
    "<pre>  a\tb\n  c &amp; d\n</pre>\n<p>after"sv,
    "<p>A long run of words that goes on past the eighty-one bytes at which a run also stops at a "
    "space, and a word_that_is_longer_than_the_rest_of_the_line_by_far_and_then_some_more_of_it."sv,
    "<title>A &lt; B</title><h1 id=top align=center>Head</h1><a href=\"#top\">up</a><a name=n>"sv,
    "<p>caf\xc3\xa9 &#233; &#x20AC; \xe2\x82\xac end"sv,
    "<p>caf\xe9 &#233; &#8364; \x80 end"sv,
    "<p>before\0<b>after\xff"sv,
    "<p>x<a href=\"y"sv,
    "text ending in a <"sv,
    "text ending in x</"sv,
    "<table border=1 cellpadding=2><tr><td colspan=2>c</td></tr></table><img src=a.gif alt=A ismap>"sv,
    "\n\t\n"sv,
    "\0after a NUL"sv,
};

TEST(PageParse, EndsAsTheWholeParseWhereverThePiecesAreCut) {
    for (const std::string_view html : kPages) {
        const Whole whole = ParseWhole(html);
        for (std::size_t chunk = 1; chunk <= html.size() + 1; ++chunk) {
            const Whole pieces = ParseInChunks(html, chunk);
            ASSERT_EQ(pieces.result, whole.result) << html << "\nin pieces of " << chunk;
            ASSERT_EQ(pieces.content, whole.content) << html << "\nin pieces of " << chunk;
        }
    }
}

TEST(PageParse, AnEmptyPageReportsItAsTheWholeParseDoes) {
    for (const bool fed : {false, true}) {
        DocumentContent doc;
        std::string reported;
        doc.parseErrorSink = [&](std::string_view message) { reported = message; };
        PageParse parse(doc, TextEncoding::Utf8);
        if (fed) parse.Feed("", 0);
        EXPECT_EQ(parse.Finish(), 0);
        EXPECT_EQ(reported, "*ERROR* File is empty !");
    }
}

TEST(PageParse, LetsTheParsedBytesGo) {
    // A large page in small chunks holds no more than about a chunk; a
    // comment without its close holds everything from its start.
    std::string html;
    while (html.size() < (1u << 20)) html += "<p>Some words of a <b>paragraph</b> &amp; more.\n";
    constexpr std::size_t kChunk = 4096;
    DocumentContent doc;
    PageParse parse(doc, TextEncoding::Utf8);
    std::size_t most = 0;
    for (std::size_t at = 0; at < html.size(); at += kChunk) {
        parse.Feed(html.data() + at, std::min(kChunk, html.size() - at));
        most = std::max(most, parse.HeldBytes());
    }
    EXPECT_LT(most, 2 * kChunk);
    const std::string open = "<!-- open " + std::string(3 * kChunk, 'x');
    parse.Feed(open.data(), open.size());
    EXPECT_GE(parse.HeldBytes(), open.size());
    EXPECT_EQ(parse.Finish(), 1);
    EXPECT_EQ(parse.HeldBytes(), 0u);
}

TEST(PageEncodingCheck, GivesTheWholePagesEncodingWhereverThePiecesAreCut) {
    const std::string pages[] = {
        "plain ASCII",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 end",
        "\xf0\x9f\x98\x80",
        "cut at the end \xe2\x82",
        "late \xe9 byte",
        "stray \x80 continuation",
        "overlong \xc0\xaf and \xe0\x80\x80",
        "surrogate \xed\xa0\x80",
        "lead then ASCII \xc3 x",
        "\xef\xbf\xbd a real replacement character",
    };
    for (const std::string& page : pages) {
        const TextEncoding whole = PageEncoding(page.data(), page.size());
        for (std::size_t chunk = 1; chunk <= page.size(); ++chunk) {
            PageEncodingCheck check;
            for (std::size_t at = 0; at < page.size(); at += chunk)
                check.Add(page.data() + at, std::min(chunk, page.size() - at));
            EXPECT_EQ(check.Result(), whole) << page << " in pieces of " << chunk;
        }
    }
}

// The page file read by a document in chunks of chunk bytes (0: whole).
struct Opened {
    std::string content;
    TextEncoding encoding;
};

Opened OpenWithChunks(const std::string& path, std::size_t chunk) {
    PageDocument document{DocumentEnvironment{}};
    document.readChunkBytes = chunk;
    EXPECT_TRUE(document.OnOpenDocument(path, "file://" + path));
    return {DescribeContent(document.content), document.textEncoding};
}

TEST(PageDocumentRead, ChunksEndAsTheWholeRead) {
    test_support::TempFolder folder("pellix-page-parse");
    ASSERT_TRUE(folder.Made());
    const std::string path = (folder.Path() / "page.htm").string();
    std::string longAscii;
    while (longAscii.size() < 5000) longAscii += "<p>caf&#233; &#8364; words <b>bold</b>\n";
    const std::string pages[] = {
        // Valid UTF-8 with characters cut by the chunks.
        "<p>\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 &#233;" + longAscii,
        // The first byte that is no UTF-8 comes late: the read starts again.
        longAscii + "<p>caf\xe9 &#233;",
        // A character cut by the end of the file.
        longAscii + "<p>\xe2\x82",
        // After a NUL nothing is parsed, but every byte counts for the encoding.
        longAscii + "<p>end\0<b>gone \xe9"s,
    };
    for (const std::string& html : pages) {
        std::ofstream(path, std::ios::binary) << html;
        const Opened whole = OpenWithChunks(path, 0);
        for (const std::size_t chunk : {1u, 3u, 7u, 4096u, 1u << 20}) {
            const Opened pieces = OpenWithChunks(path, chunk);
            EXPECT_EQ(pieces.encoding, whole.encoding) << "pieces of " << chunk;
            EXPECT_EQ(pieces.content, whole.content) << "pieces of " << chunk;
        }
    }
}

TEST(PageDocumentRead, AFileThatCannotBeReadLeavesTheContentEmpty) {
    PageDocument document{DocumentEnvironment{}};
    document.content.title = "kept";
    EXPECT_FALSE(document.OnOpenDocument("/nonexistent/page.htm", "file:///nonexistent/page.htm"));
    EXPECT_EQ(document.content.elementHead, nullptr);
    EXPECT_EQ(document.content.title, "kept");
}

}  // namespace
