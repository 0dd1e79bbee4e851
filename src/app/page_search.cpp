// Documented in page_search.h
#include "app/page_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "app/site_walk.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "doc/url.h"
#include "platform/regular_file.h"
#include "style/hidden_elements.h"

namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool IsWordByte(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
           b >= 0x80;
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
}

std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = Fold(c);
    return out;
}

// The shown text of a page's bytes (cut at their first NUL), read from
// path: what its styles hide (for a screen of the usual width) is left out.
void MakeTextOfBytes(const std::string& bytes, PageText& page, const std::string& path) {
    DocumentContent document;
    ParseDocument(document, bytes.data(), bytes.size());
    MarkHiddenElements(document, FileUrlForPath(path), MediaContext{});
    std::string text;
    text.reserve(bytes.size() / 2);
    WriteAsciiText(document, "", nullptr, text);
    // The first line is the page's URL, here empty.
    const std::size_t lineEnd = text.find('\n');
    text.erase(0, lineEnd == std::string::npos ? text.size() : lineEnd + 1);
    // A text kept in the cache keeps no room it does not use.
    if (text.capacity() - text.size() > text.size() / 8 + 4096) text.shrink_to_fit();
    page.title = document.title;
    page.text = std::move(text);
}

// Whether some page text could hold every word: each occurs in the page's
// bytes, letter case aside. Shown text is made of the page's own bytes,
// except for what entities decode to, so a word without those bytes that is
// not in the bytes is not in the text either.
bool MayHoldAll(const std::string& folded, const std::vector<std::string>& words) {
    // This is a plain substring test with no word-start check, so a page that passes can still be
    // turned down by ScorePageText. The words must already be lower case.
    for (const std::string& word : words)
        if (folded.find(word) == std::string::npos) return false;
    return true;
}

bool WordsAvoidEntityBytes(const std::vector<std::string>& words) {
    for (const std::string& word : words)
        if (word.find_first_of("<>&\"") != std::string::npos) return false;
    return true;
}

}  // namespace

// Documented in page_search.h
bool MakePageText(const std::string& path, PageText& page) {
    std::string bytes;
    if (!ReadRegularFileToNul(path, bytes, kPageFileLimit)) return false;
    MakeTextOfBytes(bytes, page, path);
    return true;
}

// Documented in page_search.h
std::shared_ptr<const PageText> PageTextCache::Get(const std::string& path, std::string* failure) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        if (failure) *failure = std::strerror(errno);
        return nullptr;
    }
    const std::uint64_t size = std::uint64_t(info.st_size);
    const std::int64_t modified = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_entries.find(path);
        if (it != m_entries.end() && it->second.size == size && it->second.modified == modified) {
            m_uses.splice(m_uses.begin(), m_uses, it->second.use);
            return it->second.text;
        }
    }
    auto page = std::make_shared<PageText>();
    std::string bytes;
    FileReadFailure readFailure;
    if (!ReadRegularFileToNul(path, bytes, kPageFileLimit, &readFailure)) {
        if (failure) *failure = readFailure.reason;
        return nullptr;
    }
    MakeTextOfBytes(bytes, *page, path);
    // The entry carries the size and time seen before the read: a file
    // changed during the read is read again next time. Its cost counts the
    // memory of its strings, the path twice (the key and its place in the
    // order).
    Entry entry{size, modified, page, page->title.capacity() + page->text.capacity() + 2 * path.size(), {}};
    std::lock_guard<std::mutex> lock(m_mutex);
    Keep(path, std::move(entry));
    return page;
}

// Documented in page_search.h
void PageTextCache::Keep(const std::string& path, Entry entry) {
    if (auto old = m_entries.find(path); old != m_entries.end()) Drop(old);
    if (entry.bytes > m_limit) return;
    m_uses.push_front(path);
    entry.use = m_uses.begin();
    m_bytes += entry.bytes;
    m_entries.emplace(path, std::move(entry));
    while (m_bytes > m_limit && !m_uses.empty()) Drop(m_entries.find(m_uses.back()));
}

