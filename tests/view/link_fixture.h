// The headless stage of the link, history and command tests: pages opened
// from real files in a fresh program directory (made the current directory),
// each with a view that records what is done to it; a main frame on an
// in-memory frame window (history box, status line); a launcher, a sound
// player, message boxes and dialogs that only record. Opening a page works
// as the document's open does: the history look-up, the parse, the new entry
// (not while reloading), and the new view becoming the shown document.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/hot_list_dialog.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "doc/document_content.h"
#include "doc/form_controls.h"
#include "doc/page_document.h"
#include "doc/parser.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "headless/headless_view_window.h"
#include "headless/recording_sound_player.h"
#include "platform/app_dialogs.h"
#include "platform/font_chooser.h"
#include "platform/frame_host.h"
#include "platform/launcher.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "view/link_following.h"
#include "view/nav_history.h"
#include "view/navigation_host.h"
#include "view/recording_message_box.h"
#include "view/ui_state.h"

namespace links_test {

namespace fs = std::filesystem;

class RecordingLauncher final : public Launcher {
public:
    struct Call {
        std::string program;
        std::string path;
    };
    bool Launch(const std::string& program, const std::string& path) override {
        calls.push_back({program, path});
        return true;
    }
    std::vector<Call> calls;
};

// A frame window in memory: the history box as a list with a selection, the
// message pane as a string.
class MemoryFrameHost final : public FrameHost {
public:
    bool SetToolBar(std::span<const ToolBarItem>) override { return true; }
    bool CreateHistoryBox(int, int) override { return true; }
    bool CreateStatusBar() override { return true; }
    void ShowToolBar(bool show) override { toolBar = show; }
    bool IsToolBarVisible() const override { return toolBar; }
    void ShowStatusBar(bool show) override { statusBar = show; }
    bool IsStatusBarVisible() const override { return statusBar; }
    void SetMessageText(const std::string& text) override { message = text; }
    std::string MessageText() const override { return message; }
    void ShowHistoryBox(bool) override {}
    int HistoryBoxCount() const override { return int(box.size()); }
    std::string HistoryBoxText(int index) const override {
        return index >= 0 && index < int(box.size()) ? box[size_t(index)] : std::string();
    }
    int HistoryBoxAppend(const std::string& text) override {
        box.push_back(text);
        return int(box.size()) - 1;
    }
    void HistoryBoxDelete(int index) override {
        if (index < 0 || index >= int(box.size())) return;
        box.erase(box.begin() + index);
        if (selection == index)
            selection = -1;
        else if (selection > index)
            --selection;
    }
    void HistoryBoxSelect(int index) override { selection = index; }
    int HistoryBoxSelection() const override { return selection; }
    void SetMenuBar(MenuSet) override {}
    void RefreshCommandStates() override { ++refreshes; }
    bool HasActiveChild() const override { return true; }
    void MaximizeActiveChild() override {}
    void CascadeChildren() override {}
    void TileChildren() override {}
    void ActivateNextChild() override { ++nextChildRequests; }
    ChildFrameHost* CreateChildFrame(ChildFrameEvents&) override { return nullptr; }
    void SetTitle(const std::string&) override {}
    void ShowMaximized() override {}
    void PostClose() override {}

    std::vector<std::string> box;
    int selection = -1;
    std::string message;
    bool toolBar = true;
    bool statusBar = true;
    int refreshes = 0;
    int nextChildRequests = 0;
};

class FakeDialogs final : public AppDialogs {
public:
    std::optional<std::string> AskOpenFileName(const OpenFileRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    void RunAboutDialog() override { ++aboutShown; }
    void RunPrintSetupDialog() override { ++printSetupShown; }
    int printSetupShown = 0;
    void RunHotListDialog(HotListLogic& dialog) override {
        if (hotListScript) hotListScript(dialog);
    }
    std::optional<std::string> answer;
    std::vector<OpenFileRequest> requests;
    int aboutShown = 0;
    std::function<void(HotListLogic&)> hotListScript;
};

class FakeFontChooser final : public FontChooser {
public:
    std::optional<ChosenFont> ChooseFont(const StyleFontSpec& current, int16_t pointSize, int) override {
        asked.push_back({current, pointSize});
        return answer;
    }
    std::optional<ChosenFont> answer;
    std::vector<ChosenFont> asked;
};

// One page view: the page's content, a headless window 800 x 600, and a
// record of the scroll calls and style fonts made.
class FakeView final : public PageViewInterface {
public:
    // The view of document's page; ui is the stage's (FakeHost gives it to
    // every page).
    FakeView(PageDocument& page, UiState& state) : ui(&state), content(page.content), document(&page) {}

