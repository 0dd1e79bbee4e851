// Documented in settings.h
#include "app/settings.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"

namespace {

// A read takes at most 255 characters, line break included (the reader's
// 256-byte buffer); a longer physical line comes in several pieces, each
// handled as a line of its own.
constexpr size_t kSettingsPieceMax = 255;
// The 32-byte face-name field holds 31 characters and a terminating zero.
constexpr size_t kFaceNameMax = sizeof(StyleFontSpec::faceName) - 1;
// The media table starts with room for this many entries once the file is
// open; past that it grows geometrically (a step of 256 at a time would move
// every entry again for each step: quadratic in a long table).
constexpr size_t kMediaTableStart = 256;
// Largest settings file read: a larger one is treated as unreadable (the
// defaults stand, and it is never rewritten).
constexpr std::uint64_t kSettingsFileLimit = std::uint64_t(1) << 30;

constexpr const char* kSettingsFileName = "pellix.ini";

struct StyleDefault {
    const char* keyword;
    const char* face;
    int16_t pointSize;
    int16_t weight;
    uint8_t italic;
};

// Indexed by TextStyle.
constexpr StyleDefault kStyleDefaults[kTextStyleCount] = {
    {"normal", "Times New Roman", 9, 400, 0},   {"fixedwidth", "Terminal", 9, 400, 0},
    {"terminal", "Terminal", 9, 400, 0},        {"header1", "Times New Roman", 20, 400, 0},
    {"header2", "Times New Roman", 18, 400, 0}, {"header3", "Times New Roman", 16, 400, 0},
    {"header4", "Times New Roman", 14, 400, 0}, {"header5", "Times New Roman", 12, 700, 0},
    {"header6", "Times New Roman", 11, 400, 1},
};

// The order of the font lines in the written file.
constexpr int kFontWriteOrder[kTextStyleCount] = {STYLE_NORMAL,  STYLE_HEADER1,    STYLE_HEADER2,
                                                  STYLE_HEADER3, STYLE_HEADER4,    STYLE_HEADER5,
                                                  STYLE_HEADER6, STYLE_FIXEDWIDTH, STYLE_TERMINAL};

enum class Section { None, Media, Skipped, Fonts, HomePage, HotList, Editor, SaveOnExit, Display, PageStyle };

struct SectionHeader {
    const char* text;  // lower case, compared against the lower-cased line
    Section section;
};

// Tried in this order; the first one found anywhere in the line wins.
constexpr SectionHeader kSectionHeaders[] = {
    {"[pellix media file extensions]", Section::Media},
    {"[sorvak media file extensions]", Section::Media},
    {"[port]", Section::Skipped},
    {"[dial]", Section::Skipped},
    {"[internet host program name]", Section::Skipped},
    {"[load in-line image]", Section::Skipped},
    {"[use local cache file]", Section::Skipped},
    {"[clean cache on exit]", Section::Skipped},
    {"[fonts]", Section::Fonts},
    {"[terminal]", Section::Skipped},
    {"[host tickle interval]", Section::Skipped},
    {"[modem]", Section::Skipped},
    {"[shell account setup]", Section::Skipped},
    {"[homepage]", Section::HomePage},
    {"[hot list]", Section::HotList},
    {"[html source file editor]", Section::Editor},
    {"[transfer dialog]", Section::Skipped},
    {"[save settings on exit]", Section::SaveOnExit},
    {"[pellix display]", Section::Display},
    {"[page style]", Section::PageStyle},
};

// The one line of the display section.
constexpr std::string_view kDesktopColoursKey = "desktop colours";

// The first 20 characters of "[save settings on exit]": the test the exit
// copy makes on each line.
constexpr std::string_view kSaveOnExitPrefix = "[save settings on ex";

// The six media lines written when the table is empty, with the desktop's
// programs in place of the DOS ones.
constexpr const char* kDefaultMedia[][2] = {
    {".avi", "mplayer.exe"},  {".mov", "mplayer.exe"},  {".wri", "write.exe"},
    {".gif", "lviewp1a.exe"}, {".jpg", "lviewp1a.exe"}, {".txt", "notepad.exe"},
};

void LowerInto(std::string_view s, std::string& out) {
    out.assign(s);
    for (char& c : out) c = LowerAscii(c);
}

std::string Lowered(std::string_view s) {
    std::string out;
    LowerInto(s, out);
    return out;
}

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One piece as the reader returns it.
struct SettingsPiece {
    std::string_view raw;  // the bytes as they stand in the file (CR LF kept)
    std::string line;      // the piece as a text: CR of CR LF dropped, cut at a NUL; LF kept
};

// Reads the piece at pos of text: at most 255 characters (after dropping the
// CR of a CR LF), ending after a line feed. Returns false at the end of the
// text.
bool NextSettingsPiece(std::string_view text, size_t& pos, SettingsPiece& piece) {
    const size_t start = pos;
    piece.line.clear();
    size_t count = 0;
    while (count < kSettingsPieceMax && pos < text.size()) {
        char c = text[pos++];
        if (c == '\r' && pos < text.size() && text[pos] == '\n') c = text[pos++];
        piece.line.push_back(c);
        ++count;
        if (c == '\n') break;
    }
    if (pos == start) return false;
    piece.raw = text.substr(start, pos - start);
    size_t nul = piece.line.find('\0');
    if (nul != std::string::npos) piece.line.resize(nul);
    return true;
}

// What a piece is to the reader.
enum class PieceKind {
    Other,   // ignored: too short, outside the program's sections, or not understood
    Header,  // a section header: the section changes
    HomePage,
    HotList,
    Editor,
    SaveOnExit,
    DesktopColours,
    PageStyle,
    Media,  // a well-formed media line
    Font,   // the font line of one style
};

struct ClassifiedPiece {
    PieceKind kind = PieceKind::Other;
    int style = -1;    // Font: the style
    size_t blank = 0;  // Media: the position of the first blank
};

// A line that looks like a section header the program does not know
// ("[Colours]"): another client's section starts there, whose lines are
// nobody's values here, so the rewrite keeps them as they are.
bool LooksLikeHeader(std::string_view line) {
    size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos && line[first] == '[' &&
           line.find(']', first) != std::string_view::npos;
}

// Classifies piece line (its lower-cased copy in lower) in the current
// section, which a header changes. The reader and the rewrite share it, so
// the rewrite replaces exactly the lines the reader takes values from.
ClassifiedPiece ClassifyPiece(std::string_view line, std::string_view lower, Section& section) {
    ClassifiedPiece piece;
    // Every header starts with '[': most lines need no search at all.
    if (lower.find('[') != std::string_view::npos) {
        for (const SectionHeader& h : kSectionHeaders) {
            if (lower.find(h.text) != std::string_view::npos) {
                section = h.section;
                piece.kind = PieceKind::Header;
                return piece;
            }
        }
        // An unknown section ends the one before it: its lines are skipped,
        // as those of the known sections the program has no use for.
        if (LooksLikeHeader(line)) {
            section = Section::Skipped;
            piece.kind = PieceKind::Header;
            return piece;
        }
    }
    // Counted with the line break, as the reader returns the line.
    const size_t length = line.size();
    if (length < 3) return piece;
    switch (section) {
        case Section::None:
        case Section::Skipped:
            break;
        case Section::HomePage:
            piece.kind = PieceKind::HomePage;
            break;
        case Section::HotList:
            piece.kind = PieceKind::HotList;
            break;
        case Section::Editor:
            piece.kind = PieceKind::Editor;
            break;
        case Section::SaveOnExit:
            piece.kind = PieceKind::SaveOnExit;
            break;
        case Section::Display:
            if (lower.compare(0, kDesktopColoursKey.size(), kDesktopColoursKey) == 0)
                piece.kind = PieceKind::DesktopColours;
            break;
        case Section::PageStyle:
            piece.kind = PieceKind::PageStyle;
            break;
        case Section::Fonts:
            for (int style = 0; style < kTextStyleCount; ++style) {
                std::string_view keyword = kStyleDefaults[style].keyword;
                if (length <= keyword.size() || lower.substr(0, keyword.size()) != keyword) continue;
                const char after = lower[keyword.size()];
                if (after != ' ' && after != '\t') continue;
                piece.kind = PieceKind::Font;
                piece.style = style;
                break;
            }
            break;
        case Section::Media: {
            const size_t blank = line.find(' ');
            const size_t j = blank == std::string_view::npos ? length : blank;
            // No blank, a leading blank, or nothing after it: the line is
            // skipped and the reading goes on.
            if (j == 0 || j > length - 2) break;
            piece.kind = PieceKind::Media;
            piece.blank = j;
            break;
        }
    }
    return piece;
}

// The decimal integer at the start of field: leading white space, an
// optional sign, digits up to the first non-digit; 0 when there are none.
// Values beyond [low, high] are held at the nearest bound.
long ParseInteger(std::string_view field, long low, long high) {
    size_t pos = 0;
    while (pos < field.size() && IsCSpace(field[pos])) ++pos;
    bool negative = false;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-')) {
        negative = field[pos] == '-';
        ++pos;
    }
    long value = 0;
    for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
        if (value <= high) value = value * 10 + (field[pos] - '0');
    }
    if (negative) value = -value;
    return std::clamp(value, low, high);
}

