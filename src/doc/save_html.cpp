// Documented in save_html.h
#include "doc/save_html.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "doc/copy_file.h"
#include "doc/entities.h"
#include "doc/parser.h"
#include "doc/tag_attributes.h"
#include "doc/url.h"
#include "image/picture_header.h"
#include "platform/ascii_case.h"
#include "platform/regular_file.h"

namespace {

// bytes with every CR LF pair read as one LF, as a text-mode read on DOS
// gives them; a CR not followed by LF stays.
std::string TextModeRead(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t from = 0;
    for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos; cr = bytes.find('\r', cr + 1)) {
        if (cr + 1 < bytes.size() && bytes[cr + 1] == '\n') {
            text.append(bytes.data() + from, cr - from);
            from = cr + 1;
        }
    }
    text.append(bytes.data() + from, bytes.size() - from);
    return text;
}

// Position of the first "<img " in text at or after from, without regard to
// case, or npos.
std::size_t FindPictureTag(std::string_view text, std::size_t from) {
    static constexpr std::string_view kTag = "<img ";
    for (std::size_t i = text.find('<', from); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (text.size() - i < kTag.size()) return std::string_view::npos;
        std::size_t k = 1;
        while (k < kTag.size() && LowerAscii(text[i + k]) == kTag[k]) ++k;
        if (k == kTag.size()) return i;
    }
    return std::string_view::npos;
}

// PictureFileOfTag, also giving where the src value stands in the rewritten
// tag text: [valueStart, valueEnd), inside the quotes when it has them.
std::string PictureFileAndValue(std::string& tagText, std::string_view baseUrl, TextEncoding encoding,
                                std::size_t& valueStart, std::size_t& valueEnd) {
    if (tagText.find('=') == std::string::npos) return std::string();
    RemoveSpacesAroundEquals(tagText);

    std::size_t at = tagText.find("src=");
    if (at == std::string::npos) at = tagText.find("SRC=");
    if (at == std::string::npos) at = tagText.find("Src=");
    if (at == std::string::npos) return std::string();

    std::size_t start = at + 4;  // just after the "="
    std::size_t end;
    if (start < tagText.size() && (tagText[start] == '"' || tagText[start] == '\'')) {
        // Single quotes delimit the value as double quotes do.
        const char quote = tagText[start++];
        end = tagText.find(quote, start);
    } else {
        end = tagText.find(' ', start);
    }
    if (end == std::string::npos) end = tagText.size();
    valueStart = start;
    valueEnd = end;
    // Its character references are decoded as the page's parse decodes them.
    std::string value(tagText.data() + start, std::min(end - start, kPictureValueMax));
    DecodeEntities(value, encoding);

    std::string url = AbsoluteFileUrl(baseUrl, value);
    if (!IsLocalUrl(url)) return std::string();
    return LocalPathOfUrl(url);
}

// The largest map file Save as HTML copies.
constexpr std::uint64_t kMapCopyLimit = std::uint64_t(16) << 20;

// A file's identity: the same device and inode is the same file, whatever
// the names that lead to it.
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool Is(const struct stat& st) const { return known && st.st_dev == device && st.st_ino == inode; }
};

FileIdentity IdentityOf(std::string_view path) {
    FileIdentity id;
    struct stat st;
    if (!path.empty() && ::stat(std::string(path).c_str(), &st) == 0) {
        id.known = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

// name with "-number" before its extension (the part from its last "."):
// "logo.gif" gives "logo-1.gif", "README" "README-1", ".gif" ".gif-1".
// The base is shortened when the numbered name would pass NAME_MAX.
std::string NumberedName(const std::string& name, int number) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) dot = name.size();
    const std::string tail = "-" + std::to_string(number) + name.substr(dot);
    const std::size_t room = NAME_MAX > tail.size() ? NAME_MAX - tail.size() : 0;
    return name.substr(0, std::min(dot, room)) + tail;
}

