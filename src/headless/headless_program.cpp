// Documented in headless_program.h
#include "headless/headless_program.h"

#include "headless/headless_view_window.h"
#include "view/page_view.h"

namespace {

// One page's headless window with the factory's controls host and context.
class HeadlessPageViewHost final : public PageViewHost {
public:
    HeadlessPageViewHost(DeviceContext& screen, FormControlHost* controls, Clipboard* const& clipboard,
                         int width, int height)
        : m_window(width, height), m_controls(controls), m_clipboard(clipboard), m_screen(screen) {}
    // Nothing reaches the view by itself: the caller drives it.
    void Connect(PageView&) override {}
    ViewWindow& Window() override { return m_window; }
    FormControlHost* Controls() override { return m_controls; }
    DeviceContext& ScreenContext() override { return m_screen; }
    Clipboard* SelectionClipboard() override { return m_clipboard; }

private:
    HeadlessViewWindow m_window;
    FormControlHost* m_controls;
    Clipboard* const& m_clipboard;  // the factory's, as it is now
    DeviceContext& m_screen;
};

}  // namespace

// Documented in headless_program.h
HeadlessPageViewFactory::HeadlessPageViewFactory(DeviceContext& screen, FormControlHost* controls, int width,
                                                 int height)
    : m_screen(screen), m_controls(controls), m_width(width), m_height(height) {}

// Documented in headless_program.h
std::unique_ptr<PageViewHost> HeadlessPageViewFactory::CreatePageView(ChildFrameHost&) {
    return CreateFramelessPageView();
}

// Documented in headless_program.h
std::unique_ptr<PageViewHost> HeadlessPageViewFactory::CreateFramelessPageView() {
    return std::make_unique<HeadlessPageViewHost>(m_screen, m_controls, m_clipboard, m_width, m_height);
}

// Documented in headless_program.h
MessageResult HeadlessProgram::KeptMessages::Show(const std::string& text, const std::string&,
                                                  MessageButtons buttons) {
    shown.push_back(text);
    return buttons == MessageButtons::YesNo ? MessageResult::Yes : MessageResult::Ok;
}

// Documented in headless_program.h
HeadlessProgram::HeadlessProgram(AppSettings& settings, PageViewFactory& views)
    : m_app(m_host, settings, m_messages, m_launcher), m_pages(m_app, settings, m_messages, nullptr, views) {}

// Documented in headless_program.h
HeadlessProgram::~HeadlessProgram() = default;

// Documented in headless_program.h
PageDocument* HeadlessProgram::Open(const std::string& url, const std::string& path) {
    return m_pages.OpenPage(url, path);
}

// Documented in headless_program.h
PageDocument* HeadlessProgram::Document() {
    return m_pages.Shown().document;
}

// Documented in headless_program.h
PageView* HeadlessProgram::View() {
    return m_pages.ViewOf(m_pages.Shown().document);
}
