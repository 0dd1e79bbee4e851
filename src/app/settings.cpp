// Documented in settings.h
#include "app/settings.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "app/atomic_file.h"
#include "platform/launcher.h"
#include "platform/message_box.h"

namespace {

// A read takes at most 255 characters, line break included (the reader's
// 256-byte buffer); a longer physical line comes in several pieces, each
// handled as a line of its own.
constexpr size_t kSettingsPieceMax = 255;
// The 32-byte face-name field holds 31 characters and a terminating zero.
constexpr size_t kFaceNameMax = sizeof(StyleFontSpec::faceName) - 1;
// Both media arrays grow in steps of this many entries.
constexpr size_t kMediaTableStep = 256;

constexpr const char* kSettingsFileName = "pellix.ini";
constexpr const char* kSettingsTempStem = "pellix.tmp";

struct StyleDefault {
    const char* keyword;
    const char* face;
    int16_t pointSize;
    int16_t weight;
    uint8_t italic;
};

// Indexed by TextStyle.
constexpr StyleDefault kStyleDefaults[kTextStyleCount] = {
    {"normal", "Times New Roman", 9, 400, 0},      {"fixedwidth", "Terminal", 9, 400, 0},
    {"terminal", "Terminal", 9, 400, 0},           {"header1", "Times New Roman", 20, 400, 0},
    {"header2", "Times New Roman", 18, 400, 0},    {"header3", "Times New Roman", 16, 400, 0},
    {"header4", "Times New Roman", 14, 400, 0},    {"header5", "Times New Roman", 12, 700, 0},
    {"header6", "Times New Roman", 11, 400, 1},
};

// The order of the font lines in the written file.
constexpr int kFontWriteOrder[kTextStyleCount] = {STYLE_NORMAL,  STYLE_HEADER1, STYLE_HEADER2,
                                                  STYLE_HEADER3, STYLE_HEADER4, STYLE_HEADER5,
                                                  STYLE_HEADER6, STYLE_FIXEDWIDTH, STYLE_TERMINAL};

enum class Section { None, Media, Skipped, Fonts, HomePage, HotList, Editor, SaveOnExit };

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
};

// The first 20 characters of "[save settings on exit]": the test the exit
// copy makes on each line.
constexpr std::string_view kSaveOnExitPrefix = "[save settings on ex";

// The six media lines written when the table is empty, with the desktop's
// programs in place of the DOS ones.
constexpr const char* kDefaultMedia[][2] = {
    {".avi", "mplayer.exe"}, {".mov", "mplayer.exe"},  {".wri", "write.exe"},
    {".gif", "lviewp1a.exe"}, {".jpg", "lviewp1a.exe"}, {".txt", "notepad.exe"},
};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One piece as the reader returns it.
struct SettingsPiece {
    std::string raw;   // the bytes as they stand in the file (CR LF kept)
    std::string line;  // the piece as a text: CR of CR LF dropped, cut at a NUL; LF kept
};

