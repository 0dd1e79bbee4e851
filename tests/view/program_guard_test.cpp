// Link following before a local file goes to the desktop's opener, with the
// desktop's own MIME database (the Qt probe): desktop entries, files with an
// execute bit and programs or scripts by their content are refused with a
// message, whatever their names say; documents go through; a program of the
// media table that is not the opener still receives any file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "qt/offscreen.h"
#include "qt/qt_content_types.h"
#include "view/link_fixture.h"

namespace links_test {
namespace {

// The first 64 bytes of a 64-bit little-endian ELF executable: enough for
// the MIME database's magic, which reads the class, the byte order and the
// type.
std::string ElfHeader() {
    std::string elf(64, '\0');
    elf.replace(0, 4,
                "\x7f"
                "ELF");
    elf[4] = 2;      // EI_CLASS: 64-bit
    elf[5] = 1;      // EI_DATA: little-endian
    elf[6] = 1;      // EI_VERSION
    elf[16] = 2;     // e_type (2 bytes): ET_EXEC
    elf[18] = 0x3e;  // e_machine (2 bytes): x86-64
    elf[20] = 1;     // e_version (4 bytes)
    return elf;
}

constexpr const char* kDesktopEntry = "[Desktop Entry]\nType=Application\nName=x\nExec=touch pwned\n";

struct GuardCase {
    const char* name;
    const char* link;  // the href as written in the page
    std::vector<MediaAssociation> table;
    const char* followOutcome;  // with $D for the directory
    const char* openOutcome;    // of OpenUrlByType on the same target
};
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ProgramGuard : public LinkStage, public testing::WithParamInterface<GuardCase> {
protected:
    void SetUp() override {
        EnsureQtApplication();
        LinkStage::SetUp();
        contentTypes = &m_probe;
        WriteFile("run.desktop", kDesktopEntry);
        WriteFile("x.avi.desktop", kDesktopEntry);
        WriteFile("clip.avi", kDesktopEntry);
        WriteFile("tool.zip", "#!/bin/sh\ntouch pwned\n");
        ASSERT_EQ(chmod(PathOf("tool.zip").c_str(), 0755), 0);
        WriteFile("movie.mkv", "#!/bin/sh\ntouch pwned\n");
        ASSERT_EQ(chmod(PathOf("movie.mkv").c_str(), 0744), 0);
        WriteFile("notes.txt", ElfHeader());
        WriteFile("readme.txt", "#!/bin/sh\ntouch pwned\n");
        WriteFile("data.csv", "#!/usr/bin/env python3\nopen('pwned', 'w')\n");
        // A DOS executable's header, "MZ" and the start of its fields.
        WriteFile("setup.dat",
                  std::string("MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0\0", 16) + std::string(48, '\0'));
        WriteFile("plain.txt", "just words\n");
        WriteFile("doc.pdf", "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
        fs::create_symlink("plain.txt", PathOf("link.desktop"));
        fs::create_symlink("run.desktop", PathOf("alias.zip"));
    }

    // The launches and the status texts of a hand-over or a refusal.
    std::string Outcome() const {
        std::string log;
        auto add = [&log](const std::string& s) { log += (log.empty() ? "" : "; ") + s; };
        for (const auto& call : launcher.calls) add("launch " + call.program + " " + call.path);
        for (const auto& text : host.status) {
            if (text.starts_with("Opened with") || text.starts_with("Not opened")) add("status " + text);
        }
        return log.empty() ? "nothing" : log;
    }

    QtContentTypeProbe m_probe;
};

TEST_P(ProgramGuard, FollowLinkHandsNoProgramToTheDesktop) {
    const GuardCase& c = GetParam();
    settings.mediaTable = c.table;
    WritePage("a.htm", "A", std::string("<a href=\"") + c.link + "\">x</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    ASSERT_NE(page, nullptr);
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    FollowLink(page->view, Services(), 50, 10);
    EXPECT_EQ(Outcome(), Expand(c.followOutcome, m_dir));
    EXPECT_EQ(ui.busy, 0);
}

// Reload and the hot list launch videos and media programs the same way;
// their other files are not handed over at all.
TEST_P(ProgramGuard, OpenUrlByTypeHandsNoProgramToTheDesktop) {
    const GuardCase& c = GetParam();
    settings.mediaTable = c.table;
    WritePage("a.htm", "A");
    ASSERT_NE(OpenFirst("a.htm"), nullptr);
    OpenUrlByType(UrlOf(c.link), false, Services());
    EXPECT_EQ(Outcome(), Expand(c.openOutcome, m_dir));
}

#define REFUSED(path) \
    "status Not opened: $D/" path " is a program; Pellix does not start programs from a page."
#define OPENED(path) "launch xdg-open $D/" path "; status Opened with the desktop's default program: $D/" path

const GuardCase kGuardCases[] = {
    {"DesktopEntry", "run.desktop", {}, REFUSED("run.desktop"), "nothing"},
    // The video rule looks for ".avi" anywhere in the name.
    {"DesktopEntryNamedAsAVideo", "x.avi.desktop", {}, REFUSED("x.avi.desktop"), REFUSED("x.avi.desktop")},
    {"DesktopEntryByContentUnderAVideoName", "clip.avi", {}, REFUSED("clip.avi"), REFUSED("clip.avi")},
    {"ExecuteBit", "tool.zip", {}, REFUSED("tool.zip"), "nothing"},
    {"ElfByContentWithADocumentName", "notes.txt", {}, REFUSED("notes.txt"), "nothing"},
    {"ShellScriptByContentWithoutExecuteBit", "readme.txt", {}, REFUSED("readme.txt"), "nothing"},
    {"PythonScriptByContent", "data.csv", {}, REFUSED("data.csv"), "nothing"},
    {"DosExecutableByContent", "setup.dat", {}, REFUSED("setup.dat"), "nothing"},
    {"LinkNamedAsADesktopEntry", "link.desktop", {}, REFUSED("link.desktop"), "nothing"},
    {"LinkToADesktopEntry", "alias.zip", {}, REFUSED("alias.zip"), "nothing"},
    {"MediaTableEntryOfTheOpener",
     "movie.mkv",
     {{".mkv", "xdg-open"}},
     REFUSED("movie.mkv"),
     REFUSED("movie.mkv")},
    {"MediaTableEntryOfADefaultMappedToTheOpener",
     "notes.txt",
     {{".txt", "write.exe"}},
     REFUSED("notes.txt"),
     REFUSED("notes.txt")},
    // A program of its own gets the file as its argument and runs nothing of it.
    {"MediaTableProgramReceivesAnyFile",
     "movie.mkv",
     {{".mkv", "mpv"}},
     "launch mpv $D/movie.mkv",
     "launch mpv $D/movie.mkv"},
    {"PlainText", "plain.txt", {}, OPENED("plain.txt"), "nothing"},
    {"Pdf", "doc.pdf", {}, OPENED("doc.pdf"), "nothing"},
    {"PlainTextThroughTheMediaTable",
     "plain.txt",
     {{".txt", "write.exe"}},
     "launch write.exe $D/plain.txt",
     "launch write.exe $D/plain.txt"},
};
INSTANTIATE_TEST_SUITE_P(Table, ProgramGuard, testing::ValuesIn(kGuardCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace links_test
