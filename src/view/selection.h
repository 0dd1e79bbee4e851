// Select and copy: the view's selection of page text, made with the pointer
// (drag, double click for a word, triple click for a paragraph, Shift+click
// to extend) or Select All, drawn by the layout pass, and copied as UTF-8 plain
// text.
//
// Positions under the pointer and the text of a range come from the layout
// itself: a repaint pass over a band, run with drawing off on the context
// the view last painted with, reports every piece of text it places with its
// geometry (render/text_positions.h). Nothing of the page's layout is kept
// beyond the element checkpoints and the layout memo that every full pass
// makes anyway; a probe keeps the pieces of its own band while it runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/view_window.h"
#include "render/text_positions.h"

class DeviceContext;
class PageView;
class ViewHost;
struct HtmlElement;

// The pointer's selecting gesture between a press and its release.
struct SelectionGesture {
    bool pressed = false;   // the left button is down on the page
    bool dragging = false;  // it moved far enough to select
    bool selected = false;  // the press made a selection (word, line, Shift+click)
    int pressX = 0;
    int pressY = 0;
    bool hasAnchor = false;  // where the selection grows from
    TextPosition anchor;
};

// A press further than this (in x or y) from where it began selects.
inline constexpr int kDragDistance = 3;

// The selection of one page view, the pointer's gesture that makes it and
// the probes that find the text under a point.
class PageSelection {
public:
    explicit PageSelection(PageView& view) : m_view(view) {}
    PageSelection(const PageSelection&) = delete;
    PageSelection& operator=(const PageSelection&) = delete;

    // The selection as every pass draws it, with the desktop's highlight
    // colours (taken from host when it gives them).
    const SelectionPaint& Paint() const { return m_paint; }
    const TextRange& Range() const { return m_paint.range; }
    void TakeHighlightColours(ViewHost& host);
    // The pointer's gesture between a press and its release.
    const SelectionGesture& Gesture() const { return m_gesture; }
    // Where a shift press extends the selection from.
    void Anchor(const TextPosition& at);

    // While a probe runs, the passes report their text pieces to it.
    TextPieceSink* Probe() const { return m_probe; }
    // The context of the latest screen paint (not a probe's), which probes
    // run on; the platform says when it goes.
    void Painted(DeviceContext& dc);
    void ContextGone(const DeviceContext* dc);

    // The element at ordinal, or null past the end (through the memo's
    // snapshots when it is valid, so at most 63 steps from one).
    HtmlElement* ElementAt(uint32_t ordinal) const;

    // Runs a repaint pass over band (view coordinates) with drawing off on the
    // latest paint context, reporting to sink. False (nothing run) without a
    // paint context or page, or while a full pass is due.
    bool ProbeText(const ViewRect& band, TextPieceSink& sink);

    // The text position nearest to the view point (x, y): on the line under
    // the point, the character boundary nearest to x; off every line, the
    // nearest line's. Empty when no text lies within 100 pixels.
    std::optional<TextPosition> PositionAt(int x, int y);
    // The word under the point (letters, digits and non-ASCII bytes of one
    // element's text), and the line under it (its first to its last piece).
    std::optional<TextRange> WordAt(int x, int y);
    std::optional<TextRange> LineAt(int x, int y);
    // The paragraph under the point: the text between the elements around
    // it that start a line of the page's own (blocks, line breaks, cells),
    // however the window wraps it; in preformatted text the line.
    std::optional<TextRange> ParagraphAt(int x, int y);

    // The text of range as it is shown: UTF-8; one space between runs where
    // the page shows one and where the window's width wraps a line; a line
    // break where the page itself breaks one (a line break, a block, the
    // line end of preformatted text); a
    // blank line where Save as ASCII writes one (headings, paragraphs, block
    // quotes, tables), and one line break where it writes one.
    std::string TextOf(const TextRange& range);

    // The whole page, for Select All.
    TextRange WholePage() const;

    // Makes range the selection (an empty range clears it) and repaints the
    // window when it changed.
    void Set(const TextRange& range);

    // Edit > Copy: the selection's text to the host's clipboard. False when
    // nothing is selected or there is no clipboard.
    bool Copy();

    // The pointer gesture (see PageView::OnLButtonPress and its companions).
    void Press(int x, int y, bool shift, int clicks);
    void Drag(int x, int y);
    // Returns whether the release ends a plain click: one that did not move
    // or select, which then follows the link under the press.
    bool Release(int x, int y);

private:
    PageView& m_view;
    SelectionPaint m_paint;
    SelectionGesture m_gesture;
    TextPieceSink* m_probe = nullptr;
    DeviceContext* m_paintContext = nullptr;
};
