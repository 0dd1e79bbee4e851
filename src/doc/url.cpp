// Documented in url.h
#include "doc/url.h"

#include <filesystem>
#include <system_error>

#include "platform/ascii_case.h"

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kLocalPrefix = "file:///";
constexpr std::string_view kGopherScheme = "gopher://";

// Segment starts NormalizeUrl remembers, so that ".." can climb out of the
// most recent ones.
constexpr size_t kSegmentStackSize = 32;

std::string_view Cut(std::string_view s) {
    return s.size() > kUrlMax ? s.substr(0, kUrlMax) : s;
}

std::string CutString(std::string s) {
    if (s.size() > kUrlMax) s.resize(kUrlMax);
    return s;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

// Documented in url.h
std::string KeptUrl(std::string_view url) {
    return std::string(Cut(url));
}

bool UrlStartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
    }
    return true;
}

std::string& LowerCaseAscii(std::string& s) {
    for (char& c : s) c = LowerAscii(c);
    return s;
}

char* LowerCaseAscii(char* s) {
    for (char* p = s; *p; ++p) *p = LowerAscii(*p);
    return s;
}

std::string ResolveReference(std::string_view base, std::string_view ref) {
    ref = Cut(ref);
    const size_t length = base.size();

    if (!ref.empty() && ref[0] == '/') {
        // "//x" and "/x" both name x below the root of the host (the first
        // "/" of "//" is dropped).
        std::string_view rooted = (ref.size() > 1 && ref[1] == '/') ? ref.substr(1) : ref;
        if (UrlStartsWithNoCase(base, kGopherScheme)) return CutString("gopher:" + std::string(ref));
        if (UrlStartsWithNoCase(base, kFileScheme))
            return CutString(std::string(kFileScheme) + std::string(rooted));
        size_t k = base.find("://");
        // A base without a scheme leaves nothing to take a host from.
        if (k == std::string_view::npos) return std::string(ref);
        size_t i = k + 4;
        while (i < length && base[i] != '/') ++i;
        if (i > length) i = length;
        return CutString(std::string(base.substr(0, i)) + std::string(rooted));
    }

    // An empty base has no directory: the reference stands alone.
    if (length == 0) return std::string(ref);
    const bool fileBase = UrlStartsWithNoCase(base, kFileScheme);
    size_t i = length - 1;
    while (i > 0 && !(base[i] == '/' || (fileBase && base[i] == '\\'))) --i;
    const bool found = base[i] == '/' || (fileBase && base[i] == '\\');
    // A base with no separator at all has no directory either.
    if (!found) return std::string(ref);

    std::string out;
    if (i == length - 1) {
        out = std::string(base) + std::string(ref);
    } else if (i > 0 && base[i - 1] == '/') {
        // The separator belongs to "//": the base has no path.
        if (UrlStartsWithNoCase(base, kLocalPrefix)) {
            out = std::string(kLocalPrefix) + std::string(ref);
        } else {
            out = std::string(base) + "/" + std::string(ref);
        }
    } else if (base.substr(i).find('~') != std::string_view::npos) {
        // A last segment such as ~user counts as a directory.
        out = std::string(base) + "/" + std::string(ref);
    } else {
        out = std::string(base.substr(0, i + 1)) + std::string(ref);
    }
    return CutString(std::move(out));
}

