// Documented in copy_file.h
#include "doc/copy_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int CopyFile(const std::string& target, const std::string& source) {
    std::error_code ec;
    if (std::filesystem::equivalent(target, source, ec) && !ec) return 0;

    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (in == nullptr) return 0;
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (out == nullptr) {
        std::fclose(in);
        return 0;
    }
    // Blocks of 64 KiB: the block size changes nothing but the number of calls.
    static constexpr std::size_t kBlock = 65536;
    char buffer[kBlock];
    bool ok = true;
    for (;;) {
        std::size_t got = std::fread(buffer, 1, kBlock, in);
        if (got > 0 && std::fwrite(buffer, 1, got, out) != got) {
            ok = false;
            break;
        }
        if (got < kBlock) {
            if (std::ferror(in)) ok = false;
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) std::remove(target.c_str());
    return ok ? 1 : 0;
}
