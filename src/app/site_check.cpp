// Documented in site_check.h
#include "app/site_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "app/site_walk.h"
#include "doc/page_pictures.h"
#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "doc/url.h"
#include "image/picture_header.h"
#include "platform/regular_file.h"
#include "view/image_map.h"
#include "view/link_following.h"

namespace fs = std::filesystem;

namespace {

// Map files are a few lines; anything past this is no map file.
constexpr std::uint64_t kMapFileLimit = std::uint64_t(16) << 20;

bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The tags of a page in source order, where the tokenizer finds them: a "<"
// followed by a letter, by "/" and a letter, or by "!", with both bytes after
// it inside the text (which ends at the first NUL); the body runs to the
// first ">". Inside a plain-text section tags are text up to "</plain", except
// one standing right where the section starts; the caller says when a
// section starts and ends (it reads that from the element list).
class TagScanner {
public:
    explicit TagScanner(std::string_view bytes) {
        const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
        m_text = nul ? bytes.substr(0, std::size_t(static_cast<const char*>(nul) - bytes.data())) : bytes;
    }

    // The next tag: offset of its "<", whether it is an end tag, its body
    // (after "<" or "</", up to the ">"). False when no tag is left.
    bool Next(std::size_t& offset, bool& isStart, std::string_view& body) {
        std::size_t p = m_pos;
        const std::size_t n = m_text.size();
        if (m_plaintext && !IsTagStart(p)) {
            // The plain-text section swallows everything up to "</plain".
            for (;;) {
                const void* lt = std::memchr(m_text.data() + p, '<', n - p);
                if (!lt) return Done();
                p = std::size_t(static_cast<const char*>(lt) - m_text.data());
                if (n - p >= 7 && m_text[p + 1] == '/' && StartsPlain(p + 2)) break;
                ++p;
            }
        } else {
            while (p < n) {
                const void* lt = std::memchr(m_text.data() + p, '<', n - p);
                if (!lt) return Done();
                p = std::size_t(static_cast<const char*>(lt) - m_text.data());
                if (IsTagStart(p)) break;
                ++p;
            }
            if (p >= n) return Done();
        }
        offset = p;
        std::size_t b = p + 1;
        isStart = m_text[b] != '/';
        if (!isStart) ++b;
        const std::size_t close = m_text.find('>', b);
        const std::size_t end = close == std::string_view::npos ? n : close;
        body = m_text.substr(b, end - b);
        m_pos = close == std::string_view::npos ? n : close + 1;
        return true;
    }