namespace {

// What NormalizeUrl does to "!", '"' and "$" besides the dot rules.
enum class NameMarks {
    Escaped,  // "!" gets its backslash, '"' and "$" are dropped
    Kept,     // all three stay as written: the URL still names its file
};

// The normaliser, with or without its marks on names.
std::string CleanUrl(std::string_view in, NameMarks marks) {
    const size_t n = in.size();
    // The output never grows past n plus one backslash per "!"; it is built
    // whole and cut at the end, so a ".." late in a long input still climbs
    // back over text that lies beyond 255 characters.
    std::string out;
    out.reserve(n + 8);
    size_t o = 0;  // always out.size()
    // Remembered output positions of segment starts. When all 32 are in use
    // the oldest is forgotten (the window slides), so the most recent 32
    // segments can always be climbed out of and nothing is written past the
    // stack.
    size_t stack[kSegmentStackSize];
    size_t depth = 0;

    auto put = [&](char c) {
        out.push_back(c);
        ++o;
    };

    size_t i = 0;
    while (i < n) {
        // A segment start.
        if ((i == 0 || IsSeparator(in[i - 1])) && in[i] != '/' && in[i] != '.') {
            if (depth == 0 || stack[depth - 1] < o) {
                if (depth == kSegmentStackSize) {
                    for (size_t k = 1; k < kSegmentStackSize; ++k) stack[k - 1] = stack[k];
                    --depth;
                }
                stack[depth++] = o;
            }
        }
        // "./" is dropped.
        if (i + 1 < n && in[i] == '.' && IsSeparator(in[i + 1])) {
            i += 2;
            continue;
        }
        // "../" (or ".." at the very end) falls back to the last segment.
        if ((i + 2 < n && in[i] == '.' && in[i + 1] == '.' && IsSeparator(in[i + 2])) ||
            (i + 2 == n && in[i] == '.' && in[i + 1] == '.')) {
            i += 3;
            if (depth > 0) {
                o = stack[--depth];
                out.resize(o);
            }
            continue;
        }
        // Ordinary characters.
        const char c = in[i];
        if (marks == NameMarks::Kept) {
            put(c);
        } else if (c == '!') {
            if (i == 0 || in[i - 1] != '\\') put('\\');
            put('!');
        } else if (c != '"' && c != '$') {
            put(c);
        }
        ++i;
    }
    out.resize(o);
    return CutString(std::move(out));
}

// The common rule's absolute form of ref, not yet normalised.
std::string Absolute(std::string_view base, std::string_view ref) {
    if (ref.find("://") != std::string_view::npos) return std::string(Cut(ref));
    return ResolveReference(base, ref);
}

}  // namespace

std::string NormalizeUrl(std::string_view in) {
    return CleanUrl(in, NameMarks::Escaped);
}

std::string NormalizeUrlKeepingNames(std::string_view in) {
    return CleanUrl(in, NameMarks::Kept);
}

std::string AbsoluteUrl(std::string_view base, std::string_view ref) {
    return NormalizeUrl(Absolute(base, ref));
}

std::string AbsoluteFileUrl(std::string_view base, std::string_view ref) {
    const std::string absolute = Absolute(base, ref);
    std::string shown = NormalizeUrl(absolute);
    if (!IsLocalUrl(shown)) return shown;
    std::string named = NormalizeUrlKeepingNames(absolute);
    // A scheme that only the dropped marks made ("$file:///x") names the
    // file the shown URL names.
    return IsLocalUrl(named) ? named : shown;
}

bool IsLocalUrl(std::string_view url) {
    return UrlStartsWithNoCase(url, kLocalPrefix);
}

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes a file URL made here carries as they are: letters, digits and
// the marks a URL path holds without meaning to this program's link code.
// A "." goes as it is unless the dot rules could read it ("./", "..", a
// name's last byte).
bool IsPlainUrlByte(std::string_view path, size_t i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == '.') return i + 1 < path.size() && path[i + 1] != '.' && path[i + 1] != '/';
    return std::string_view("-_~/&'()*+,;=:@").find(char(c)) != std::string_view::npos;
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

}  // namespace

std::string LocalPathOfUrl(std::string_view url) {
    if (!IsLocalUrl(url)) return std::string();
    const std::string_view rest = url.substr(kFileScheme.size());
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\\') {
            path += '/';
        } else if (c == '%' && i + 2 < rest.size() && HexDigitValue(rest[i + 1]) >= 0 &&
                   HexDigitValue(rest[i + 2]) >= 0 && (rest[i + 1] != '0' || rest[i + 2] != '0')) {
            path += char(HexDigitValue(rest[i + 1]) * 16 + HexDigitValue(rest[i + 2]));
            i += 2;
        } else {
            path += c;
        }
    }
    return path;
}

std::string EncodedUrlPath(std::string_view absolutePath) {
    std::string out;
    out.reserve(absolutePath.size() + 16);
    for (size_t i = 0; i < absolutePath.size(); ++i) {
        if (IsPlainUrlByte(absolutePath, i))
            out += absolutePath[i];
        else
            AppendEscaped(out, static_cast<unsigned char>(absolutePath[i]));
    }
    return out;
}

std::string EncodedFileUrl(std::string_view absolutePath) {
    return std::string(kFileScheme) + EncodedUrlPath(absolutePath);
}

std::string FileUrlForPath(std::string_view path) {
    std::error_code error;
    std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::path(std::string(path)), error);
    const std::string text = error ? std::string(path) : absolute.string();
    // A "%" is escaped so that LocalPathOfUrl gives the path back.
    std::string url(kFileScheme);
    for (const char c : text) {
        if (c == '%')
            AppendEscaped(url, static_cast<unsigned char>(c));
        else
            url += c;
    }
    return CutString(std::move(url));
}
