// The tokenizer: the scans that cut the bytes of a page into its pieces, the
// text runs (with where they start and end, whether they hold an "&" that
// may begin a character reference, and the line ends taken into them), the
// tags (where the body starts and ends, start or end tag), and the raw
// sections skipped whole (script, style, template content, the text after a
// plaintext tag). It builds nothing: the parser (doc/parser.cpp) decides
// which scan comes next from its modes and makes the elements from what the
// scan found.
//
// Every scan works on [p, end), where end is the first NUL of the page or
// the end of its bytes, and reads nothing outside it. The byte searches come
// in two paths with the same answers: a vector one, sixteen bytes at a time
// with SSE2 (every x86-64 processor has it), and a portable one, eight bytes
// at a time and then byte by byte. The build takes the vector path where it
// can (not when PELLIX_PORTABLE_SCAN is defined); a caller may ask for the
// portable path, so that a test can hold the two against each other.
#pragma once

#include <cstddef>
#include <string_view>

#include "doc/text_match.h"

namespace tokenizer {

enum class ScanPath : unsigned char { Portable, Vector };

// Whether this build has the vector path; when not, Vector scans portably.
#if defined(__SSE2__) && !defined(PELLIX_PORTABLE_SCAN)
inline constexpr bool kHasVectorScan = true;
#else
inline constexpr bool kHasVectorScan = false;
#endif
// The path ParseDocument takes: Vector when the build has it.
inline constexpr ScanPath DefaultScanPath() {
    return kHasVectorScan ? ScanPath::Vector : ScanPath::Portable;
}

// Byte classes of the text scans.
enum : unsigned char {
    kLineEnd = 1,  // '\n' '\r'
    kTab = 2,      // '\t'
    kSpace = 4,    // ' '
    kLess = 8,     // '<'
    kAmp = 16,     // '&': the run may hold a character reference
};
struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        of[static_cast<unsigned char>('\n')] = kLineEnd;
        of[static_cast<unsigned char>('\r')] = kLineEnd;
        of[static_cast<unsigned char>('\t')] = kTab;
        of[static_cast<unsigned char>(' ')] = kSpace;
        of[static_cast<unsigned char>('<')] = kLess;
        of[static_cast<unsigned char>('&')] = kAmp;
    }
};
inline constexpr ByteClasses kClasses;
inline unsigned char ClassOf(char c) {
    return kClasses.of[static_cast<unsigned char>(c)];
}

// A "<" followed by a letter, by "/" and a letter, by "!" or by "?", with
// both bytes after the "<" before end.
inline bool IsTagStart(const char* p, const char* end) {
    if (end - p < 3 || *p != '<') return false;
    const unsigned char c1 = static_cast<unsigned char>(p[1]);
    return IsAsciiLetter(c1) || c1 == '!' || c1 == '?' ||
           (c1 == '/' && IsAsciiLetter(static_cast<unsigned char>(p[2])));
}

// Whether body names the tag name: the name (any case) followed by the end
// of the body, a blank, a line end, "/" or ">", nothing that continues a name.
bool NamesTag(std::string_view body, std::string_view name);

// The byte searches under the scans.
//
// Where a text run may stop: always at a line end and a "<"; with kSpace
// also at a space, with kTab also at a tab.
enum RunStops : unsigned char {
    kStopLineOrLess = 0,
    kStopAlsoSpace = kSpace,
    kStopAlsoTab = kTab,
};
// The first byte in [p, limit) where a run with these stops stops, or limit
// when there is none. amp is set (never cleared) when an "&" lies in [p, that byte).
const char* ScanRun(ScanPath path, RunStops stops, const char* p, const char* limit, bool& amp);
// The first byte equal to c in [p, limit), or nullptr (memchr's answer).
const char* FindByte(ScanPath path, char c, const char* p, const char* limit);
// The first byte equal to a or to b in [p, limit), or nullptr.
const char* FindEitherByte(ScanPath path, char a, char b, const char* p, const char* limit);
// The first place in [p, limit) of the letters a and b (given in lower
// case) one after the other, each in either case; both bytes lie before
// limit. nullptr when there is none.
const char* FindLetterPair(ScanPath path, char a, char b, const char* p, const char* limit);
// The first byte of 0x80 and up in [p, limit), or limit.
const char* FindNonAscii(ScanPath path, const char* p, const char* limit);

