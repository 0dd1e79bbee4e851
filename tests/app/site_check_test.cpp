// The site checker: the fixture site with one of every fault gives exactly
// its expected lines, the JSON Lines say the same, the demo site holds only
// its deliberate missing picture, and usage errors exit with 2.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/site_check.h"
#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

using test_support::ProcessRun;
using test_support::RunTool;

const std::string kSiteFixtures = PELLIX_SOURCE_DIR "/tests/app/fixtures";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One flat JSON object of string and integer members, as the checker
// writes it; false on anything else. Escapes: \" \\ \n \r \t \b \f \u00XX.
bool ParseFlatObject(const std::string& text, std::map<std::string, std::string>& members) {
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    auto string = [&](std::string& out) {
        if (i >= text.size() || text[i] != '"') return false;
        for (++i; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] != '\\') {
                out.push_back(text[i]);
                continue;
            }
            if (++i >= text.size()) return false;
            switch (text[i]) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'u':
                    if (i + 4 >= text.size() || text.compare(i + 1, 2, "00") != 0) return false;
                    out.push_back(char(std::stoi(text.substr(i + 3, 2), nullptr, 16)));
                    i += 4;
                    break;
                default:
                    return false;
            }
        }
        if (i >= text.size()) return false;
        ++i;
        return true;
    };
    skip();
    if (i >= text.size() || text[i++] != '{') return false;
    for (;;) {
        skip();
        std::string key, value;
        if (!string(key)) return false;
        skip();
        if (i >= text.size() || text[i++] != ':') return false;
        skip();
        if (i < text.size() && text[i] == '"') {
            if (!string(value)) return false;
        } else {
            std::size_t start = i;
            while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-'))
                ++i;
            if (i == start) return false;
            value = text.substr(start, i - start);
        }
        members[key] = value;
        skip();
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        return i < text.size() && text[i] == '}' && i + 1 == text.size();
    }
}

TEST(SiteCheckTool, FixtureSiteGivesEveryFaultOnItsLine) {
    // Missing page and file, fragments without target (in the page, in
    // another page, in a map file), an id target, pictures missing and not
    // decodable, map files missing and with rejected lines and missing
    // targets, a note for a link outside the folder (once), and no word on
    // media, mail, web, news links, a bare "#" or a commented-out link.
    const ProcessRun run = RunTool(kSiteFixtures, "check site_with_every_fault");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, test_support::ReadFile(kSiteFixtures + "/site_with_every_fault.expected"));
    // The folder may be given with a trailing slash.
    EXPECT_EQ(RunTool(kSiteFixtures, "check site_with_every_fault/").out, run.out);
}

TEST(SiteCheckTool, JsonLinesSayWhatTheTextLinesSay) {
    const ProcessRun text = RunTool(kSiteFixtures, "check site_with_every_fault");
    const ProcessRun json = RunTool(kSiteFixtures, "check site_with_every_fault --json");
    EXPECT_EQ(json.status, 1);
    std::vector<std::string> textLines = Lines(text.out);
    std::vector<std::string> jsonLines = Lines(json.out);
    ASSERT_EQ(jsonLines.size(), textLines.size());
    // The summary ends both: one line per missing target with its count.
    std::vector<std::string> summary;
    while (!textLines.empty() && textLines.back().starts_with("summary: ")) {
        std::map<std::string, std::string> m;
        ASSERT_TRUE(ParseFlatObject(jsonLines.back(), m)) << jsonLines.back();
        EXPECT_EQ("summary: " + m["links"] + (m["links"] == "1" ? " link" : " links") + " to " +
                      m["summary"] + ": " + m["shown"],
                  textLines.back());
        summary.insert(summary.begin(), m["summary"] + " " + m["shown"] + " " + m["links"]);
        textLines.pop_back();
        jsonLines.pop_back();
    }
    EXPECT_EQ(summary, (std::vector<std::string>{
                           "missing-file site_with_every_fault/gone.htm 2",
                           "missing-picture site_with_every_fault/pics/none.gif 2",
                           "missing-map-target site_with_every_fault/gone2.htm 1",
                           "missing-fragment site_with_every_fault/index.htm#nowhere 1",
                           "missing-map site_with_every_fault/maps/none.map 1",
                           "missing-fragment site_with_every_fault/page2.htm#absent 1",
                           "missing-fragment site_with_every_fault/page2.htm#absent2 1",
                       }));
    std::map<std::string, int> kinds;
    for (std::size_t i = 0; i < jsonLines.size(); ++i) {
        std::map<std::string, std::string> m;
        ASSERT_TRUE(ParseFlatObject(jsonLines[i], m)) << jsonLines[i];
        ASSERT_EQ(m.size(), 5u) << jsonLines[i];
        EXPECT_EQ(m["path"] + ":" + m["line"] + ": " + m["message"], textLines[i]);
        EXPECT_FALSE(m["target"].empty()) << jsonLines[i];
        ++kinds[m["kind"]];
    }
    const std::map<std::string, int> expected = {
        {"missing-file", 2}, {"missing-fragment", 3}, {"missing-picture", 2},    {"bad-picture", 1},
        {"missing-map", 1},  {"bad-map-line", 3},     {"missing-map-target", 1}, {"outside-link", 1},
    };
    EXPECT_EQ(kinds, expected);
    std::map<std::string, std::string> first;
    ASSERT_TRUE(ParseFlatObject(jsonLines[0], first));
    EXPECT_EQ(first["target"], kSiteFixtures + "/site_with_every_fault/gone.htm");
}

