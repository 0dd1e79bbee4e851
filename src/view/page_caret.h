// Caret browsing (F7): a text caret in the page's shown text, moved by the
// arrows (a character, or a line at the same x), Home and End (the line's
// ends) and Ctrl+Left and Ctrl+Right (a word); with Shift the move extends
// the selection from where it began. The caret is an offset into the page's
// text model (view/page_text_model.h), so a screen reader reads the same
// offsets; it starts at the first character shown in the window and the
// view scrolls to keep it in sight.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/view_window.h"

class PageView;
class PageTextModel;

enum class CaretKey { Left, Right, Up, Down, Home, End };

class PageCaret {
public:
    bool On() const { return m_on; }
    // F7: on (the caret at the first character in the window) or off.
    void Toggle(PageView& view);
    // A key while on; false when off or there is no text. word: Ctrl held.
    bool Key(PageView& view, CaretKey key, bool shift, bool word);
    int Offset() const { return m_offset; }
    // Puts the caret at offset (a screen reader's request).
    void MoveTo(PageView& view, int offset);
    // The caret's line in view coordinates (one pixel wide), while on; its
    // place is taken when it moves (a zoom shows it again after the next
    // move).
    std::optional<ViewRect> Box(const PageView& view) const;

private:
    void Follow(PageView& view, const PageTextModel& model);

    bool m_on = false;
    int m_offset = 0;
    int m_anchor = 0;
    ViewRect m_place{0, 0, 0, 0};  // document coordinates
    const void* m_page = nullptr;  // the element list the offsets are for
};
