// Documented in hot_list_file.h
#include "app/hot_list_file.h"

#include <fstream>

#include "app/atomic_file.h"
#include "app/settings.h"
#include "view/url.h"

namespace {

std::string TempStemFor(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name + ".tmp";
}

}  // namespace

std::string HotListPath(const AppSettings& settings) {
    const std::string& name = settings.hotListFile;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return name;
    return settings.programDir + "/" + name;
}

std::string_view HotListEntryUrl(std::string_view entry) { return entry.substr(0, entry.find(' ')); }

std::string_view HotListEntryTitle(std::string_view entry) {
    size_t blank = entry.find(' ');
    return blank == std::string_view::npos ? entry : entry.substr(blank + 1);
}

std::vector<std::string> ReadHotListEntries(std::istream& in) {
    std::vector<std::string> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        entries.push_back(line);
    }
    return entries;
}

HotList::HotList(std::string path) : m_path(std::move(path)) {
    std::ifstream in(m_path, std::ios::binary);
    if (in) m_entries = ReadHotListEntries(in);
}

std::optional<size_t> HotList::FindUrl(std::string_view url) const {
    for (size_t row = 0; row < m_entries.size(); ++row) {
        const std::string& entry = m_entries[row];
        if (entry.size() > url.size() && entry.compare(0, url.size(), url) == 0 && entry[url.size()] == ' ') {
            return row;
        }
    }
    return std::nullopt;
}

size_t HotList::Add(std::string_view url, std::string_view title) {
    if (std::optional<size_t> row = FindUrl(url)) return *row;
    std::string entry = std::string(url) + " " + std::string(title);
    for (char& c : entry) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    m_entries.push_back(entry);

    // Appending: a file whose last line lacks its line break gets one first,
    // so the new entry starts a line of its own.
    bool needsBreak = false;
    {
        std::ifstream probe(m_path, std::ios::binary | std::ios::ate);
        if (probe && probe.tellg() > 0) {
            probe.seekg(-1, std::ios::end);
            needsBreak = probe.get() != '\n';
        }
    }
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    if (out) {
        if (needsBreak) out << '\n';
        out << entry << '\n';
    }
    return m_entries.size() - 1;
}

bool HotList::Delete(size_t row) {
    if (row >= m_entries.size()) return false;
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(row));
    std::string contents;
    for (const std::string& entry : m_entries) contents += entry + "\n";
    return ReplaceFileAtomically(m_path, contents, TempStemFor(m_path));
}

std::optional<std::string> HotList::GotoUrl(size_t row) const {
    if (row >= m_entries.size()) return std::nullopt;
    return NormalizeUrl(HotListEntryUrl(m_entries[row]));
}
