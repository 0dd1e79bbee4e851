// The hot list file: the user's favourite pages, one entry a line, the page
// URL, one blank and the page title (the title may hold blanks). This is the
// file side of the Hot List dialog: where the file lives, reading it into
// entries, and the dialog's Add, Delete and Goto on them. The file is written
// with LF line ends and read with LF or CR LF. Add and Delete rewrite it
// whole through a hidden temporary file and a rename (ReplaceUserFile), so a
// failed write (a full disk) leaves the old file exactly as it was; a
// read-only hot list is left alone, a symlinked one is written where the
// link points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

struct AppSettings;

// The file's path: hotListFile as it stands when it holds "/" or a
// backslash, otherwise programDir + "/" + hotListFile.
std::string HotListPath(const AppSettings& settings);

// The URL of an entry: the text before its first blank (the whole entry when
// it has none).
std::string_view HotListEntryUrl(std::string_view entry);
// The title of an entry, the text its list row shows: everything after the
// first blank; an entry without a blank (an empty line too) shows whole.
std::string_view HotListEntryTitle(std::string_view entry);

// The largest hot list read; a larger file reads as unreadable.
inline constexpr std::uint64_t kHotListFileLimit = std::uint64_t(1) << 30;  // 1 GiB

// The entries of a hot list, kept compactly: their texts one after another in
// one buffer and where each one ends (4 bytes an entry), so that memory
// follows the file's size, not the number of lines times a string's size.
class HotListEntries {
public:
    HotListEntries() = default;

    // Every line of bytes as an entry, in file order, without its line break
    // (and without the CR of a CR LF); a blank line is an entry too, and a
    // last line without a line break is read whole. Lines are kept whole
    // whatever their length. Input past 4 GiB is not taken.
    static HotListEntries Parse(std::string_view bytes);

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    // Entry i (i < size()); valid until the entries change.
    std::string_view operator[](size_t i) const;

    // Appends entry (which must hold no line break); false when the buffer is
    // full (4 GiB).
    bool Append(std::string_view entry);
    // Removes entry i (i < size()).
    void Erase(size_t i);
    // The file text: every entry followed by "\n".
    std::string FileText() const;

    // Copies of every entry, for tests and small lists.
    std::vector<std::string> ToVector() const;

private:
    std::string m_text;
    std::vector<uint32_t> m_ends;
};

// The hot list as the open dialog holds it.
class HotList {
public:
    // Reads the file at path when it is a regular file; a missing or
    // unreadable file, or a FIFO or device in its place, gives an empty list
    // without blocking.
    explicit HotList(std::string path);

    const HotListEntries& Entries() const { return m_entries; }
    const std::string& Path() const { return m_path; }

    // The row of the entry that begins with url followed by a blank, if any.
    std::optional<size_t> FindUrl(std::string_view url) const;

    // Add: when url is listed (FindUrl), returns its row and changes nothing
    // (written, when given, says Written). Otherwise appends the entry url +
    // " " + title (line breaks in the title become blanks, so the entry stays
    // one line) to the list and to the file, and returns the new row. The file
    // is rewritten as it stands on the disk with the new line after it (a
    // last line without its break gets one first); written tells how that
    // went. On a failure the file is as it was and the entry stays in the list
    // only.
    size_t Add(std::string_view url, std::string_view title, WriteResult* written = nullptr);

    // Delete: removes the entry at row and rewrites the whole file from the
    // remaining entries. A row out of range does nothing and gives Failed.
    // On a failed write the list has changed all the same; the file is as it
    // was.
    WriteResult Delete(size_t row);

    // Goto: the URL of the entry at row, normalised; nothing for a row out
    // of range.
    std::optional<std::string> GotoUrl(size_t row) const;

private:
    std::string m_path;
    HotListEntries m_entries;
};
