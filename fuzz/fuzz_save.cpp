// libFuzzer target: both save writers on arbitrary page bytes. The bytes are
// parsed, given their form controls (headless) and written as ASCII text;
// then the same bytes go through the HTML copy as a page of a scratch
// folder (in /dev/shm when there is one, so copies cost no disk syncs) that
// holds pictures, a file that is no picture, a FIFO and a symlink, saved
// into a folder that already holds files of the pictures' names: another
// file, an earlier copy, a symlink to a file outside; one picture's name
// starts with a dot. After each input:
//  - the files that were in the save folder are as they were, the symlink's
//    target too, and no temporary file is left;
//  - everything new in the save folder is a picture by its content;
//  - the copy only drops bytes (CRs, blanks around "=", an unclosed tag at
//    the end), except where a src became the numbered name of its copy,
//    which adds at most "-999" to a name taken from that src.
// Everything the target writes lies under the scratch folder; the new
// files are removed before the next input.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "doc/form_controls.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "doc/save_html.h"
#include "headless/headless_form_controls.h"
#include "image/picture_header.h"

namespace {

namespace fs = std::filesystem;

std::string Le16(unsigned v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

std::string Gif(const std::string& tail) {
    return "GIF89a" + Le16(2) + Le16(2) + std::string("\0\0\0", 3) + "\x2C" + Le16(0) + Le16(0) + Le16(2) +
           Le16(2) + std::string(1, '\0') + tail;
}

std::string Bmp(const std::string& tail) {
    return "BM" + std::string(12, '\0') + "\x0C" + std::string(3, '\0') + Le16(2) + Le16(2) + Le16(1) +
           Le16(24) + tail;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Whether name is one the save gives a copy while it writes it,
// ".NAME.pellix-" and six letters or digits. A picture may well be named
// with a leading dot itself and is then copied under that name.
bool IsTemporaryName(std::string_view name) {
    static constexpr std::string_view kTail = ".pellix-";
    if (name.size() < 1 + 1 + kTail.size() + 6 || name[0] != '.') return false;
    const std::string_view unique = name.substr(name.size() - 6);
    for (char c : unique)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return name.substr(name.size() - 6 - kTail.size(), kTail.size()) == kTail;
}

// The scratch folder: site/ with the page's pictures, out/ where the copy
// is saved, and outside, the file the symlink in out/ leads to.
struct Scratch {
    fs::path root;
    fs::path site;
    fs::path out;
    fs::path outside;
    std::map<std::string, std::string> outFiles;  // the regular files out/ starts with

    Scratch() {
        std::string pattern =
            (fs::exists("/dev/shm") ? std::string("/dev/shm") : fs::temp_directory_path().string()) +
            "/pellix-fuzz-save-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        site = root / "site";
        out = root / "out";
        outside = root / "outside";
        fs::create_directories(site / "sub");
        fs::create_directories(out);
        WriteAll(site / "a.gif", Gif("a"));
        WriteAll(site / "b.bmp", Bmp("b"));
        WriteAll(site / "sub" / "a.gif", Gif("sub a"));
        WriteAll(site / ".hidden.gif", Gif("hidden"));
        WriteAll(site / "link.gif", Gif("link"));
        WriteAll(site / "s.htm", Gif("named as the saved file"));
        WriteAll(site / "text.gif", "no picture");
        mkfifo((site / "fifo.gif").c_str(), 0600);
        WriteAll(outside, "outside");
        outFiles = {{"a.gif", "another file"}, {"b.bmp", Bmp("b")}, {"a-1.gif", Gif("yet another")}};
        for (const auto& [name, bytes] : outFiles) WriteAll(out / name, bytes);
        fs::create_symlink(outside, out / "link.gif");
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Checks the save folder and removes what the input added.
    void CheckAndReset() {
        if (ReadAll(outside) != "outside") __builtin_trap();
        if (!fs::is_symlink(out / "link.gif")) __builtin_trap();
        CheckFolder(out, true);
    }

    // Every file the save added is a picture, no temporary is left, and the
    // files out/ started with are unchanged; a subfolder the copy's
    // references lead into is a real folder, checked the same way.
    void CheckFolder(const fs::path& folder, bool top) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (top && name == "link.gif") continue;
            if (entry.is_directory() && !entry.is_symlink()) {
                CheckFolder(entry.path(), false);
                fs::remove_all(entry.path());
                continue;
            }
            auto kept = top ? outFiles.find(name) : outFiles.end();
            if (!entry.is_regular_file() || entry.is_symlink()) __builtin_trap();
            std::string bytes = ReadAll(entry.path());
            if (kept != outFiles.end()) {
                if (bytes != kept->second) __builtin_trap();
                continue;
            }
            if (IsTemporaryName(name)) __builtin_trap();  // a temporary file left behind
            if (!IsWithinPictureLimit(ProbePictureBytes(bytes))) __builtin_trap();
            fs::remove(entry.path());
        }
    }
};

// How many "<img " the bytes hold, without regard to case.
std::size_t PictureTags(std::string_view bytes) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 5 <= bytes.size(); ++i) {
        if (bytes[i] == '<' && (bytes[i + 1] | 0x20) == 'i' && (bytes[i + 2] | 0x20) == 'm' &&
            (bytes[i + 3] | 0x20) == 'g' && bytes[i + 4] == ' ')
            ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    DocumentContent document;
    ParseDocument(document, bytes.data(), bytes.size());
    HeadlessFormControls host;
    FormControlSet controls(&host);
    CreateFormControls(controls, document, FormControlFonts{});
    std::string text;
    WriteAsciiText(document, "file:///nonexistent-pellix-fuzz/page.htm", &controls, text);

    const std::string outDir = scratch.out.string() + "/";
    std::string saveTarget = outDir + "s.htm";
    std::string copy;
    WriteHtmlCopyOfBytes(bytes, "file://" + (scratch.site / "page.htm").string(),
                         HtmlCopyTarget{saveTarget, scratch.root.string()}, copy);
    if (copy.size() > size + 4 * PictureTags(bytes)) __builtin_trap();
    if (saveTarget.rfind(outDir, 0) != 0 || saveTarget.find('/', outDir.size()) != std::string::npos)
        __builtin_trap();
    scratch.CheckAndReset();
    return 0;
}