// The local file that value, a reference too long for the program's URLs
// (which keep kUrlMax characters), names: by its path alone, absolute or
// against pageDirectory, "." and ".." taken out. Empty when it names no
// local file.
std::string LongReferenceFile(std::string_view value, const std::string& pageDirectory) {
    std::string ref(value);
    std::replace(ref.begin(), ref.end(), '\\', '/');
    const std::size_t scheme = ref.find("://");
    if (scheme != std::string::npos) {
        if (!UrlStartsWithNoCase(ref, "file:///")) return std::string();
        ref.erase(0, std::string_view("file://").size());
    } else {
        const std::size_t colon = ref.find(':');
        if (colon != std::string::npos && ref.find('/') > colon) return std::string();
    }
    if (ref.empty()) return std::string();
    if (ref[0] != '/') {
        if (pageDirectory.empty()) return std::string();
        ref = pageDirectory + ref;
    }
    return std::filesystem::path(ref).lexically_normal().string();
}

// Reads the regular file name in folder whole when it has exactly size
// bytes, never through a symlink and never blocking; false otherwise.
bool ReadFileInFolder(int folder, const std::string& name, std::size_t size, std::string& bytes) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) == size;
    bytes.assign(ok ? size : 0, '\0');
    std::size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += std::size_t(n);
    }
    ::close(fd);
    return ok;
}

// The picture copies of one save: where they go, what they must never
// replace, and (so that a picture named by many tags is read once) the name
// each picture file got.
class PictureCopier {
public:
    explicit PictureCopier(HtmlCopyTarget target)
        : m_target(target),
          m_savedFile(target.savedFile.empty() ? target.saveTarget : std::string(target.savedFile)),
          m_page(IdentityOf(target.pageFile)),
          m_saved(IdentityOf(m_savedFile)) {}

    // The page's directory, against which relative references are placed:
    // baseDirectory with its final "/".
    void SetPageDirectory(std::string baseDirectory) { m_pageDirectory = std::move(baseDirectory); }

    // The local file a reference's value names against baseUrl, or empty. A
    // value too long for the program's URLs is resolved by its path alone,
    // so that a deep picture is still found whole.
    std::string LocalFileOf(std::string_view value, std::string_view baseUrl) const {
        // A NUL would end the path where the system reads it: the file opened
        // would not be the one the copy is named after.
        if (value.find('\0') != std::string_view::npos) return std::string();
        const std::string url =
            AbsoluteFileUrl(baseUrl, value.substr(0, std::min(value.size(), kPictureValueMax)));
        if (!IsLocalUrl(url)) return std::string();
        if (value.size() > kPictureValueMax || url.size() >= kUrlMax)
            return LongReferenceFile(value, m_pageDirectory);
        return LocalPathOfUrl(url);
    }

    std::string Copy(const std::string& pictureFile) {
        std::string directory;
        std::string name;
        std::size_t slash = pictureFile.rfind('/');
        if (slash != std::string::npos) {
            directory = pictureFile.substr(0, slash + 1);
            name = pictureFile.substr(slash + 1);
        } else {
            directory = std::string(m_target.programDir) + "/cache/";
            name = pictureFile;
        }
        // The comparison folds letter case (as the directory names of the
        // pages did); saveTarget itself keeps its case, as POSIX names need.
        std::string& saveTarget = m_target.saveTarget;
        if (saveTarget.size() >= directory.size() &&
            EqualsNoCase(std::string_view(saveTarget).substr(0, directory.size()), directory)) {
            return std::string();
        }
        if (name.empty() || name == "." || name == "..") return std::string();

        std::size_t cut = saveTarget.rfind('/');
        saveTarget.resize(cut == std::string::npos ? 0 : cut + 1);
        const std::string saveDirectory = saveTarget;

        auto key = std::make_pair(saveDirectory, directory + name);
        auto done = m_done.find(key);
        std::string copyName =
            done != m_done.end() ? done->second : CopyInto(saveDirectory, directory + name, name);
        if (done == m_done.end()) m_done.emplace(std::move(key), copyName);
        saveTarget += copyName.empty() ? name : copyName;
        return copyName;
    }