// Takes the text up to the next '-' (or the end) from rest.
std::string_view NextDashField(std::string_view& rest) {
    size_t dash = rest.find('-');
    std::string_view field = rest.substr(0, dash);
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
    return field;
}

// The font line of style (value without its line break). The face keeps
// its letter case: a face name is matched without case by the font system,
// and the user's spelling is what the file shows again.
void ReadFontLine(AppSettings& settings, int style, std::string_view value) {
    const std::string_view keyword = kStyleDefaults[style].keyword;
    StyleFontSpec& font = settings.styleFonts[style];
    font = StyleFontSpec{};
    // The face starts after the keyword, its blank and the opening quote.
    const size_t start = std::min(keyword.size() + 2, value.size());
    const size_t quote = value.find('"', start);
    const size_t faceEnd = quote == std::string_view::npos ? value.size() : quote;
    // Longer face names keep their first 31 characters.
    const std::string_view face = value.substr(start, faceEnd - start).substr(0, kFaceNameMax);
    std::memcpy(font.faceName, face.data(), face.size());
    font.faceName[face.size()] = '\0';

    // Past the closing quote and the dash.
    std::string_view rest = value.substr(std::min(faceEnd + 2, value.size()));
    const long size = ParseInteger(NextDashField(rest), INT16_MIN, INT16_MAX);
    const long weight = ParseInteger(NextDashField(rest), INT16_MIN, INT16_MAX);
    const long underline = ParseInteger(NextDashField(rest), 0, UINT8_MAX);
    const long italic = ParseInteger(rest, 0, UINT8_MAX);
    font.height = int16_t(size);
    font.weight = int16_t(weight);
    font.underline = uint8_t(underline);
    font.italic = uint8_t(italic);
    settings.stylePointSize[style] = int16_t(size);
}

