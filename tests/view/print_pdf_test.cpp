// pellix-tool print as a whole process: a short and a long page printed to a
// PDF file, read back with poppler's pdftotext and pdftoppm. Every numbered
// line is on exactly one page, in order, at the spacing the layout gave it,
// inside the page body; nothing is drawn below the bottom margin.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

using test_support::RunCommand;
using test_support::RunTool;

bool HavePoppler() {
    return RunCommand("command -v pdftotext && command -v pdftoppm").status == 0;
}

// One word of pdftotext -bbox: its page, text and top and bottom in points.
struct PdfWord {
    int page;
    std::string text;
    double yMin;
    double yMax;
};

// The value of attribute name="..." in tag, as a number.
double AttributeNumber(const std::string& tag, const char* name) {
    std::size_t at = tag.find(std::string(name) + "=\"");
    return at == std::string::npos ? -1 : std::atof(tag.c_str() + at + std::strlen(name) + 2);
}

std::vector<PdfWord> WordsOf(const std::string& pdf) {
    const std::string xml = RunCommand("pdftotext -bbox '" + pdf + "' -").out;
    std::vector<PdfWord> words;
    int page = 0;
    std::size_t pos = 0;
    for (;;) {
        std::size_t nextPage = xml.find("<page ", pos);
        std::size_t nextWord = xml.find("<word ", pos);
        if (nextWord == std::string::npos) break;
        if (nextPage != std::string::npos && nextPage < nextWord) {
            ++page;
            pos = nextPage + 6;
            continue;
        }
        std::size_t tagEnd = xml.find('>', nextWord);
        std::size_t end = xml.find("</word>", nextWord);
        if (tagEnd == std::string::npos || end == std::string::npos) break;
        std::string tag = xml.substr(nextWord, tagEnd - nextWord);
        words.push_back({page, xml.substr(tagEnd + 1, end - tagEnd - 1), AttributeNumber(tag, "yMin"),
                         AttributeNumber(tag, "yMax")});
        pos = end + 7;
    }
    return words;
}

class PrintPdfTest : public TempDirTest {
protected:
    // Prints a page of count numbered lines; returns the words of the PDF.
    std::vector<PdfWord> PrintNumbered(int count, int& pages) {
        std::string html = "<title>T</title><h1>Numbered</h1>";
        char line[64];
        for (int i = 1; i <= count; ++i) {
            std::snprintf(line, sizeof line, "line%04d some words<br>\n", i);
            html += line;
        }
        WriteFile("page.htm", html);
        EXPECT_EQ(RunTool(m_dir, "print page.htm out.pdf").status, 0);
        std::string info = RunCommand("pdfinfo '" + PathOf("out.pdf") + "'").out;
        std::size_t at = info.find("Pages:");
        pages = at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
        return WordsOf(PathOf("out.pdf"));
    }

    // Each numbered line once, in order; lines of a page at one spacing,
    // within the page body: from half an inch to ten inches below the top
    // of the printable area, which starts a quarter inch into the page.
    void ExpectLinesWhereTheLayoutPutThem(const std::vector<PdfWord>& words, int count) {
        int next = 1;
        std::map<int, std::vector<double>> tops;
        for (const PdfWord& w : words) {
            if (w.text.rfind("line", 0) != 0) continue;
            ASSERT_EQ(std::atoi(w.text.c_str() + 4), next) << "page " << w.page;
            ++next;
            tops[w.page].push_back(w.yMin);
            EXPECT_GE(w.yMin, (0.25 + 0.5) * 72) << w.text;
            EXPECT_LE(w.yMax, (0.25 + 10) * 72) << w.text;
        }
        EXPECT_EQ(next, count + 1);
        for (const auto& [page, ys] : tops) {
            for (std::size_t i = 2; i < ys.size(); ++i)
                EXPECT_NEAR(ys[i] - ys[i - 1], ys[1] - ys[0], 0.6) << page;
        }
    }
};

TEST_F(PrintPdfTest, ShortPageIsOnePage) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    int pages = 0;
    std::vector<PdfWord> words = PrintNumbered(10, pages);
    EXPECT_EQ(pages, 1);
    ExpectLinesWhereTheLayoutPutThem(words, 10);
}

TEST_F(PrintPdfTest, LongPageBreaksBetweenLinesOnly) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils missing";
    int pages = 0;
    std::vector<PdfWord> words = PrintNumbered(400, pages);
    EXPECT_GE(pages, 5);
    ExpectLinesWhereTheLayoutPutThem(words, 400);
    // Below the page body (ten and a quarter inches down) every page is
    // blank paper: no line was cut at the edge. Gray pixels at 20 dpi.
    const test_support::ProcessRun pgm = RunCommand("pdftoppm -gray -r 20 '" + PathOf("out.pdf") + "' '" +
                                                    PathOf("pg") + "' && cat '" + m_dir + "'/pg-*.pgm");
    ASSERT_EQ(pgm.status, 0);
    std::size_t pos = 0;
    int checked = 0;
    while ((pos = pgm.out.find("P5\n", pos)) != std::string::npos) {
        int width = 0, height = 0, maxValue = 0, consumed = 0;
        ASSERT_EQ(
            std::sscanf(pgm.out.c_str() + pos, "P5\n%d %d\n%d\n%n", &width, &height, &maxValue, &consumed),
            3);
        const unsigned char* pixels = reinterpret_cast<const unsigned char*>(pgm.out.data() + pos + consumed);
        const int firstBlankRow = int(10.3 * 20);
        for (int y = firstBlankRow; y < height; ++y)
            for (int x = 0; x < width; ++x) ASSERT_EQ(pixels[y * width + x], 255) << "page " << checked + 1;
        pos += std::size_t(consumed) + std::size_t(width) * std::size_t(height);
        ++checked;
    }
    EXPECT_EQ(checked, pages);
}

TEST_F(PrintPdfTest, UnreadableOrUnwritableFilesExitWith2) {
    WriteFile("page.htm", "x");
    EXPECT_EQ(RunTool(m_dir, "print missing.htm out.pdf").status, 2);
    EXPECT_EQ(RunTool(m_dir, "print page.htm no/such/dir/out.pdf").status, 2);
}

}  // namespace
