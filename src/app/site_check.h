// The site checker: walks every page of a folder, parses each with the
// viewer's own parser and reports what a reader of the folder would find
// broken: links to local files that are not there, fragments with no target,
// pictures that are missing or do not decode, and ismap links whose map file
// is missing, holds lines the map reader rejects or names targets that are
// not there. Everything is decided by the functions the viewer itself uses
// (the URL rules, the picture loader, the map reader); nothing is shown or
// printed here, the caller formats the findings.
//
// Where a finding is reported: a fault in a page at the page's line of the
// tag; a fault written in a map file at the map file's line, once for the
// map file however many pages link to it. Lines count from 1, by line feeds.
//
// What is not an error:
//  - links the viewer hands to no page of its own: references with a scheme
//    other than "file" ("http:", "https:", "ftp:", "mailto:", "news:" and
//    the like) and every URL that is not a file URL;
//  - links to local files of any type that exist (sounds, videos and other
//    media included), and pictures the viewer does not load (neither GIF nor
//    BMP by name) as long as their file exists;
//  - a link to a local file outside the folder: a note, once per target
//    file, whether or not that file exists (the folder may be published
//    beside it);
//  - a bare "#" (no fragment name).
//
// Fragment targets of a page are the names of its anchors (as the parser
// makes them) and the values of the id attribute of any of its tags (found
// by a small scan of the tag texts).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class SiteFindingKind {
    MissingFile,       // a link to a local file that does not exist
    MissingFragment,   // "#name" or "page.htm#name" with no such target in that page
    MissingPicture,    // a picture whose local file does not exist
    BadPicture,        // a picture file that the loaders cannot decode
    MissingMap,        // an ismap link whose map file does not exist
    BadMapLine,        // a map file line the map reader rejects or ignores
    MissingMapTarget,  // a map file target naming a local file that does not exist
    UnreadablePage,    // a page under the folder that cannot be read
    OutsideLink,       // note: a link to a local file outside the folder
};

// The kind's name in the JSON output: "missing-file", "missing-fragment",
// "missing-picture", "bad-picture", "missing-map", "bad-map-line",
// "missing-map-target", "unreadable-page", "outside-link".
const char* SiteFindingKindName(SiteFindingKind kind);

// Notes are reported but break nothing.
bool IsNoteKind(SiteFindingKind kind);

struct SiteFinding {
    std::string path;  // the page or map file, as the folder was given plus its relative path
    long line = 1;     // line of the tag or of the map line
    SiteFindingKind kind = SiteFindingKind::MissingFile;
    std::string message;  // one line, what a person reads after "PATH:LINE: "
    std::string target;   // the absolute local path at fault (with "#fragment" for fragments; the map
                          // file itself for a rejected map line)
};

// One missing file or fragment and how many links, pictures and map
// targets name it.
struct MissingTarget {
    SiteFindingKind kind = SiteFindingKind::MissingFile;
    std::string target;  // the absolute local path (with "#fragment" for fragments)
    std::string shown;   // the same under the folder as it was given, as paths are shown
    std::size_t links = 0;
};

struct SiteCheckReport {
    std::vector<SiteFinding> findings;  // by path, then line, then order in the file
    // Each missing target once with its count of findings, most named
    // first, then by shown path.
    std::vector<MissingTarget> missing;
    std::size_t pages = 0;  // pages walked
    bool Broken() const;    // any finding that is not a note
};

// Checks every page of dir with up to threads worker threads (0: one per
// processor it may use), with at most DefaultPageBytesInFlight() bytes of
// pages (by their sizes) in memory at once. Each page, picture and map file
// is read once; a page that cannot be read, or not checked for want of
// memory, is an UnreadablePage finding. False with error set when dir
// cannot be read as a folder.
bool CheckSite(const std::string& dir, SiteCheckReport& report, std::string& error, unsigned threads = 0);
