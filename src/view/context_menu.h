// The page's context menu (right button, or the Menu key): Back, Forward,
// Reload, Copy, Select All and Find..., and on a link Copy Link Location and
// Open Link. The platform shows the menu; each choice is routed through the
// main frame like any menu command, so whichever part handles a command runs
// it. The two link commands are handled here, on the link under the point
// where the menu was opened.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class PageView;

// The menu's commands in their order; 0 stands for a separator. The link
// items come last and are shown only over a link.
std::span<const uint16_t> ContextMenuCommands(bool onLink);

// The context menu of one page view, and the point it was opened at.
class ContextMenu {
public:
    explicit ContextMenu(PageView& view) : m_view(view) {}
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

    // The menu opens at (x, y), view coordinates: remembers the point and
    // tells whether a link lies there.
    bool OpenAt(int x, int y);

    // The absolute URL of the link at the menu's point ("" when none): as
    // the status line names it, a fragment-only link as the page's URL with
    // it.
    std::string LinkLocation() const;

    // ID_COPY_LINK_LOCATION puts LinkLocation on the clipboard (the host's);
    // ID_OPEN_LINK follows the link at the menu's point as a click there
    // would. Returns false for other commands.
    bool RunCommand(uint16_t id);

private:
    PageView& m_view;
    int m_x = 0;
    int m_y = 0;
};
