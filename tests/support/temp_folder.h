// A fresh folder under the system's temporary folder for one test, removed
// with everything in it (even what the test made unreadable) at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class TempFolder {
public:
    // Makes TMPDIR/prefix-XXXXXX; Made() says whether that worked.
    explicit TempFolder(const std::string& prefix = "pellix-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return !m_path.empty(); }
    const std::filesystem::path& Path() const { return m_path; }
    // name inside the folder (name may hold subfolders).
    std::filesystem::path PathOf(const std::string& name) const { return m_path / name; }
    // Writes bytes as the file name; returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const;
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path m_path;
};

}  // namespace test_support

// A test fixture with a fresh temporary folder per test, m_dir, and files
// named relative to it.
class TempDirTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }
    void WriteFile(const std::string& name, const std::string& text) const;
    std::string ReadFile(const std::string& name) const;
    // The names in the folder, to see that no temporary file is left.
    size_t FileCount() const;

    std::string m_dir;

private:
    std::optional<test_support::TempFolder> m_folder;
};