    UiState* ui;
    DocumentContent& content;
    PageDocument* const document;
    ViewRect layoutRect{0, 0, 800, 600};
    int32_t scrollY = 0;
    int32_t maxScrollY = 1;
    int relayouts = 0;
    HeadlessViewWindow window{800, 600};
    FormControlSet* controls = nullptr;
    bool fontsCanBeMade = true;
    std::vector<int> remadeStyles;
    struct ScrollCall {
        int code;
        int position;
        int32_t maxScrollYThen;
        friend bool operator==(const ScrollCall&, const ScrollCall&) = default;
    };
    std::vector<ScrollCall> scrollCalls;

    DocumentContent* Content() override { return &content; }
    PageDocument* Document() override { return document; }
    ViewRect LayoutRect() const override { return layoutRect; }
    int32_t ScrollY() const override { return scrollY; }
    void SetScrollY(int32_t y) override { scrollY = y; }
    int32_t MaxScrollY() const override { return maxScrollY; }
    void SetMaxScrollY(int32_t range) override { maxScrollY = range; }
    void VScroll(int code, int position) override { scrollCalls.push_back({code, position, maxScrollY}); }
    void SetRelayoutPending() override { ++relayouts; }
    ViewWindow* Window() override { return &window; }
    UiState& Ui() override { return *ui; }
    FormControlSet* FormControls() override { return controls; }
    bool RemakeStyleFont(int style, const StyleFontSpec&) override {
        remadeStyles.push_back(style);
        return fontsCanBeMade;
    }
};

// The program around the pages.
class FakeHost final : public NavigationHost {
public:
    FakeHost(NavHistory& history, UiState& ui) : m_history(history), m_ui(ui) {}

    struct Page {
        explicit Page(UiState& ui) : view(document, ui) {}
        std::string path;
        std::string title;
        // A document of its own, read here, never through the template.
        PageDocument document{DocumentEnvironment{}};
        FakeView view;
    };

    ShownPage& Shown() override { return shown; }
    PageDocument* OpenDocument(const std::string& path) override {
        opens.push_back(path);
        auto page = std::make_unique<Page>(m_ui);
        PageDocument* const document = &page->document;
        page->path = path;
        // The view is made before the file is read, and becomes shown then.
        shown.document = document;
        std::string title;
        LookUpOpenedPath(m_history, path, title, shown);
        std::string text;
        if (!fs::is_regular_file(path) || !test_support::TryReadFile(path, text)) return nullptr;
        ParseDocument(page->view.content, text.data(), text.size());
        if (!page->view.content.title.empty()) title = page->view.content.title;
        if (title.empty()) title = shown.Url();
        page->title = title;
        if (!m_ui.reloading) RecordOpen(m_history, path, title, shown.Url(), frame);
        Page* raw = page.get();
        m_pages.push_back(std::move(page));
        if (onOpened) onOpened(*raw);
        return document;
    }
    void CloseDocument(PageDocument* document) override {
        closes.push_back(PageOf(document) ? PageOf(document)->path : "?");
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (&(*it)->document == document) {
                m_pages.erase(it);
                return;
            }
        }
    }
    PageViewInterface* ViewOf(PageDocument* document) override {
        Page* page = PageOf(document);
        return page ? &page->view : nullptr;
    }
    std::string TitleOf(PageDocument* document) override {
        Page* page = PageOf(document);
        return page ? page->title : std::string();
    }
    void SetStatusText(const std::string& text) override {
        status.push_back(text);
        if (frame) frame->SetStatusText(text);
    }
    void BeginWaitCursor() override {
        ++waitDepth;
        ++waitBegins;
    }
    void EndWaitCursor() override { --waitDepth; }
    void IdleUpdate() override { busyAtIdle.push_back(m_ui.busy); }
    HistoryBox* HistoryTitles() override { return frame; }

