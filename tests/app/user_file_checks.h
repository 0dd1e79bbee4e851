// Helpers of the tests of the user's own files (the settings file and the
// hot list): a guard that ends a test that blocks, the temporaries a folder
// holds, and a tiny file system that fills up.
#pragma once

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

// Ends the test process with SIGALRM when the scope takes longer than
// seconds: a read that blocks on a FIFO fails the test instead of hanging.
class BlockGuard {
public:
    explicit BlockGuard(unsigned seconds) { ::alarm(seconds); }
    ~BlockGuard() { ::alarm(0); }
};

// The names in dir other than the ones listed in keep: what a rewrite left
// behind.
inline std::vector<std::string> LeftOver(const std::string& dir, const std::vector<std::string>& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        bool kept = false;
        for (const std::string& k : keep) kept = kept || k == name;
        if (!kept) names.push_back(name);
    }
    return names;
}

// A 16 KiB tmpfs mounted at dir for the full-disk tests (root only; the test
// is skipped where it cannot be mounted), unmounted at the end of the scope.
class SmallDisk {
public:
    explicit SmallDisk(std::string dir) : m_dir(std::move(dir)) {
        std::filesystem::create_directories(m_dir);
        m_mounted = ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, "size=16k") == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_dir.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    // Fills what is left of the disk with a file named name.
    void Fill(const std::string& name) const {
        FILE* f = std::fopen((m_dir + "/" + name).c_str(), "wb");
        if (!f) return;
        std::setvbuf(f, nullptr, _IONBF, 0);
        const char block[512] = {};
        while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
        }
        while (std::fwrite(block, 1, 1, f) == 1) {
        }
        std::fclose(f);
    }

private:
    std::string m_dir;
    bool m_mounted = false;
};
