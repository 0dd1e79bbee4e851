// Documented in page_text_model.h
#include "view/page_text_model.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "doc/entities.h"
#include "doc/html_form.h"
#include "doc/save_ascii.h"
#include "platform/text_encoding.h"
#include "view/focus_ring.h"
#include "view/map_hover.h"
#include "view/page_view.h"

namespace {

// A text probe over the whole page is turned into a flat list of characters with document
// positions and a tree of nodes whose spans index that list. CharCollector receives the probe's
// elements and pieces, writes the characters with breaks and blanks between them, and notes the
// index at which each element starts. TreeBuilder then walks the element list by the same
// ordinals, opening and closing nodes on a stack, and at the end trims, boxes and prunes them. The
// probe has to run first, because the builder reads its start indices and characters. The query
// methods only read the finished model.
int ClampInt(int64_t v) {
    // A quarter of the int range leaves room to add a width or a scroll offset to a clamped value
    // without overflow.
    return int(std::clamp<int64_t>(v, INT_MIN / 4, INT_MAX / 4));
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\n' || c == '\t' || c == 0xA0;
}

bool IsWordChar(char32_t c) {
    // The apostrophe joins a word here, so "don't" is one word, whereas the test of the same name
    // in page_caret.cpp splits it. From 0x80 up every code but the no-break space counts as part
    // of a word.
    return c >= 0x80 ? c != 0xA0
                     : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '_' || c == '\'');
}

// Gathers the characters a probe pass places, with the breaks Copy writes
// between blocks and lines.
class CharCollector final : public TextPieceSink {
public:
    CharCollector(PageTextModel& model, TextEncoding encoding, const FlowStyles& flow)
        : m_model(model), m_encoding(encoding), m_flow(flow) {}

    void Element(const HtmlElement& element, uint32_t ordinal) override {
        // The largest request wins and requests do not add up: an end tag asking for two breaks
        // followed by a start tag asking for one gives two.
        m_pendingBreak = std::max(
            m_pendingBreak, AsciiBreaksOfTag(element.kind, m_flow.DisplayAt(ordinal), element.isStart != 0));
        // Ordinals the pass skipped are filled with -1, which StartOf reads as not run.
        if (ordinalStart.size() <= ordinal) ordinalStart.resize(size_t(ordinal) + 1, -1);
        // This is the index before any pending break or blank is written, so an element's span may
        // begin on one; Finish trims it off.
        ordinalStart[ordinal] = m_model.Length();
    }

