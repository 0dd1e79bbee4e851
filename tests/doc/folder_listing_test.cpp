// The listing page of a folder: its title and heading, the parent link,
// folders first and each group sorted by name, names from the disk escaped
// so that none makes markup, and links that loop or dangle listed without
// hanging; parsed with the real parser, as the viewer opens it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doc/entities.h"
#include "doc/folder_listing.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Creates real files, folders and links in a temporary folder, has MakeFolderListing write the
// HTML for it and checks that HTML directly or after parsing. Entries must exist before the
// listing is made, because it shows the disk as it is at that call. The parsed document stays in
// the fixture and is freed before the next parse and again at the end. Where links matter, the
// tests turn each href back into a path and compare it with the entry on disk.
class FolderListingTest : public testing::Test {
protected:
    // The folder is already made when the fixture is constructed. The check waits until here
    // because a fatal assertion cannot be used in a constructor.
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }
    // The stream is a temporary that closes at the end of the statement, so the file has its full
    // size before a listing is made.
    void File(const std::string& name, std::size_t size = 0) {
        std::ofstream(m_dir / name, std::ios::binary) << std::string(size, 'x');
    }
    // The listing parsed: its title, and the href and text of every link.
    void Parse(std::vector<std::string>* hrefs, std::vector<std::string>* texts) {
        std::string html;
        ASSERT_TRUE(MakeFolderListing(m_dir.string(), html));
        // A test may parse more than once, so the previous document is released before the new one
        // is filled in.
        FreeContent(m_content);
        ParseDocument(m_content, html.data(), html.size());
        for (const HtmlElement* e = m_content.elementHead; e; e = e->next) {
            if (e->kind == ELEM_ANCHOR && e->isStart && e->anchor) {
                // Both lists grow together, so hrefs[i] and texts[i] belong to the same link. A
                // link not directly followed by text adds an empty string to keep them in step.
                hrefs->push_back(e->anchor->href.str());
                texts->push_back(e->next && e->next->kind == ELEM_TEXT ? e->next->text.Get().str() : "");
            }
        }
    }
    ~FolderListingTest() override { FreeContent(m_content); }

    test_support::TempFolder m_folder{"pellix-listing"};
    // A reference bound to the path in m_folder, which must therefore be declared first: members
    // are initialized in order of declaration.
    const fs::path& m_dir = m_folder.Path();
    DocumentContent m_content;
};

TEST_F(FolderListingTest, TitleParentThenFoldersThenFilesByName) {
    fs::create_directory(m_dir / "beta");
    fs::create_directory(m_dir / "Alpha");
    File("zeta.htm", 5);
    File("Apple.txt", 1234);
    File("banana.gif");
    std::vector<std::string> hrefs, texts;
    Parse(&hrefs, &texts);
    const std::string folder = m_dir.string() + "/";
    EXPECT_EQ(m_content.title, folder);
    // The parent link, two folders and three files. Index 0 is the parent, 1 and 2 are folders,
    // and files start at 3.
    ASSERT_EQ(hrefs.size(), 6u);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"../", "Alpha/", "beta/", "Apple.txt", "banana.gif", "zeta.htm"}));
    // The link shows "../" but holds the parent's full file URL, so it does not depend on
    // resolving a relative path.
    EXPECT_EQ(hrefs[0], "file://" + m_dir.parent_path().string() + "/");
    EXPECT_EQ(hrefs[1], "file://" + folder + "Alpha/");
    EXPECT_EQ(hrefs[3], "file://" + folder + "Apple.txt");
    std::string html;
    ASSERT_TRUE(MakeFolderListing(m_dir.string(), html));
    EXPECT_NE(html.find("<h1>" + folder + "</h1>"), std::string::npos);
    EXPECT_NE(html.find("1234"), std::string::npos);
    EXPECT_TRUE(IsFolderPath(m_dir.string()));
    EXPECT_FALSE(IsFolderPath((m_dir / "zeta.htm").string()));
}

TEST_F(FolderListingTest, NamesThatLookLikeMarkupStayText) {
    File("<b>bold<b>.htm");  // a name cannot hold "/"
    // The name really contains the five characters "&amp;". Its ampersand must be escaped in the
    // HTML, or the parser would decode it and show a bare "&".
    File("a&amp;b\"q'.htm");
    // Unescaped, the first quote would end the href attribute and the rest of the name would
    // become another attribute.
    File("x\" onclick=\"y.htm");
    std::vector<std::string> hrefs, texts;
    Parse(&hrefs, &texts);
    for (const HtmlElement* e = m_content.elementHead; e; e = e->next) EXPECT_NE(e->kind, ELEM_B);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"../", "<b>bold<b>.htm", "a&amp;b\"q'.htm", "x\" onclick=\"y.htm"}));
    ASSERT_EQ(hrefs.size(), 4u);
    const std::string folder = m_dir.string() + "/";
    EXPECT_EQ(LocalPathOfUrl(hrefs[1]), folder + "<b>bold<b>.htm");
    EXPECT_EQ(LocalPathOfUrl(hrefs[2]), folder + "a&amp;b\"q'.htm");
    EXPECT_EQ(LocalPathOfUrl(hrefs[3]), folder + "x\" onclick=\"y.htm");
}