// Documented in page_search.h
void PageTextCache::Drop(std::unordered_map<std::string, Entry>::iterator it) {
    m_bytes -= it->second.bytes;
    m_uses.erase(it->second.use);
    m_entries.erase(it);
}

// Documented in page_search.h
std::size_t PageTextCache::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

// Documented in page_search.h
std::size_t PageTextCache::Bytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

// Documented in page_search.h
void PageTextCache::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
    m_uses.clear();
    m_bytes = 0;
}

// Documented in page_search.h
std::vector<std::string> SplitSearchWords(const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    for (const std::string& argument : arguments) {
        std::size_t i = 0;
        while (i < argument.size()) {
            while (i < argument.size() && IsBlank(argument[i])) ++i;
            std::size_t start = i;
            while (i < argument.size() && !IsBlank(argument[i])) ++i;
            // Trailing blanks leave i equal to start and add nothing. Repeated words are kept, so
            // "Foo  foo" gives "foo" twice and both count in the score.
            if (i > start) words.push_back(Folded(std::string_view(argument).substr(start, i - start)));
        }
    }
    return words;
}

// Documented in page_search.h
bool ScorePageText(std::string_view text, const std::vector<std::string>& words, long& score,
                   std::size_t& hit) {
    if (words.empty()) return false;
    const std::string folded = Folded(text);
    std::vector<std::vector<std::size_t>> hits(words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::string& word = words[w];
        if (word.empty()) return false;
        const bool atWordStart = IsWordByte(word[0]);
        for (std::size_t pos = folded.find(word); pos != std::string::npos;
             pos = folded.find(word, pos + 1)) {
            if (atWordStart && pos > 0 && IsWordByte(folded[pos - 1])) continue;
            hits[w].push_back(pos);
        }
        if (hits[w].empty()) return false;
    }
    long occurrences = 0;
    long near = 0;
    std::optional<std::size_t> firstNear;
    std::size_t first = std::string::npos;
    for (std::size_t w = 0; w < words.size(); ++w) {
        occurrences += long(hits[w].size());
        first = std::min(first, hits[w].front());
        for (std::size_t pos : hits[w]) {
            bool allNear = true;
            for (std::size_t other = 0; other < words.size() && allNear; ++other) {
                if (other == w) continue;
                const std::vector<std::size_t>& list = hits[other];
                // The occurrence of the other word nearest to pos.
                auto it = std::lower_bound(list.begin(), list.end(), pos);
                bool found = it != list.end() && *it - pos <= kNearWindow;
                if (!found && it != list.begin()) found = pos - *(it - 1) <= kNearWindow;
                allNear = found;
            }
            if (allNear) {
                ++near;
                if (!firstNear || pos < *firstNear) firstNear = pos;
            }
        }
    }
    score = occurrences + kNearBonus * near;
    hit = firstNear ? *firstNear : first;
    return true;
}