    void Piece(const TextPiece& piece, DeviceContext& dc) override {
        if (!piece.visible || piece.count == 0) return;
        // The piece's line is measured from the scrolled window, and adding the scroll makes it a
        // document position: lineTop 20 at scrollY 300 becomes 320.
        const int docTop = ClampInt(int64_t(piece.lineTop) + m_model.scrollY);
        const int height = std::max(1, piece.lineHeight);
        if (piece.separator) {
            // A separator is only remembered, and written when text follows on the same line.
            // Several in a row thus give one space, at the place of the last, and one before a
            // line break gives none.
            m_pendingSpace = true;
            m_spaceAt = TextPosition{piece.ordinal, piece.raw[0]};
            m_spaceX = ClampInt(int64_t(piece.x) + m_model.scrollX);
            m_spaceWidth = dc.GetTextExtent(piece.bytes, int(piece.count));
            return;
        }
        // Nothing is put before the page's first character, whatever its tags asked for.
        if (!m_model.chars.empty()) {
            int breaks = m_pendingBreak;
            // No tag asked for a break, but the text went on to another line: a wrapped line ends
            // in one break.
            if (breaks == 0 && docTop != m_lineTop) breaks = 1;
            // A copy: the pops and pushes below may move the characters.
            const ModelChar last = m_model.chars.back();
            const TextPosition at{piece.ordinal, piece.raw[0]};
            if (breaks > 0) {
                while (!m_model.chars.empty() && m_model.chars.back().code == ' ' &&
                       m_model.chars.back().top == m_lineTop)
                    m_model.chars.pop_back();
                // At most two breaks are written, however many are pending. They have no width,
                // stand at the right edge of the character that was last before the pops, and
                // carry the text position of the piece that follows, which OffsetOf relies on.
                for (int i = 0; i < std::min(breaks, 2); ++i)
                    m_model.chars.push_back(
                        ModelChar{'\n', at, last.x + last.width, last.top, 0, last.height, true});
            } else if (m_pendingSpace) {
                m_model.chars.push_back(
                    ModelChar{' ', m_spaceAt, m_spaceX, docTop, m_spaceWidth, height, true});
            }
        }
        const int docX = ClampInt(int64_t(piece.x) + m_model.scrollX);
        size_t j = 0;
        while (j < piece.count) {
            char32_t code = 0;
            int used = 1;
            if (m_encoding == TextEncoding::Utf8) {
                // At least one byte is used up at each turn, otherwise a decoder result of 0 would
                // keep the loop from ending.
                used = std::max(1, DecodeUtf8Character(piece.bytes + j, piece.count - j, &code));
            } else {
                code = Windows1252ToUnicode(static_cast<unsigned char>(piece.bytes[j]));
            }
            // A character cut off at the end of the piece must not reach past its bytes.
            const size_t next = std::min(piece.count, j + size_t(used));
            // Both edges are measured from the start of the piece, not character by character, so
            // neighbours share an edge and rounding does not add up: extents of 14 and 21 give a
            // character 7 wide.
            const int left = j == 0 ? 0 : dc.GetTextExtent(piece.bytes, int(j));
            const int right = dc.GetTextExtent(piece.bytes, int(next));
            // raw maps the byte to its offset in the element's text; a character of several bytes
            // takes the offset of its first.
            m_model.chars.push_back(ModelChar{code, TextPosition{piece.ordinal, piece.raw[j]}, docX + left,
                                              docTop, right - left, height});
            j = next;
        }
        // The pending state is cleared only here, after visible text was written, so a break waits
        // through separators and invisible pieces until there is text to put it before.
        m_lineTop = docTop;
        m_pendingBreak = 0;
        m_pendingSpace = false;
    }

    // The first character index of each element the pass ran (-1: not run).
    std::vector<int> ordinalStart;

private:
    PageTextModel& m_model;
    TextEncoding m_encoding;
    const FlowStyles& m_flow;
    int m_pendingBreak = 0;
    bool m_pendingSpace = false;
    TextPosition m_spaceAt;
    int m_spaceX = 0;
    int m_spaceWidth = 0;
    // No line yet; clamped tops do not reach this value.
    int m_lineTop = INT_MIN;
};

