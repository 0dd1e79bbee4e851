// Select and copy: the view's selection of page text, made with the pointer
// (drag, double click for a word, triple click for a line, Shift+click to
// extend) or Select All, drawn by the layout pass, and copied as UTF-8 plain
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

class PageView;
struct HtmlElement;

// The pointer's selecting gesture between a press and its release.
struct SelectionGesture {
    bool pressed = false;     // the left button is down on the page
    bool dragging = false;    // it moved far enough to select
    bool selected = false;    // the press made a selection (word, line, Shift+click)
    int pressX = 0;
    int pressY = 0;
    bool hasAnchor = false;   // where the selection grows from
    TextPosition anchor;
};

// A press further than this (in x or y) from where it began selects.
inline constexpr int kDragDistance = 3;

// The element at ordinal, or null past the end (through the memo's
// snapshots when it is valid, so at most 63 steps from one).
HtmlElement* ElementAtOrdinal(const PageView& view, uint32_t ordinal);

// Runs a repaint pass over band (view coordinates) with drawing off on the
// view's paintContext, reporting to sink. False (nothing run) without a
// paint context or page, or while a full pass is due.
bool ProbeText(PageView& view, const ViewRect& band, TextPieceSink& sink);

// The text position nearest to the view point (x, y): on the line under the
// point, the character boundary nearest to x; off every line, the nearest
// line's. Empty when no text lies within 100 pixels.
std::optional<TextPosition> TextPositionAt(PageView& view, int x, int y);
// The word under the point (letters, digits and non-ASCII bytes of one
// element's text), and the line under it (its first to its last piece).
std::optional<TextRange> WordAt(PageView& view, int x, int y);
std::optional<TextRange> LineAt(PageView& view, int x, int y);

// The text of range as it is shown: UTF-8; one space between runs where
// the page shows one; a line break where a line of the page breaks; a blank
// line where Save as ASCII writes one (headings, paragraphs, block quotes,
// tables), and one line break where it writes one.
std::string TextOfRange(PageView& view, const TextRange& range);

// The whole page, for Select All.
TextRange WholePage(const PageView& view);

// Makes range the selection (an empty range clears it) and repaints the
// window when it changed.
void SetSelection(PageView& view, const TextRange& range);

// Edit > Copy: the selection's text to the view's clipboard. False when
// nothing is selected or there is no clipboard.
bool CopySelection(PageView& view);

// The pointer gesture (see PageView::OnLButtonPress and its companions).
void SelectionPress(PageView& view, int x, int y, bool shift, int clicks);
void SelectionDrag(PageView& view, int x, int y);
// Returns whether the release ends a plain click: one that did not move or
// select, which then follows the link under the press.
bool SelectionRelease(PageView& view, int x, int y);
