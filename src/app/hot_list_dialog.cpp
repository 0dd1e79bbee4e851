#include "app/hot_list_dialog.h"

#include <utility>

// Documented in hot_list_dialog.h
HotListDialog::HotListDialog(std::string path, std::string currentUrl, std::string title)
    : m_path(std::move(path)), m_currentUrl(std::move(currentUrl)), m_title(std::move(title)) {}

// Documented in hot_list_dialog.h
void HotListDialog::OnInitDialog() { m_list.emplace(m_path); }

// Documented in hot_list_dialog.h
std::vector<std::string> HotListDialog::Rows() const {
    std::vector<std::string> rows;
    if (!m_list) return rows;
    for (const std::string& entry : m_list->Entries()) rows.emplace_back(HotListEntryTitle(entry));
    return rows;
}

// Documented in hot_list_dialog.h
int HotListDialog::OnAdd() {
    if (!m_list) m_list.emplace(m_path);
    // With no page shown there is nothing to add: an entry without a URL
    // could never be opened.
    if (m_currentUrl.empty()) return -1;
    return static_cast<int>(m_list->Add(m_currentUrl, m_title));
}

// Documented in hot_list_dialog.h
bool HotListDialog::OnDelete(int row) {
    if (!m_list || row < 0 || static_cast<size_t>(row) >= m_list->Entries().size()) return false;
    m_list->Delete(static_cast<size_t>(row));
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
void HotListDialog::OnDone() { m_list.reset(); }
