// Reading a page's file: only a regular file within the size limit is read.
// A FIFO, a device, a directory or a page past kPageFileLimit fails as a
// missing file does (the open's message, nothing parsed), at once and
// without filling the memory; so does the line-end conversion before the
// source editor is started.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "doc/fifo_feeder.h"
#include "doc/page_document.h"
#include "doc_test_names.h"
#include "platform/regular_file.h"
#include "support/temp_folder.h"
#include "view/recording_message_box.h"

namespace {

namespace fs = std::filesystem;

enum class PageKind { Fifo, DevZero, DevUrandom, Directory, Missing, TooLarge };

struct PageCase {
    const char* name;
    PageKind kind;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// A page of the given kind in a fresh directory. A FIFO gets a feeder that
// hands a small page to whatever opens it; the page past the limit is a
// sparse file, so it costs no disk.
class UnreadablePage {
public:
    explicit UnreadablePage(PageKind kind) {
        switch (kind) {
            case PageKind::Fifo:
                m_path = m_dir + "/fifo.htm";
                m_feeder = std::make_unique<FifoFeeder>(m_path, "<title>fed</title><p>fed\r\n");
                break;
            case PageKind::DevZero:
                m_path = "/dev/zero";
                break;
            case PageKind::DevUrandom:
                m_path = "/dev/urandom";
                break;
            case PageKind::Directory:
                m_path = m_dir + "/folder.htm";
                fs::create_directory(m_path);
                break;
            case PageKind::Missing:
                m_path = m_dir + "/missing.htm";
                break;
            case PageKind::TooLarge:
                m_path = m_dir + "/huge.htm";
                std::ofstream(m_path) << "<p>big\n";
                fs::resize_file(m_path, kPageFileLimit + 1);
                break;
        }
    }
    ~UnreadablePage() { m_feeder.reset(); }
    const std::string& Path() const { return m_path; }

private:
    test_support::TempFolder m_folder{"pellix-page"};
    const std::string m_dir = m_folder.Path().string();
    std::string m_path;
    std::unique_ptr<FifoFeeder> m_feeder;
};

const PageCase kPageCases[] = {
    {"Fifo", PageKind::Fifo},
    {"DevZero", PageKind::DevZero},
    {"DevUrandom", PageKind::DevUrandom},
    {"Directory", PageKind::Directory},
    {"Missing", PageKind::Missing},
    {"LargerThanTheLimit", PageKind::TooLarge},
};

class PageThatIsNoReadableRegularFile : public testing::TestWithParam<PageCase> {};

TEST_P(PageThatIsNoReadableRegularFile, OpenFailsAsForAMissingFile) {
    // A folder opens as its listing page (FolderListing tests).
    if (GetParam().kind == PageKind::Directory) return;
    UnreadablePage page(GetParam().kind);
    RecordingMessageBox messages;
    DocumentEnvironment environment;
    environment.messages = &messages;
    PageDocument doc(environment);
    EXPECT_FALSE(doc.OnOpenDocument(page.Path(), "file://" + page.Path()));
    // The message says which file and why.
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string text = messages.Texts()[0];
    EXPECT_EQ(text.rfind(std::string(kOpenFailedMessage) + "\n" + page.Path() + ": ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string(kOpenFailedMessage).size() + 1 + page.Path().size() + 2) << text;
    EXPECT_EQ(doc.content.elementHead, nullptr);
    EXPECT_EQ(doc.content.title, "");
}

TEST_P(PageThatIsNoReadableRegularFile, LineEndConversionLeavesItAlone) {
    UnreadablePage page(GetParam().kind);
    EXPECT_EQ(ConvertLineEndsToCrLf(page.Path()), -1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PageThatIsNoReadableRegularFile, testing::ValuesIn(kPageCases),
                         doc_test::CaseName<PageCase>);

}  // namespace