std::string Trimmed(std::string_view s) {
    size_t a = 0;
    size_t z = s.size();
    while (a < z && (s[a] == ' ' || s[a] == '\n' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (z > a && (s[z - 1] == ' ' || s[z - 1] == '\n' || s[z - 1] == '\t' || s[z - 1] == '\r')) --z;
    return std::string(s.substr(a, z - a));
}

ViewRect Union(const ViewRect& a, const ViewRect& b) {
    // A box without area is left out, so an all-zero box can serve as the starting value and does
    // not pull the result to the origin.
    if (a.right <= a.left || a.bottom <= a.top) return b;
    if (b.right <= b.left || b.bottom <= b.top) return a;
    return ViewRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
}

// Builds the tree over the element list, given where each element's text
// starts in the model.
class TreeBuilder {
public:
    TreeBuilder(PageTextModel& model, const std::vector<int>& ordinalStart, TextEncoding encoding)
        : m_model(model), m_ordinalStart(ordinalStart), m_encoding(encoding) {
        PageNode document;
        document.textEnd = model.Length();
        model.nodes.push_back(std::move(document));
        // Node 0, the document, stays at the bottom of the stack. The loops over the stack stop
        // above index 0, so no tag can close it, and its end is already set to the full length.
        m_open.push_back(0);
    }

    void Walk(const DocumentContent& content) {
        uint32_t ordinal = 0;
        const FlowStyles& flow = content.flowStyles;
        // The ordinal must advance for every element, also those left by continue, since it
        // selects both the display and the start index the collector stored.
        for (const HtmlElement* e = content.elementHead; e; e = e->next, ++ordinal) {
            // The page's display: a block kind shown inline opens no block;
            // an inline kind shown as a block ends the paragraph around it.
            const std::uint8_t display = flow.DisplayAt(ordinal);
            if (display == kFlowInlineAfterBlock && e->isStart) Block(ordinal);
            // A tag shown inline does not reach Step and opens no node, so its text belongs to the
            // node around it. A control still gets its node, as it can take the focus.
            if ((display == kFlowInline || display == kFlowInlineAfterBlock) && e->kind != ELEM_TEXT) {
                if (IsFocusableControl(*e)) AddControl(*e, ordinal);
                continue;
            }
            if (display == kFlowBlock || display == kFlowListItem) Block(ordinal);
            Step(*e, ordinal);
        }
        // The ordinal is now one past the last element, so StartOf finds nothing and the nodes
        // still open end at the end of the text.
        CloseAll(ordinal);
        Finish();
    }

private:
    // The limit to Length is needed because trailing blanks are cut from the model after the
    // starts were noted: a start of 120 in a text cut to 118 becomes 118.
    int StartOf(uint32_t ordinal) const {
        // An element the pass did not run starts where the next one it ran does.
        for (size_t o = ordinal; o < m_ordinalStart.size(); ++o)
            if (m_ordinalStart[o] >= 0) return std::min(m_ordinalStart[o], m_model.Length());
        return m_model.Length();
    }

    int Open(PageRole role, const HtmlElement& e, uint32_t ordinal) {
        PageNode node;
        node.role = role;
        node.element = &e;
        node.ordinal = ordinal;
        node.textStart = StartOf(ordinal);
        node.textEnd = node.textStart;
        node.parent = m_open.back();
        // The index is returned, not a reference, because the next push_back may move all nodes.
        // Callers that take a reference must be done with it before another Open.
        const int index = int(m_model.nodes.size());
        m_model.nodes.push_back(std::move(node));
        m_model.nodes[size_t(m_model.nodes[size_t(index)].parent)].children.push_back(index);
        m_open.push_back(index);
        return index;
    }

    void Close(uint32_t ordinal) {
        const int index = m_open.back();
        m_open.pop_back();
        // An end is kept from falling before its start, so a node with no text gets an empty span.
        m_model.nodes[size_t(index)].textEnd =
            std::max(m_model.nodes[size_t(index)].textStart, StartOf(ordinal));
    }

    // The result is a position on the stack, not a node index. Two results can be compared to tell
    // which role is nested deeper, and -1, for none open, sorts below them all.
    int Depth(PageRole role) const {
        for (int i = int(m_open.size()) - 1; i > 0; --i)
            if (m_model.nodes[size_t(m_open[size_t(i)])].role == role) return i;
        return -1;
    }

    // Closes the innermost open node of role and everything inside it; the
    // open nodes of the stop roles shield outer ones (an item of an inner
    // list does not close the outer list's item).
    void CloseRole(PageRole role, uint32_t ordinal, std::initializer_list<PageRole> stops = {}) {
        for (int i = int(m_open.size()) - 1; i > 0; --i) {
            const PageRole open = m_model.nodes[size_t(m_open[size_t(i)])].role;
            // Nodes still open inside the one found are closed first, at the same ordinal, so a
            // missing end tag inside it does not leave its node on the stack.
            if (open == role) {
                while (int(m_open.size()) > i) Close(ordinal);
                return;
            }
            if (std::find(stops.begin(), stops.end(), open) != stops.end()) return;
        }
    }

    void CloseAll(uint32_t ordinal) {
        while (m_open.size() > 1) Close(ordinal);
    }

    // A block's start or end closes an open paragraph and an open link.
    void Block(uint32_t ordinal) {
        // A link has no stop roles and is closed wherever it was opened. The paragraph search
        // stops at an item or cell, so a block inside a cell leaves a paragraph outside the table
        // open.
        CloseRole(PageRole::Link, ordinal);
        CloseRole(PageRole::Paragraph, ordinal, {PageRole::ListItem, PageRole::Cell});
    }

    void Step(const HtmlElement& e, uint32_t ordinal) {
        const bool start = e.isStart == 1;
        switch (e.kind) {
            case ELEM_H1:
            case ELEM_H2:
            case ELEM_H3:
            case ELEM_H4:
            case ELEM_H5:
            case ELEM_H6:
                Block(ordinal);
                // A heading tag of any level, start or end, closes the open heading, so a missing
                // end tag does not nest the next one. The level is counted from ELEM_H1, which
                // needs the six kinds in sequence: ELEM_H3 gives 3.
                CloseRole(PageRole::Heading, ordinal, {PageRole::ListItem, PageRole::Cell});
                if (start)
                    m_model.nodes[size_t(Open(PageRole::Heading, e, ordinal))].level = e.kind - ELEM_H1 + 1;
                break;
            case ELEM_P:
                // This runs for start and end alike, so a new paragraph also ends one that had no
                // end tag.
                Block(ordinal);
                if (start) Open(PageRole::Paragraph, e, ordinal);
                break;
            case ELEM_UL:
            case ELEM_OL:
            case ELEM_MENU:
            case ELEM_DIR:
            case ELEM_DL:
                Block(ordinal);
                if (start)
                    Open(PageRole::List, e, ordinal);
                else
                    CloseRole(PageRole::List, ordinal, {PageRole::Cell});
                break;
            case ELEM_LI:
            case ELEM_DT:
            case ELEM_DD:
                Block(ordinal);
                CloseRole(PageRole::ListItem, ordinal, {PageRole::List, PageRole::Cell});
                // An item outside any list opens no node; its text stays with the node around it.
                if (start && Depth(PageRole::List) > 0) Open(PageRole::ListItem, e, ordinal);
                break;
            case ELEM_TABLE:
                Block(ordinal);
                if (start)
                    Open(PageRole::Table, e, ordinal);
                else
                    CloseRole(PageRole::Table, ordinal);
                break;
            case ELEM_TR:
                Block(ordinal);
                // The search stops at the innermost table, so a row of an inner table does not
                // close the outer table's row around it.
                CloseRole(PageRole::Row, ordinal, {PageRole::Table});
                if (start && Depth(PageRole::Table) > 0) Open(PageRole::Row, e, ordinal);
                break;
            case ELEM_TD:
            case ELEM_TH:
                Block(ordinal);
                CloseRole(PageRole::Cell, ordinal, {PageRole::Row, PageRole::Table});
                if (start && Depth(PageRole::Table) > 0) {
                    // A cell needs a row of its own table. With document, table, row, cell, table
                    // on the stack, the row is at 2 and the inner table at 4, so a row is opened
                    // first, from the cell's element. Having no row at all gives -1 and leads to
                    // the same.
                    if (Depth(PageRole::Row) < Depth(PageRole::Table)) Open(PageRole::Row, e, ordinal);
                    Open(PageRole::Cell, e, ordinal);
                }
                break;
            case ELEM_ANCHOR:
                // Any anchor tag ends the open link, whether it starts another link, only names a
                // place or is an end tag, so links do not nest.
                CloseRole(PageRole::Link, ordinal);
                // A link within the page ("#part") has only its fragment, kept
                // as its name.
                if (start && e.anchor &&
                    (!e.anchor->href.IsNull() ||
                     (!e.anchor->name.IsNull() && e.anchor->name.view().starts_with('#')))) {
                    const int index = Open(PageRole::Link, e, ordinal);
                    PageNode& node = m_model.nodes[size_t(index)];
                    if (!e.anchor->href.IsNull()) node.target = std::string(e.anchor->href.view());
                    // The name is appended only when the link has a fragment or no href; in the
                    // latter case it is the whole target.
                    if ((e.anchor->hrefFragment || e.anchor->href.IsNull()) && !e.anchor->name.IsNull())
                        node.target += std::string(e.anchor->name.view());
                }
                break;
            case ELEM_IMG:
                if (e.image) {
                    // A picture is a leaf: it is opened and closed at the same ordinal, so its
                    // span is empty and later text does not fall into it.
                    const int index = Open(PageRole::Picture, e, ordinal);
                    PageNode& node = m_model.nodes[size_t(index)];
                    node.name = Trimmed(e.image->alt);
                    // Without a size the node gets no box, but it stays in the tree, since Finish
                    // does not drop pictures.
                    if (e.image->width > 0 && e.image->height > 0) {
                        const int x = ClampInt(int64_t(e.image->x) + m_model.scrollX);
                        const int y = ClampInt(int64_t(e.image->y) + m_model.scrollY);
                        node.box = ViewRect{x, y, x + e.image->width, y + e.image->height};
                    }
                    Close(ordinal);
                }
                break;
            case ELEM_HR:
            case ELEM_PRE:
            case ELEM_BLOCKQUOTE:
            case ELEM_ADDRESS:
            case ELEM_CENTER:
            case ELEM_FORM:
            case ELEM_DIV:
                // These kinds have no role in the tree; all they do is end the open link and
                // paragraph.
                Block(ordinal);
                break;
            default:
                break;
        }
        if (IsFocusableControl(e)) AddControl(e, ordinal);
    }

    // The text of the first run after e, before any other control.
    static std::string TextAfter(const HtmlElement& e) {
        // Stopping at the next control keeps a box without a label from taking the label of the
        // box after it. Only the first run that is not blank is used.
        for (const HtmlElement* next = e.next; next && !IsFocusableControl(*next); next = next->next) {
            if (next->kind != ELEM_TEXT || next->text.IsNull()) continue;
            std::string t = Trimmed(next->text.view());
            if (!t.empty()) return t;
        }
        return {};
    }

    // The shown text before the control on its line ("Your name:" names the
    // field after it "Your name"); empty when the control starts its line.
    std::string LabelBefore(uint32_t ordinal) const {
        const int at = StartOf(ordinal);
        int a = 0, z = 0;
        if (at <= 0 || !m_model.Boundary(at - 1, TextUnit::Line, &a, &z)) return {};
        // The line is cut at the control, so text after the field does not get into its name:
        // "Your name: [field] required" gives "Your name".
        std::string label = Trimmed(m_model.Utf8(a, std::min(z, at)));
        while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
        return label;
    }

    void AddControl(const HtmlElement& e, uint32_t ordinal) {
        const int index = Open(PageRole::Control, e, ordinal);
        // The reference stays valid to the end because nothing below opens another node.
        PageNode& node = m_model.nodes[size_t(index)];
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Whatever is neither an input nor a select is read as a text area, so this may be called
        // only for elements that passed IsFocusableControl, as both callers check.
        if (e.kind == ELEM_INPUT) {
            const HtmlInput& input = *e.input;
            node.controlId = input.controlId;
            x1 = input.x1, y1 = input.y1, x2 = input.x2, y2 = input.y2;
            if (input.type == INPUT_SUBMIT || input.type == INPUT_RESET)
                node.name =
                    input.value.empty() ? (input.type == INPUT_SUBMIT ? "Submit" : "Reset") : input.value;
            else if (input.type == INPUT_CHECKBOX || input.type == INPUT_RADIO)
                node.name = TextAfter(e);  // a box's label follows it
            else
                node.name = LabelBefore(ordinal);
        } else if (e.kind == ELEM_SELECT) {
            node.controlId = e.select->controlId;
            x1 = e.select->x1, y1 = e.select->y1, x2 = e.select->x2, y2 = e.select->y2;
            node.name = LabelBefore(ordinal);
        } else {
            node.controlId = e.textArea->controlId;
            x1 = e.textArea->x1, y1 = e.textArea->y1, x2 = e.textArea->x2, y2 = e.textArea->y2;
            node.name = LabelBefore(ordinal);
        }
        // A control the layout has not placed yet has no area and keeps an empty box.
        if (x2 > x1 && y2 > y1)
            node.box =
                ViewRect{ClampInt(int64_t(x1) + m_model.scrollX), ClampInt(int64_t(y1) + m_model.scrollY),
                         ClampInt(int64_t(x2) + m_model.scrollX), ClampInt(int64_t(y2) + m_model.scrollY)};
        Close(ordinal);
    }

    // Spans start at their first shown character; text nodes take the box
    // of their characters, links their text as their name; nodes with
    // neither text nor children go.
    void Finish() {
        std::vector<PageNode>& nodes = m_model.nodes;
        for (PageNode& node : nodes) {
            // Trimming makes a span of blanks empty, which later lets its node be dropped. A
            // space, "Title" and a break at 10 to 17 become 11 to 16.
            while (node.textStart < node.textEnd && IsBlank(m_model.chars[size_t(node.textStart)].code))
                ++node.textStart;
            while (node.textEnd > node.textStart && IsBlank(m_model.chars[size_t(node.textEnd - 1)].code))
                --node.textEnd;
            // Pictures and controls were given their boxes and names when they were opened, and
            // their empty spans would wipe the box.
            if (node.role == PageRole::Picture || node.role == PageRole::Control) continue;
            ViewRect box{0, 0, 0, 0};
            for (int i = node.textStart; i < node.textEnd; ++i) {
                const ModelChar& c = m_model.chars[size_t(i)];
                // Inserted breaks have width 0 and do not widen the box.
                if (c.width > 0) box = Union(box, ViewRect{c.x, c.top, c.x + c.width, c.top + c.height});
            }
            node.box = box;
            if (node.role == PageRole::Link) node.name = m_model.Utf8(node.textStart, node.textEnd);
        }
        // Children's boxes widen their parents' (pictures and controls).
        for (size_t i = nodes.size(); i-- > 1;) {
            // The loop runs backwards because a parent has a lower index than its children: each
            // box is complete before it is passed up. For a link without text, this order makes
            // its last picture that has a name give the link its name.
            PageNode& parent = nodes[size_t(nodes[i].parent)];
            parent.box = Union(parent.box, nodes[i].box);
            if (parent.role == PageRole::Link && parent.name.empty() && nodes[i].role == PageRole::Picture)
                parent.name = nodes[i].name;
        }
        // Drop the empty ones, renumbering the rest.
        std::vector<int> renumber(nodes.size(), -1);
        std::vector<PageNode> kept;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const PageNode& node = nodes[i];
            const bool empty = node.textStart >= node.textEnd && node.children.empty() &&
                               node.role != PageRole::Picture && node.role != PageRole::Control &&
                               !(node.role == PageRole::Link && !node.name.empty());
            // Going forwards, the parent's fate is already known, and a child of a dropped node
            // goes with it. Node 0 is kept even for an empty page, so the tree has a root.
            if (i > 0 && (empty || renumber[size_t(node.parent)] < 0)) continue;
            renumber[i] = int(kept.size());
            kept.push_back(node);
        }
        for (PageNode& node : kept) {
            // Parents and children still hold old indices here. They can be translated only now,
            // because a child gets its new number after its parent.
            if (node.parent >= 0) node.parent = renumber[size_t(node.parent)];
            std::vector<int> children;
            for (int child : node.children)
                if (renumber[size_t(child)] >= 0) children.push_back(renumber[size_t(child)]);
            node.children = std::move(children);
        }
        nodes = std::move(kept);
    }

    PageTextModel& m_model;
    // Refers to the collector's own list, so the collector must outlive the builder.
    const std::vector<int>& m_ordinalStart;
    TextEncoding m_encoding;
    // Node indices of the open nodes, outermost first; the last is the parent of the next node
    // opened.
    std::vector<int> m_open;
};

}  // namespace

