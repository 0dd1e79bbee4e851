// Documented in tool_support.h
#include "tool_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

bool ReadToolFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void LoadToolSettings(AppSettings& settings) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    LoadSettings(settings, ec ? StartupProgramDir() : cwd.string());
}