// What the scans found.

// An ordinary run from p: line ends and tabs in front are skipped (not
// spaces); the run goes to a line end or a tag start, and once it holds more
// than 80 bytes also to a space. A line end right before a tag (also across
// a CR LF or LF CR pair) is taken into the run, to become its trailing space;
// after skipped bytes the run starts at the last of them (its leading space).
struct OrdinaryRun {
    const char* afterSkip;  // where the skipped bytes end; the scan goes on here when the run is empty
    const char*
        start;  // the run is [start, end); empty (start == end == afterSkip) when nothing but skipped bytes
    const char* end;
    bool skipped;  // line ends or tabs were skipped in front
    bool amp;      // an "&" lies in the run
    bool Empty() const { return start == end; }
};
OrdinaryRun ScanOrdinaryRun(ScanPath path, const char* p, const char* end);

// A preformatted run from p: blanks and line ends in front belong to it, and
// it goes to a line end, a tab or a tag start. Returns its end; amp as above.
const char* ScanPreformattedRun(ScanPath path, const char* p, const char* end, bool& amp);

// The text after a plaintext tag: everything up to "</plain" (any case),
// tags included. Returns its end (end when there is none).
const char* ScanPlaintextRun(ScanPath path, const char* p, const char* end);

// A piece of text area content: the blanks and line ends in front, then
// text to a line end, a tab or a tag start. Returns its end.
const char* ScanTextAreaPiece(const char* p, const char* end);
// An option label: blanks and line ends in front are skipped (*textStart is
// set to where they end), then the label goes to a tag start. Returns its end.
const char* ScanOptionLabel(ScanPath path, const char* p, const char* end, const char** textStart);

// What the scans of one page have learnt about its end markers, so that a
// marker looked for in vain is never looked for again over the same bytes:
// a page of a million unclosed CDATA sections then costs one search to the
// end, not a million. A search that fails from p to end shows that the
// marker begins nowhere at or after p, so every later search from there on
// fails at once. One memo serves one page (one end) and a forward pass.
//
// The other scans to an end marker need no memo: a script, style or
// template section or the text after a plaintext tag without its end runs
// to the end of the page, and so does a tag without its ">", which ends the
// parse; each of those searches to the end happens once a page.
struct EndMarkerMemo {
    // No "]]>" begins at or after this byte (nullptr: not known yet).
    const char* noCdataCloseFrom = nullptr;
};

// A tag at p (IsTagStart(p, end)): its body starts after the "<" (and the
// "/" of an end tag) and runs to the first ">", for a CDATA section
// ("<![CDATA[") to its "]]>", for a comment ("<!--") to its "-->" or "--!>"
// (a ">" right after "<!--" or "<!---" closes it empty); a tag without its
// close takes the rest of the text. The body keeps its first kTagBodyMax bytes. memo is the page's
// (every call for a page gets the same end and the same memo).
inline constexpr std::size_t kTagBodyMax = 511;
struct Tag {
    bool isStart;
    std::string_view body;  // at most kTagBodyMax bytes
    const char* after;      // the byte after the close, or nullptr when the tag has none
};
Tag ScanTag(ScanPath path, const char* p, const char* end, EndMarkerMemo& memo);

// The "<" of the end tag of name ("</name" that NamesTag accepts) at or
// after from, or nullptr when there is none.
const char* FindEndTag(ScanPath path, const char* from, const char* end, std::string_view name);

// The "<" of the end tag that closes an inline <svg> whose start tag ends
// right before from: nested <svg> start and end tags are counted, comments
// and CDATA sections are passed over whole. nullptr when it has none.
const char* FindSvgEnd(ScanPath path, const char* from, const char* end);

// Where the page goes on after the start tag of a section whose content is
// never shown (name is "style", "script" or "template"), from after that
// tag's ">": the "<" of its end tag, or end when it has none. Style and
// script content is raw text; template content is markup read tag by tag
// as ScanTag reads it (memo is the page's), where nested templates count and
// style and script inside keep their raw text.
const char* SkipHiddenContent(ScanPath path, const char* from, const char* end, std::string_view name,
                              EndMarkerMemo& memo);

}  // namespace tokenizer