    // Save as HTML proper: the copy of file (a picture, or with isMap a map
    // file) for a reference whose value is value. Returns the reference the
    // copy needs: empty when value stays as written (the copy lies where it
    // points, or nothing was copied), else the base name of a copy placed
    // beside the saved file.
    // placedAt, when given, gets where the copy lies below the save
    // directory (empty: nothing copied).
    std::string Place(const std::string& file, std::string_view value, bool isMap,
                      std::string* placedAt = nullptr) {
        if (placedAt) placedAt->clear();
        const std::string saveDirectory = SaveDirectory();
        std::string bytes;
        if (saveDirectory.empty() || !ReadSource(file, isMap, bytes)) return std::string();
        const std::string relative = RelativePlace(value, file);
        if (!relative.empty()) {
            auto key = std::make_pair(saveDirectory, "=" + relative);
            auto done = m_done.find(key);
            bool placed =
                done != m_done.end() ? !done->second.empty() : PlaceAt(saveDirectory, relative, bytes);
            if (done == m_done.end()) m_done.emplace(std::move(key), placed ? relative : std::string());
            if (placed) {
                if (placedAt) *placedAt = relative;
                return std::string();
            }
            // Something else holds that place: the copy goes beside the
            // saved file, as an outside reference's does.
        }
        const std::size_t slash = file.rfind('/');
        const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        if (name.empty() || name == "." || name == "..") return std::string();
        auto key = std::make_pair(saveDirectory, file);
        auto done = m_done.find(key);
        std::string copyName = done != m_done.end() ? done->second : PlaceBeside(saveDirectory, bytes, name);
        if (done == m_done.end()) m_done.emplace(std::move(key), copyName);
        if (copyName.empty()) return std::string();
        if (placedAt) *placedAt = copyName;
        // The copy's own reference must name it, unless it already does.
        return copyName == std::string(value) ? std::string() : copyName;
    }

    // The copy of file, a sheet that a copied sheet imports (any regular
    // file within the map files' limit), at place below the save directory:
    // where the import, as written, leads from the importing sheet's copy.
    // Nothing goes elsewhere (the import would not find it). true when the
    // place holds it afterwards.
    bool PlaceImport(const std::string& file, const std::string& place) {
        const std::string saveDirectory = SaveDirectory();
        if (saveDirectory.empty() || place.empty()) return false;
        auto key = std::make_pair(saveDirectory, "=" + place);
        auto done = m_done.find(key);
        if (done != m_done.end()) return !done->second.empty();
        std::string bytes;
        const bool placed = ReadSource(file, true, bytes) && PlaceAt(saveDirectory, place, bytes);
        m_done.emplace(std::move(key), placed ? place : std::string());
        return placed;
    }

private:
    enum class NameState { Free, EarlierCopy, Taken };

    // The folder at directory held open, or -1: the one folder every copy
    // of a save is placed relative to, opened once.
    int FolderFd(const std::string& directory) {
        if (directory != m_heldDirectory) {
            m_heldDirectory = directory;
            m_held = OpenFolder(directory);
        }
        return m_held.Fd();
    }

    // The directory of the saved file, with its final "/".
    std::string SaveDirectory() const {
        const std::size_t cut = m_savedFile.rfind('/');
        return cut == std::string::npos ? std::string() : m_savedFile.substr(0, cut + 1);
    }

    // The bytes of a file to copy: a picture by its content, or a map file
    // or style sheet (any regular file of at most kMapCopyLimit bytes, not
    // reached through a symbolic link that leads out of the page's folder:
    // its content cannot be checked, and a link in a downloaded site could
    // otherwise copy any file of the user's into the saved folder).
    bool ReadSource(const std::string& file, bool isMap, std::string& bytes) const {
        if (isMap) return !LinksOutOfThePage(file) && ReadRegularFile(file, bytes, kMapCopyLimit);
        PictureHeader header;
        if (!ProbePictureFile(file, header) || !IsWithinPictureLimit(header)) return false;
        // The bytes copied are the bytes checked: the probe above only spares
        // reading a large file that is no picture.
        if (!ReadRegularFile(file, bytes, kPictureFileLimit)) return false;
        return IsWithinPictureLimit(ProbePictureBytes(bytes));
    }

