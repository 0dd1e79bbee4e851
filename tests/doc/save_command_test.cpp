// The save commands: the proposed names, the dialog, the refusal of the
// page's own file, the wait cursor, and a failed write that leaves nothing
// half-written and reports its message.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>

#include "doc/parser.h"
#include "doc/picture_bytes.h"
#include "doc/save_command.h"
#include "headless/headless_save_dialog.h"
#include "platform/atomic_file.h"
#include "support/temp_folder.h"
#include "view/recording_message_box.h"

namespace {

namespace fs = std::filesystem;

// Checks saving from the choice of a name to the bytes on disk. The name table calls
// ProposedSaveName directly, with no files involved. The other tests share a fixture that lays out
// a small site in a temporary folder, parses its page and hands the commands a scripted dialog
// whose answer is fixed beforehand. Each outcome is then read back from the folder, the recorded
// messages and the dialog's cursor counters. One test swaps in a failing write function, which the
// fixture removes again in TearDown.
struct NameCase {
    const char* name;
    std::string path;
    // In the table, true keeps the page's own name or gives an untitled one ".htm"; false leads to
    // ".txt".
    bool replace;
    // Empty for an untitled page, and only then does the title supply the name.
    std::string documentPath;
    std::string documentTitle;
    std::string proposed;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ProposedSaveNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ProposedSaveNameTest, Proposes) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ProposedSaveName(c.path, c.replace, c.documentPath, c.documentTitle), c.proposed);
}

// A title is cut at the first space, "#", slash or backslash, or after 8 characters, whichever
// comes first: "My Home Page" gives "My", "Abcdefghijk" gives "Abcdefgh". The dot in
// "/web.d/readme" belongs to the directory, so ".txt" is appended rather than replacing anything.
// Row names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Names, ProposedSaveNameTest,
    testing::Values(NameCase{"HtmlProposesThePage", "", true, "/web/A.HTM", "T", "/web/A.HTM"},
                    NameCase{"AsciiProposesTxt", "", false, "/web/INDEX.HTM", "T", "/web/INDEX.txt"},
                    NameCase{"AsciiReplacesALongerExtension", "", false, "/web/a.html", "T", "/web/a.txt"},
                    NameCase{"AsciiAppendsWithoutExtension", "", false, "/web.d/readme", "T",
                             "/web.d/readme.txt"},
                    NameCase{"UntitledTakesTheTitle", "", true, "", "Notes", "Notes.htm"},
                    NameCase{"UntitledTitleCutTo8", "", true, "", "Abcdefghijk", "Abcdefgh.htm"},
                    NameCase{"UntitledTitleCutAtSpace", "", true, "", "My Home Page", "My.htm"},
                    NameCase{"UntitledTitleCutAtHash", "", true, "", "ab#cd", "ab.htm"},
                    NameCase{"UntitledTitleCutAtSlash", "", true, "", "a/b", "a.htm"},
                    NameCase{"UntitledTitleCutAtBackslash", "", true, "", "a\\b", "a.htm"},
                    NameCase{"UntitledAscii", "", false, "", "Notes", "Notes.txt"},
                    NameCase{"GivenPathStands", "/x/out.htm", true, "/web/a.htm", "T", "/x/out.htm"}),
    [](const testing::TestParamInfo<NameCase>& row) { return row.param.name; });

// Writes half of what it is given, then fails as a full disk does.
ssize_t HalfThenFullDisk(int fd, const void* data, size_t size) {
    // A caller that goes on after short writes gets some bytes out before the error: 8 bytes go as
    // 4, 2 and 1, and the last one fails. The failure thus comes with a partly filled file, not an
    // empty one.
    if (size > 1) return ::write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
}

class SaveCommandTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(PathOf("site"));
        fs::create_directories(PathOf("out"));
        WriteFile("site/A.HTM", kPage);
        WriteFile("site/pic.gif", save_test::Gif());
        // The size leaves out the array's terminating NUL, which is not part of the page.
        ParseDocument(m_content, kPage, sizeof kPage - 1);
        m_page = std::make_unique<SavePage>(SavePage{m_content, PathOf("site/A.HTM"), "A.HTM",
                                                     "file://" + PathOf("site/A.HTM"), PathOf("program"),
                                                     nullptr});
    }
    void TearDown() override {
        // Done here rather than at the end of a test, so that a failed assertion cannot leave the
        // failing writer in place for the next test.
        SetAtomicWriteFunctionForTesting(nullptr);
        TempDirTest::TearDown();
    }

    // Counts every entry directly in dir, whatever its name or type, so an exact count also
    // catches leftovers whose names the test cannot know.
    size_t FilesIn(const std::string& dir) const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(PathOf(dir))) ++n;
        return n;
    }

    // The CRLF line ends are deliberate input: the saved HTML copy is expected with plain LF.
    static constexpr char kPage[] = "<title>T</title>\r\n<h1>Hi</h1><img src=pic.gif>\r\n";
    DocumentContent m_content;
    // Made in SetUp, since its paths depend on the test's folder.
    std::unique_ptr<SavePage> m_page;
    RecordingMessageBox m_messages;
};

TEST_F(SaveCommandTest, SaveAsHtmlWritesTheCopyUnderTheWaitCursor) {
    HeadlessSaveDialog dialog(PathOf("out/copy.htm"));
    EXPECT_TRUE(OnSaveAsHtml(*m_page, dialog, m_messages));
    EXPECT_EQ(ReadFile("out/copy.htm"), "<title>T</title>\n<h1>Hi</h1><img src=pic.gif>\n");
    // The copy still says src=pic.gif, so the picture has to land beside it.
    EXPECT_EQ(ReadFile("out/pic.gif"), save_test::Gif());
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].proposedName, PathOf("site/A.HTM"));
    EXPECT_EQ(dialog.requests[0].title, "Save As");
    EXPECT_EQ(dialog.requests[0].filter, "HTML Document (*.htm)");
    EXPECT_EQ(dialog.waitCursorBegun, 1);
    // Back at zero, so the one wait cursor begun was also ended.
    EXPECT_EQ(dialog.waitCursorDepth, 0);
    EXPECT_TRUE(m_messages.shown.empty());
    EXPECT_EQ(FilesIn("out"), 2u);  // no temporary file left
}

TEST_F(SaveCommandTest, SaveAsAsciiProposesTxtAndWritesText) {
    HeadlessSaveDialog dialog(PathOf("out/A.txt"));
    EXPECT_TRUE(OnSaveAsAscii(*m_page, dialog, m_messages));
    EXPECT_EQ(dialog.requests.at(0).proposedName, PathOf("site/A.txt"));
    EXPECT_EQ(dialog.requests.at(0).filter, "Text (*.txt)");
    // The page's address comes first, then the title and the heading, set apart by blank lines;
    // the picture adds no text.
    EXPECT_EQ(ReadFile("out/A.txt"), "file://" + PathOf("site/A.HTM") + "\n\n\nT\n\n\n\nHi\n\n");
}