std::string CutValue(std::string_view value) {
    return std::string(value.substr(0, kSettingsTextMax));
}

// The value of a piece: the line without its line break.
std::string_view ValueOf(std::string_view line) {
    return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// The lines the writer writes for the program's values.
std::string FontLine(const AppSettings& settings, int style) {
    const StyleFontSpec& font = settings.styleFonts[style];
    const std::string face(font.faceName, strnlen(font.faceName, sizeof(font.faceName)));
    return std::string(kStyleDefaults[style].keyword) + " \"" + face + "\"-" +
           std::to_string(settings.stylePointSize[style]) + "-" + std::to_string(font.weight) + "-" +
           std::to_string(unsigned(font.underline)) + "-" + std::to_string(unsigned(font.italic)) + "\n";
}

// The media lines: the table's, or the six defaults when it is empty.
std::vector<std::string> MediaLines(const AppSettings& settings) {
    std::vector<std::string> lines;
    if (settings.mediaTable.empty()) {
        for (const auto& entry : kDefaultMedia)
            lines.push_back(std::string(entry[0]) + " " + MapDefaultProgram(entry[1]) + "\n");
    } else {
        lines.reserve(settings.mediaTable.size());
        for (const MediaAssociation& entry : settings.mediaTable)
            lines.push_back(entry.extension + " " + entry.program + "\n");
    }
    return lines;
}

// The sections the program writes, in the writer's order.
constexpr Section kWrittenSections[] = {Section::Media,   Section::HomePage, Section::HotList,
                                        Section::Editor,  Section::Fonts,    Section::SaveOnExit,
                                        Section::Display, Section::PageStyle};
constexpr int kWrittenSectionCount = int(std::size(kWrittenSections));

int WrittenIndex(Section section) {
    for (int i = 0; i < kWrittenSectionCount; ++i) {
        if (kWrittenSections[i] == section) return i;
    }
    return -1;
}

// A piece that holds nothing but blanks: a section's trailing separator.
bool IsBlankPiece(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

// Reads settings or the file at path whole; a missing file reads as empty.
// False when the file exists but cannot be read whole (it must then not be
// rewritten, or the user's lines would be lost).
bool ReadOldSettingsFile(const std::string& path, std::string& text, WriteResult& failure) {
    FileReadFailure why;
    if (ReadRegularFile(path, text, kSettingsFileLimit, &why)) return true;
    text.clear();
    if (why.error == ENOENT) return true;
    failure.outcome = WriteOutcome::Failed;
    failure.error = why.error;
    return false;
}

}  // namespace

const char* TextStyleKeyword(int style) {
    if (style < 0 || style >= kTextStyleCount) return nullptr;
    return kStyleDefaults[style].keyword;
}

std::string StartupProgramDir() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
        if (errno != ERANGE || buffer.size() > (1u << 20)) break;
        buffer.resize(buffer.size() * 2);
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    return "/";
}