    // Whether file's path goes through a symbolic link and ends outside the
    // page's folder (a path that names a file outside the folder as it is,
    // without a link, is a reference of the page's own).
    bool LinksOutOfThePage(const std::string& file) const {
        std::error_code error;
        const std::filesystem::path real = std::filesystem::canonical(file, error);
        if (error) return false;  // the read that follows fails on its own
        if (real == std::filesystem::path(file).lexically_normal()) return false;
        const std::filesystem::path folder =
            std::filesystem::canonical(m_pageDirectory.empty() ? "." : m_pageDirectory, error);
        if (error) return true;
        const std::string inside = folder.string() + "/";
        return real.string().compare(0, inside.size(), inside) != 0;
    }

    // Where a copy of file goes below the save directory when value, the
    // reference as written, is relative and leads to file inside the page's
    // directory: file's path below that directory ("pictures/logo.gif").
    // Empty for an absolute reference (a "/" or a scheme), one that climbs
    // out of the page's directory, or a path with an empty, "." or ".."
    // part: such a copy could land outside the chosen folder.
    std::string RelativePlace(std::string_view value, const std::string& file) const {
        if (value.empty() || value[0] == '/' || value[0] == '\\') return std::string();
        const std::size_t colon = value.find(':');
        if (colon != std::string_view::npos && value.find_first_of("/\\") > colon) return std::string();
        if (m_pageDirectory.empty() || file.size() <= m_pageDirectory.size() ||
            file.compare(0, m_pageDirectory.size(), m_pageDirectory) != 0) {
            return std::string();
        }
        std::string relative = file.substr(m_pageDirectory.size());
        std::size_t from = 0;
        for (;;) {
            const std::size_t slash = relative.find('/', from);
            const std::string_view part = std::string_view(relative).substr(
                from, slash == std::string::npos ? std::string::npos : slash - from);
            if (part.empty() || part == "." || part == "..") return std::string();
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return relative;
    }

    // Places bytes at saveDirectory + relative, making the folders on the
    // way (never through a symlink or anything not a folder). true when the
    // place holds those bytes afterwards (an earlier copy, or the file
    // itself when the save goes into the page's own folder).
    // Every step goes from the save folder's descriptor down, so a folder
    // swapped for a symlink on the way is refused, never written through. A
    // place whose path would pass PATH_MAX is refused too: the copy goes
    // beside the saved file, where the saved page can reach it.
    bool PlaceAt(const std::string& saveDirectory, const std::string& relative, const std::string& bytes) {
        const std::string path = saveDirectory + relative;
        if (path.size() >= PATH_MAX) return false;
        const int saveFolder = FolderFd(saveDirectory);
        if (saveFolder < 0) return false;
        const std::size_t lastSlash = relative.rfind('/');
        HeldFolder subfolder;
        if (lastSlash != std::string::npos) {
            subfolder = MakeFoldersAt(saveFolder, std::string_view(relative).substr(0, lastSlash));
            if (!subfolder) return false;
        }
        const int folder = subfolder ? subfolder.Fd() : saveFolder;
        const std::string name = lastSlash == std::string::npos ? relative : relative.substr(lastSlash + 1);
        const NameState state = StateAt(folder, name, path, bytes);
        if (state == NameState::EarlierCopy) return true;
        if (state == NameState::Taken) return false;
        return PlaceFileAt(folder, name, bytes, PlaceMode::KeepExisting) == PlaceResult::Placed;
    }

    // Copies bytes into saveDirectory under name or the first free numbered
    // form of it; returns the name used, empty when none.
    std::string PlaceBeside(const std::string& saveDirectory, const std::string& bytes,
                            const std::string& name) {
        const int folder = FolderFd(saveDirectory);
        if (folder < 0) return std::string();
        for (int number = 0; number < kPictureNameTries; ++number) {
            std::string candidate = number == 0 ? name : NumberedName(name, number);
            NameState state = StateAt(folder, candidate, saveDirectory + candidate, bytes);
            if (state == NameState::EarlierCopy) return candidate;
            if (state == NameState::Taken) continue;
            PlaceResult placed = PlaceFileAt(folder, candidate, bytes, PlaceMode::KeepExisting);
            if (placed == PlaceResult::Placed) return candidate;
            if (placed == PlaceResult::Failed) return std::string();
            // Taken since it was looked at: try the next name.
        }
        return std::string();
    }

    // Copies source, a picture, into saveDirectory under name or the first
    // free numbered form of it; returns the name used, empty when none.
    std::string CopyInto(const std::string& saveDirectory, const std::string& source,
                         const std::string& name) {
        PictureHeader header;
        if (!ProbePictureFile(source, header) || !IsWithinPictureLimit(header)) return std::string();
        // The bytes copied are the bytes checked: the probe above only spares
        // reading a large file that is no picture.
        std::string bytes;
        if (!ReadRegularFile(source, bytes, kPictureFileLimit)) return std::string();
        if (!IsWithinPictureLimit(ProbePictureBytes(bytes))) return std::string();
        return PlaceBeside(saveDirectory, bytes, name);
    }

    // Whether name in folder (path, by name) may receive a copy of bytes:
    // free, already such a copy, or something else that must stay as it is.
    NameState StateAt(int folder, const std::string& name, const std::string& path,
                      std::string_view bytes) const {
        if (path == m_savedFile) return NameState::Taken;
        struct stat st;
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT ? NameState::Free : NameState::Taken;
        }
        if (!S_ISREG(st.st_mode) || m_page.Is(st) || m_saved.Is(st)) return NameState::Taken;
        if (std::uint64_t(st.st_size) != bytes.size()) return NameState::Taken;
        std::string existing;
        if (!ReadFileInFolder(folder, name, bytes.size(), existing)) return NameState::Taken;
        return existing == bytes ? NameState::EarlierCopy : NameState::Taken;
    }

