// Search across the pages of a folder: which pages show every one of some
// words, best first. The core of "Find in Pages"; it formats nothing.
//
// The text searched is a page's shown text: what Save as ASCII writes for it
// (WriteAsciiText, without its URL line and with no form controls), so tag
// names and attribute values never match. Text between tags is shown text
// in this viewer whatever tag it stands in (the parser has no script or
// style section), and so it is searched like the rest.
//
// Matching: a word matches where the text has a word start (its first byte,
// or a byte after one that is not a letter, digit, "_" or a byte from 128 up)
// followed by the word, letters A to Z compared without case and every other
// byte exactly. So words match whole or as prefixes: "pars" finds "Parser".
// A query word that starts with no word byte ("-x", ".py") matches anywhere.
//
// Score of a page: the occurrences of all words, plus kNearBonus for every
// occurrence of a word that has an occurrence of each other word within
// kNearWindow bytes of it. Pages with a higher score come first; equal
// scores keep path order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

inline constexpr std::size_t kNearWindow = 64;
inline constexpr long kNearBonus = 4;

// The shown text of one page and its title (as the parse leaves it).
struct PageText {
    std::string title;
    std::string text;
};

// Reads the page at path (a regular file of at most kPageFileLimit bytes)
// and makes its PageText. False when it cannot be read.
bool MakePageText(const std::string& path, PageText& page);

// The pages' texts kept in memory, keyed by path, size and modification
// time: a page whose file changed (or was replaced) is read again. At most
// a byte limit of texts is kept (their bytes and their paths'): the least
// recently used go first, and a text larger than the whole limit is handed
// out but not kept. Safe to use from several threads at once. For a few
// thousand pages this is enough; a folder of tens of thousands would want
// an index on disk.
inline constexpr std::size_t kPageTextCacheBytes = std::size_t(128) << 20;
class PageTextCache {
public:
    explicit PageTextCache(std::size_t byteLimit = kPageTextCacheBytes) : m_limit(byteLimit) {}

    // The text of the page at path: the kept one when the file's size and
    // modification time are those it was made from, else newly made and
    // kept. Null when the file cannot be read (and nothing is kept), with
    // the reason in *failure when given. Throws std::bad_alloc when the
    // text cannot be made for want of memory.
    std::shared_ptr<const PageText> Get(const std::string& path, std::string* failure = nullptr);

    std::size_t Size() const;   // texts kept
    std::size_t Bytes() const;  // what they count against the limit
    void Clear();

private:
    struct Entry {
        std::uint64_t size = 0;
        std::int64_t modified = 0;  // nanoseconds
        std::shared_ptr<const PageText> text;
        std::size_t bytes = 0;
        std::list<std::string>::iterator use;  // its place in m_uses
    };
    // Keeps text for path in place of any older entry, then drops the least
    // recently used while the limit is passed. m_mutex held.
    void Keep(const std::string& path, Entry entry);
    void Drop(std::unordered_map<std::string, Entry>::iterator it);

    const std::size_t m_limit;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
    std::list<std::string> m_uses;  // paths, the most recently used first
    std::size_t m_bytes = 0;
};

// A page under the folder that could not be searched: its path as hits
// give it and why ("Permission denied", "file too large", "Cannot allocate
// memory").
struct SearchFailure {
    std::string path;
    std::string reason;
};

struct SearchHit {
    std::string path;     // as the folder was given plus the relative path
    std::string title;    // the page's title as the parse leaves it
    std::string context;  // the text around the first hit, on one line (below)
    long score = 0;
};

// The query words of the arguments: each argument cut at its blanks,
// letters lower-cased (A to Z), empty pieces dropped.
std::vector<std::string> SplitSearchWords(const std::vector<std::string>& arguments);

// The pages under dir (as the site checker walks them) whose shown text
// holds every word of words (SplitSearchWords' form), best first. With a
// cache, every page's text is taken from it (and kept there); without one,
// a page whose bytes do not hold every word (letter case aside) is not even
// parsed, when no word holds a byte that an entity could make ("<", ">",
// "&", '"'). The context is the line of shown text around the first
// occurrence that has the other words near it (else the first occurrence of
// any word): blanks and control bytes run together into one space, at most
// kContextMax bytes, never cut inside a UTF-8 sequence. On an unreadable dir
// the result is empty and error (when given) says why; error is cleared
// otherwise. A page that cannot be read or whose text cannot be made for
// want of memory is no hit; it goes into *unreadable (when given), in path
// order.
//
// The pages are read on up to threads threads (0: one per processor), with
// at most DefaultPageBytesInFlight() bytes of pages (by their sizes) in
// memory at once; a larger page is read alone.
inline constexpr std::size_t kContextMax = 120;
std::vector<SearchHit> SearchPages(const std::string& dir, const std::vector<std::string>& words,
                                   PageTextCache* cache, std::string* error = nullptr, unsigned threads = 0,
                                   std::vector<SearchFailure>* unreadable = nullptr);

// The score and the context offset of one text for words (lower case);
// false when some word does not occur. Exposed for the tests.
bool ScorePageText(std::string_view text, const std::vector<std::string>& words, long& score,
                   std::size_t& hit);

// The context line of text around offset hit, as SearchPages gives it.
std::string ContextAround(std::string_view text, std::size_t hit);
