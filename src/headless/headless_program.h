// The program without a screen, for pellix-tool and the layout tests: the
// application object (ViewerApp, never started, so it has no main frame and
// no main window) and the program's document template, which opens pages
// through a HeadlessPageViewFactory. A page opens exactly as the program
// opens it (history look-up, read and parse with the local pictures, the text
// encoding, the form controls, the first full layout, the picture pass, the
// history record); only the platform parts are headless.
//
// HeadlessPageViewFactory gives every page a HeadlessViewWindow of a fixed
// client size, the form controls host, the clipboard and the context it was
// made with. The window paints nothing by itself (it has no paint handler):
// what is drawn is what the caller paints on the context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/document_template.h"
#include "app/page_view_factory.h"
#include "app/viewer_app.h"
#include "platform/frame_host.h"
#include "platform/launcher.h"
#include "platform/message_box.h"

class Clipboard;
class DeviceContext;
class FormControlHost;

class HeadlessPageViewFactory final : public PageViewFactory {
public:
    // screen: the context the pages make their fonts on and are laid out on;
    // controls: where their form controls are made (may be null: none are
    // made); width x height: the client area of their windows. Each must
    // outlive the pages.
    HeadlessPageViewFactory(DeviceContext& screen, FormControlHost* controls, int width, int height);
    // Where the pages copy their selection to from now on (null: nowhere, as
    // at first); it must outlive them.
    void SetClipboard(Clipboard* clipboard) { m_clipboard = clipboard; }

    // The same window for a page window frame or none.
    std::unique_ptr<PageViewHost> CreatePageView(ChildFrameHost& frame) override;
    std::unique_ptr<PageViewHost> CreateFramelessPageView() override;
    DeviceContext& WindowlessScreen() override { return m_screen; }

private:
    DeviceContext& m_screen;
    FormControlHost* m_controls;
    Clipboard* m_clipboard = nullptr;
    int m_width;
    int m_height;
};

class HeadlessProgram {
public:
    // settings and views must outlive the program.
    HeadlessProgram(AppSettings& settings, PageViewFactory& views);
    ~HeadlessProgram();
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    // Opens the file at path as the page shown, url being its URL
    // (DocumentTemplate::OpenPage). Null when it cannot be opened; the
    // message the program would show is in Messages().
    PageDocument* Open(const std::string& url, const std::string& path);

    // The page shown: its document and its view (null before an open).
    PageDocument* Document();
    PageView* View();
    ViewerApp& App() { return m_app; }
    PageDocumentTemplate& Pages() { return m_pages; }
    // The messages shown, oldest first.
    const std::vector<std::string>& Messages() const { return m_messages.shown; }

private:
    // Start-up is never run: no main window is asked for.
    class NoWindowHost final : public ProgramHost {
    public:
        void SetDialogColours(DialogRgb, DialogRgb) override {}
        std::unique_ptr<FrameHost> CreateMainWindow(FrameEvents&) override { return nullptr; }
        bool LoadLinkCursor() override { return false; }
    };
    // Keeps every message and answers it with its first button.
    class KeptMessages final : public MessageBox {
    public:
        MessageResult Show(const std::string& text, const std::string& caption,
                           MessageButtons buttons) override;
        std::vector<std::string> shown;
    };
    // Starts no program.
    class NoLauncher final : public Launcher {
    public:
        bool Launch(const std::string&, const std::string&) override { return false; }
    };

    NoWindowHost m_host;
    KeptMessages m_messages;
    NoLauncher m_launcher;
    ViewerApp m_app;
    PageDocumentTemplate m_pages;
};
