// Documented in temp_folder.h
#include "support/temp_folder.h"

#include <stdlib.h>

#include <cstdint>
#include <system_error>

#include "support/files.h"

namespace test_support {

namespace fs = std::filesystem;

// Makes a uniquely named folder and removes it when its owner is destroyed. An empty m_path marks
// a folder that was not made, and the destructor then does nothing. TempDirTest holds one in an
// optional, so that each test's folder lives from SetUp to TearDown.
TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

// A test may take the owner's rights away from the folder or from folders in
// it; they are given back so that everything can be removed.
TempFolder::~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ignored;
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // remove_all returns the largest uintmax_t on an error; any other count means the tree is
    // gone.
    if (fs::remove_all(m_path, ignored) != static_cast<std::uintmax_t>(-1)) return;
    std::error_code walk;
    for (auto it = fs::recursive_directory_iterator(m_path, walk); !walk && it != fs::end(it);
         it.increment(walk)) {
        // Changing permissions follows links, so a link is passed over to leave its target outside
        // the folder alone.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            // Done before increment, which opens this folder to go down into it.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path path = PathOf(name);
    WriteFile(path, bytes);
    return path.string();
}

std::string TempFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path path = PathOf(name);
    WriteFile(path, bytes);
    return path.string();
}

}  // namespace test_support

void TempDirTest::SetUp() {
    m_folder.emplace("pellix-app");
    ASSERT_TRUE(m_folder->Made());
    m_dir = m_folder->Path().string();
}

void TempDirTest::TearDown() {
    m_folder.reset();
}

void TempDirTest::WriteFile(const std::string& name, const std::string& text) const {
    // Qualified, because the member of the same name hides the free function.
    test_support::WriteFile(PathOf(name), text);
}

std::string TempDirTest::ReadFile(const std::string& name) const {
    return test_support::ReadFile(PathOf(name));
}

size_t TempDirTest::FileCount() const {
    size_t n = 0;
    // Goes one level deep: a subfolder counts as one, whatever it holds.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir)) ++n;
    return n;
}