TEST_F(SaveCommandTest, RefusalsWriteNothingAndReportTheirCommandsMessage) {
    struct Refusal {
        const char* name;
        // No value means the dialog was cancelled; an empty string is a name left blank, and is
        // treated just as quietly.
        std::optional<std::string> answer;
        bool html;
        std::vector<std::string> messages;  // cancelling is no failure: nothing is said
    };
    const std::string own = PathOf("site/A.HTM");
    const std::string ownFile = ": this is the page's own file";
    // The own-file check ignores case, so "a.htm" is refused for "A.HTM" even where the file
    // system tells them apart, and the message keeps the case that was given. A path with "." and
    // ".." is reported in its resolved form.
    const Refusal refusals[] = {
        {"Cancelled", std::nullopt, true, {}},
        {"CancelledAscii", std::nullopt, false, {}},
        {"EmptyName", std::string(), true, {}},
        {"OwnFile", own, true, {"Save as HTML failed.\n" + own + ownFile}},
        {"OwnFileOtherCase",
         PathOf("site/a.htm"),
         false,
         {"Save as ASCII failed.\n" + PathOf("site/a.htm") + ownFile}},
        {"OwnFileOtherSpelling",
         PathOf("out/../site/./A.HTM"),
         true,
         {"Save as HTML failed.\n" + own + ownFile}},
        {"Directory", PathOf("out"), true, {"Save as HTML failed.\n" + PathOf("out") + ": Is a directory"}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // Fresh for each row, so that one row's message cannot satisfy or spoil the next.
        RecordingMessageBox messages;
        HeadlessSaveDialog dialog(r.answer);
        bool saved =
            r.html ? OnSaveAsHtml(*m_page, dialog, messages) : OnSaveAsAscii(*m_page, dialog, messages);
        EXPECT_FALSE(saved);
        EXPECT_EQ(messages.Texts(), r.messages);
        EXPECT_EQ(ReadFile("site/A.HTM"), kPage);
        EXPECT_EQ(dialog.waitCursorDepth, 0);
    }
    // Still just the page and its picture. The second count shows that no picture was copied ahead
    // of a refusal either.
    EXPECT_EQ(FilesIn("site"), 2u);
    EXPECT_EQ(FilesIn("out"), 0u);
}

TEST_F(SaveCommandTest, OwnFileThroughALinkIsRefused) {
    // The link's name and directory both differ from the page's, so comparing path texts would not
    // catch it; the check has to follow the link.
    fs::create_symlink(PathOf("site/A.HTM"), PathOf("out/link.htm"));
    HeadlessSaveDialog dialog(PathOf("out/link.htm"));
    EXPECT_FALSE(OnSaveAsAscii(*m_page, dialog, m_messages));
    EXPECT_EQ(ReadFile("site/A.HTM"), kPage);
}

TEST_F(SaveCommandTest, FailingWriteLeavesNoHalfWrittenFileAndReports) {
    SetAtomicWriteFunctionForTesting(HalfThenFullDisk);
    HeadlessSaveDialog dialog(PathOf("out/A.txt"));
    EXPECT_FALSE(OnSaveAsAscii(*m_page, dialog, m_messages));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save as ASCII failed.\n" + PathOf("out/A.txt") +
                                                           ": No space left on device"});
    // Neither the target nor a partial file under another name may remain.
    EXPECT_EQ(FilesIn("out"), 0u);
    EXPECT_EQ(dialog.waitCursorBegun, 1);
    EXPECT_EQ(dialog.waitCursorDepth, 0);

    // A file that was there keeps its old contents.
    WriteFile("out/old.txt", "old contents");
    // The failing writer is still installed. The old contents survive only if the new bytes go to
    // a separate file that takes the name once complete; writing in place would already have
    // destroyed them.
    HeadlessSaveDialog again(PathOf("out/old.txt"));
    EXPECT_FALSE(OnSaveAsAscii(*m_page, again, m_messages));
    EXPECT_EQ(ReadFile("out/old.txt"), "old contents");
    EXPECT_EQ(FilesIn("out"), 1u);
}

TEST_F(SaveCommandTest, UnwritableDirectoryReports) {
    // Missing parent directories are an error to report; the save does not create them.
    HeadlessSaveDialog dialog(PathOf("no/such/dir/A.txt"));
    EXPECT_FALSE(OnSaveAsAscii(*m_page, dialog, m_messages));
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Save as ASCII failed.\n" + PathOf("no/such/dir/A.txt") +
                                       ": No such file or directory"});
}

TEST_F(SaveCommandTest, GivenPathIsWrittenWithoutTheDialog) {
    // No answer is scripted, and the empty request list shows that the dialog was never asked.
    HeadlessSaveDialog dialog;
    EXPECT_TRUE(DoSave(*m_page, kSaveModeHtml, PathOf("out/given.htm"), true, dialog));
    EXPECT_TRUE(dialog.requests.empty());
    EXPECT_TRUE(fs::exists(PathOf("out/given.htm")));
}

// The saved file replaces a file or a symlink of its name, never a FIFO or
// a device: renaming over one would put a plain file in its place.
TEST_F(SaveCommandTest, SaveOntoAFifoIsRefusedAndTheFifoStays) {
    // Nobody reads from this FIFO, so a plain blocking open for writing would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(PathOf("out/fifo.htm").c_str(), 0600), 0);
    HeadlessSaveDialog dialog(PathOf("out/fifo.htm"));
    EXPECT_FALSE(OnSaveAsHtml(*m_page, dialog, m_messages));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Save as HTML failed.\n" + PathOf("out/fifo.htm") +
                                                           ": not a regular file"});
    EXPECT_TRUE(fs::is_fifo(PathOf("out/fifo.htm")));
    // Only the FIFO itself: no picture and no temporary file beside it.
    EXPECT_EQ(FilesIn("out"), 1u);
}

}  // namespace
