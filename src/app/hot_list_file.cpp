// Documented in hot_list_file.h
#include "app/hot_list_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "app/settings.h"
#include "doc/url.h"
#include "platform/regular_file.h"

namespace {

// Holds a list of one-line entries in memory and carries its changes to a file. Loading passes the
// file's bytes through Parse into one text buffer and a table of end offsets, from which
// operator[] cuts each entry as a view. Add and Delete change the list first and write the file
// second. Rows are plain indexes, so after a Delete the later entries move up by one. This limit
// on the text exists because the offsets are 32 bits wide.
constexpr size_t kTextMax = std::numeric_limits<uint32_t>::max();

}  // namespace

std::string HotListPath(const AppSettings& settings) {
    const std::string& name = settings.hotListFile;
    // Either separator makes the name a path of its own, so "lists/hot.txt" is returned untouched,
    // while "hot.txt" with programDir "/opt/app" gives "/opt/app/hot.txt".
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return name;
    return settings.programDir + "/" + name;
}

std::string_view HotListEntryUrl(std::string_view entry) {
    // Without a blank, find gives npos, which substr clamps to the whole entry. The result points
    // into the caller's text and lives no longer than it.
    return entry.substr(0, entry.find(' '));
}

std::string_view HotListEntryTitle(std::string_view entry) {
    size_t blank = entry.find(' ');
    return blank == std::string_view::npos ? entry : entry.substr(blank + 1);
}

HotListEntries HotListEntries::Parse(std::string_view bytes) {
    HotListEntries entries;
    if (bytes.size() > kTextMax) bytes = bytes.substr(0, kTextMax);
    // Sized once: one end per line, the texts without their line breaks.
    const size_t breaks = size_t(std::count(bytes.begin(), bytes.end(), '\n'));
    // "a\nb" has one break and an open last line, "a\nb\n" has two breaks and none: both need two
    // ends.
    const bool openLast = !bytes.empty() && bytes.back() != '\n';
    entries.m_ends.reserve(breaks + (openLast ? 1 : 0));
    entries.m_text.reserve(bytes.size() - breaks);
    size_t pos = 0;
    while (pos < bytes.size()) {
        const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
        const size_t end = found ? size_t(static_cast<const char*>(found) - bytes.data()) : bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        entries.m_text.append(line);
        // A blank line repeats the previous end: "ab\r\n\ncd" becomes the text "abcd" with the
        // ends 2, 2, 4.
        entries.m_ends.push_back(uint32_t(entries.m_text.size()));
        pos = end + 1;
    }
    return entries;
}

std::string_view HotListEntries::operator[](size_t i) const {
    const size_t begin = i == 0 ? 0 : m_ends[i - 1];
    return std::string_view(m_text).substr(begin, m_ends[i] - begin);
}

bool HotListEntries::Append(std::string_view entry) {
    // Written as a subtraction so that the sum cannot overflow. It cannot wrap either, because
    // Parse and Append both keep m_text within kTextMax.
    if (entry.size() > kTextMax - m_text.size()) return false;
    m_text.append(entry);
    m_ends.push_back(uint32_t(m_text.size()));
    return true;
}

void HotListEntries::Erase(size_t i) {
    const size_t begin = i == 0 ? 0 : m_ends[i - 1];
    const uint32_t length = m_ends[i] - uint32_t(begin);
    m_text.erase(begin, length);
    m_ends.erase(m_ends.begin() + std::ptrdiff_t(i));
    // Index i now names the following entry, and it and its successors shift left by the erased
    // length. Erasing entry 0 from the ends 2, 2, 4 leaves 0, 2.
    for (size_t j = i; j < m_ends.size(); ++j) m_ends[j] -= length;
}

std::string HotListEntries::FileText() const {
    std::string text;
    text.reserve(m_text.size() + m_ends.size());
    for (size_t i = 0; i < size(); ++i) {
        text.append((*this)[i]);
        text.push_back('\n');
    }
    return text;
}

std::vector<std::string> HotListEntries::ToVector() const {
    std::vector<std::string> copies;
    copies.reserve(size());
    for (size_t i = 0; i < size(); ++i) copies.emplace_back((*this)[i]);
    return copies;
}

HotList::HotList(std::string path) : m_path(std::move(path)) {
    std::string bytes;
    if (ReadRegularFile(m_path, bytes, kHotListFileLimit)) m_entries = HotListEntries::Parse(bytes);
}

std::optional<size_t> HotList::FindUrl(std::string_view url) const {
    for (size_t row = 0; row < m_entries.size(); ++row) {
        const std::string_view entry = m_entries[row];
        if (entry.size() > url.size() && entry.compare(0, url.size(), url) == 0 && entry[url.size()] == ' ') {
            return row;
        }
    }
    return std::nullopt;
}

size_t HotList::Add(std::string_view url, std::string_view title, WriteResult* written) {
    WriteResult result;
    if (std::optional<size_t> row = FindUrl(url)) {
        if (written) *written = result;
        return *row;
    }
    std::string entry = std::string(url) + " " + std::string(title);
    // Covers the url as well as the title: a break left in either would make one row here but two
    // lines in the file.
    for (char& c : entry) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (!m_entries.Append(entry)) {
        // The list holds 4 GiB of text already: nothing is added.
        if (written) *written = WriteResult{WriteOutcome::Failed, EFBIG};
        return m_entries.empty() ? 0 : m_entries.size() - 1;
    }

    // The file as it stands now, with the new line after it; a missing file
    // is made. One that cannot be read whole is never rewritten.
    std::string contents;
    FileReadFailure why;
    if (!ReadRegularFile(m_path, contents, kHotListFileLimit, &why) && why.error != ENOENT) {
        result.outcome = WriteOutcome::Failed;
        result.error = why.error;
    } else {
        // A last line without its break gets one first, so that the new entry
        // starts a line of its own.
        if (!contents.empty() && contents.back() != '\n') contents += '\n';
        contents += entry;
        contents += '\n';
        result = ReplaceUserFile(m_path, contents);
    }
    if (written) *written = result;
    return m_entries.size() - 1;
}

WriteResult HotList::Delete(size_t row) {
    if (row >= m_entries.size()) return WriteResult{WriteOutcome::Failed, EINVAL};
    m_entries.Erase(row);
    // The text comes from the list alone, without rereading the file as Add does, so CR LF line
    // ends become LF.
    return ReplaceUserFile(m_path, m_entries.FileText());
}

std::optional<std::string> HotList::GotoUrl(size_t row) const {
    if (row >= m_entries.size()) return std::nullopt;
    // The entry names a file: "!", '"' and "$" stay as written.
    return NormalizeUrlKeepingNames(HotListEntryUrl(m_entries[row]));
}