    HtmlCopyTarget m_target;
    std::string m_savedFile;
    FileIdentity m_page;
    FileIdentity m_saved;
    std::string m_pageDirectory;
    std::string m_heldDirectory;
    HeldFolder m_held;
    std::map<std::pair<std::string, std::string>, std::string> m_done;
};

// Whether text at i starts the tag name (case folded) followed by a blank
// or line end: "<a " or "<A\n".
bool TagStartsAt(std::string_view text, std::size_t i, std::string_view name) {
    if (i + name.size() >= text.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k) {
        if (LowerAscii(text[i + k]) != name[k]) return false;
    }
    const char after = text[i + name.size()];
    return after == ' ' || after == '\n' || after == '\t' || after == '\r';
}

// Whether the tag text holds the word "ismap" (any case) as an attribute.
bool HasIsMap(std::string_view tag) {
    static constexpr std::string_view kWord = "ismap";
    for (std::size_t i = 0; i + kWord.size() <= tag.size(); ++i) {
        std::size_t k = 0;
        while (k < kWord.size() && LowerAscii(tag[i + k]) == kWord[k]) ++k;
        if (k < kWord.size()) continue;
        const bool startsWord =
            i > 0 && (tag[i - 1] == ' ' || tag[i - 1] == '\n' || tag[i - 1] == '\t' || tag[i - 1] == '"');
        const std::size_t end = i + kWord.size();
        const bool endsWord = end == tag.size() || tag[end] == ' ' || tag[end] == '\n' || tag[end] == '\t' ||
                              tag[end] == '=' || tag[end] == '/' || tag[end] == '\r';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// The href value of an anchor tag's text: [start, end) inside its quotes
// when it has them. false when the tag has no href with a value.
bool FindHrefValue(std::string_view tag, std::size_t& start, std::size_t& end) {
    static constexpr std::string_view kName = "href";
    for (std::size_t i = 0; i + kName.size() <= tag.size(); ++i) {
        std::size_t k = 0;
        while (k < kName.size() && LowerAscii(tag[i + k]) == kName[k]) ++k;
        if (k < kName.size()) continue;
        if (i == 0 || (tag[i - 1] != ' ' && tag[i - 1] != '\n' && tag[i - 1] != '\t' && tag[i - 1] != '\r'))
            continue;
        std::size_t at = i + kName.size();
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\n' || tag[at] == '\t' || tag[at] == '\r'))
            ++at;
        if (at >= tag.size() || tag[at] != '=') continue;
        ++at;
        while (at < tag.size() && (tag[at] == ' ' || tag[at] == '\n' || tag[at] == '\t' || tag[at] == '\r'))
            ++at;
        if (at >= tag.size()) return false;
        if (tag[at] == '"' || tag[at] == '\'') {
            const char quote = tag[at];
            start = at + 1;
            end = tag.find(quote, start);
            if (end == std::string_view::npos) end = tag.size();
        } else {
            start = at;
            end = tag.find_first_of(" \n\t\r", start);
            if (end == std::string_view::npos) end = tag.size();
        }
        return end > start;
    }
    return false;
}

// The start positions of the anchor tags ("<a " up to its ">") whose link
// holds an ismap picture: the map file that the link names is copied too.
std::set<std::size_t> MapAnchors(std::string_view text) {
    std::set<std::size_t> anchors;
    std::size_t open = std::string_view::npos;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (TagStartsAt(text, i + 1, "a")) {
            open = i;
        } else if (i + 2 < text.size() && text[i + 1] == '/' && LowerAscii(text[i + 2]) == 'a' &&
                   (i + 3 == text.size() || text[i + 3] == '>' || text[i + 3] == ' ')) {
            open = std::string_view::npos;
        } else if (open != std::string_view::npos && TagStartsAt(text, i + 1, "img")) {
            const std::size_t close = text.find('>', i);
            if (close == std::string_view::npos) break;
            if (HasIsMap(text.substr(i, close - i))) anchors.insert(open);
        }
    }
    return anchors;
}

// The start positions of the link tags ("<link " up to its ">") that name
// a style sheet (their text holds "stylesheet", any case): the sheet that
// the href names is copied as a map file is.
void AddSheetLinks(std::string_view text, std::set<std::size_t>& links) {
    static constexpr std::string_view kWord = "stylesheet";
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (!TagStartsAt(text, i + 1, "link")) continue;
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i, close - i);
        for (std::size_t k = 0; k + kWord.size() <= tag.size(); ++k) {
            std::size_t m = 0;
            while (m < kWord.size() && LowerAscii(tag[k + m]) == kWord[m]) ++m;
            if (m == kWord.size()) {
                links.insert(i);
                break;
            }
        }
    }
}

