// Table grids. A table's cells are laid out in columns that line up across
// its rows. The first time a full pass reaches a table it reads the table's
// structure (rows, cells, spans, widths, spacing), measures every cell's
// narrowest and widest content with measuring walks (the same rules with
// nothing drawn), and keeps the result in the layout memo under the table's
// start tag. Column widths and row heights follow from the width the table
// has; the cells are then walked as ever, each with the pen confined to its
// box (lines start at its left edge and wrap at its right), its rows
// starting at the row's top and the row as tall as its tallest cell.
// Repaints and print take the geometry from the memo.
#pragma once

#include <cstdint>
#include <vector>

#include "doc/html_element.h"

struct LayoutPass;

struct TableCellBox {
    const HtmlElement* start = nullptr;  // the TD or TH start tag
    uint32_t startOrdinal = 0;           // its ordinal in the element list
    const HtmlElement* end = nullptr;    // the element after its content (null: the list's end)
    uint32_t row = 0;
    uint32_t col = 0;
    uint32_t colSpan = 1;
    uint32_t rowSpan = 1;
    int32_t minWidth = 0;  // narrowest and widest content, measured
    int32_t maxWidth = 0;
    int32_t width = 0;  // the width attribute: pixels, or percent when percent is set; 0 none
    bool percent = false;
    bool header = false;
    uint8_t align = 0;         // 0 left, 1 centre, 2 right
    uint8_t valign = 1;        // 0 top, 1 middle, 2 bottom
    int32_t height = 0;        // content height at the laid-out width
    int32_t fitHeight = 0;     // content height when nothing wraps (the widest walk's)
    bool heightKnown = false;  // fitHeight holds (no nested table was measured as a block)
};

struct TableGeometry {
    const HtmlElement* end = nullptr;           // the table's end tag, or null
    const HtmlElement* captionStart = nullptr;  // a caption before the first cell: its start tag
    const HtmlElement* captionEnd = nullptr;    // and its end tag
    uint32_t captionOrdinal = 0;                // the caption start tag's ordinal
    uint32_t endOrdinal = 0;                    // the end tag's ordinal
    int32_t captionWidth = 0;                   // its widest line
    int32_t border = 0;
    int32_t spacing = 2;
    int32_t padding = 1;
    int32_t width = 0;  // the width attribute, as for cells
    bool percent = false;
    uint8_t align = 0;
    uint32_t rowCount = 0;
    uint32_t colCount = 0;
    std::vector<TableCellBox> cells;  // in list order (so by row)
    // Per row: the last row any cell of this row or an earlier one reaches.
    std::vector<uint32_t> reachEnd;

    bool measured = false;
    std::vector<int32_t> colMin, colMax;
    std::vector<int32_t> colPercent;     // a column's percent width, 0 none
    int32_t minWidth = 0, maxWidth = 0;  // of the whole table

    int32_t laidFor = -1;                    // the room the widths and heights below were made for
    std::vector<int32_t> colX, colWidth;     // from the table's left edge
    std::vector<int32_t> rowTop, rowHeight;  // from the table's top
    int32_t boxWidth = 0, boxHeight = 0;

    // The cell's edges (border included) across and down, from the table's corner.
    int32_t CellLeft(const TableCellBox& c) const { return colX[c.col]; }
    int32_t CellWidth(const TableCellBox& c) const;
    int32_t CellHeight(const TableCellBox& c) const;
    // The space between a cell's edge and its content.
    int32_t Inset() const { return padding + (border > 0 ? 1 : 0); }
};

// The number of cells of a table, and the ordinal of the start tag of its
// cell k (below the count).
uint32_t CellCount(const TableGeometry& table);
uint32_t CellOrdinal(const TableGeometry& table, uint32_t k);

// The rules of TABLE, CAPTION, TR, TD and TH inside grids: true when the
// element was handled (else the flowing rules apply, as for cells outside
// any table).
bool ApplyTableRule(LayoutPass& pass, const HtmlElement& element);

// Draws the grid lines of the tables the pass stands inside (after a repaint
// restored a snapshot taken inside them).
void DrawOpenTableGrids(LayoutPass& pass);

// Records how far the content of a measuring walk reached (the pen moved).
void NoteMeasured(LayoutPass& pass);

// The structure of the table whose start tag is start: rows, cells, spans
// and the attributes; nothing measured. Public for the tests.
// start is the element of ordinal startOrdinal; the elements hidden[]
// marks kHiddenNone (by ordinal; empty: none) are no part of the grid.
void ReadTableStructure(const HtmlElement& start, TableGeometry& table, uint32_t startOrdinal = 0,
                        const std::vector<uint8_t>* hidden = nullptr);

// Column widths from the measured minimum and maximum for the room the
// table has, then its column edges.
void DistributeColumns(TableGeometry& table, int32_t room);