// Documented in page_text_model.h
const char* PageRoleName(PageRole role) {
    switch (role) {
        case PageRole::Document:
            return "document";
        case PageRole::Heading:
            return "heading";
        case PageRole::Paragraph:
            return "paragraph";
        case PageRole::List:
            return "list";
        case PageRole::ListItem:
            return "list item";
        case PageRole::Table:
            return "table";
        case PageRole::Row:
            return "row";
        case PageRole::Cell:
            return "cell";
        case PageRole::Link:
            return "link";
        case PageRole::Picture:
            return "picture";
        case PageRole::Control:
            return "control";
    }
    return "?";
}

// Documented in page_text_model.h
std::string PageTextModel::Utf8(int start, int end) const {
    // A negative or too large end means the end of the text, so 0 and -1 give all of it. start is
    // limited afterwards, against the corrected end.
    if (end < 0 || end > Length()) end = Length();
    start = std::clamp(start, 0, end);
    std::string out;
    for (int i = start; i < end; ++i) AppendUtf8(chars[size_t(i)].code, out);
    return out;
}

// Documented in page_text_model.h
bool PageTextModel::Boundary(int offset, TextUnit unit, int* start, int* end) const {
    const int n = Length();
    // An offset with no character, such as the place after the last one, has a boundary only for
    // the whole text; otherwise start and end are left as they were.
    if (offset < 0 || offset >= n) {
        if (unit == TextUnit::All) {
            *start = 0;
            *end = n;
            return true;
        }
        return false;
    }
    int a = offset;
    int z = offset + 1;
    switch (unit) {
        case TextUnit::Character:
            break;
        case TextUnit::Word:
            // The blanks after a word belong to it: in "one two" offset 1 and offset 3, the blank,
            // both give 0 to 4.
            if (IsWordChar(chars[size_t(offset)].code)) {
                while (a > 0 && IsWordChar(chars[size_t(a - 1)].code)) --a;
                while (z < n && IsWordChar(chars[size_t(z)].code)) ++z;
            } else {
                // Blanks and marks: back to the end of the word before them.
                while (a > 0 && !IsWordChar(chars[size_t(a - 1)].code)) --a;
                while (a > 0 && IsWordChar(chars[size_t(a - 1)].code)) --a;
            }
            while (z < n && IsBlank(chars[size_t(z)].code)) ++z;
            break;
        case TextUnit::Line: {
            // A break belongs to the line it ends.
            const int top = chars[size_t(offset)].code == '\n' && offset > 0 ? chars[size_t(offset - 1)].top
                                                                             : chars[size_t(offset)].top;
            // For a break, z starts on the break itself, so that the loops below add just this one
            // and do not run on into the next line. In "ab", two breaks and "cd", offsets 0 to 2
            // give 0 to 3, the second break gives 3 to 4 as a blank line, and offset 4 gives 4 to
            // 6.
            if (chars[size_t(offset)].code == '\n') z = offset;
            while (a > 0 && chars[size_t(a - 1)].code != '\n' && chars[size_t(a - 1)].top == top) --a;
            while (z < n && chars[size_t(z)].code != '\n' && chars[size_t(z)].top == top) ++z;
            while (z < n && chars[size_t(z)].code == '\n') {
                ++z;
                break;
            }
            break;
        }
        // The forward test looks at the character before z, so the closing break is included:
        // "ab", a break and "cd" give 0 to 3 for offset 1.
        case TextUnit::Paragraph:
            while (a > 0 && chars[size_t(a - 1)].code != '\n') --a;
            while (z < n && chars[size_t(z - 1)].code != '\n') ++z;
            break;
        case TextUnit::All:
            a = 0;
            z = n;
            break;
    }
    *start = a;
    *end = z;
    return true;
}

