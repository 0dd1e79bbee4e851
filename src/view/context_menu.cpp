// Documented in context_menu.h
#include "view/context_menu.h"

#include <algorithm>
#include <array>

#include "platform/command_ids.h"
#include "view/link_hit_test.h"
#include "view/page_view.h"
#include "doc/shown_page.h"
#include "doc/url.h"

namespace {

constexpr std::array<uint16_t, 11> kMenu = {ID_NAV_PREVIOUS, ID_NAV_NEXT,        ID_RELOAD, 0,
                                            ID_EDIT_COPY,    ID_EDIT_SELECT_ALL, ID_EDIT_FIND, 0,
                                            ID_COPY_LINK_LOCATION, ID_OPEN_LINK, 0};
constexpr std::size_t kPageItems = 7;   // up to Find...
constexpr std::size_t kLinkItems = 10;  // with the separator and the two link items

int16_t Coordinate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

HtmlText LinkAtMenuPoint(const PageView& view) {
    if (!view.document) return HtmlText();
    return HitTestLink(*view.document, view.layout.layoutRect, Coordinate(view.contextMenuX),
                       Coordinate(view.contextMenuY));
}

}  // namespace

// Documented in context_menu.h
std::span<const uint16_t> ContextMenuCommands(bool onLink) {
    return std::span<const uint16_t>(kMenu.data(), onLink ? kLinkItems : kPageItems);
}

// Documented in context_menu.h
bool OpenContextMenuAt(PageView& view, int x, int y) {
    view.contextMenuX = x;
    view.contextMenuY = y;
    return !LinkAtMenuPoint(view).IsNull();
}

// Documented in context_menu.h
std::string ContextLinkLocation(const PageView& view) {
    const HtmlText link = LinkAtMenuPoint(view);
    if (link.IsNull()) return std::string();
    const std::string_view text = link.view();
    const std::string base = view.shownPage ? view.shownPage->Url() : std::string();
    if (text.starts_with('#')) return base.substr(0, base.find('#')) + std::string(text);
    return AbsoluteUrl(base, text);
}

// Documented in context_menu.h
bool RunContextMenuCommand(PageView& view, uint16_t id) {
    switch (id) {
        case ID_COPY_LINK_LOCATION: {
            const std::string location = ContextLinkLocation(view);
            if (!location.empty() && view.copyToClipboard) view.copyToClipboard(location);
            return true;
        }
        case ID_OPEN_LINK:
            view.OnLButtonDown(view.contextMenuX, view.contextMenuY);  // the view may be gone now
            return true;
        default:
            return false;
    }
}