// The sheets that the sheet at sheetFile imports, copied with it (and
// theirs, to a depth of kImportCopyDepth; a file met again is not read
// again, which ends loops).
constexpr int kImportCopyDepth = 8;
// copiedAt is where the sheet's copy lies below the save directory; each
// import goes where its reference, relative as written, leads from there.
// An absolute reference, one with a scheme, and one that climbs ("..") or
// has an empty or "." part are not copied.
void CopySheetImports(PictureCopier& copier, const std::string& sheetFile, const std::string& copiedAt,
                      std::set<std::string>& seen, int depth) {
    if (depth >= kImportCopyDepth || !seen.insert(sheetFile).second) return;
    std::string text;
    if (!ReadRegularFile(sheetFile, text, kMapCopyLimit)) return;
    const std::string sheetUrl = FileUrlForPath(sheetFile);
    const std::size_t slash = copiedAt.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : copiedAt.substr(0, slash + 1);
    for (const std::string& written : SheetImports(text)) {
        // A query or fragment ("theme.css?v=3") names no part of a file.
        const std::string value = written.substr(0, written.find_first_of("?#"));
        if (value.empty() || value[0] == '/' || value.find_first_of(":\\") != std::string::npos) continue;
        bool plain = true;
        for (std::size_t from = 0; plain;) {
            const std::size_t cut = value.find('/', from);
            const std::string_view part = std::string_view(value).substr(
                from, cut == std::string::npos ? std::string::npos : cut - from);
            plain = !part.empty() && part != "." && part != "..";
            if (cut == std::string::npos) break;
            from = cut + 1;
        }
        if (!plain) continue;
        const std::string file = copier.LocalFileOf(value, sheetUrl);
        const std::string place = folder + value;
        if (!file.empty() && copier.PlaceImport(file, place))
            CopySheetImports(copier, file, place, seen, depth + 1);
    }
}