std::string SettingsFilePath(const AppSettings& settings) {
    return settings.programDir + "/" + kSettingsFileName;
}

void SetDefaultSettings(AppSettings& settings, const std::string& programDir) {
    settings.programDir = programDir;
    for (int style = 0; style < kTextStyleCount; ++style) {
        const StyleDefault& d = kStyleDefaults[style];
        StyleFontSpec font{};
        font.height = d.pointSize;
        font.weight = d.weight;
        font.italic = d.italic;
        std::strncpy(font.faceName, d.face, kFaceNameMax);
        settings.styleFonts[style] = font;
        settings.stylePointSize[style] = d.pointSize;
    }
    settings.saveSettingsOnExit = 1;
    settings.pageStyle = 1;
    settings.configEdited = 0;
    settings.mediaTable.clear();
    settings.mediaTable.shrink_to_fit();
    settings.homePage = "homepage.htm";
    settings.hotListFile = "hotlist.lst";
    settings.htmlSourceEditor = MapDefaultProgram("notepad.exe");
}

void ReadSettingsText(AppSettings& settings, std::string_view text) {
    Section section = Section::None;
    SettingsPiece piece;
    std::string lower;
    size_t pos = 0;
    while (NextSettingsPiece(text, pos, piece)) {
        const std::string& line = piece.line;
        LowerInto(line, lower);
        const ClassifiedPiece c = ClassifyPiece(line, lower, section);
        const std::string_view value = ValueOf(line);
        switch (c.kind) {
            case PieceKind::Other:
            case PieceKind::Header:
                break;
            case PieceKind::HomePage:
                settings.homePage = CutValue(value);
                break;
            case PieceKind::HotList:
                settings.hotListFile = CutValue(value);
                break;
            case PieceKind::Editor:
                settings.htmlSourceEditor = CutValue(value);
                break;
            case PieceKind::SaveOnExit:
                settings.saveSettingsOnExit = lower.compare(0, 3, "yes") == 0 ? 1 : 0;
                break;
            case PieceKind::DesktopColours: {
                const size_t equals = lower.find('=');
                settings.desktopColours =
                    equals != std::string::npos && lower.compare(equals + 1, 3, "yes") == 0 ? 1 : 0;
                break;
            }
            case PieceKind::PageStyle:
                settings.pageStyle = lower.compare(0, 8, "no style") == 0 ? 0 : 1;
                break;
            case PieceKind::Font:
                ReadFontLine(settings, c.style, value);
                break;
            case PieceKind::Media: {
                MediaAssociation entry;
                entry.extension = lower.substr(0, std::min<size_t>(c.blank, 4));
                entry.program = std::string(value.substr(std::min(c.blank + 1, value.size())));
                settings.mediaTable.push_back(std::move(entry));
                break;
            }
        }
    }
}

