// OpenPage: a page opened as the program opens it, for the tests. The HTML
// is written to a file of its own in a temporary folder and opened through
// the headless program that the tools use (the document template, the
// history look-up, the read and parse, the form controls, the first full
// layout and the picture pass), at the URL given; its history entry keeps
// the name "/page.htm". The page's view, window and document are then the
// program's own: a test drives the view through its methods.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/settings.h"
#include "doc/page_document.h"
#include "headless/headless_device_context.h"
#include "headless/headless_program.h"
#include "headless/headless_view_window.h"
#include "platform/clipboard.h"
#include "view/nav_history.h"
#include "view/page_view.h"

class FormControlHost;

struct OpenPageOptions {
    // The client area of the page's window; the layout rectangle is set to
    // it after the open.
    int width = 800;
    int height = 600;
    // The zoom the page is shown at, set as the zoom commands set it.
    int16_t zoomPercent = 100;
    // Where the form controls are made (null: none are made).
    FormControlHost* controls = nullptr;
    // The context the page is laid out on; null: the page's own headless
    // context with the default metrics.
    DeviceContext* screen = nullptr;
    // Changes to the default settings (made for a program folder that does
    // not exist) before the open.
    std::function<void(AppSettings&)> settings;
    // The folder the page's file is written to (its pictures lie beside it);
    // empty: a temporary folder of its own, removed with the page.
    std::string folder;
    // The page's file name in its folder, and its URL.
    std::string fileName = "page.htm";
    std::string url = "file:///page.htm";
    // The bytes the page's file is read and parsed at a time (0: the whole
    // file, then one parse).
    std::size_t readChunk = PageDocument::kPageReadChunk;
    // Whether a large page is shown before it is read, as the program does
    // (without an event loop, ReadRest reads the rest).
    bool showLargePagesEarly = false;
};

class OpenPage {
public:
    explicit OpenPage(const std::string& html, OpenPageOptions options = {});
    ~OpenPage();
    OpenPage(const OpenPage&) = delete;
    OpenPage& operator=(const OpenPage&) = delete;

    // Whether the page opened (the file is always readable, so a test that
    // finds false has a fault of the open).
    bool Opened() const { return m_view != nullptr; }
    PageView& View() { return *m_view; }
    DocumentContent& Document() { return *m_view->Content(); }
    PageDocument& Page() { return m_view->Document(); }
    // Where Copy and a finished selection put their text from now on (null:
    // nowhere, as at first).
    void SetClipboard(Clipboard* clipboard) { m_views->SetClipboard(clipboard); }
    // The page's window, as the headless program makes it.
    HeadlessViewWindow& Window();
    // The page's own context (unused when options.screen was given).
    HeadlessDeviceContext& Context() { return m_context; }
    const HeadlessDeviceContext& Context() const { return m_context; }
    // The context the page is laid out on.
    DeviceContext& Screen() { return *m_screen; }
    HeadlessProgram& Program() { return *m_program; }
    // Reads the rest of a page shown before it was read, in the steps the
    // program's event loop takes, until the whole page is shown; returns
    // how many steps it took (0: nothing was left to read). The view is then
    // the whole page's.
    int ReadRest();
    NavHistory& History() { return m_program->App().navHistory; }
    AppSettings& Settings() { return m_settings; }
    UiState& Ui() { return m_program->App().Ui(); }
    // The folder the page's file lies in, ending without "/".
    const std::string& Folder() const { return m_folder; }

private:
    int m_width = 800;
    int m_height = 600;
    AppSettings m_settings;
    HeadlessDeviceContext m_context;
    DeviceContext* m_screen;
    std::string m_folder;
    bool m_ownFolder = false;
    std::unique_ptr<HeadlessPageViewFactory> m_views;
    std::unique_ptr<HeadlessProgram> m_program;
    PageView* m_view = nullptr;
};
