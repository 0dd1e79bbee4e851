// Documented in page_caret.h
#include "view/page_caret.h"

#include <algorithm>

#include "view/page_text_model.h"
#include "view/page_view.h"

namespace {

// The caret is an offset between characters of the page's text model, and that model is built
// afresh from the view for every toggle on, key and move. Key turns an arrow, Home or End into a
// new offset, sets the selection between the anchor and that offset, and lets Follow scroll until
// the caret's line shows. The place to draw is kept in document coordinates, so Box only has to
// subtract the scroll. Offsets hold for one element list alone: m_page remembers which, and a
// different list sends the caret back to offset 0 in Key and hides it in Box.
bool IsWordChar(char32_t c) {
    return c >= 0x80
               ? c != 0xA0
               : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_');
}

// The caret's place (document coordinates) before character offset, or
// after the last one.
ViewRect CaretPlace(const PageTextModel& model, int offset) {
    if (model.Length() == 0) return ViewRect{0, 0, 1, 1};
    if (offset < model.Length()) {
        const ModelChar& c = model.chars[size_t(offset)];
        return ViewRect{c.x, c.top, c.x + 1, c.top + std::max(1, c.height)};
    }
    // After the last character the caret stands on its right edge: x 40 with width 7 gives a caret
    // from 47 to 48.
    const ModelChar& c = model.chars.back();
    return ViewRect{c.x + c.width, c.top, c.x + c.width + 1, c.top + std::max(1, c.height)};
}

}  // namespace

// Documented in page_caret.h
void PageCaret::Toggle(PageView& view) {
    m_on = !m_on;
    if (!m_on) {
        if (view.Window()) view.Window()->InvalidateAll(false);
        return;
    }
    std::optional<PageTextModel> model = BuildPageTextModel(view);
    m_offset = 0;
    if (model) {
        // Both tops are document coordinates. With scrollY 500 the first character whose top is
        // 500 or more is taken, so a line cut by the window's upper edge is passed over; when none
        // qualifies the offset stays 0.
        const int top = view.Layout().scrollY;
        for (int i = 0; i < model->Length(); ++i) {
            if (model->chars[size_t(i)].top >= top) {
                m_offset = i;
                break;
            }
        }
    }
    m_anchor = m_offset;
    m_page = view.Content() ? view.Content()->elementHead : nullptr;
    if (model) m_place = CaretPlace(*model, m_offset);
    if (view.Window()) view.Window()->InvalidateAll(false);
}

