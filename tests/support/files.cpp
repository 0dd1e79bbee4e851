// Documented in files.h
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace test_support {

// Moves whole files in binary mode, so line ends and zero bytes come through unchanged. ReadFile
// drops TryReadFile's result, so a missing file and an empty one look alike to its callers.
std::string ReadFile(const std::filesystem::path& path) {
    std::string bytes;
    TryReadFile(path, bytes);
    return bytes;
}

bool TryReadFile(const std::filesystem::path& path, std::string& bytes) {
    // Cleared before the open, so a false return leaves no old content behind.
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace test_support