// tagText with its src value [start, end) replaced by name.
void RewriteSource(std::string& tagText, std::size_t start, std::size_t end, const std::string& name) {
    tagText.replace(start, end - start, name);
}

}  // namespace

// Documented in save_html.h
std::vector<std::string> SheetImports(std::string_view sheet) {
    std::vector<std::string> out;
    int depth = 0;  // of braces
    std::size_t i = 0;
    const std::size_t n = sheet.size();
    // A quoted string from its opening quote at i; i ends after it.
    auto readString = [&](std::string& value) {
        const char quote = sheet[i++];
        while (i < n && sheet[i] != quote && sheet[i] != '\n') {
            if (sheet[i] == '\\' && i + 1 < n) ++i;
            if (value.size() < kUrlMax) value += sheet[i];
            ++i;
        }
        if (i < n && sheet[i] == quote) ++i;
    };
    auto skipBlanks = [&] {
        while (i < n && (sheet[i] == ' ' || sheet[i] == '\t' || sheet[i] == '\n' || sheet[i] == '\r' ||
                         sheet[i] == '\f'))
            ++i;
    };
    while (i < n && out.size() < kSheetImportsMax) {
        const char c = sheet[i];
        if (c == '/' && i + 1 < n && sheet[i + 1] == '*') {
            const std::size_t close = sheet.find("*/", i + 2);
            i = close == std::string_view::npos ? n : close + 2;
        } else if (c == '"' || c == '\'') {
            std::string ignored;
            readString(ignored);
        } else if (c == '{') {
            ++depth;
            ++i;
        } else if (c == '}') {
            depth = std::max(0, depth - 1);
            ++i;
        } else if (c == '@' && depth == 0 && i + 7 <= n && EqualsNoCase(sheet.substr(i + 1, 6), "import")) {
            i += 7;
            skipBlanks();
            std::string value;
            if (i < n && (sheet[i] == '"' || sheet[i] == '\'')) {
                readString(value);
            } else if (i + 4 <= n && EqualsNoCase(sheet.substr(i, 4), "url(")) {
                i += 4;
                skipBlanks();
                if (i < n && (sheet[i] == '"' || sheet[i] == '\'')) {
                    readString(value);
                } else {
                    while (i < n && sheet[i] != ')' && sheet[i] != ' ' && sheet[i] != '\n') {
                        if (value.size() < kUrlMax) value += sheet[i];
                        ++i;
                    }
                }
            }
            if (!value.empty()) out.push_back(std::move(value));
        } else {
            ++i;
        }
    }
    return out;
}

// Documented in save_html.h
std::string PictureFileOfTag(std::string& tagText, std::string_view baseUrl) {
    std::size_t start = 0;
    std::size_t end = 0;
    return PictureFileAndValue(tagText, baseUrl, TextEncoding::Utf8, start, end);
}

// Documented in save_html.h
std::string CopyPictureBeside(const std::string& pictureFile, HtmlCopyTarget target) {
    return PictureCopier(target).Copy(pictureFile);
}

// Documented in save_html.h
void WriteHtmlCopy(const std::string& pagePath, std::string_view baseUrl, HtmlCopyTarget target,
                   std::string& archive) {
    std::string bytes;
    if (!ReadRegularFile(pagePath, bytes, kPageFileLimit)) return;
    if (target.pageFile.empty()) target.pageFile = pagePath;
    WriteHtmlCopyOfBytes(bytes, baseUrl, target, archive);
}