// Documented in page_text_model.h
int PageTextModel::OffsetOf(const TextPosition& p) const {
    // The binary search needs the characters in ascending order of position. It finds the first
    // one at or after p, or Length when p lies behind them all.
    const auto it =
        std::lower_bound(chars.begin(), chars.end(), p,
                         [](const ModelChar& c, const TextPosition& q) { return c.position < q; });
    // With two breaks before a word, all three entries share one position and the search finds the
    // first break; the loop then steps on to the word's first letter. Equality is tested as
    // neither being less than the other.
    int offset = int(it - chars.begin());
    // Breaks and blanks between runs carry the place of the text after them.
    while (offset + 1 < Length() && chars[size_t(offset)].inserted &&
           !(chars[size_t(offset + 1)].position < p) && !(p < chars[size_t(offset + 1)].position))
        ++offset;
    return offset;
}

// Documented in page_text_model.h
TextPosition PageTextModel::PositionOf(int offset) const {
    if (chars.empty()) return TextPosition{};
    if (offset < 0) offset = 0;
    if (offset < Length()) return chars[size_t(offset)].position;
    // One past the last character's own offset, so that a selection up to the end of the text
    // includes that character.
    TextPosition last = chars.back().position;
    ++last.offset;
    return last;
}

// Documented in page_text_model.h
int PageTextModel::OffsetAt(int x, int y) const {
    int best = -1;
    int64_t bestDy = 0;
    int64_t bestDx = 0;
    for (int i = 0; i < Length(); ++i) {
        const ModelChar& c = chars[size_t(i)];
        if (c.code == '\n') continue;
        const int64_t bottom = int64_t(c.top) + std::max(1, c.height);
        // The distance is 0 inside the character and counts from 1 outside it: top 100 with height
        // 16 gives 0 for y 115 and 1 for y 116.
        const int64_t dy = y < c.top ? c.top - y : (y >= bottom ? y - bottom + 1 : 0);
        const int64_t dx = x < c.x ? c.x - x : (x >= c.x + c.width ? x - (c.x + c.width) + 1 : 0);
        // The vertical distance decides first and the horizontal one only between equals, so a
        // point right of a short line finds that line's last character and not a nearer one on
        // another line. -1 remains when there is nothing but breaks.
        if (best < 0 || dy < bestDy || (dy == bestDy && dx < bestDx)) {
            best = i;
            bestDy = dy;
            bestDx = dx;
        }
    }
    return best;
}

