// Documented in main_frame.h
#include "app/main_frame.h"

#include <algorithm>

#include "app/settings.h"
#include "platform/ascii_case.h"
#include "platform/frame_host.h"

// Ties a window host to the settings, the history box and a chain of command handlers.
// Construction loads the settings, OnCreate stores the host and builds the window's parts on it,
// and later calls reach the window through that pointer until OnDestroy clears it. Commands and
// the queries for their state take the same path: page targets, the frame itself, then the
// application target, ending at the first that answers. A command's checked and enabled state
// therefore follows the same order of precedence as its execution.
MainFrame::MainFrame(AppSettings& settings, MessageBox* messages)
    : m_settings(settings), m_messages(messages) {
    LoadSettings(m_settings);
}

MainFrame::~MainFrame() {
    if (sharedPalette.exists) sharedPalette.Delete();
    FinishSettingsOnExit(m_settings, m_messages);
}

int MainFrame::OnCreate(FrameHost& host) {
    // Stored before any part is made, and it stays set when a later step returns -1.
    m_host = &host;
    if (!host.SetToolBar(MainToolBar())) return -1;
    if (!host.CreateHistoryBox(kHistoryBoxWidth, kHistoryBoxListHeight)) return -1;
    lastHistorySelection = 0;
    if (!host.CreateStatusBar()) return -1;
    // m_menuSet must match the menu bar really shown, because OnChildActivate skips the host call
    // when the two sets are equal.
    m_menuSet = MenuSet::NoPage;
    host.SetMenuBar(m_menuSet);
    host.SetTitle(std::string(kMainWindowTitle));
    host.SetMessageText(std::string(kIdlePrompt));
    return 0;
}

void MainFrame::SetStatusText(const std::string& text) {
    if (m_host) m_host->SetMessageText(text);
}

int MainFrame::FindHistoryTitle(const std::string& text) const {
    // Uses m_host unchecked, so callers test it first. The first match wins.
    const int count = m_host->HistoryBoxCount();
    for (int i = 0; i < count; ++i) {
        if (EqualsNoCase(m_host->HistoryBoxText(i), text)) return i;
    }
    return -1;
}

void MainFrame::AddHistoryTitle(const std::string& text) {
    if (!m_host) return;
    // Titles differing only in ASCII case share one item: adding "HOME" when "Home" is listed
    // selects "Home" and keeps its spelling.
    int index = FindHistoryTitle(text);
    if (index < 0) index = m_host->HistoryBoxAppend(text);
    if (index >= 0) m_host->HistoryBoxSelect(index);
    // Read back from the box instead of taken from index, so the record also holds when the append
    // failed and nothing was selected.
    lastHistorySelection = static_cast<int16_t>(m_host->HistoryBoxSelection());
}

void MainFrame::RemoveHistoryTitle(const std::string& text) {
    if (!m_host) return;
    const int index = FindHistoryTitle(text);
    if (index >= 0) m_host->HistoryBoxDelete(index);
    lastHistorySelection = static_cast<int16_t>(m_host->HistoryBoxSelection());
}

void MainFrame::ClearHistoryTitles() {
    if (!m_host) return;
    // Runs from the last item down, because each deletion renumbers the items after it. With three
    // items it deletes 2, 1, 0; counting up would skip some.
    for (int i = m_host->HistoryBoxCount() - 1; i >= 0; --i) m_host->HistoryBoxDelete(i);
}

std::optional<int> MainFrame::HistoryBoxSelection() const {
    // An empty optional means there is no window, which keeps that case apart from any number the
    // box itself reports.
    if (!m_host) return std::nullopt;
    return m_host->HistoryBoxSelection();
}

std::string MainFrame::HistoryBoxText(int index) const {
    return m_host ? m_host->HistoryBoxText(index) : std::string();
}

