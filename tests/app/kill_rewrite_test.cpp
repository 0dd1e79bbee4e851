// A run killed (SIGKILL) while it rewrites the settings file and the hot
// list: after each kill both files are whole, old or new, and no temporary
// is left in sight; the hidden ones a kill leaves are swept away once stale.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include "app/hot_list_file.h"
#include "app/settings.h"
#include "app/user_file_checks.h"
#include "platform/atomic_file.h"
#include "support/temp_folder.h"

namespace {

class KillDuringRewrite : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        setenv("VISUAL", "test-editor", 1);
    }
    void TearDown() override {
        unsetenv("VISUAL");
        TempDirTest::TearDown();
    }

    // Settings with home page home and a media table large enough that a
    // rewrite takes a while.
    AppSettings SettingsWith(const std::string& home) const {
        AppSettings s;
        SetDefaultSettings(s, m_dir);
        s.homePage = home;
        for (int i = 0; i < 2000; ++i) s.mediaTable.push_back({".e", "program number " + std::to_string(i)});
        return s;
    }
};

// Rewrites both files for ever, flipping between the two contents.
[[noreturn]] void RewriteForEver(const AppSettings& a, const AppSettings& b, const std::string& hotList) {
    for (unsigned i = 0;; ++i) {
        WriteSettings(i % 2 ? b : a);
        HotList list(hotList);
        if (list.Entries().size() <= 1000) {
            list.Add("file:///new.htm", "The new page");
        } else {
            list.Delete(list.Entries().size() - 1);
        }
    }
}

TEST_F(KillDuringRewrite, UserFilesStayWholeAndNoVisibleTemporaryIsLeft) {
    const AppSettings a = SettingsWith("a.htm");
    const AppSettings b = SettingsWith("b.htm");
    const std::string settingsA = FormatSettings(a);
    const std::string settingsB = FormatSettings(b);
    std::string hotOld;
    for (int i = 0; i < 1000; ++i)
        hotOld += "file:///p" + std::to_string(i) + ".htm Page " + std::to_string(i) + "\n";
    const std::string hotNew = hotOld + "file:///new.htm The new page\n";
    WriteFile("pellix.ini", settingsA);
    WriteFile("hotlist.lst", hotOld);

    int hidden = 0;
    for (int round = 0; round < 120; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RewriteForEver(a, b, PathOf("hotlist.lst"));
        ::usleep(useconds_t(200 + (round * 7919) % 4000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string settings = ReadFile("pellix.ini");
        ASSERT_TRUE(settings == settingsA || settings == settingsB)
            << "round " << round << ": " << settings.size();
        const std::string hot = ReadFile("hotlist.lst");
        ASSERT_TRUE(hot == hotOld || hot == hotNew) << "round " << round << ": " << hot.size();
        for (const std::string& name : LeftOver(m_dir, {"pellix.ini", "hotlist.lst"})) {
            ASSERT_TRUE(IsUserFileTemporaryName(name)) << "round " << round << " left " << name;
            ++hidden;
        }
    }

    // What the kills left, once over an hour old, goes at the next rewrite.
    for (const std::string& name : LeftOver(m_dir, {"pellix.ini", "hotlist.lst"})) {
        struct timespec old[2] = {{std::time(nullptr) - 7200, 0}, {std::time(nullptr) - 7200, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, PathOf(name).c_str(), old, 0), 0);
    }
    ASSERT_TRUE(WriteSettings(a));
    EXPECT_EQ(LeftOver(m_dir, {"pellix.ini", "hotlist.lst"}), std::vector<std::string>{});
    RecordProperty("hiddenTemporariesLeftByKills", hidden);
}

}  // namespace