// Each link, followed as the link code follows it (cut at its first "#",
// resolved against the listing's URL, its path decoded), opens the entry it
// names, whatever bytes the name holds.
TEST_F(FolderListingTest, LinksAreEscapedSoEachOpensTheFileItNames) {
    // Each name holds something that a URL, an HTML attribute or path clean-up could change. In
    // "50%41%zz.htm", for example, "%41" would decode to "A" if the percent sign itself were not
    // encoded.
    const std::string names[] = {"x#frag.htm",
                                 "back\\slash.htm",
                                 "cr\rand\nlf.htm",
                                 "100%.htm",
                                 "50%41%zz.htm",
                                 "q?x=1.htm",
                                 "blank name.htm",
                                 "quo\"te.htm",
                                 "<lt>.htm",
                                 "a&b.htm",
                                 "\xe9t\xe9.htm",
                                 "tab\there.htm",
                                 "trail.",
                                 "two..",
                                 "..lead",
                                 "$dollar!bang.htm",
                                 std::string(200, 'n') + ".htm"};
    for (const std::string& name : names) File(name);
    fs::create_directory(m_dir / "sub#dir");
    File("sub#dir/in.htm");
    fs::create_directory(m_dir / "dot.");
    // A path past the 255 characters of a kept URL: its link holds it whole
    // (the link code keeps 255 characters of a URL, as everywhere).
    const std::string deep = std::string(240, 'f') + "#";
    fs::create_directory(m_dir / deep);
    // The folder's name has 241 bytes and the file's 67, so each fits the usual limit of 255 for
    // one name while the path as a whole exceeds it.
    const std::string deepFile = deep + "/in " + std::string(60, 'n') + ".htm";
    File(deepFile);
    struct Listing {
        fs::path folder;
        std::vector<std::string> entries;
    };
    std::vector<std::string> top(std::begin(names), std::end(names));
    top.push_back("sub#dir/");
    top.push_back("dot./");
    // The second listing is of a folder with "#" in its own name, so the base URL needs escaping
    // too. Its ".." entry stands for the link to the parent.
    for (const Listing& listing : {Listing{m_dir, top}, Listing{m_dir / "sub#dir", {"in.htm", ".."}}}) {
        std::string html;
        ASSERT_TRUE(MakeFolderListing(listing.folder.string(), html));
        FreeContent(m_content);
        ParseDocument(m_content, html.data(), html.size());
        std::vector<std::string> opened;
        for (const HtmlAnchor* a = m_content.anchorHead; a; a = a->next) {
            if (a->href.IsNull()) continue;
            const std::string href = a->href.str();
            // The href has been through the parser, so its character references are already
            // decoded. What is left must contain none of these characters, which means they were
            // percent-encoded.
            EXPECT_EQ(href.find_first_of("#\\\r\n\"<> "), std::string::npos) << href;
            const std::string path =
                LocalPathOfUrl(AbsoluteFileUrl(FileUrlForPath(listing.folder.string()), href));
            opened.push_back(FolderListingPath(path) == path ? FolderListingPath(path) : path);
        }
        // Only the expected entries are looked for. Further links, such as the one to the very
        // long folder, do not fail the test.
        for (const std::string& entry : listing.entries) {
            const std::string path = entry == ".." ? FolderListingPath(m_dir.string())
                                                   : FolderListingPath(listing.folder.string()) + entry;
            EXPECT_NE(std::find(opened.begin(), opened.end(), path), opened.end()) << path;
        }
    }
    std::string html;
    ASSERT_TRUE(MakeFolderListing((m_dir / deep).string(), html));
    // Percent-encoding comes first and HTML escaping second, matching the reader, who undoes the
    // HTML layer before decoding the URL.
    const std::string href = EscapeHtmlText(EncodedFileUrl((m_dir / deepFile).string()));
    EXPECT_NE(html.find("href=\"" + href + "\""), std::string::npos);
    EXPECT_EQ(LocalPathOfUrl(EncodedFileUrl((m_dir / deepFile).string())), (m_dir / deepFile).string());
}

// The two loop links point at each other and never resolve, so they are listed as files. "up" does
// resolve to a folder, the parent of this one, and is sorted with the folders.
TEST_F(FolderListingTest, LoopingAndDanglingLinksAreListedAsFiles) {
    fs::create_symlink("loop2", m_dir / "loop1");
    fs::create_symlink("loop1", m_dir / "loop2");
    fs::create_symlink("nowhere", m_dir / "dangling");
    fs::create_directory_symlink("..", m_dir / "up");
    std::vector<std::string> hrefs, texts;
    Parse(&hrefs, &texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"../", "up/", "dangling", "loop1", "loop2"}));
}

TEST_F(FolderListingTest, TheRootHasNoParentAndAFolderThatCannotBeReadFails) {
    std::string html;
    ASSERT_TRUE(MakeFolderListing("/", html));
    EXPECT_EQ(html.find("../"), std::string::npos);
    int error = 0;
    EXPECT_FALSE(MakeFolderListing((m_dir / "missing").string(), html, &error));
    // The string still held the root's listing before the call, so this shows that a failure
    // clears it.
    EXPECT_TRUE(html.empty());
    EXPECT_EQ(error, ENOENT);
    // No "x" exists in the folder: the "." and ".." parts are resolved from the text of the path
    // alone.
    EXPECT_EQ(FolderListingPath(m_dir.string() + "/./x/.."), m_dir.string() + "/");
}

}  // namespace
