// PageViewAdapter: PageView seen as the PageViewInterface that link
// following, the history commands, the picture pass and the Font commands
// work on, and live reload starts a reloaded page through. It only forwards
// to the view's methods; the view must outlive it.
#pragma once

#include "view/navigation_host.h"

class PageView;

class PageViewAdapter final : public PageViewInterface {
public:
    explicit PageViewAdapter(PageView& view) : m_view(view) {}

    DocumentContent* Content() override;
    PageDocument* Document() override;
    ViewRect LayoutRect() const override;
    int32_t ScrollY() const override;
    void SetScrollY(int32_t y) override;
    int32_t MaxScrollY() const override;
    void SetMaxScrollY(int32_t range) override;
    void VScroll(int code, int position) override;
    void SetRelayoutPending() override;
    ViewWindow* Window() override;
    UiState& Ui() override;
    FormControlSet* FormControls() override;
    // Makes the font again on the context that made it (the page's screen
    // context); false when the style has no font yet or it cannot be made.
    bool RemakeStyleFont(int style, const StyleFontSpec& spec) override;
    int16_t ScreenLogPixelsY() const override;
    int16_t ZoomPercent() const override;
    // At once when the page has had its full layout; otherwise the view
    // keeps the name for its first full pass (PageView::OpenAtFragment).
    void ScrollToOpenedFragment(std::string_view name) override;
    void StartAt(const ScrollPlace& place) override;

    PageView& View() { return m_view; }

private:
    PageView& m_view;
};
