// Documented in context_menu.h
#include "view/context_menu.h"

#include <algorithm>
#include <array>

#include "doc/shown_page.h"
#include "doc/url.h"
#include "platform/command_ids.h"
#include "view/link_hit_test.h"
#include "view/page_view.h"

namespace {

// Supplies the page menu's command list and carries out its two link commands. OpenAt stores a
// point, not a link, so LinkLocation and RunCommand act on whatever the layout has there when they
// run. OpenAt must therefore come first; until then the point is (0, 0).
constexpr std::array<uint16_t, 11> kMenu = {
    ID_NAV_PREVIOUS,       ID_NAV_NEXT,  ID_RELOAD, 0, ID_EDIT_COPY, ID_EDIT_SELECT_ALL, ID_EDIT_FIND, 0,
    ID_COPY_LINK_LOCATION, ID_OPEN_LINK, 0};
// Stops before the separator at index 7, so the shorter menu does not end in one.
constexpr std::size_t kPageItems = 7;   // up to Find...
constexpr std::size_t kLinkItems = 10;  // with the separator and the two link items

// Clamps before narrowing: 40000 becomes 32767, where a bare cast would wrap to -25536.
int16_t Coordinate(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

HtmlText LinkAt(const PageView& view, int x, int y) {
    if (!view.Content()) return HtmlText();
    return HitTestLink(*view.Content(), view.Layout().layoutRect, Coordinate(x), Coordinate(y));
}

}  // namespace

// Documented in context_menu.h
std::span<const uint16_t> ContextMenuCommands(bool onLink) {
    return std::span<const uint16_t>(kMenu.data(), onLink ? kLinkItems : kPageItems);
}

// Documented in context_menu.h
bool ContextMenu::OpenAt(int x, int y) {
    m_x = x;
    m_y = y;
    return !LinkAt(m_view, m_x, m_y).IsNull();
}

// Documented in context_menu.h
std::string ContextMenu::LinkLocation() const {
    const HtmlText link = LinkAt(m_view, m_x, m_y);
    if (link.IsNull()) return std::string();
    const std::string_view text = link.view();
    const std::string base = m_view.ShownUrl();
    // The old fragment is cut first: page#a with link #b gives page#b. Without a '#', find returns
    // npos and substr keeps the whole base.
    if (text.starts_with('#')) return base.substr(0, base.find('#')) + std::string(text);
    return AbsoluteUrl(base, text);
}

// Documented in context_menu.h
bool ContextMenu::RunCommand(uint16_t id) {
    switch (id) {
        case ID_COPY_LINK_LOCATION: {
            const std::string location = LinkLocation();
            if (!location.empty()) m_view.Host().CopyToClipboard(location);
            return true;
        }
        case ID_OPEN_LINK:
            // Nothing after this call may touch m_view.
            m_view.OnLButtonDown(m_x, m_y);  // the view may be gone now
            return true;
        default:
            return false;
    }
}
