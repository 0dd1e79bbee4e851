// AppSettings: the program's settings record (the media associations, the
// home page, the hot list file, the HTML source editor, the fonts of the nine
// text styles and the save-on-exit answer), and the text styles that index
// its font arrays. The record is plain data that every layer reads; reading
// and writing the settings file is app/settings.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/font_record.h"

// The text styles, in the fixed order that indexes the font arrays.
enum TextStyle : int {
    STYLE_NORMAL = 0,
    STYLE_FIXEDWIDTH = 1,  // the "Preformatted" font of the Font menu
    STYLE_TERMINAL = 2,    // read and written, never drawn with
    STYLE_HEADER1 = 3,
    STYLE_HEADER2 = 4,
    STYLE_HEADER3 = 5,
    STYLE_HEADER4 = 6,
    STYLE_HEADER5 = 7,
    STYLE_HEADER6 = 8,
};
inline constexpr int kTextStyleCount = 9;

// One media association: the extension as written in the file (leading dot
// included), lower case, at most 4 characters; and the program text that
// opens such files, letter case kept, possibly empty.
struct MediaAssociation {
    std::string extension;
    std::string program;

    friend bool operator==(const MediaAssociation&, const MediaAssociation&) = default;
};

// Longest value the settings texts hold (their 128-byte buffers less the
// terminating zero). Value lines read from the file are cut to it; other
// parts that set homePage or hotListFile cut to it as well.
inline constexpr size_t kSettingsTextMax = 127;

// The program's settings. One instance lives for the whole run, owned by the
// program; every function takes it by reference.
struct AppSettings {
    // Directory of "pellix.ini"; base of relative home-page and hot-list
    // names and of the "cache" directory. Not cut: a POSIX path is used whole.
    std::string programDir;
    std::string homePage = "homepage.htm";
    std::string hotListFile = "hotlist.lst";
    // Default: the desktop's text editor (the rule of DesktopTextEditor).
    std::string htmlSourceEditor;
    int16_t saveSettingsOnExit = 1;
    // View > Page Style: 1 the page's own style sheets apply, 0 "No Style"
    // (the viewer's own look only). Kept as the "[Page Style]" section.
    int16_t pageStyle = 1;
    // Set once the user opened the settings file in the editor; never cleared.
    int16_t configEdited = 0;
    // The media table in file order (room for 256 once the file is open,
    // growing geometrically past that).
    std::vector<MediaAssociation> mediaTable;
    StyleFontSpec styleFonts[kTextStyleCount] = {};
    int16_t stylePointSize[kTextStyleCount] = {};
    // View > Use the desktop's colours: the page drawn in the desktop
    // palette's base and text colours instead of its grey. Written in a
    // section of its own ("[Pellix display]", "desktop colours=yes"), which
    // readers without it skip as an unknown section.
    int16_t desktopColours = 0;
    // Run-time only, never written: set once the user has been told that the
    // settings file, or the hot list, is read-only and left alone (each is
    // said once per run).
    int16_t settingsReadOnlyTold = 0;
    int16_t hotListReadOnlyTold = 0;
};