void ReadSettings(AppSettings& settings, std::istream& in) {
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ReadSettingsText(settings, text);
}

void LoadSettings(AppSettings& settings, const std::string& programDir) {
    SetDefaultSettings(settings, programDir);
    std::string text;
    // Only a regular file is read: a FIFO or a device in its place is taken
    // as a missing file and never blocks the start.
    if (!ReadRegularFile(SettingsFilePath(settings), text, kSettingsFileLimit)) return;
    // The media table exists once the file is open.
    settings.mediaTable.reserve(kMediaTableStart);
    ReadSettingsText(settings, text);
}

void LoadSettings(AppSettings& settings) {
    LoadSettings(settings, StartupProgramDir());
}

std::string MergeSettings(const AppSettings& settings, std::string_view old) {
    const std::string homeLine = settings.homePage + "\n";
    const std::string hotListLine = settings.hotListFile + "\n";
    const std::string editorLine = settings.htmlSourceEditor + "\n";
    const std::string saveLine = "yes\n";
    const std::string displayLine =
        std::string(kDesktopColoursKey) + (settings.desktopColours ? "=yes\n" : "=no\n");
    const std::string pageStyleLine = settings.pageStyle ? "Page Style\n" : "No Style\n";
    std::string fontLines[kTextStyleCount];
    for (int style = 0; style < kTextStyleCount; ++style) fontLines[style] = FontLine(settings, style);
    const std::vector<std::string> mediaLines = MediaLines(settings);

    std::string out;
    out.reserve(old.size() + 1024);
    size_t nextMedia = 0;
    bool fontWritten[kTextStyleCount] = {};
    bool valueWritten[kWrittenSectionCount] = {};
    bool present[kWrittenSectionCount] = {};
    // Where each section's missing lines go: after the last line of its last
    // occurrence that is not blank, so that the blank separator stays last.
    size_t insertAt[kWrittenSectionCount] = {};
    // A non-blank piece in the middle of a long line: its section's insertion
    // point waits for the end of that line (then it is the end of the line, or
    // the piece's own end when a header later in the line changed section).
    int pending = -1;
    size_t pendingAt = 0;

    Section section = Section::None;
    SettingsPiece piece;
    std::string lower;
    size_t pos = 0;
    while (NextSettingsPiece(old, pos, piece)) {
        LowerInto(piece.line, lower);
        const ClassifiedPiece c = ClassifyPiece(piece.line, lower, section);
        const int index = WrittenIndex(section);
        switch (c.kind) {
            case PieceKind::Other:
            case PieceKind::Header:
                out += piece.raw;
                break;
            case PieceKind::HomePage:
                out += homeLine;
                break;
            case PieceKind::HotList:
                out += hotListLine;
                break;
            case PieceKind::Editor:
                out += editorLine;
                break;
            case PieceKind::SaveOnExit:
                out += saveLine;
                break;
            case PieceKind::DesktopColours:
                out += displayLine;
                break;
            case PieceKind::PageStyle:
                out += pageStyleLine;
                break;
            case PieceKind::Font:
                out += fontLines[c.style];
                fontWritten[c.style] = true;
                break;
            case PieceKind::Media:
                // The table replaces the media lines one by one, in order; a
                // line the table has no entry for any more is dropped.
                if (nextMedia < mediaLines.size()) out += mediaLines[nextMedia++];
                break;
        }
        // A header later in a long line left the section of its start.
        if (pending >= 0 && pending != index) {
            insertAt[pending] = pendingAt;
            pending = -1;
        }
        if (index >= 0) {
            present[index] = true;
            if (c.kind != PieceKind::Other && c.kind != PieceKind::Header) valueWritten[index] = true;
            if (c.kind != PieceKind::Other || !IsBlankPiece(piece.line)) {
                pending = index;
                pendingAt = out.size();
            }
        }
        const bool lineEnds = out.empty() || out.back() == '\n' || pos >= old.size();
        if (lineEnds && pending >= 0) {
            insertAt[pending] = out.size();
            pending = -1;
        }
    }

    // The lines each present section still lacks.
    std::string missing[kWrittenSectionCount];
    for (int i = 0; i < kWrittenSectionCount; ++i) {
        if (!present[i]) continue;
        switch (kWrittenSections[i]) {
            case Section::Media:
                for (size_t m = nextMedia; m < mediaLines.size(); ++m) missing[i] += mediaLines[m];
                break;
            case Section::HomePage:
                if (!valueWritten[i]) missing[i] = homeLine;
                break;
            case Section::HotList:
                if (!valueWritten[i]) missing[i] = hotListLine;
                break;
            case Section::Editor:
                if (!valueWritten[i]) missing[i] = editorLine;
                break;
            case Section::SaveOnExit:
                if (!valueWritten[i]) missing[i] = saveLine;
                break;
            case Section::Display:
                if (!valueWritten[i]) missing[i] = displayLine;
                break;
            case Section::PageStyle:
                if (!valueWritten[i]) missing[i] = pageStyleLine;
                break;
            case Section::Fonts:
                for (int style : kFontWriteOrder) {
                    if (!fontWritten[style]) missing[i] += fontLines[style];
                }
                break;
            default:
                break;
        }
    }
    // From the back, so that the earlier insertion points stay where they are.
    for (;;) {
        int last = -1;
        for (int i = 0; i < kWrittenSectionCount; ++i) {
            if (!missing[i].empty() && (last < 0 || insertAt[i] >= insertAt[last])) last = i;
        }
        if (last < 0) break;
        std::string text = std::move(missing[last]);
        missing[last].clear();
        const size_t at = insertAt[last];
        if (at > 0 && out[at - 1] != '\n') text.insert(text.begin(), '\n');
        out.insert(at, text);
    }

    // Sections the file lacks are appended whole, as the writer writes them.
    if (!out.empty() && out.back() != '\n') out += '\n';
    for (int i = 0; i < kWrittenSectionCount; ++i) {
        if (present[i]) continue;
        switch (kWrittenSections[i]) {
            case Section::Media:
                out += "[Pellix media file extensions]\n";
                for (const std::string& line : mediaLines) out += line;
                out += "\n";
                break;
            case Section::HomePage:
                out += "[Homepage]\n" + homeLine + "\n";
                break;
            case Section::HotList:
                out += "[Hot list]\n" + hotListLine + "\n";
                break;
            case Section::Editor:
                out += "[HTML Source File Editor]\n" + editorLine + "\n";
                break;
            case Section::Fonts:
                out += "[Fonts]\n";
                for (int style : kFontWriteOrder) out += fontLines[style];
                out += "\n";
                break;
            case Section::SaveOnExit:
                out += "[Save Settings on Exit]\n" + saveLine + "\n";
                break;
            case Section::Display:
                // Written once the option was ever on; a file without it
                // reads as off.
                if (settings.desktopColours) out += "[Pellix display]\n" + displayLine + "\n";
                break;
            case Section::PageStyle:
                // Written once the user leaves the default: a file that never
                // chose stays as it was.
                if (settings.pageStyle == 0) out += "[Page Style]\n" + pageStyleLine + "\n";
                break;
            default:
                break;
        }
    }
    return out;
}

