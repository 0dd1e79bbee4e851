// Documented in save_html.h
#include "doc/save_html.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <utility>

#include "doc/copy_file.h"
#include "doc/tag_attributes.h"
#include "image/picture_header.h"
#include "platform/regular_file.h"
#include "view/url.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// PictureFileOfTag, also giving where the src value stands in the rewritten
// tag text: [valueStart, valueEnd), inside the quotes when it has them.
std::string PictureFileAndValue(std::string& tagText, std::string_view baseUrl, std::size_t& valueStart,
                                std::size_t& valueEnd) {
    if (tagText.find('=') == std::string::npos) return std::string();
    RemoveSpacesAroundEquals(tagText);

    std::size_t at = tagText.find("src=");
    if (at == std::string::npos) at = tagText.find("SRC=");
    if (at == std::string::npos) at = tagText.find("Src=");
    if (at == std::string::npos) return std::string();

    std::size_t start = at + 4;  // just after the "="
    std::size_t end;
    if (start < tagText.size() && tagText[start] == '"') {
        ++start;
        end = tagText.find('"', start);
    } else {
        end = tagText.find(' ', start);
    }
    if (end == std::string::npos) end = tagText.size();
    valueStart = start;
    valueEnd = end;
    std::string_view value(tagText.data() + start, std::min(end - start, kPictureValueMax));

    std::string url = AbsoluteFileUrl(baseUrl, value);
    if (!IsLocalUrl(url)) return std::string();
    return LocalPathOfUrl(url);
}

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
std::string NumberedName(const std::string& name, int number) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + "-" + std::to_string(number);
    return name.substr(0, dot) + "-" + std::to_string(number) + name.substr(dot);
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
            EqualNoCase(std::string_view(saveTarget).substr(0, directory.size()), directory)) {
            return std::string();
        }
        if (name.empty() || name == "." || name == "..") return std::string();

        std::size_t cut = saveTarget.rfind('/');
        saveTarget.resize(cut == std::string::npos ? 0 : cut + 1);
        const std::string saveDirectory = saveTarget;

        auto key = std::make_pair(saveDirectory, directory + name);
        auto done = m_done.find(key);
        std::string copyName = done != m_done.end() ? done->second : CopyInto(saveDirectory, directory + name, name);
        if (done == m_done.end()) m_done.emplace(std::move(key), copyName);
        saveTarget += copyName.empty() ? name : copyName;
        return copyName;
    }

private:
    enum class NameState { Free, EarlierCopy, Taken };

    // Copies source, a picture, into saveDirectory under name or the first
    // free numbered form of it; returns the name used, empty when none.
    std::string CopyInto(const std::string& saveDirectory, const std::string& source, const std::string& name) {
        PictureHeader header;
        if (!ProbePictureFile(source, header) || !IsWithinPictureLimit(header)) return std::string();
        // The bytes copied are the bytes checked: the probe above only spares
        // reading a large file that is no picture.
        std::string bytes;
        if (!ReadRegularFile(source, bytes, kPictureFileLimit)) return std::string();
        if (!IsWithinPictureLimit(ProbePictureBytes(bytes))) return std::string();

        for (int number = 0; number < kPictureNameTries; ++number) {
            std::string candidate = number == 0 ? name : NumberedName(name, number);
            std::string path = saveDirectory + candidate;
            NameState state = StateOf(path, bytes);
            if (state == NameState::EarlierCopy) return candidate;
            if (state == NameState::Taken) continue;
            PlaceResult placed = PlaceFile(path, bytes, PlaceMode::KeepExisting);
            if (placed == PlaceResult::Placed) return candidate;
            if (placed == PlaceResult::Failed) return std::string();
            // Taken since it was looked at: try the next name.
        }
        return std::string();
    }

    // Whether path may receive a copy of bytes: free, already such a copy,
    // or something else that must stay as it is.
    NameState StateOf(const std::string& path, std::string_view bytes) const {
        if (path == m_savedFile) return NameState::Taken;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? NameState::Free : NameState::Taken;
        if (!S_ISREG(st.st_mode) || m_page.Is(st) || m_saved.Is(st)) return NameState::Taken;
        if (std::uint64_t(st.st_size) != bytes.size()) return NameState::Taken;
        std::string existing;
        if (!ReadRegularFile(path, existing, bytes.size())) return NameState::Taken;
        return existing == bytes ? NameState::EarlierCopy : NameState::Taken;
    }

    HtmlCopyTarget m_target;
    std::string m_savedFile;
    FileIdentity m_page;
    FileIdentity m_saved;
    std::map<std::pair<std::string, std::string>, std::string> m_done;
};

// tagText with its src value [start, end) replaced by name.
void RewriteSource(std::string& tagText, std::size_t start, std::size_t end, const std::string& name) {
    tagText.replace(start, end - start, name);
}

}  // namespace

// Documented in save_html.h
std::string PictureFileOfTag(std::string& tagText, std::string_view baseUrl) {
    std::size_t start = 0;
    std::size_t end = 0;
    return PictureFileAndValue(tagText, baseUrl, start, end);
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
    const std::string text = TextModeRead(fileBytes);
    std::size_t pos = 0;
    for (;;) {
        std::size_t tagAt = FindPictureTag(text, pos);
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
        std::string pictureFile = PictureFileAndValue(tagText, baseUrl, valueStart, valueEnd);
        if (!pictureFile.empty()) {
            std::size_t slash = pictureFile.rfind('/');
            std::string name = slash == std::string::npos ? pictureFile : pictureFile.substr(slash + 1);
            std::string copyName = copier.Copy(pictureFile);
            // A copy that had to take another name is referred to by it.
            if (!copyName.empty() && copyName != name) RewriteSource(tagText, valueStart, valueEnd, copyName);
        }
        archive += tagText;
        pos = close;  // the ">" and what follows it are copied as they are
    }
}