bool MainFrame::RouteCommand(uint16_t id) {
    bool handled = false;
    // A page target may unregister itself while it runs (a page that closes),
    // so walk a copy.
    const std::vector<CommandTarget*> pageTargets = m_pageTargets;
    for (CommandTarget* target : pageTargets) {
        if (target->OnCommand(id)) {
            handled = true;
            break;
        }
    }
    if (!handled) handled = OnCommand(id);
    if (!handled && m_appTarget) handled = m_appTarget->OnCommand(id);
    // Runs whether or not the command was handled. The host is tested only now, after the
    // handlers, since OnDestroy may have been called while one of them ran.
    if (m_host) m_host->RefreshCommandStates();
    return handled;
}

CommandState MainFrame::RouteUpdateCommand(uint16_t id) {
    CommandState state;
    // Walks the live list, not a copy as RouteCommand does, so an OnUpdateCommand handler must not
    // add or remove page targets.
    for (CommandTarget* target : m_pageTargets) {
        if (target->OnUpdateCommand(id, &state)) return state;
    }
    if (OnUpdateCommand(id, &state)) return state;
    if (m_appTarget) m_appTarget->OnUpdateCommand(id, &state);
    return state;
}

void MainFrame::AddPageTarget(CommandTarget* target) {
    // Null and repeated registrations are ignored, so a target is asked once per command. Targets
    // are asked in the order they were added.
    if (target && std::find(m_pageTargets.begin(), m_pageTargets.end(), target) == m_pageTargets.end())
        m_pageTargets.push_back(target);
}

void MainFrame::RemovePageTarget(CommandTarget* target) {
    m_pageTargets.erase(std::remove(m_pageTargets.begin(), m_pageTargets.end(), target), m_pageTargets.end());
}

bool MainFrame::OnCommand(uint16_t id) {
    switch (id) {
        case ID_VIEW_TOOLBAR:
            // Without a window the command still counts as handled and does not go on to the
            // application target.
            if (m_host) m_host->ShowToolBar(!m_host->IsToolBarVisible());
            return true;
        case ID_VIEW_STATUS_BAR:
            if (m_host) m_host->ShowStatusBar(!m_host->IsStatusBarVisible());
            return true;
        case ID_WINDOW_CASCADE:
            if (m_host) m_host->CascadeChildren();
            return true;
        case ID_WINDOW_TILE:
            if (m_host) m_host->TileChildren();
            return true;
        case ID_APP_EXIT:
            if (m_host) m_host->PostClose();
            return true;
        case ID_SAVE_SETTINGS_ON_EXIT:
            ToggleSaveSettingsOnExit(m_settings);
            return true;
        default:
            return false;
    }
}

bool MainFrame::OnUpdateCommand(uint16_t id, CommandState* state) {
    switch (id) {
        case ID_VIEW_TOOLBAR:
            state->enabled = true;
            state->checked = m_host && m_host->IsToolBarVisible();
            return true;
        case ID_VIEW_STATUS_BAR:
            state->enabled = true;
            state->checked = m_host && m_host->IsStatusBarVisible();
            return true;
        case ID_SAVE_SETTINGS_ON_EXIT:
            state->enabled = true;
            state->checked = SaveSettingsOnExitChecked(m_settings);
            return true;
        // Cascade, Tile and Exit also end here: the query passes to the application target, and if
        // that does not answer, the state keeps its defaults.
        default:
            return false;
    }
}

void MainFrame::OnMenuSelect(uint16_t id) {
    SetStatusText(std::string(CommandPrompt(id)));
}

void MainFrame::OnMenuExit() {
    SetStatusText(std::string(kIdlePrompt));
}

void MainFrame::OnHistorySelChange() {
    // The test is needed because calling an empty std::function throws std::bad_function_call;
    // OnClose guards its handler likewise.
    if (m_historySelection) m_historySelection();
}

void MainFrame::OnChildActivate() {
    if (!m_host) return;
    const MenuSet set = m_host->HasActiveChild() ? MenuSet::Page : MenuSet::NoPage;
    // Switching from one page to another keeps the set at Page, so the menu bar is replaced only
    // when the first page becomes active or none is left active.
    if (set == m_menuSet) return;
    m_menuSet = set;
    m_host->SetMenuBar(set);
}

bool MainFrame::OnClose() {
    if (m_closeAllPages) m_closeAllPages();
    return true;
}
