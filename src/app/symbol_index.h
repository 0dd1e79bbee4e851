// The names a manual ships an index of, for Go to Symbol: Sphinx's
// objects.inv (version 2: four header lines, then a zlib stream of lines
// "name domain:role priority uri display-name"), gtk-doc's .devhelp2 books
// (an XML list of keywords, read with libxml2) and, for a manual with
// neither, its pages' headings and id targets (ScanPageTargets).
//
// These files come from the disk and are outside input: each reader checks
// every length, bounds what it expands (kInventoryTextLimit), and gives what
// it could read up to a fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct DocSymbol {
    std::string name;      // as the manual writes it ("os.path.join", "g_timer_new", "ALTER TABLE")
    std::string kind;      // "py:function", "function", "heading", "page", ...
    std::string page;      // the page, relative to the manual's folder (or its book's base)
    std::string fragment;  // the target in the page, without "#"; empty for the page's top
};

// The inventory's text is at most this large once inflated; a larger one is
// cut there (the names up to that point are kept).
inline constexpr std::size_t kInventoryTextLimit = std::size_t(64) << 20;

// The names of an objects.inv file's bytes. False when the header is not
// that of a version 2 inventory or the stream is not zlib; the lines read
// before a damaged part are kept in symbols either way. Entries of priority
// -1 (kept out of search by their manual) are skipped; a uri ending in "$"
// stands for the name; a display name "-" for the name.
bool ParseObjectsInventory(std::string_view bytes, std::vector<DocSymbol>& symbols);

// A .devhelp2 book: its title, the page it opens at, and its keywords
// (names cut of a trailing "()" and of blanks; link split at its "#").
struct DevhelpBook {
    std::string title;
    std::string link;
    std::string base;  // the book's base folder attribute, when it has one
    std::vector<DocSymbol> symbols;
};

// Reads the book from bytes with libxml2, never loading a DTD or anything
// from the network and expanding no entity. False when the bytes are not a
// book (no <book> element before a fault); what was read is kept.
bool ParseDevhelpBook(std::string_view bytes, DevhelpBook& book);

// A Doxygen tag file (XML: compounds holding members): the compounds'
// names aimed at their pages, and each member's name aimed at its
// anchorfile and anchor. Read as the books are; false when the bytes are
// not a tag file (no <tagfile> element before a fault).
bool ParseDoxygenTags(std::string_view bytes, std::vector<DocSymbol>& symbols);

// The targets of one page's HTML: its title (kind "page"), every heading H1
// to H4 with its text (kind "heading"), aimed at the heading's own id or
// name, else at the nearest id or name before it since the previous heading
// (so a heading placed after its anchor, as generated references write
// them, opens at it). Names are cut of "()" and runs of blanks; at most
// kTargetNameMax bytes; character references decoded.
inline constexpr std::size_t kTargetNameMax = 200;
void ScanPageTargets(std::string_view html, std::string_view page, std::vector<DocSymbol>& symbols);

// The look-up key of a name: letters A to Z lower-cased.
std::string SymbolKey(std::string_view name);
// The last part of a name after its last ".", "::" or blank ("join" of
// "os.path.join"), as a key; the key itself when it has no such part.
std::string SymbolTailKey(std::string_view name);