// Documented in page_caret.h
bool PageCaret::Key(PageView& view, CaretKey key, bool shift, bool word) {
    if (!m_on || !view.Content()) return false;
    std::optional<PageTextModel> model = BuildPageTextModel(view);
    if (!model || model->Length() == 0) return false;
    if (m_page != view.Content()->elementHead) {
        m_offset = m_anchor = 0;
        m_page = view.Content()->elementHead;
    }
    const int n = model->Length();
    // The model was just rebuilt and may be shorter than when the offset was set. n itself is
    // valid: it is the place after the last character.
    int at = std::clamp(m_offset, 0, n);
    const auto code = [&](int i) { return model->chars[size_t(i)].code; };
    switch (key) {
        case CaretKey::Left:
            // In "one two" a word move left goes from 7 to 4 and then to 0; to the right it goes
            // from 0 to 4, past the blank.
            if (word) {
                while (at > 0 && !IsWordChar(code(at - 1))) --at;
                while (at > 0 && IsWordChar(code(at - 1))) --at;
            } else if (at > 0) {
                --at;
            }
            break;
        case CaretKey::Right:
            if (word) {
                while (at < n && IsWordChar(code(at))) ++at;
                while (at < n && !IsWordChar(code(at))) ++at;
            } else if (at < n) {
                ++at;
            }
            break;
        case CaretKey::Home:
        case CaretKey::End: {
            int a = 0, z = 0;
            if (model->Boundary(std::min(at, n - 1), TextUnit::Line, &a, &z)) {
                if (key == CaretKey::Home) {
                    at = a;
                } else {
                    at = z;
                    // The line's range includes the break that ends it, and End stops before that
                    // break: "abc" and a break give 0 to 4, so the caret goes to 3.
                    if (at > a && at <= n && code(at - 1) == '\n') --at;
                }
            }
            break;
        }
        case CaretKey::Up:
        case CaretKey::Down: {
            // The x to keep is read from the present place at each move, so after a short line the
            // following moves go on from that line's x.
            const ViewRect here = CaretPlace(*model, at);
            int a = 0, z = 0;
            if (!model->Boundary(std::min(at, n - 1), TextUnit::Line, &a, &z)) break;
            // The next line's characters begin after this line's end (or end
            // before its start); the one nearest to the caret's x.
            int best = -1;
            // A blank line (a break between blocks) holds no place.
            const auto blank = [&](int b, int e) {
                for (int i = b; i < e; ++i)
                    if (code(i) != '\n') return false;
                return true;
            };
            if (key == CaretKey::Down) {
                int b = 0, e = 0;
                while (z < n && model->Boundary(z, TextUnit::Line, &b, &e) && blank(b, e) && e > z) z = e;
                // When only blank lines were left, z has reached n, best stays -1 and the caret
                // does not move.
                if (z < n && model->Boundary(z, TextUnit::Line, &b, &e)) {
                    // The line's own break is a candidate too. With characters at x 0, 8 and 16
                    // and the break at 24, a caret coming from x 100 lands on the break, which is
                    // the end of the line.
                    for (int i = b; i < e; ++i)
                        if (best < 0 || std::abs(model->chars[size_t(i)].x - here.left) <
                                            std::abs(model->chars[size_t(best)].x - here.left))
                            best = i;
                }
            } else if (a > 0) {
                int b = 0, e = 0;
                while (a > 0 && model->Boundary(a - 1, TextUnit::Line, &b, &e) && blank(b, e) && b < a) a = b;
                if (a > 0 && model->Boundary(a - 1, TextUnit::Line, &b, &e)) {
                    for (int i = b; i < e; ++i)
                        if (best < 0 || std::abs(model->chars[size_t(i)].x - here.left) <
                                            std::abs(model->chars[size_t(best)].x - here.left))
                            best = i;
                }
            }
            if (best >= 0) at = best;
            break;
        }
    }
    m_offset = at;
    if (!shift) m_anchor = at;
    const int a = std::min(m_anchor, m_offset), z = std::max(m_anchor, m_offset);
    // An empty range clears the selection, which is what a move without Shift does, since it has
    // just put the anchor on the caret.
    view.Selection().Set(a < z ? TextRange{model->PositionOf(a), model->PositionOf(z)} : TextRange{});
    Follow(view, *model);
    if (view.Window()) view.Window()->InvalidateAll(false);
    return true;
}

// Documented in page_caret.h
void PageCaret::MoveTo(PageView& view, int offset) {
    std::optional<PageTextModel> model = BuildPageTextModel(view);
    if (!model) return;
    m_offset = m_anchor = std::clamp(offset, 0, model->Length());
    m_page = view.Content() ? view.Content()->elementHead : nullptr;
    m_place = CaretPlace(*model, m_offset);
    // While caret browsing is off the offset and place are still stored, but the view is not
    // scrolled.
    if (m_on) Follow(view, *model);
}

// Documented in page_caret.h
std::optional<ViewRect> PageCaret::Box(const PageView& view) const {
    if (!m_on || !view.Content() || m_page != view.Content()->elementHead) return std::nullopt;
    const int x = view.Layout().scrollX, y = view.Layout().scrollY;
    return ViewRect{m_place.left - x, m_place.top - y, m_place.right - x, m_place.bottom - y};
}

void PageCaret::Follow(PageView& view, const PageTextModel& model) {
    const ViewRect place = CaretPlace(model, std::clamp(m_offset, 0, model.Length()));
    m_place = place;
    const int height = view.Layout().layoutRect.bottom - view.Layout().layoutRect.top;
    // Line by line, as the arrows scroll, until the caret's line is shown.
    for (int i = 0; i < 100000; ++i) {
        const int top = place.top - view.Layout().scrollY;
        const int before = view.Layout().scrollY;
        if (top < 0)
            view.OnVScroll(SB_LINEUP, 0);
        else if (top + (place.bottom - place.top) > height)
            view.OnVScroll(SB_LINEDOWN, 0);
        else
            break;
        // A step that left scrollY as it was would do the same again, so the loop ends here.
        if (view.Layout().scrollY == before) break;
    }
}