    Page* PageOf(PageDocument* document) {
        for (auto& page : m_pages) {
            if (&page->document == document) return page.get();
        }
        return nullptr;
    }
    // The one page open (the tests keep one at a time).
    Page* ShownFakePage() { return m_pages.empty() ? nullptr : m_pages.back().get(); }
    size_t PageCount() const { return m_pages.size(); }

    MainFrame* frame = nullptr;
    // The page shown, as the document template keeps it.
    ShownPage shown;
    std::vector<std::string> opens;
    std::vector<std::string> closes;
    std::vector<std::string> status;
    std::vector<int16_t> busyAtIdle;
    std::function<void(Page&)> onOpened;
    int waitDepth = 0;
    int waitBegins = 0;

private:
    NavHistory& m_history;
    UiState& m_ui;
    std::vector<std::unique_ptr<Page>> m_pages;
};

// A fresh program directory as the current directory, with the stage above.
class LinkStage : public testing::Test {
protected:
    void SetUp() override {
        m_folder.emplace("pellix-links");
        ASSERT_TRUE(m_folder->Made());
        m_dir = fs::canonical(m_folder->Path()).string();
        m_oldDir = fs::current_path().string();
        fs::current_path(m_dir);
        SetDefaultSettings(settings, m_dir);
        m_frame = std::make_unique<MainFrame>(m_frameSettings);
        ASSERT_EQ(m_frame->OnCreate(frameHost), 0);
        host.frame = m_frame.get();
    }
    void TearDown() override {
        host.frame = nullptr;
        if (m_frame) m_frame->OnDestroy();
        m_frame.reset();
        std::error_code ignored;
        fs::current_path(m_oldDir, ignored);
        m_folder.reset();
    }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }
    std::string UrlOf(const std::string& name) const { return "file://" + PathOf(name); }
    void WriteFile(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(PathOf(name)).parent_path());
        test_support::WriteFile(PathOf(name), text);
    }
    std::string ReadFile(const std::string& name) const { return test_support::ReadFile(PathOf(name)); }
    // A page whose title is title.
    void WritePage(const std::string& name, const std::string& title, const std::string& body = "") const {
        WriteFile(name, "<title>" + title + "</title>" + body);
    }
    // Opens name as the first page, as start-up does.
    FakeHost::Page* OpenFirst(const std::string& name) {
        host.shown.SetUrl(UrlOf(name));
        PageDocument* doc = host.OpenDocument(PathOf(name));
        return host.PageOf(doc);
    }
    LinkServices Services() { return LinkServices{settings, host, launcher, sound, messages, *contentTypes}; }

    std::optional<test_support::TempFolder> m_folder;
    std::string m_dir;
    std::string m_oldDir;
    AppSettings settings;
    AppSettings m_frameSettings;
    NavHistory history;
    MemoryFrameHost frameHost;
    // The program's UI state, given to every page the host opens.
    UiState ui;
    FakeHost host{history, ui};
    RecordingLauncher launcher;
    RecordingSoundPlayer sound;
    RecordingMessageBox messages;
    // What link following asks about a file's content; the Qt tests give the
    // desktop's MIME database.
    const ContentTypeProbe* contentTypes = &NoContentTypeProbe();
    FakeDialogs dialogs;
    FakeFontChooser fonts;
    std::unique_ptr<MainFrame> m_frame;
};

// An expected outcome of a case table with every "$D" replaced by dir (the
// stage's folder).
inline std::string Expand(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find("$D")) != std::string::npos;) text.replace(at, 2, dir);
    return text;
}

// Sets the box of the first anchor of view whose href (or name) is target.
inline HtmlAnchor* AnchorFor(FakeView& view, std::string_view target) {
    for (HtmlAnchor* a = view.content.anchorHead; a; a = a->next) {
        if (a->href == target || a->name == target) return a;
    }
    return nullptr;
}

inline void SetBox(HtmlAnchor* anchor, int x1, int y1, int x2, int y2, int spans = 0) {
    anchor->x1 = x1;
    anchor->y1 = y1;
    anchor->x2 = x2;
    anchor->y2 = y2;
    anchor->spansLines = int16_t(spans);
}

}  // namespace links_test
