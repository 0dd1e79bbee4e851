// Documented in save_html.h
#include "doc/save_html.h"

#include <algorithm>
#include <cstdio>

#include "doc/copy_file.h"
#include "doc/tag_attributes.h"
#include "view/url.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The bytes of the file at path, false when it cannot be opened. A read
// error ends the bytes there.
bool ReadFileBytes(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return true;
}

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

// Splits text into the pieces a line-by-line read of at most
// kHtmlCopyPieceMax bytes gives: each ends after a line feed, or after
// kHtmlCopyPieceMax bytes, or at the end of the text.
class PieceReader {
public:
    explicit PieceReader(std::string_view text) : m_text(text) {}
    bool Next(std::string_view& piece) {
        if (m_pos >= m_text.size()) return false;
        std::size_t limit = std::min(m_text.size() - m_pos, kHtmlCopyPieceMax);
        std::string_view window = m_text.substr(m_pos, limit);
        std::size_t lf = window.find('\n');
        std::size_t length = lf == std::string_view::npos ? limit : lf + 1;
        piece = m_text.substr(m_pos, length);
        m_pos += length;
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Position of "<img " in piece without regard to case, or npos.
std::size_t FindPictureTag(std::string_view piece) {
    static constexpr std::string_view kTag = "<img ";
    if (piece.size() < kTag.size()) return std::string_view::npos;
    for (std::size_t i = 0; i + kTag.size() <= piece.size(); ++i) {
        if (piece[i] != '<') continue;
        std::size_t k = 1;
        while (k < kTag.size() && LowerAscii(piece[i + k]) == kTag[k]) ++k;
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

}  // namespace

// Documented in save_html.h
std::string PictureFileOfTag(std::string& tagText, std::string_view baseUrl) {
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
    std::string_view value(tagText.data() + start, std::min(end - start, kPictureValueMax));

    std::string url = AbsoluteUrl(baseUrl, value);
    if (!IsLocalUrl(url)) return std::string();
    return LocalPathOfUrl(url);
}

// Documented in save_html.h
bool CopyPictureBeside(const std::string& pictureFile, HtmlCopyTarget target) {
    std::string directory;
    std::string name;
    std::size_t slash = pictureFile.rfind('/');
    if (slash != std::string::npos) {
        directory = pictureFile.substr(0, slash + 1);
        name = pictureFile.substr(slash + 1);
    } else {
        directory = std::string(target.programDir) + "/cache/";
        name = pictureFile;
    }
    // The comparison folds letter case (as the directory names of the pages
    // did); saveTarget itself keeps its case, as POSIX names need.
    std::string& saveTarget = target.saveTarget;
    if (saveTarget.size() >= directory.size() &&
        EqualNoCase(std::string_view(saveTarget).substr(0, directory.size()), directory)) {
        return false;
    }
    if (name.empty() || name == "." || name == "..") return false;

    std::size_t cut = saveTarget.rfind('/');
    saveTarget.resize(cut == std::string::npos ? 0 : cut + 1);
    saveTarget += name;
    return CopyFile(saveTarget, directory + name) == 1;
}

// Documented in save_html.h
void WriteHtmlCopy(const std::string& pagePath, std::string_view baseUrl, HtmlCopyTarget target,
                   std::string& archive) {
    std::string bytes;
    if (!ReadFileBytes(pagePath, bytes)) return;
    WriteHtmlCopyOfBytes(bytes, baseUrl, target, archive);
}

// Documented in save_html.h
void WriteHtmlCopyOfBytes(std::string_view fileBytes, std::string_view baseUrl, HtmlCopyTarget target,
                          std::string& archive) {
    const std::string text = TextModeRead(fileBytes);
    PieceReader reader(text);
    std::string_view piece;
    while (reader.Next(piece)) {
        std::size_t tagAt = FindPictureTag(piece);
        if (tagAt == std::string_view::npos) {
            archive += piece;
            continue;
        }
        archive += piece.substr(0, tagAt);

        // The tag text runs to the next ">", across pieces when the tag is
        // broken over lines; rest is the piece from that ">" on.
        std::string tagText;
        std::string_view rest;
        std::size_t close = piece.find('>', tagAt);
        if (close != std::string_view::npos) {
            tagText.assign(piece.substr(tagAt, close - tagAt));
            rest = piece.substr(close);
        } else {
            tagText.assign(piece.substr(tagAt));
            bool closed = false;
            while (reader.Next(piece)) {
                close = piece.find('>');
                if (close != std::string_view::npos) {
                    tagText.append(piece.substr(0, close));
                    rest = piece.substr(close);
                    closed = true;
                    break;
                }
                tagText.append(piece);
            }
            // The file ended inside the tag: the open tag is not written.
            if (!closed) return;
        }

        std::string pictureFile = PictureFileOfTag(tagText, baseUrl);
        if (!pictureFile.empty()) CopyPictureBeside(pictureFile, target);
        archive += tagText;
        archive += rest;
    }
}