TEST(SiteCheckTool, DemoSiteHoldsOnlyItsDeliberateMissingPicture) {
    // pictures.htm shows on purpose what a missing picture looks like.
    const ProcessRun run = RunTool(PELLIX_SOURCE_DIR "/examples", "check site");
    EXPECT_EQ(run.out,
              "site/pictures.htm:8: missing picture: pictures/missing.gif\n"
              "summary: 1 link to missing-picture: site/pictures/missing.gif\n");
    EXPECT_EQ(run.status, 1);
}

class SiteCheckTemp : public TempDirTest {};

TEST_F(SiteCheckTemp, CleanSiteAndNotesExitWith0AndBadUsageWith2) {
    WriteFile("a.htm", "<a name=x></a><a href=b.HTM>b</a>\n<a href=\"/etc/hostname\">outside</a>");
    WriteFile("b.HTM", "<a href=a.htm#x>a</a>");
    WriteFile("notes.txt", "<a href=gone.htm>not a page: not checked</a>");
    ProcessRun run = RunTool(m_dir, "check .");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "./a.htm:2: note: link outside the folder: /etc/hostname\n");
    EXPECT_EQ(RunTool(m_dir, "check").status, 2);
    EXPECT_EQ(RunTool(m_dir, "check no-such-dir").status, 2);
    EXPECT_EQ(RunTool(m_dir, "check a.htm").status, 2);
    EXPECT_EQ(RunTool(m_dir, "check . --bogus").status, 2);
    EXPECT_EQ(RunTool(m_dir, "check . . ").status, 2);
}

TEST_F(SiteCheckTemp, FoldersAreWalkedThroughLinksEachOnce) {
    // "html" links the real folder (as documentation packages do); "loop"
    // links back to the top; "real" is the same folder as "html".
    std::filesystem::create_directories(PathOf("store/real"));
    WriteFile("store/real/p.html", "<a href=gone.htm>x</a>");
    WriteFile("top.htm", "");
    std::filesystem::create_directory_symlink("store/real", PathOf("html"));
    std::filesystem::create_directory_symlink(".", PathOf("loop"));
    std::filesystem::create_symlink("no-such-file.htm", PathOf("dangling.htm"));
    const ProcessRun run = RunTool(m_dir, "check .");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "./html/p.html:1: missing file: gone.htm\n"
              "summary: 1 link to missing-file: ./html/gone.htm\n");
}

TEST_F(SiteCheckTemp, FindingsDoNotDependOnTheNumberOfThreads) {
    // Many pages sharing one missing picture, one map file and one outside
    // target: each reported the same way whichever thread meets it first.
    WriteFile("m.map", "rect gone.htm 1,1\n");
    for (int i = 0; i < 40; ++i)
        WriteFile("p" + std::to_string(i) + ".htm",
                  "<img src=none.gif>\n<a href=m.map><img src=none.gif ismap></a>\n<a href=../x.htm>x</a>\n"
                  "<a href=p" +
                      std::to_string((i + 1) % 40) + ".htm#n" + std::to_string(i) + ">next</a><a name=n" +
                      std::to_string((i + 39) % 40) + ">");
    SiteCheckReport one, many;
    std::string error;
    ASSERT_TRUE(CheckSite(m_dir, one, error, 1));
    ASSERT_TRUE(CheckSite(m_dir, many, error, 8));
    ASSERT_EQ(one.findings.size(), many.findings.size());
    for (std::size_t i = 0; i < one.findings.size(); ++i) {
        EXPECT_EQ(one.findings[i].path, many.findings[i].path);
        EXPECT_EQ(one.findings[i].line, many.findings[i].line);
        EXPECT_EQ(one.findings[i].message, many.findings[i].message);
    }
    // 40 pages x 2 missing pictures (lines 1 and 2, one file), the map's
    // lone x and its missing default once, the outside note once, no
    // fragment without its target.
    EXPECT_EQ(one.pages, 40u);
    EXPECT_EQ(one.findings.size(), 40u * 2 + 2 + 1);
    EXPECT_TRUE(one.Broken());
}

}  // namespace