std::string FormatSettings(const AppSettings& settings) {
    return MergeSettings(settings, {});
}

WriteResult WriteSettings(const AppSettings& settings) {
    const std::string path = SettingsFilePath(settings);
    std::string old;
    WriteResult result;
    if (!ReadOldSettingsFile(path, old, result)) return result;
    return ReplaceUserFile(path, MergeSettings(settings, old));
}

namespace {

// The exit copy with saving off: every piece as it stands, the answer after
// the save-on-exit header replaced by "no", or the section appended when the
// file has none.
std::string CopyWithSaveAnswerNo(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 32);
    bool found = false;
    SettingsPiece piece;
    size_t pos = 0;
    while (NextSettingsPiece(text, pos, piece)) {
        out += piece.raw;
        if (Lowered(piece.line).compare(0, kSaveOnExitPrefix.size(), kSaveOnExitPrefix) != 0) continue;
        found = true;
        // The header on the last line of a file without a final line break
        // still gets its answer on a line of its own.
        if (out.back() != '\n') out += '\n';
        NextSettingsPiece(text, pos, piece);  // the old answer, replaced
        out += "no\n";
    }
    if (!found) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += "[Save Settings on Exit]\nno\n\n";
    }
    return out;
}

}  // namespace

void FinishSettingsOnExit(AppSettings& settings, MessageBox* messages) {
    const std::string path = SettingsFilePath(settings);
    WriteResult result;
    if (settings.saveSettingsOnExit == 1 && settings.configEdited == 0) {
        result = WriteSettings(settings);
    } else if (settings.configEdited == 0) {
        // With saving off only the answer "no" is stored; the user's other
        // lines stay as they are. After the user edited the file in this run
        // it is left exactly as saved, so nothing is done at all. A missing
        // file stays missing.
        std::string text;
        if (ReadRegularFile(path, text, kSettingsFileLimit))
            result = ReplaceUserFile(path, CopyWithSaveAnswerNo(text));
    }
    // Failures stay silent, as they always were; a read-only file is named
    // once, since the user would otherwise believe the settings kept.
    ReportUserFileWrite(result, "settings file", path, messages, settings.settingsReadOnlyTold, false);
    settings.mediaTable.clear();
    settings.mediaTable.shrink_to_fit();
}

void ToggleSaveSettingsOnExit(AppSettings& settings) {
    settings.saveSettingsOnExit = int16_t(1 - settings.saveSettingsOnExit);
}

bool SaveSettingsOnExitChecked(const AppSettings& settings) {
    return settings.saveSettingsOnExit == 1;
}

void EditConfigurationFile(AppSettings& settings, MessageBox& messages, Launcher& launcher) {
    // The settings file always opens in the text editor, never in the HTML
    // source editor.
    const std::string editor = MapDefaultProgram("notepad.exe");
    const std::string path = SettingsFilePath(settings);
    if (settings.saveSettingsOnExit == 1) {
        ReportUserFileWrite(WriteSettings(settings), "settings file", path, &messages,
                            settings.settingsReadOnlyTold, false);
    }
    messages.ShowOk(kEditConfigurationMessage);
    launcher.Launch(editor, path);
    settings.configEdited = 1;
}
