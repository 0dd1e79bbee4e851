// LayoutPass: the working state of one layout pass (the pen, the line, the
// indent, the text modes, the list state, the current link) and the small
// operations every rule shares: NewLine, isVisible, the guarded line break,
// lineStartX and wrapLimit. A pass makes one of these, hands it to the rule
// of each element, and writes the pen back into the page's layout record
// (render/page_layout.h) when it ends.
//
// Coordinates: view coordinates (client pixels, y downward) everywhere except
// the element checkpoints, which are document coordinates (view y +
// scrollY, view x + scrollX).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "doc/document_content.h"
#include "platform/device_context.h"
#include "platform/view_window.h"
#include "render/block_boxes.h"
#include "render/line_buffer.h"
#include "render/page_floats.h"
#include "render/page_flow.h"
#include "render/page_fonts.h"

struct LayoutMemo;
struct PageLayout;
struct PassInputs;
struct PassResult;

// Number of list levels that have an item counter. Deeper lists share the
// counter of the tenth level; a list item outside any list counts nothing.
inline constexpr int kListLevels = 10;

// The list state of a pass. It is created afresh by every pass.
struct ListState {
    int16_t listLevel = -1;  // nesting depth, 0 inside the outermost list; never below -1
    int16_t listKind = 0;    // 0 none, -1 bullets, 1 numbers (one value for all levels)
    int16_t itemCount[kListLevels] = {};
    int16_t listJustClosed = 0;
    int16_t markerDone = 0;
    int16_t markedLevel = 0;
    int16_t markedCount = 0;

    // The counter of the current level: levels 0 to 9 have their own, deeper
    // levels share the tenth, and outside any list there is none (null).
    int16_t* CurrentCounter() {
        if (listLevel < 0) return nullptr;
        return &itemCount[listLevel < kListLevels ? listLevel : kListLevels - 1];
    }
    int16_t CurrentCount() const {
        if (listLevel < 0) return 0;
        return itemCount[listLevel < kListLevels ? listLevel : kListLevels - 1];
    }
};

// A temporary font made for runs, kept by the layout record so that a page with
// thousands of bold or linked runs does not make thousands of fonts; it is
// made on a pass's context, the only one it may be selected into.
struct RunFontEntry {
    StyleFontSpec spec;
    std::unique_ptr<DeviceFont> font;  // null when the font could not be made
};

// Where a list item, definition or table cell began its first line, so that
// a block that starts it adds no break of its own (the marker stays on the
// line of the block's text); and whether the definition data being laid
// out held a paragraph, after which the next term starts a paragraph too.
struct ItemStart {
    int32_t lineTop = INT32_MIN;  // document y of the item's first line; INT32_MIN: none
    int16_t inDefinition = 0;
    int16_t definitionHeldBlock = 0;
    // Open DL tags: a list inside a definition is indented one step further.
    int16_t definitionDepth = 0;
    // Document y of the line a nested DL's end left the pen on (its next
    // term takes that line), INT32_MIN: none.
    int32_t definitionClosedTop = INT32_MIN;
    // Document y of the line a DIV's or CENTER's tag broke to (the pen was
    // mid-line), INT32_MIN: none. A paragraph that starts there leaves one
    // blank line, not two.
    int32_t sectionBreakTop = INT32_MIN;
};

// The alignment blocks give their lines: DIV and CENTER nest (each end
// returns to the alignment around it), a paragraph's or heading's lasts to
// its end or the next block.
inline constexpr int kAlignLevels = 16;
struct BlockAlign {
    std::uint8_t saved[kAlignLevels] = {};  // lineAlign around each open DIV or CENTER
    int16_t depth = 0;                      // open DIV and CENTER tags (deeper ones keep no value)
    std::uint8_t aroundParagraph = 0;       // lineAlign around the aligned paragraph or heading
    std::uint8_t inParagraph = 0;           // an aligned paragraph or heading is open
};

struct TableGeometry;

// Tables laid out as grids may nest this deep; a table deeper than that
// flows as its cells' text does outside a grid.
inline constexpr int kTableDepth = 4;