// Documented in page_search.h
std::string ContextAround(std::string_view text, std::size_t hit) {
    hit = std::min(hit, text.size());
    // The search starts before hit, so a line feed at hit itself ends the line instead of starting
    // it. At offset 0 there is nothing before, and hit - 1 would wrap.
    const std::size_t lineFeed = hit == 0 ? std::string_view::npos : text.rfind('\n', hit - 1);
    const std::size_t start = lineFeed == std::string_view::npos ? 0 : lineFeed + 1;
    std::size_t end = text.find('\n', hit);
    if (end == std::string_view::npos) end = text.size();
    // The line with its blanks run together, and where the hit lands in it.
    std::string line;
    std::size_t hitInLine = 0;
    for (std::size_t i = start; i < end; ++i) {
        // Noted before the byte is added, so this is the index the byte gets in the squeezed line.
        if (i == hit) hitInLine = line.size();
        if (IsBlank(text[i])) {
            if (!line.empty() && line.back() != ' ') line.push_back(' ');
        } else {
            line.push_back(text[i]);
        }
    }
    // A hit on the line feed or at the end of the text is never reached by the loop.
    if (hit >= end) hitInLine = line.size();
    std::size_t lead = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    hitInLine = hitInLine > lead ? hitInLine - lead : 0;
    line.erase(0, lead);
    if (line.size() <= kContextMax) return line;
    // A window around the hit: a third of it before the hit.
    std::size_t from = hitInLine > kContextMax / 3 ? hitInLine - kContextMax / 3 : 0;
    // Near the end of the line the window moves back to stay full: in a 200-byte line with the hit
    // at 190, from drops from 150 to 80.
    from = std::min(from, line.size() - kContextMax);
    std::size_t to = from + kContextMax;
    // UTF-8 continuation bytes have the form 10xxxxxx. Both ends move inward past them, so the
    // window only shrinks and stays within kContextMax.
    auto isContinuation = [&](std::size_t i) { return (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80; };
    while (from < to && isContinuation(from)) ++from;
    while (to > from && to < line.size() && isContinuation(to)) --to;
    std::string window = line.substr(from, to - from);
    while (!window.empty() && window.front() == ' ') window.erase(0, 1);
    while (!window.empty() && window.back() == ' ') window.pop_back();
    return window;
}

namespace {

// The hit of one page for words, or nothing; a page that cannot be read
// leaves its reason in failure. Throws std::bad_alloc when memory runs out.
std::optional<SearchHit> SearchOnePage(const SitePage& page, const std::vector<std::string>& words,
                                       PageTextCache* cache, bool prefilter, std::string& failure) {
    std::shared_ptr<const PageText> text;
    if (cache) {
        text = cache->Get(page.normal, &failure);
    } else {
        std::string bytes;
        FileReadFailure readFailure;
        if (!ReadRegularFileToNul(page.normal, bytes, kPageFileLimit, &readFailure)) {
            failure = readFailure.reason;
            return std::nullopt;
        }
        if (prefilter && !MayHoldAll(Folded(bytes), words)) return std::nullopt;
        auto made = std::make_shared<PageText>();
        MakeTextOfBytes(bytes, *made, page.normal);
        text = std::move(made);
    }
    if (!text) return std::nullopt;
    long score = 0;
    std::size_t hit = 0;
    if (!ScorePageText(text->text, words, score, hit)) return std::nullopt;
    return SearchHit{page.shown, text->title, ContextAround(text->text, hit), score};
}

}  // namespace

// Documented in page_search.h
std::vector<SearchHit> SearchPages(const std::string& dir, const std::vector<std::string>& words,
                                   PageTextCache* cache, std::string* error, unsigned threads,
                                   std::vector<SearchFailure>* unreadable) {
    if (error) error->clear();
    SiteFolder folder;
    std::string failure;
    if (!OpenSiteFolder(dir, folder, failure)) {
        if (error) *error = failure;
        return {};
    }
    if (words.empty()) return {};
    const bool prefilter = cache == nullptr && WordsAvoidEntityBytes(words);

    std::vector<std::optional<SearchHit>> found(folder.pages.size());
    std::vector<std::string> failures(folder.pages.size());
    PageByteBudget budget(DefaultPageBytesInFlight());
    ForEachInParallel(folder.pages.size(), threads, [&](std::size_t i) {
        const SitePage& page = folder.pages[i];
        PageByteBudget::Hold hold(budget, PageFileSize(page.normal));
        try {
            found[i] = SearchOnePage(page, words, cache, prefilter, failures[i]);
        } catch (const std::bad_alloc&) {
            // What the page took is freed on the way here; the others go on.
            found[i].reset();
            failures[i] = std::strerror(ENOMEM);
        }
    });

    std::vector<SearchHit> hits;
    for (std::optional<SearchHit>& hit : found)
        if (hit) hits.push_back(std::move(*hit));
    std::stable_sort(hits.begin(), hits.end(),
                     [](const SearchHit& a, const SearchHit& b) { return a.score > b.score; });
    if (unreadable)
        for (std::size_t i = 0; i < failures.size(); ++i)
            if (!failures[i].empty()) unreadable->push_back({folder.pages[i].shown, std::move(failures[i])});
    return hits;
}
