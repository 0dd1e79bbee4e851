// Whole files as strings, for tests that write a fixture or check what a run
// left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The bytes of the file at path; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The bytes of the file at path into bytes; false when it cannot be opened.
bool TryReadFile(const std::filesystem::path& path, std::string& bytes);

// Replaces the file at path by bytes (made when missing).
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace test_support