    void SetPlaintext(bool on) { m_plaintext = on; }

private:
    bool IsTagStart(std::size_t p) const {
        if (m_text.size() - p < 3 || m_text[p] != '<') return false;
        const unsigned char c1 = static_cast<unsigned char>(m_text[p + 1]);
        return IsLetter(c1) || c1 == '!' ||
               (c1 == '/' && IsLetter(static_cast<unsigned char>(m_text[p + 2])));
    }
    bool StartsPlain(std::size_t p) const {
        static constexpr char kPlain[] = "plain";
        for (std::size_t i = 0; i < 5; ++i)
            if (Fold(m_text[p + i]) != kPlain[i]) return false;
        return true;
    }
    bool Done() {
        m_pos = m_text.size();
        return false;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_plaintext = false;
};

// Line numbers of ascending offsets, counted incrementally.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : m_text(text) {}
    long LineOf(std::size_t offset) {
        offset = std::min(offset, m_text.size());
        if (offset < m_at) {  // never happens with ascending offsets; stays exact anyway
            m_at = 0;
            m_line = 1;
        }
        m_line += long(std::count(m_text.begin() + long(m_at), m_text.begin() + long(offset), '\n'));
        m_at = offset;
        return m_line;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    long m_line = 1;
};

// Every value of an "id" attribute in a tag body: the word id (any case)
// after a blank or at the start, then "=" (blanks around it allowed), then a
// value in double or single quotes or up to the next blank.
void CollectIds(std::string_view body, std::unordered_set<std::string>& ids) {
    for (std::size_t i = 0; i + 2 < body.size(); ++i) {
        if (Fold(body[i]) != 'i' || Fold(body[i + 1]) != 'd') continue;
        if (i > 0 && !IsSpace(static_cast<unsigned char>(body[i - 1]))) continue;
        std::size_t p = i + 2;
        while (p < body.size() && IsSpace(static_cast<unsigned char>(body[p]))) ++p;
        if (p >= body.size() || body[p] != '=') continue;
        ++p;
        while (p < body.size() && IsSpace(static_cast<unsigned char>(body[p]))) ++p;
        if (p >= body.size()) break;
        std::size_t start = p;
        std::size_t end;
        if (body[p] == '"' || body[p] == '\'') {
            start = p + 1;
            end = body.find(body[p], start);
            if (end == std::string_view::npos) end = body.size();
        } else {
            end = start;
            while (end < body.size() && !IsSpace(static_cast<unsigned char>(body[end]))) ++end;
        }
        if (end > start) ids.emplace(body.substr(start, end - start));
        i = end;
    }
}

// Whether ref starts with a scheme other than "file": two or more letters,
// digits, "+", "-" or "." (the first a letter) and a ":". One letter and a
// colon is a DOS drive, not a scheme.
bool HasForeignScheme(std::string_view ref) {
    std::size_t i = 0;
    while (i < ref.size() && (IsLetter(static_cast<unsigned char>(ref[i])) ||
                              (i > 0 && (std::isdigit(static_cast<unsigned char>(ref[i])) || ref[i] == '+' ||
                                         ref[i] == '-' || ref[i] == '.'))))
        ++i;
    if (i < 2 || i >= ref.size() || ref[i] != ':') return false;
    std::string scheme(ref.substr(0, i));
    LowerCaseAscii(scheme);
    return scheme != "file";
}

// A path as lexically normal text, without a trailing "/" (except the root).
std::string NormalPath(std::string_view path) {
    std::string s = fs::path(std::string(path)).lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Computes each value once for a key, whichever thread asks first; the
// others wait for it.
template <class Value>
class OnceCache {
public:
    template <class Make>
    const Value& Get(const std::string& key, Make&& make) {
        std::shared_ptr<Slot> slot;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto& entry = m_slots[key];
            if (!entry) entry = std::make_shared<Slot>();
            slot = entry;
        }
        std::call_once(slot->once, [&] { slot->value = make(); });
        return slot->value;
    }

private:
    struct Slot {
        std::once_flag once;
        Value value;
    };
    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<Slot>> m_slots;
};

enum class PictureState { Fine, Missing, Bad };
struct PictureVerdict {
    PictureState state = PictureState::Fine;
    std::string reason;  // Bad: why
};

// A fragment to look up once every page's targets are known.
struct PendingFragment {
    std::string path;  // where the finding goes
    long line = 1;
    std::size_t order = 0;  // position among the findings of that file
    std::string ref;        // as written, for the message
    std::string page;       // normal path of the page holding the target
    std::string fragment;   // the name after "#"
};

struct MapLineFault {
    long line = 1;
    SiteFindingKind kind = SiteFindingKind::BadMapLine;
    std::string message;
    std::string target;
    std::string page;  // MissingFragment: page and fragment to look up later
    std::string fragment;
};

struct MapVerdict {
    bool missing = false;
    std::string failure;               // the read failure when the file exists but cannot be read
    std::vector<MapLineFault> faults;  // in line order
};

struct PageResult {
    std::vector<SiteFinding> findings;
    std::vector<PendingFragment> fragments;
    std::unordered_set<std::string> targets;  // anchor names and ids
    std::vector<std::string> maps;            // normal paths of the map files it links
    bool read = false;
};

class SiteChecker {
public:
    SiteChecker(std::string shownDir, std::string absDir)
        : m_shownDir(std::move(shownDir)), m_absDir(std::move(absDir)) {}

    // The path shown for a normal absolute path: under the folder as the
    // folder was given, else as it stands.
    std::string Shown(const std::string& normal) const {
        if (normal == m_absDir) return m_shownDir;
        if (IsInside(normal)) {
            std::string rel = normal.substr(m_absDir == "/" ? 1 : m_absDir.size() + 1);
            return m_shownDir == "/" ? "/" + rel : m_shownDir + "/" + rel;
        }
        return normal;
    }