// One grid table the walk is inside: its geometry (render/table_layout.h),
// its top left corner in document coordinates, the next of its cells to
// start, and what its start tag found (to give back at its end).
struct TableFrame {
    TableGeometry* table = nullptr;
    int32_t top = 0;
    int32_t left = 0;
    int32_t rowTop = 0;  // document y of the current row's top
    uint32_t nextCell = 0;
    int16_t savedIndent = 0;
    uint8_t savedAlign = 0;
    int32_t savedBoxLeft = 0;
    int32_t savedBoxRight = 0;
    bool savedBoxed = false;
};

// The grid tables the walk is inside, outermost first; flatDepth counts the
// tables opened beyond kTableDepth (their cells flow).
struct TableStack {
    TableFrame frames[kTableDepth];
    int16_t depth = 0;
    int16_t flatDepth = 0;
};

struct LayoutPass {
    LayoutPass(DeviceContext& dc, DocumentContent& document, PageLayout& layout, const PassInputs& inputs,
               PassResult& result);

    DeviceContext& dc;
    DocumentContent& document;
    PageLayout& layout;
    const PassInputs& inputs;
    PassResult& result;

    bool fullPass = false;      // relayoutPending was set: store checkpoints and results
    bool printingPass = false;  // the inputs say the pass prints
    ViewRect clip;              // the band (the inputs' band, or layoutRect when there is none)
    bool ended = false;         // a stop or page-break check ended the pass
    bool useMemo = false;       // a repaint that has the memo of a full pass over its list
    // How the current line is aligned between its start and the wrap limit
    // when it is placed: 0 left, 1 centre, 2 right.
    std::uint8_t lineAlign = 0;  // 0 left, 1 centre, 2 right
    // The lines a full pass collects before it draws them (line_buffer.h).
    LineBuffer line;
    // The font the pass last selected (null: the context's default) and
    // the background of the text cells.
    DeviceFont* selectedFont = nullptr;
    ColorRef background = 0;

    // The pen. penX keeps to 16 bits (see SetPenX); penY and lineTop are 32 bits.
    int32_t penX = 0;
    int32_t penY = 0;
    int32_t lineTop = 0;
    int16_t lineHeight = 0;
    int16_t lineExtent = 0;
    int16_t indent = 0;

    int16_t inTitle = 0;
    // The style a heading or PRE set for its block (STYLE_NORMAL outside
    // them), and how many TT, CODE and SAMP are open inside it: their end
    // returns to the block's style, and inside a heading they keep its size
    // and weight in the fixed-width face.
    int16_t blockStyle = 0;
    int16_t fixedDepth = 0;
    // The kFont bits the page's styles give the text run being laid out
    // (DocumentContent::textFonts); 0 outside page-styled runs.
    uint8_t pageFont = 0;
    // The page's sizes, faces and line heights of the run (render/page_fonts.h).
    PageFontPen pageFonts;
    int16_t inPre = 0;
    int16_t inPlain = 0;
    // The blank rule: two runs that meet mid-line are joined by a blank
    // exactly when the page has white space where they meet. joinX and
    // joinLineTop: where the last flowing run left the pen (document
    // coordinates; INT32_MIN before any); whiteSeen: the page has white
    // space since then (its trailing blank, a blank run, or line ends that
    // made no run); separatorDue: the run being placed gets a separator
    // blank when it does not start a line.
    int16_t whiteSeen = 0;
    int32_t joinX = INT32_MIN;
    int32_t joinLineTop = INT32_MIN;
    bool separatorDue = true;
    // A table cell's gap was just placed: the next text gets no separator.
    int16_t cellStart = 0;
    int16_t linkStartPending = 0;
    int32_t firstPageBreak = 0;
    ListState list;
    ItemStart itemStart;
    BlockAlign blockAlign;
    FlowPen flow;
    HtmlAnchor* currentLink = nullptr;

