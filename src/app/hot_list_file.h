// The hot list file: the user's favourite pages, one entry a line, the page
// URL, one blank and the page title (the title may hold blanks). This is the
// file side of the Hot List dialog: where the file lives, reading it into
// entries, and the dialog's Add, Delete and Goto on them. The file is written
// with LF line ends and read with LF or CR LF; a Delete rewrites it whole
// through a temporary file and a rename, so a failed write leaves the old
// file as it was.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Every line of in as an entry, in file order, without its line break (and
// without the CR of a CR LF); a blank line is an entry too, and a last line
// without a line break is read whole. Lines are kept whole whatever their
// length.
std::vector<std::string> ReadHotListEntries(std::istream& in);

// The hot list as the open dialog holds it.
class HotList {
public:
    // Reads the file at path; a missing or unreadable file gives an empty
    // list.
    explicit HotList(std::string path);

    const std::vector<std::string>& Entries() const { return m_entries; }
    const std::string& Path() const { return m_path; }

    // The row of the entry that begins with url followed by a blank, if any.
    std::optional<size_t> FindUrl(std::string_view url) const;

    // Add: when url is listed (FindUrl), returns its row and changes nothing.
    // Otherwise appends the entry url + " " + title (line breaks in the title
    // become blanks, so the entry stays one line) to the list and to the
    // file, and returns the new row. When the file cannot be opened the entry
    // stays in the list only.
    size_t Add(std::string_view url, std::string_view title);

    // Delete: removes the entry at row and rewrites the whole file from the
    // remaining entries. A row out of range does nothing. Returns false when
    // the file could not be rewritten (the list has changed all the same).
    bool Delete(size_t row);

    // Goto: the URL of the entry at row, normalised; nothing for a row out
    // of range.
    std::optional<std::string> GotoUrl(size_t row) const;

private:
    std::string m_path;
    std::vector<std::string> m_entries;
};