    bool IsInside(const std::string& normal) const {
        if (m_absDir == "/") return true;
        return normal.size() > m_absDir.size() && normal.compare(0, m_absDir.size(), m_absDir) == 0 &&
               normal[m_absDir.size()] == '/';
    }

    bool Exists(const std::string& path) {
        return m_exists.Get(path, [&] {
            struct stat info;
            return ::stat(path.c_str(), &info) == 0;
        });
    }

    void CheckPage(const std::string& shown, const std::string& normal, PageResult& result);
    const MapVerdict& Map(const std::string& normal) {
        return m_maps.Get(normal, [&] { return ReadMap(normal); });
    }

private:
    MapVerdict ReadMap(const std::string& normal);
    const PictureVerdict& Picture(const std::string& path, const std::string& src,
                                  const std::string& pageUrl);
    void CheckLink(const HtmlAnchor& anchor, bool isMap, const std::string& shown, const std::string& pageUrl,
                   const std::string& pageNormal, long line, PageResult& result);

    std::string m_shownDir;
    std::string m_absDir;
    OnceCache<bool> m_exists;
    OnceCache<PictureVerdict> m_pictures;
    OnceCache<MapVerdict> m_maps;
};

const PictureVerdict& SiteChecker::Picture(const std::string& path, const std::string& src,
                                           const std::string& pageUrl) {
    return m_pictures.Get(path, [&] {
        PictureVerdict verdict;
        PictureHeader header;
        FileReadFailure failure;
        if (!ProbePictureFile(path, header, &failure)) {
            if (failure.error == ENOENT || failure.error == ENOTDIR) {
                verdict.state = PictureState::Missing;
            } else {
                verdict.state = PictureState::Bad;
                verdict.reason = failure.reason;
            }
            return verdict;
        }
        if (header.kind == PictureKind::None) {
            verdict.state = PictureState::Bad;
            verdict.reason = "not a GIF or BMP picture";
            return verdict;
        }
        if (!IsWithinPictureLimit(header)) {
            verdict.state = PictureState::Bad;
            verdict.reason = "larger than the viewer draws";
            return verdict;
        }
        // The real load, as the document loader makes it.
        // A cache of its own for this one picture (each file is judged
        // once), without the page's budget.
        HtmlImage image;
        image.src = src;
        PagePictures pictures(UINT64_MAX);
        if (LoadLocalPicture(image, pageUrl, pictures) != PictureLoadResult::Loaded) {
            verdict.state = PictureState::Bad;
            verdict.reason = header.kind == PictureKind::Gif   ? "the GIF decoder rejects it"
                             : header.kind == PictureKind::Svg ? "the SVG renderer rejects it"
                                                               : "the BMP reader rejects it";
        }
        return verdict;
    });
}

MapVerdict SiteChecker::ReadMap(const std::string& normal) {
    MapVerdict verdict;
    std::string bytes;
    FileReadFailure failure;
    if (!ReadRegularFile(normal, bytes, kMapFileLimit, &failure)) {
        if (failure.error == ENOENT || failure.error == ENOTDIR)
            verdict.missing = true;
        else
            verdict.failure = failure.reason;
        return verdict;
    }
    std::istringstream in(bytes);
    MapLineReader reader(in);
    MapLine line;
    bool hasDefault = false;
    bool hasPoint = false;
    LineCounter lines(bytes);
    for (;;) {
        const bool complete = reader.Next(line);
        const std::streamoff start = reader.Start();
        const long lineNumber = lines.LineOf(start < 0 ? bytes.size() : std::size_t(start));
        if (!complete) {
            // The reader drops a last line without a line feed; say so when
            // that line held more than a comment.
            std::string_view rest = reader.Text();
            while (!rest.empty() && IsSpace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
            if (!rest.empty() && rest[0] != '#')
                verdict.faults.push_back({lineNumber, SiteFindingKind::BadMapLine,
                                          "map line ignored: the last line has no line feed", "", "", ""});
            break;
        }
        const std::string_view type = line.type;
        const std::string_view url = line.url;
        const bool region = type == "poly" || type == "circle" || type == "rect" || type == "point";
        if (type == "default" && !hasPoint) {
            hasDefault = !url.empty() || hasDefault;
        } else if (!line.coordinatesComplete) {
            verdict.faults.push_back({lineNumber, SiteFindingKind::BadMapLine,
                                      std::string("map line rejected: ") + kMapMissingY, "", "", ""});
            continue;
        }
        if (type == "point") hasPoint = true;
        if (!region && type != "default") continue;
        if (type == "default" && hasPoint) continue;  // the reader ignores it
        if (url.empty()) {
            verdict.faults.push_back(
                {lineNumber, SiteFindingKind::BadMapLine, "map line has no target URL", "", "", ""});
            continue;
        }
        if (IsMailLink(url) || HasForeignScheme(url)) continue;
        const std::string targetUrl = ResolveMapTarget(normal, url);
        if (!IsLocalUrl(targetUrl)) continue;
        // The fragment is cut from the URL before its path is decoded: a
        // "%23" names a "#" of the file's name.
        const SplitLink split = SplitFragment(targetUrl);
        const std::string fragment = split.fragment.value_or("");
        const std::string target = NormalPath(LocalPathOfUrl(split.page));
        if (!Exists(target)) {
            verdict.faults.push_back({lineNumber, SiteFindingKind::MissingMapTarget,
                                      "missing map target: " + std::string(url), target, "", ""});
        } else if (!fragment.empty()) {
            verdict.faults.push_back({lineNumber, SiteFindingKind::MissingFragment,
                                      "missing fragment: " + std::string(url), target + "#" + fragment,
                                      target, fragment});
        }
    }
    if (!hasDefault && !hasPoint)
        verdict.faults.insert(
            verdict.faults.begin(),
            {1, SiteFindingKind::BadMapLine, std::string("map file rejected: ") + kMapNoDefault, "", "", ""});
    return verdict;
}

void SiteChecker::CheckLink(const HtmlAnchor& anchor, bool isMap, const std::string& shown,
                            const std::string& pageUrl, const std::string& pageNormal, long line,
                            PageResult& result) {
    auto add = [&](SiteFindingKind kind, std::string message, std::string target) {
        result.findings.push_back({shown, line, kind, std::move(message), std::move(target)});
    };
    const std::string_view name = anchor.name.view();
    const std::string_view fragment = (!name.empty() && name[0] == '#') ? name.substr(1) : std::string_view();
    if (anchor.href.IsNull()) {
        // A fragment of this page; a bare "#" goes nowhere and is no fault.
        if (!fragment.empty())
            result.fragments.push_back(
                {shown, line, result.findings.size(), std::string(name), pageNormal, std::string(fragment)});
        return;
    }
    const std::string_view href = anchor.href.view();
    if (IsMailLink(href) || HasForeignScheme(href)) return;
    const std::string url = AbsoluteFileUrl(pageUrl, href);
    if (!IsLocalUrl(url)) return;
    const std::string target = NormalPath(LocalPathOfUrl(url));
    const std::string ref = std::string(href) + (fragment.empty() ? "" : std::string(name));
    if (!IsInside(target)) {
        add(SiteFindingKind::OutsideLink, "note: link outside the folder: " + ref, target);
        return;
    }
    if (isMap) {
        const MapVerdict& map = Map(target);
        if (map.missing)
            add(SiteFindingKind::MissingMap, "missing map file: " + ref, target);
        else if (!map.failure.empty())
            add(SiteFindingKind::MissingMap, "map file cannot be read: " + ref + " (" + map.failure + ")",
                target);
        else
            result.maps.push_back(target);
        return;
    }
    if (!Exists(target)) {
        add(SiteFindingKind::MissingFile, "missing file: " + ref, target);
        return;
    }
    if (!fragment.empty())
        result.fragments.push_back({shown, line, result.findings.size(), ref, target, std::string(fragment)});
}

void SiteChecker::CheckPage(const std::string& shown, const std::string& normal, PageResult& result) {
    std::string bytes;
    FileReadFailure failure;
    // The parser ends the text at the first NUL, and so does the read.
    if (!ReadRegularFileToNul(normal, bytes, kPageFileLimit, &failure)) {
        result.findings.push_back(
            {shown, 1, SiteFindingKind::UnreadablePage, "cannot read page: " + failure.reason, normal});
        return;
    }
    result.read = true;
    const std::string pageUrl = FileUrlForPath(normal);
    DocumentContent document;
    ParseDocument(document, bytes.data(), bytes.size());

    TagScanner scanner(bytes);
    LineCounter lines(bytes);
    bool aligned = true;
    long line = 1;
    for (const HtmlElement* e = document.elementHead; e != nullptr; e = e->next) {
        if (e->kind == ELEM_TEXT) continue;
        // Each tag element is the next tag of the text.
        std::size_t offset = 0;
        bool isStart = true;
        std::string_view body;
        if (aligned && scanner.Next(offset, isStart, body) && isStart == (e->isStart == 1)) {
            line = lines.LineOf(offset);
            CollectIds(body, result.targets);
        } else {
            aligned = false;  // the rest keeps the line of the last tag found
        }
        if (e->kind == ELEM_PLAINTEXT) scanner.SetPlaintext(e->isStart == 1);

        if (const HtmlAnchor* anchor = e->anchor) {
            if (!anchor->name.empty() && anchor->name.view()[0] != '#')
                result.targets.emplace(anchor->name.view());
            // An ismap picture inside the link makes its target a map file.
            bool isMap = false;
            for (const HtmlElement* f = e->next; f != nullptr && f->kind != ELEM_ANCHOR; f = f->next) {
                if (const HtmlImage* image = f->image; image != nullptr && image->isMap == 1) {
                    isMap = true;
                    break;
                }
            }
            CheckLink(*anchor, isMap, shown, pageUrl, normal, line, result);
        } else if (const HtmlImage* image = e->image) {
            const std::string url = AbsoluteUrl(pageUrl, image->src);
            if (!IsLocalUrl(url)) continue;
            const std::string path = LocalPathOfUrl(url);
            if (!IsLoadablePictureSource(image->src)) {
                // Not loaded by the viewer (its alt text is shown); its file
                // should still be there.
                if (!Exists(NormalPath(path)))
                    result.findings.push_back({shown, line, SiteFindingKind::MissingPicture,
                                               "missing picture: " + image->src, path});
                continue;
            }
            const PictureVerdict& verdict = Picture(path, image->src, pageUrl);
            if (verdict.state == PictureState::Missing)
                result.findings.push_back(
                    {shown, line, SiteFindingKind::MissingPicture, "missing picture: " + image->src, path});
            else if (verdict.state == PictureState::Bad)
                result.findings.push_back(
                    {shown, line, SiteFindingKind::BadPicture,
                     "picture does not decode: " + image->src + " (" + verdict.reason + ")", path});
        }
    }
}

}  // namespace

// Documented in site_check.h
const char* SiteFindingKindName(SiteFindingKind kind) {
    switch (kind) {
        case SiteFindingKind::MissingFile:
            return "missing-file";
        case SiteFindingKind::MissingFragment:
            return "missing-fragment";
        case SiteFindingKind::MissingPicture:
            return "missing-picture";
        case SiteFindingKind::BadPicture:
            return "bad-picture";
        case SiteFindingKind::MissingMap:
            return "missing-map";
        case SiteFindingKind::BadMapLine:
            return "bad-map-line";
        case SiteFindingKind::MissingMapTarget:
            return "missing-map-target";
        case SiteFindingKind::UnreadablePage:
            return "unreadable-page";
        case SiteFindingKind::OutsideLink:
            return "outside-link";
    }
    return "?";
}

// Documented in site_check.h
bool IsNoteKind(SiteFindingKind kind) {
    return kind == SiteFindingKind::OutsideLink;
}

// Documented in site_check.h
bool SiteCheckReport::Broken() const {
    return std::any_of(findings.begin(), findings.end(),
                       [](const SiteFinding& f) { return !IsNoteKind(f.kind); });
}

// Documented in site_check.h
bool CheckSite(const std::string& dir, SiteCheckReport& report, std::string& error, unsigned threads) {
    report = SiteCheckReport{};
    SiteFolder folder;
    if (!OpenSiteFolder(dir, folder, error)) return false;
    report.pages = folder.pages.size();

    SiteChecker checker(folder.shownDir, folder.absDir);
    std::vector<PageResult> results(folder.pages.size());
    PageByteBudget budget(DefaultPageBytesInFlight());
    ForEachInParallel(folder.pages.size(), threads, [&](std::size_t i) {
        const SitePage& page = folder.pages[i];
        PageByteBudget::Hold hold(budget, PageFileSize(page.normal));
        try {
            checker.CheckPage(page.shown, page.normal, results[i]);
        } catch (const std::bad_alloc&) {
            // A page too big for the memory left is reported as unreadable;
            // what it took is freed and the others go on.
            results[i] = PageResult{};
            results[i].findings.push_back({page.shown, 1, SiteFindingKind::UnreadablePage,
                                           std::string("cannot read page: ") + std::strerror(ENOMEM),
                                           page.normal});
        }
    });

    // Fragments, now that every page's targets are known.
    std::unordered_map<std::string, const PageResult*> byPath;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (results[i].read) byPath.emplace(folder.pages[i].normal, &results[i]);
    auto hasTarget = [&](const std::string& page, const std::string& fragment) {
        auto it = byPath.find(page);
        // A page that is not one of the folder's pages is not looked into.
        return it == byPath.end() || it->second->targets.count(fragment) != 0;
    };

    struct Ordered {
        SiteFinding finding;
        std::size_t order;
    };
    std::vector<Ordered> all;
    for (PageResult& result : results) {
        std::size_t order = 0;
        std::size_t next = 0;
        for (std::size_t f = 0; f <= result.findings.size(); ++f) {
            while (next < result.fragments.size() && result.fragments[next].order == f) {
                const PendingFragment& p = result.fragments[next++];
                if (!hasTarget(p.page, p.fragment))
                    all.push_back({{p.path, p.line, SiteFindingKind::MissingFragment,
                                    "missing fragment: " + p.ref, p.page + "#" + p.fragment},
                                   order++});
            }
            if (f < result.findings.size()) all.push_back({std::move(result.findings[f]), order++});
        }
    }
    // Map files, each once.
    std::vector<std::string> maps;
    for (const PageResult& result : results) maps.insert(maps.end(), result.maps.begin(), result.maps.end());
    std::sort(maps.begin(), maps.end());
    maps.erase(std::unique(maps.begin(), maps.end()), maps.end());
    for (const std::string& map : maps) {
        const MapVerdict& verdict = checker.Map(map);
        std::size_t order = 0;
        for (const MapLineFault& fault : verdict.faults) {
            if (fault.kind == SiteFindingKind::MissingFragment && hasTarget(fault.page, fault.fragment))
                continue;
            // A rejected line is a fault of the map file itself.
            all.push_back({{checker.Shown(map), fault.line, fault.kind, fault.message,
                            fault.target.empty() ? map : fault.target},
                           order++});
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const Ordered& a, const Ordered& b) {
        if (a.finding.path != b.finding.path) return a.finding.path < b.finding.path;
        if (a.finding.line != b.finding.line) return a.finding.line < b.finding.line;
        return a.order < b.order;
    });
    // A link outside the folder is noted once per target.
    std::unordered_set<std::string> noted;
    for (Ordered& o : all) {
        if (o.finding.kind == SiteFindingKind::OutsideLink && !noted.insert(o.finding.target).second)
            continue;
        report.findings.push_back(std::move(o.finding));
    }
    // The summary: a target named by many links is one line, not many.
    std::unordered_map<std::string, std::size_t> missingIndex;
    for (const SiteFinding& f : report.findings) {
        switch (f.kind) {
            case SiteFindingKind::MissingFile:
            case SiteFindingKind::MissingFragment:
            case SiteFindingKind::MissingPicture:
            case SiteFindingKind::MissingMap:
            case SiteFindingKind::MissingMapTarget:
                break;
            default:
                continue;
        }
        const std::string key = std::string(SiteFindingKindName(f.kind)) + " " + f.target;
        auto [it, added] = missingIndex.emplace(key, report.missing.size());
        if (added) {
            const std::size_t hash = f.target.find('#');
            const std::string file = f.target.substr(0, hash);
            const std::string fragment = hash == std::string::npos ? std::string() : f.target.substr(hash);
            report.missing.push_back({f.kind, f.target, checker.Shown(file) + fragment, 0});
        }
        ++report.missing[it->second].links;
    }
    std::stable_sort(report.missing.begin(), report.missing.end(),
                     [](const MissingTarget& a, const MissingTarget& b) {
                         if (a.links != b.links) return a.links > b.links;
                         return a.shown < b.shown;
                     });
    return true;
}