    // Inside a grid cell the lines start and wrap at the cell's content box
    // (document x of its left and right edges) instead of the page margins.
    bool boxed = false;
    // Nothing placed in the cell yet: a block that starts it adds no break.
    bool cellFresh = false;
    int32_t boxLeft = 0;
    int32_t boxRight = 0;
    TableStack tables;
    // The floats the pen is in or beside (render/page_floats.h).
    FloatPen floats;
    // The block boxes the pen is inside (render/block_boxes.h).
    BoxPen boxPen;
    // The right edge (page x) of the widest table the pass has placed, for
    // the page's width.
    int64_t tableRight = 0;
    // A measuring walk (render/table_layout.cpp) runs the rules with nothing
    // drawn, no page breaks and no stop, and records how far right and down
    // the placed content reached; narrowest: every blank is a line break
    // and no word is cut (the narrowest width the content can take).
    bool measuring = false;
    bool narrowest = false;
    bool widest = false;  // measuring the widest content (no wrap)
    int64_t measureRight = 0;
    int64_t measureBottom = 0;
    // Set by a rule that places a whole run of elements itself (a nested
    // table measured as one block): the measuring walk goes on after it.
    bool skipSet = false;
    bool nestedSeen = false;     // a measuring walk placed a nested table as one block
    int16_t tablesMeasured = 0;  // tables whose cells the measuring walks are in
    const HtmlElement* skipTo = nullptr;
    uint32_t skipOrdinal = 0;  // skipTo's ordinal

    // What the pass has selected, so that a restored snapshot can select it
    // again: the style of currentFont and the text colour.
    int currentStyle = 0;
    ColorRef textColour = 0;

    // Highest document y any line of the pass has reached so far (line tops,
    // pen positions and line bottoms): a snapshot taken before an element
    // records it, so a repaint knows that nothing before that element can
    // draw in its band.
    int32_t maxReachY = INT32_MIN;

    // The element being run and its ordinal, the length of its text (a text
    // element's, measured once however many lines it takes), and whether its
    // text positions are wanted (the inputs' textProbe is set, or the
    // selection reaches the element): then rawOffsets holds the raw offset of
    // each byte of the collapsed run and pieceRaw those of the piece being
    // placed.
    const HtmlElement* element = nullptr;
    uint32_t ordinal = 0;
    size_t textLength = 0;
    bool positionsWanted = false;
    // The element is hidden by visibility: its text takes its room but is
    // neither drawn nor reported to the probe.
    bool inkless = false;
    std::vector<uint32_t> rawOffsets;
    std::vector<uint32_t> pieceRaw;

    // The text buffer of one run: grows to the run's length, so that runs of
    // any length are placed whole.
    std::string textBuffer;

    // The pictures whose device bitmap this pass has made again. A full
    // pass rebuilds each picture's device bitmap, but a file shown by many
    // <IMG> tags is one shared picture: it is rebuilt at its first drawing
    // in the pass only.
    std::unordered_set<const DibFile*> rebuiltPictures;

    // lineStartX = layoutRect.left + indent + 12 - scrollX.
    int32_t LineStartX() const;
    // wrapLimit = layoutRect.right - scrollX - 12.
    int32_t WrapLimit() const;

    // Sets penX, kept within the 16 bits of the checkpoints: a line that runs
    // past 32767 pixels stays at the last x (every pass does the same, so
    // repaints still agree with full passes).
    void SetPenX(int64_t x);
    // penY += step, kept within 32 bits.
    void AddPenY(int64_t step);

    // NewLine(step): penX = lineStartX; penY += step; lineTop = penY;
    // lineExtent = lineHeight.
    void NewLine(int64_t step);
    // The draw test of a line whose top is y.
    bool isVisible(int32_t y) const;
    // The same for a line of the given height and extent.
    bool isVisibleWith(int64_t y, int lineHeight, int lineExtent) const;
    // NewLine(lineHeight) followed by the checks of a line break inside text:
    // on a printing pass the page-break check, then on a repaint pass the stop
    // check; when neither ends the pass, lineExtent = lineHeight. Returns false
    // when the pass has ended (ended is then set).
    bool GuardedLineBreak();
    // The stop check of a repaint pass: lineTop >= clip.bottom ends it.
    bool StopCheck();

    // Records that the pass reached document y (for maxReachY).
    void Reach(int64_t viewY);
};

// Clamps a value to the range of the layout's 16-bit fields (the pen's x,
// line heights, element start columns, picture sizes, font heights), so that
// a huge page saturates instead of wrapping.
inline int16_t Clamp16(int64_t value) {
    return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}
// Clamps a value to the 32-bit range.
inline int32_t Clamp32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