// Reads the next piece of at most 255 characters (after dropping the CR of a
// CR LF), ending after a line feed. Returns false at the end of the input
// with nothing read.
bool ReadSettingsPiece(std::istream& in, SettingsPiece& piece) {
    piece.raw.clear();
    piece.line.clear();
    size_t count = 0;
    while (count < kSettingsPieceMax) {
        int c = in.get();
        if (c == std::char_traits<char>::eof()) break;
        if (c == '\r' && in.peek() == '\n') {
            piece.raw.push_back('\r');
            c = in.get();
        }
        piece.raw.push_back(char(c));
        piece.line.push_back(char(c));
        ++count;
        if (c == '\n') break;
    }
    if (piece.raw.empty()) return false;
    size_t nul = piece.line.find('\0');
    if (nul != std::string::npos) piece.line.resize(nul);
    return true;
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

void ReadFontLine(AppSettings& settings, std::string_view lower) {
    for (int style = 0; style < kTextStyleCount; ++style) {
        std::string_view keyword = kStyleDefaults[style].keyword;
        if (lower.size() <= keyword.size() || lower.substr(0, keyword.size()) != keyword) continue;
        char after = lower[keyword.size()];
        if (after != ' ' && after != '\t') continue;

        StyleFontSpec& font = settings.styleFonts[style];
        font = StyleFontSpec{};
        // The face starts after the keyword, its blank and the opening quote.
        size_t start = std::min(keyword.size() + 2, lower.size());
        size_t quote = lower.find('"', start);
        size_t faceEnd = quote == std::string_view::npos ? lower.size() : quote;
        std::string_view face = lower.substr(start, faceEnd - start);
        // Longer face names keep their first 31 characters.
        face = face.substr(0, kFaceNameMax);
        std::memcpy(font.faceName, face.data(), face.size());
        font.faceName[face.size()] = '\0';

        // Past the closing quote and the dash.
        std::string_view rest = lower.substr(std::min(faceEnd + 2, lower.size()));
        long size = ParseInteger(NextDashField(rest), INT16_MIN, INT16_MAX);
        long weight = ParseInteger(NextDashField(rest), INT16_MIN, INT16_MAX);
        long underline = ParseInteger(NextDashField(rest), 0, UINT8_MAX);
        long italic = ParseInteger(rest, 0, UINT8_MAX);
        font.height = int16_t(size);
        font.weight = int16_t(weight);
        font.underline = uint8_t(underline);
        font.italic = uint8_t(italic);
        settings.stylePointSize[style] = int16_t(size);
        return;
    }
}

std::string CutValue(std::string_view value) { return std::string(value.substr(0, kSettingsTextMax)); }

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

std::string SettingsFilePath(const AppSettings& settings) { return settings.programDir + "/" + kSettingsFileName; }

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
    settings.configEdited = 0;
    settings.mediaTable.clear();
    settings.mediaTable.shrink_to_fit();
    settings.homePage = "homepage.htm";
    settings.hotListFile = "hotlist.lst";
    settings.htmlSourceEditor = MapDefaultProgram("notepad.exe");
}

void ReadSettings(AppSettings& settings, std::istream& in) {
    Section section = Section::None;
    SettingsPiece piece;
    while (ReadSettingsPiece(in, piece)) {
        const std::string& line = piece.line;
        std::string lower = Lowered(line);

        bool header = false;
        for (const SectionHeader& h : kSectionHeaders) {
            if (lower.find(h.text) != std::string::npos) {
                section = h.section;
                header = true;
                break;
            }
        }
        if (header) continue;
        // Counted with the line break, as the reader returns the line.
        const size_t length = line.size();
        if (length < 3) continue;
        const bool hasBreak = line.back() == '\n';
        std::string_view value(line.data(), hasBreak ? length - 1 : length);
        std::string_view lowerValue(lower.data(), value.size());

        switch (section) {
            case Section::None:
            case Section::Skipped:
                break;
            case Section::HomePage:
                settings.homePage = CutValue(value);
                break;
            case Section::HotList:
                settings.hotListFile = CutValue(value);
                break;
            case Section::Editor:
                settings.htmlSourceEditor = CutValue(value);
                break;
            case Section::SaveOnExit:
                settings.saveSettingsOnExit = lowerValue.substr(0, 3) == "yes" ? 1 : 0;
                break;
            case Section::Fonts:
                ReadFontLine(settings, lowerValue);
                break;
            case Section::Media: {
                size_t blank = line.find(' ');
                size_t j = blank == std::string::npos ? length : blank;
                // No blank, a leading blank, or nothing after it: the file is
                // not read any further.
                if (j == 0 || j > length - 2) return;
                if (settings.mediaTable.size() == settings.mediaTable.capacity()) {
                    settings.mediaTable.reserve(settings.mediaTable.capacity() + kMediaTableStep);
                }
                MediaAssociation entry;
                entry.extension = lower.substr(0, std::min<size_t>(j, 4));
                entry.program = std::string(value.substr(std::min(j + 1, value.size())));
                settings.mediaTable.push_back(std::move(entry));
                break;
            }
        }
    }
}

void LoadSettings(AppSettings& settings, const std::string& programDir) {
    SetDefaultSettings(settings, programDir);
    std::ifstream in(SettingsFilePath(settings), std::ios::binary);
    if (!in) return;
    // The media table exists once the file is open, with room for 256.
    settings.mediaTable.reserve(kMediaTableStep);
    ReadSettings(settings, in);
}