// Documented in save_html.h
void WriteHtmlCopyOfBytes(std::string_view fileBytes, std::string_view baseUrl, HtmlCopyTarget target,
                          std::string& archive) {
    PictureCopier copier(target);
    // References are read in the encoding the page is parsed in.
    const TextEncoding encoding = PageEncoding(fileBytes.data(), fileBytes.size());
    if (IsLocalUrl(baseUrl)) {
        std::string basePath = LocalPathOfUrl(std::string(baseUrl));
        // A page whose URL was cut is placed by its own file's path.
        if (baseUrl.size() >= kUrlMax && !target.pageFile.empty()) {
            std::error_code ec;
            const std::filesystem::path page = std::filesystem::absolute(std::string(target.pageFile), ec);
            if (!ec) basePath = page.lexically_normal().string();
        }
        const std::size_t slash = basePath.rfind('/');
        if (slash != std::string::npos) copier.SetPageDirectory(basePath.substr(0, slash + 1));
    }
    const std::string text = TextModeRead(fileBytes);
    // The links around ismap pictures and the links to local style sheets:
    // the files their hrefs name are copied (any regular file within the
    // map files' limit), and each href names its copy when that had to go
    // beside the saved file.
    std::set<std::size_t> mapAnchors = MapAnchors(text);
    AddSheetLinks(text, mapAnchors);
    auto nextMapAnchor = mapAnchors.begin();
    std::set<std::string> sheetsSeen;
    std::size_t pos = 0;
    for (;;) {
        std::size_t tagAt = FindPictureTag(text, pos);
        while (nextMapAnchor != mapAnchors.end() && *nextMapAnchor < pos) ++nextMapAnchor;
        if (nextMapAnchor != mapAnchors.end() && *nextMapAnchor < tagAt) {
            // A link around an ismap picture: its map file is copied, and
            // its href names the copy when that had to go beside the file.
            const std::size_t anchorAt = *nextMapAnchor;
            const std::size_t close = text.find('>', anchorAt);
            if (close == std::string::npos) {
                archive.append(text, pos, std::string::npos);
                return;
            }
            archive.append(text, pos, anchorAt - pos);
            std::string tagText = text.substr(anchorAt, close - anchorAt);
            std::size_t valueStart = 0;
            std::size_t valueEnd = 0;
            if (FindHrefValue(tagText, valueStart, valueEnd)) {
                std::string value = tagText.substr(valueStart, valueEnd - valueStart);
                DecodeEntities(value, encoding);
                const bool sheet = TagStartsAt(text, anchorAt + 1, "link");
                // A sheet's query or fragment ("theme.css?v=3") names no part
                // of its file; the copy's href goes without it.
                if (sheet) value.resize(std::min(value.size(), value.find_first_of("?#")));
                const std::string mapFile = copier.LocalFileOf(value, baseUrl);
                if (!mapFile.empty()) {
                    std::string copiedAt;
                    const std::string reference = copier.Place(mapFile, value, true, &copiedAt);
                    if (!reference.empty()) RewriteSource(tagText, valueStart, valueEnd, reference);
                    // A sheet's imports come with it, where they lead from its copy.
                    if (!copiedAt.empty() && sheet)
                        CopySheetImports(copier, mapFile, copiedAt, sheetsSeen, 0);
                }
            }
            archive += tagText;
            pos = close;
            continue;
        }
        if (tagAt == std::string::npos) {
            archive.append(text, pos, std::string::npos);
            return;
        }
        archive.append(text, pos, tagAt - pos);
        // The tag text runs to the next ">", across lines when the tag is
        // broken over them. The file ended inside the tag: the open tag is
        // not written and the copy ends.
        std::size_t close = text.find('>', tagAt);
        if (close == std::string::npos) return;
        std::string tagText = text.substr(tagAt, close - tagAt);

        std::size_t valueStart = 0;
        std::size_t valueEnd = 0;
        if (!PictureFileAndValue(tagText, baseUrl, encoding, valueStart, valueEnd).empty()) {
            std::string value = tagText.substr(valueStart, valueEnd - valueStart);
            DecodeEntities(value, encoding);
            const std::string pictureFile = copier.LocalFileOf(value, baseUrl);
            // A copy placed beside the saved file is referred to by its name.
            const std::string reference =
                pictureFile.empty() ? std::string() : copier.Place(pictureFile, value, false);
            if (!reference.empty()) RewriteSource(tagText, valueStart, valueEnd, reference);
        }
        archive += tagText;
        pos = close;  // the ">" and what follows it are copied as they are
    }
}
