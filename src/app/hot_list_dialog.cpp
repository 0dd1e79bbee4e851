#include "app/hot_list_dialog.h"

#include <utility>

#include "platform/atomic_file.h"

// Documented in hot_list_dialog.h
HotListDialog::HotListDialog(std::string path, std::string currentUrl, std::string title)
    : m_path(std::move(path)), m_currentUrl(std::move(currentUrl)), m_title(std::move(title)) {}

// Documented in hot_list_dialog.h
void HotListDialog::ReportWritesTo(MessageBox& messages, int16_t& readOnlyTold) {
    m_messages = &messages;
    m_readOnlyTold = &readOnlyTold;
}

void HotListDialog::Report(const WriteResult& result) {
    if (m_messages && m_readOnlyTold)
        ReportUserFileWrite(result, "hot list file", m_path, m_messages, *m_readOnlyTold, true);
}

// Documented in hot_list_dialog.h
void HotListDialog::OnInitDialog() {
    m_list.emplace(m_path);
}

// Documented in hot_list_dialog.h
std::vector<std::string> HotListDialog::Rows() const {
    std::vector<std::string> rows;
    if (!m_list) return rows;
    const HotListEntries& entries = m_list->Entries();
    rows.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) rows.emplace_back(HotListEntryTitle(entries[i]));
    return rows;
}

// Documented in hot_list_dialog.h
size_t HotListDialog::RowCount() const {
    return m_list ? m_list->Entries().size() : 0;
}

// Documented in hot_list_dialog.h
std::string_view HotListDialog::RowText(size_t row) const {
    if (!m_list || row >= m_list->Entries().size()) return {};
    return HotListEntryTitle(m_list->Entries()[row]);
}

// Documented in hot_list_dialog.h
int HotListDialog::OnAdd() {
    if (!m_list) m_list.emplace(m_path);
    // With no page shown there is nothing to add: an entry without a URL
    // could never be opened.
    if (m_currentUrl.empty()) return -1;
    WriteResult written;
    const size_t row = m_list->Add(m_currentUrl, m_title, &written);
    Report(written);
    return static_cast<int>(row);
}

// Documented in hot_list_dialog.h
bool HotListDialog::OnDelete(int row) {
    if (!m_list || row < 0 || static_cast<size_t>(row) >= m_list->Entries().size()) return false;
    Report(m_list->Delete(static_cast<size_t>(row)));
    return true;
}

// Documented in hot_list_dialog.h
bool HotListDialog::OnGoto(int row) {
    if (!m_list || row < 0) return false;
    std::optional<std::string> url = m_list->GotoUrl(static_cast<size_t>(row));
    if (!url) return false;
    m_gotoUrl = std::move(url);
    OnDone();
    return true;
}

// Documented in hot_list_dialog.h
void HotListDialog::OnDone() {
    m_list.reset();
}