// Documented in page_text_model.h
int PageTextModel::NodeOf(const HtmlElement* element) const {
    // Node 0 is the document and stands for no element. A row opened on behalf of a cell shares
    // the cell's element and comes first, so the row is what is found for it.
    for (size_t i = 1; i < nodes.size(); ++i)
        if (nodes[i].element == element) return int(i);
    return -1;
}

// Documented in page_text_model.h
ViewRect PageTextModel::ScreenBox(const ViewRect& box, int viewScrollX, int viewScrollY) const {
    return ViewRect{box.left - viewScrollX, box.top - viewScrollY, box.right - viewScrollX,
                    box.bottom - viewScrollY};
}

// Documented in page_text_model.h
std::string PageTextModel::Dump() const {
    std::string out;
    std::vector<std::pair<int, int>> stack{{0, 0}};
    while (!stack.empty()) {
        // Copied out, since the pop and the pushes below would leave a reference invalid.
        const auto [index, depth] = stack.back();
        stack.pop_back();
        const PageNode& node = nodes[size_t(index)];
        out.append(size_t(depth) * 2, ' ');
        // A line reads, for example: link "Home" -> index.htm [12,16) (8,40 32x16), with the span
        // and then the box's left, top, width and height. Level, name, target and box are left out
        // when empty.
        out += PageRoleName(node.role);
        if (node.level) out += " " + std::to_string(node.level);
        if (!node.name.empty()) out += " \"" + node.name + "\"";
        if (!node.target.empty()) out += " -> " + node.target;
        out += " [" + std::to_string(node.textStart) + "," + std::to_string(node.textEnd) + ")";
        if (node.box.right > node.box.left)
            out += " (" + std::to_string(node.box.left) + "," + std::to_string(node.box.top) + " " +
                   std::to_string(node.box.right - node.box.left) + "x" +
                   std::to_string(node.box.bottom - node.box.top) + ")";
        out += "\n";
        // Pushed in reverse, so that the first child is popped and written first.
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
    return out;
}

// Documented in page_text_model.h
std::optional<PageTextModel> BuildPageTextModel(PageView& view) {
    if (!view.Content()) return std::nullopt;
    PageTextModel model;
    // The scroll must be in the model before the probe, because the collector adds it to each
    // piece.
    model.scrollX = view.Layout().scrollX;
    model.scrollY = view.Layout().scrollY;
    CharCollector collector(model, view.Encoding(), view.Content()->flowStyles);
    // The band is in window coordinates and reaches from above the start of the document to far
    // below its end: at scrollY 300 its top is -301, so text scrolled out of sight is collected
    // too.
    const ViewRect band{view.Layout().layoutRect.left, ClampInt(-int64_t(view.Layout().scrollY) - 1),
                        view.Layout().layoutRect.right, INT_MAX / 4};
    if (!view.Selection().ProbeText(band, collector)) return std::nullopt;
    while (!model.chars.empty() && IsBlank(model.chars.back().code)) model.chars.pop_back();
    // Made only after the trailing blanks are gone, because the document node takes its end from
    // the length of the text at this moment.
    TreeBuilder tree(model, collector.ordinalStart, view.Encoding());
    tree.Walk(*view.Content());
    // An ismap picture inside a link names the targets of its map file's
    // regions.
    for (PageNode& node : model.nodes) {
        // This runs after the tree is finished, as pruning has renumbered the parents. Only a
        // picture directly inside a link node qualifies; a parent of 0 is the document.
        if (node.role != PageRole::Picture || !node.element->image->isMap || node.parent <= 0) continue;
        const PageNode& link = model.nodes[size_t(node.parent)];
        if (link.role != PageRole::Link || !link.element->anchor || link.element->anchor->href.IsNull())
            continue;
        const std::string mapPath = MapFilePath(view.ShownUrl(), link.element->anchor->href.view());
        if (mapPath.empty()) continue;
        const MapRegions regions = ReadMapRegions(mapPath);
        for (const MapRegion& region : regions.regions) {
            // The targets are joined by blanks, the default one last: a.htm and b.htm with the
            // default c.htm give "a.htm b.htm c.htm".
            if (!node.target.empty()) node.target += " ";
            node.target += region.url;
        }
        if (!regions.defaultTarget.empty())
            node.target += (node.target.empty() ? "" : " ") + regions.defaultTarget;
    }
    return model;
}
