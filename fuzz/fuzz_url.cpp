// Fuzzes the URL functions on arbitrary bytes: the input is split at its
// first byte 0xFF (or in the middle) into a base and a reference, which are
// resolved, normalised and made absolute; every result stays within 255
// characters. The URL of the file a reference names is a file URL exactly
// when the shown one is, and without "$", '"' and "!" the two are the same.
// A local path holds a backslash only where the URL wrote one as "%5C"
// (a literal backslash is a separator).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "doc/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\xff');
    std::string_view base =
        split == std::string_view::npos ? input.substr(0, size / 2) : input.substr(0, split);
    std::string_view ref = split == std::string_view::npos ? input.substr(size / 2) : input.substr(split + 1);

    std::string resolved = ResolveReference(base, ref);
    std::string normalized = NormalizeUrl(input);
    std::string absolute = AbsoluteUrl(base, ref);
    if (resolved.size() > kUrlMax || normalized.size() > kUrlMax || absolute.size() > kUrlMax) std::abort();
    // Normalising never adds more than a backslash per "!".
    size_t bangs = 0;
    for (char c : input) bangs += c == '!';
    if (normalized.size() > size + bangs) std::abort();
    const auto backslashOnlyEscaped = [](std::string_view url, const std::string& localPath) {
        size_t escaped = 0;
        for (size_t i = 0; i + 2 < url.size(); ++i)
            escaped += url[i] == '%' && url[i + 1] == '5' && (url[i + 2] == 'c' || url[i + 2] == 'C');
        return size_t(std::count(localPath.begin(), localPath.end(), '\\')) <= escaped;
    };
    std::string path = LocalPathOfUrl(absolute);
    if (!backslashOnlyEscaped(absolute, path)) std::abort();
    std::string fileUrl = AbsoluteFileUrl(base, ref);
    if (fileUrl.size() > kUrlMax || IsLocalUrl(fileUrl) != IsLocalUrl(absolute)) std::abort();
    if (!backslashOnlyEscaped(fileUrl, LocalPathOfUrl(fileUrl))) std::abort();
    std::string kept = NormalizeUrlKeepingNames(input);
    if (kept.size() > std::min<size_t>(size, kUrlMax)) std::abort();
    if (input.find_first_of("$\"!") == std::string_view::npos && kept != normalized) std::abort();
    std::string lowered(input);
    LowerCaseAscii(lowered);
    return 0;
}