void LoadSettings(AppSettings& settings) { LoadSettings(settings, StartupProgramDir()); }

std::string FormatSettings(const AppSettings& settings) {
    std::string out;
    out += "[Pellix media file extensions]\n";
    if (settings.mediaTable.empty()) {
        for (const auto& entry : kDefaultMedia) {
            out += entry[0];
            out += ' ';
            out += MapDefaultProgram(entry[1]);
            out += '\n';
        }
    } else {
        for (const MediaAssociation& entry : settings.mediaTable) out += entry.extension + " " + entry.program + "\n";
    }
    out += "\n";
    out += "[Homepage]\n" + settings.homePage + "\n\n";
    out += "[Hot list]\n" + settings.hotListFile + "\n\n";
    out += "[HTML Source File Editor]\n" + settings.htmlSourceEditor + "\n\n";
    out += "[Fonts]\n";
    for (int style : kFontWriteOrder) {
        const StyleFontSpec& font = settings.styleFonts[style];
        std::string face(font.faceName, strnlen(font.faceName, sizeof(font.faceName)));
        out += std::string(kStyleDefaults[style].keyword) + " \"" + face + "\"-" +
               std::to_string(settings.stylePointSize[style]) + "-" + std::to_string(font.weight) + "-" +
               std::to_string(unsigned(font.underline)) + "-" + std::to_string(unsigned(font.italic)) + "\n";
    }
    out += "\n";
    out += "[Save Settings on Exit]\nyes\n\n";
    return out;
}

bool WriteSettings(const AppSettings& settings) {
    return ReplaceFileAtomically(SettingsFilePath(settings), FormatSettings(settings), kSettingsTempStem);
}

namespace {

// The exit copy with saving off: every piece as it stands, the answer after
// the save-on-exit header replaced by "no", or the section appended when the
// file has none. Returns false when the file cannot be read whole.
bool CopyWithSaveAnswerNo(std::istream& in, std::string& out) {
    bool found = false;
    SettingsPiece piece;
    while (ReadSettingsPiece(in, piece)) {
        out += piece.raw;
        if (Lowered(piece.line).compare(0, kSaveOnExitPrefix.size(), kSaveOnExitPrefix) != 0) continue;
        found = true;
        // The header on the last line of a file without a final line break
        // still gets its answer on a line of its own.
        if (out.back() != '\n') out += '\n';
        ReadSettingsPiece(in, piece);  // the old answer, replaced
        out += "no\n";
    }
    if (in.bad()) return false;
    if (!found) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += "[Save Settings on Exit]\nno\n\n";
    }
    return true;
}

}  // namespace

void FinishSettingsOnExit(AppSettings& settings) {
    if (settings.saveSettingsOnExit == 1 && settings.configEdited == 0) {
        WriteSettings(settings);
    } else if (settings.configEdited == 0) {
        // With saving off only the answer "no" is stored; the user's other
        // lines stay as they are. After the user edited the file in this run
        // it is left exactly as saved, so nothing is done at all.
        std::ifstream in(SettingsFilePath(settings), std::ios::binary);
        std::string copy;
        if (in && CopyWithSaveAnswerNo(in, copy)) {
            in.close();
            ReplaceFileAtomically(SettingsFilePath(settings), copy, kSettingsTempStem);
        }
    }
    settings.mediaTable.clear();
    settings.mediaTable.shrink_to_fit();
}

void ToggleSaveSettingsOnExit(AppSettings& settings) { settings.saveSettingsOnExit = int16_t(1 - settings.saveSettingsOnExit); }

bool SaveSettingsOnExitChecked(const AppSettings& settings) { return settings.saveSettingsOnExit == 1; }

void EditConfigurationFile(AppSettings& settings, MessageBox& messages, Launcher& launcher) {
    // The settings file always opens in the text editor, never in the HTML
    // source editor.
    const std::string editor = MapDefaultProgram("notepad.exe");
    const std::string path = SettingsFilePath(settings);
    if (settings.saveSettingsOnExit == 1) WriteSettings(settings);
    messages.ShowOk(kEditConfigurationMessage);
    launcher.Launch(editor, path);
    settings.configEdited = 1;
}
