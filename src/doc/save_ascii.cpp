// Documented in save_ascii.h
#include "doc/save_ascii.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "doc/form_controls.h"
#include "doc/tag_table.h"
#include "platform/text_encoding.h"

namespace {

// Line ends are the platform's own, LF.
constexpr std::string_view kLineEnd = "\n";
constexpr std::string_view kParagraphEnd = "\n\n";
// A rule is a line of exactly 80 dashes, the width of a text screen.
constexpr std::string_view kRuleLine =
    "\n--------------------------------------------------------------------------------\n";
static_assert(kRuleLine.size() == 1 + 80 + 1);

// What a block-level element writes, and whether it counts as a line start.
struct BlockPiece {
    std::string_view text;
    bool known;
};

BlockPiece BlockPieceOf(BlockKind row) {
    switch (row.text) {
        case BlockText::ParagraphEnd:
            return {kParagraphEnd, true};
        case BlockText::LineEnd:
            return {kLineEnd, true};
        case BlockText::RuleLine:
            return {kRuleLine, true};
        case BlockText::None:
            break;
    }
    return {{}, false};
}

// The characters of a control's text as the field shows them: code points of
// a UTF-8 text, bytes of any other.
std::size_t CharacterCount(const std::string& text) {
    if (ChooseTextEncoding(text.data(), text.size()) != TextEncoding::Utf8) return text.size();
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

bool HasControl(int16_t controlId) {
    return controlId > 0;
}

// The text of the control with that id, empty without a control or host.
std::string ControlText(FormControlHost* host, int16_t controlId) {
    if (host == nullptr || !HasControl(controlId)) return std::string();
    return host->GetText(controlId);
}

void WriteInput(const HtmlInput& input, FormControlHost* host, std::string& archive) {
    switch (input.type) {
        case INPUT_TEXT:
        case INPUT_INT:
        case INPUT_FLOAT:
        case INPUT_URL:
            archive += " [";
            if (input.masked) {
                // A password field's text is no part of the saved page: one
                // "*" per character stands for it.
                archive.append(CharacterCount(ControlText(host, input.controlId)), '*');
            } else {
                archive += ControlText(host, input.controlId);
            }
            archive += "] ";
            break;
        case INPUT_CHECKBOX:
        case INPUT_RADIO:
            if (host != nullptr && HasControl(input.controlId))
                archive += host->GetCheck(input.controlId) ? " x " : " o ";
            break;
        case INPUT_SUBMIT:
        case INPUT_RESET:
            archive += " <";
            if (host != nullptr && HasControl(input.controlId)) archive += ButtonCaption(input);
            archive += "> ";
            break;
        default:
            // INPUT_DATE has an edit control but, as the other types without
            // a text form, writes nothing.
            break;
    }
}

void WriteSelect(const HtmlSelect& select, std::string& archive) {
    archive += " [";
    for (const HtmlOption* option = select.firstOption; option != nullptr; option = option->next) {
        if (option->currentSelected == 1 && option->text) archive += *option->text;
    }
    archive += "] ";
}

// Appends a run as the screen shows it: a no-break space is a blank (the
// bytes C2 A0 of a UTF-8 run, the byte A0 of any other).
void AppendShownText(std::string_view text, std::string& archive) {
    if (text.find('\xa0') == std::string_view::npos) {
        archive.append(text);
        return;
    }
    const bool utf8 = ChooseTextEncoding(text.data(), text.size()) == TextEncoding::Utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (utf8 && text[i] == '\xc2' && i + 1 < text.size() && text[i + 1] == '\xa0') {
            archive += ' ';
            ++i;
        } else if (!utf8 && text[i] == '\xa0') {
            archive += ' ';
        } else {
            archive += text[i];
        }
    }
}

// Tables nested deeper than this are written as their cells' text runs on.
constexpr int kTableDepth = 4;

// Save as ASCII over a stretch of the element list: the state of the blank
// rule and the line start, kept from element to element.
struct AsciiWriter {
    const std::vector<std::uint32_t>& whiteAfter;
    FormControlHost* host;
    int tableDepth = 0;
    bool atLineStart = false;
    // The blank rule: a run that follows another run gets its blank only when
    // the page has white space between them (the first run's trailing blank,
    // the second's leading one, a blank run, or line ends that made no run);
    // after anything else that writes it gets one as before.
    bool afterText = false;
    bool whiteSeen = false;
    bool inPre = false;
    std::size_t whiteIndex = 0;
    // What the page's styles hide (DocumentContent::hidden).
    const std::vector<std::uint8_t>* hidden = nullptr;
    std::uint8_t HiddenAt(std::uint32_t ordinal) const {
        return hidden && ordinal < hidden->size() ? (*hidden)[ordinal] : kShown;
    }
    // How they change the flow (DocumentContent::flowStyles): the block
    // row of an element, as the layout takes it.
    const FlowStyles* flow = nullptr;
    BlockKind RowOf(const HtmlElement& e, std::uint32_t ordinal) const {
        return FlowBlockKindOf(e.kind, flow ? flow->DisplayAt(ordinal) : std::uint8_t(kFlowAsKind),
                               e.isStart != 0);
    }

    // Writes the elements from first (whose ordinal is ordinal) up to end
    // (exclusive; null: the list's end).
    void Write(const HtmlElement* from, const HtmlElement* stop, std::uint32_t ordinal, std::string& archive);
    // A table whose start tag is e: its cells in columns padded with blanks.
    // Returns the table's end tag (null: the list's end) and its ordinal.
    const HtmlElement* WriteTable(const HtmlElement* e, std::uint32_t& ordinal, std::string& archive);
};

// The columns a line of text takes: characters of UTF-8 text, else bytes.
std::size_t Columns(std::string_view line) {
    if (ChooseTextEncoding(line.data(), line.size()) != TextEncoding::Utf8) return line.size();
    std::size_t count = 0;
    for (unsigned char c : line) count += (c & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

struct AsciiCell {
    std::vector<std::string> lines;
    std::uint32_t col = 0;
    std::uint32_t span = 1;
};

const HtmlElement* AsciiWriter::WriteTable(const HtmlElement* table, std::uint32_t& ordinal,
                                           std::string& archive) {
    // The rows and their cells: each cell's elements written on their own.
    std::vector<std::vector<AsciiCell>> rows;
    std::vector<std::size_t> widths;
    const HtmlElement* e = table->next;
    std::uint32_t at = ordinal + 1;
    int depth = 0;
    bool rowOpen = false;
    const HtmlElement* cellStart = nullptr;
    std::uint32_t cellOrdinal = 0;
    std::uint32_t cellSpan = 1;
    auto closeCell = [&](const HtmlElement* stop) {
        if (!cellStart) return;
        AsciiWriter cell{whiteAfter, host, tableDepth + 1};
        cell.hidden = hidden;
        cell.flow = flow;
        cell.atLineStart = true;
        std::string text;
        cell.Write(cellStart->next, stop, cellOrdinal + 1, text);
        AsciiCell out;
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t to = text.find('\n', from);
            if (to == std::string::npos) to = text.size();
            std::string line = text.substr(from, to - from);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
            out.lines.push_back(std::move(line));
            from = to + 1;
        }
        while (!out.lines.empty() && out.lines.back().empty()) out.lines.pop_back();
        while (!out.lines.empty() && out.lines.front().empty()) out.lines.erase(out.lines.begin());
        std::uint32_t col = 0;
        for (const AsciiCell& c : rows.back()) col = c.col + c.span;
        out.col = col;
        out.span = cellSpan;
        if (out.span == 1) {
            if (widths.size() <= col) widths.resize(col + 1, 0);
            for (const std::string& line : out.lines) widths[col] = std::max(widths[col], Columns(line));
        }
        rows.back().push_back(std::move(out));
        cellStart = nullptr;
    };
    for (; e; e = e->next, ++at) {
        if (HiddenAt(at) == kHiddenNone) continue;
        if (e->kind == ELEM_TABLE) {
            if (e->isStart) {
                ++depth;
            } else if (depth == 0) {
                break;
            } else {
                --depth;
            }
            continue;
        }
        if (depth > 0) continue;
        if (e->kind == ELEM_TR || e->kind == ELEM_THEAD || e->kind == ELEM_TBODY || e->kind == ELEM_TFOOT) {
            closeCell(e);
            rowOpen = false;
            if (e->kind == ELEM_TR && e->isStart) {
                rows.emplace_back();
                rowOpen = true;
            }
        } else if (e->kind == ELEM_TD || e->kind == ELEM_TH) {
            closeCell(e);
            if (!e->isStart) continue;
            if (!rowOpen) {
                rows.emplace_back();
                rowOpen = true;
            }
            cellStart = e;
            cellOrdinal = at;
            cellSpan = 1;
            if (!e->text.IsNull()) {
                const std::string_view body = e->text.view();
                const std::size_t k = body.find("colspan=");
                if (k != std::string_view::npos) {
                    std::size_t v = k + 8;
                    if (v < body.size() && (body[v] == '"' || body[v] == '\'')) ++v;
                    std::uint32_t n = 0;
                    while (v < body.size() && body[v] >= '0' && body[v] <= '9' && n < 1000)
                        n = n * 10 + (body[v++] - '0');
                    cellSpan = std::clamp<std::uint32_t>(n, 1, 1000);
                }
            }
        }
    }
    closeCell(e);
    ordinal = at;
    // Each row as many lines as its tallest cell, the cells one blank apart.
    for (const std::vector<AsciiCell>& row : rows) {
        std::size_t height = 0;
        for (const AsciiCell& c : row) height = std::max(height, c.lines.size());
        for (std::size_t k = 0; k < height; ++k) {
            std::string line;
            std::size_t column = 0;  // where the cell starts
            std::size_t cursor = 0;
            for (const AsciiCell& c : row) {
                std::size_t width = 0;
                for (std::uint32_t i = c.col; i < c.col + c.span && i < widths.size(); ++i)
                    width += widths[i] + (i > c.col ? 1 : 0);
                column = 0;
                for (std::uint32_t i = 0; i < c.col && i < widths.size(); ++i) column += widths[i] + 1;
                if (k < c.lines.size() && !c.lines[k].empty()) {
                    if (cursor < column)
                        line.append(column - cursor, ' ');
                    else if (cursor > column && cursor > 0)
                        line += ' ';
                    line += c.lines[k];
                    cursor = std::max(cursor, column) + Columns(c.lines[k]);
                }
                (void)width;
            }
            archive += line;
            archive += kLineEnd;
        }
    }
    return e;
}

void AsciiWriter::Write(const HtmlElement* from, const HtmlElement* stop, std::uint32_t ordinal,
                        std::string& archive) {
    auto markWhite = [&] {
        while (whiteIndex < whiteAfter.size() && whiteAfter[whiteIndex] < ordinal) ++whiteIndex;
        if (whiteIndex < whiteAfter.size() && whiteAfter[whiteIndex] == ordinal) whiteSeen = true;
    };
    whiteIndex =
        std::size_t(std::lower_bound(whiteAfter.begin(), whiteAfter.end(), ordinal) - whiteAfter.begin());
    for (const HtmlElement* e = from; e != nullptr && e != stop; e = e->next, ++ordinal) {
        // What the page's styles hide is not shown text; its white space
        // still counts between the runs around it.
        if (const std::uint8_t h = HiddenAt(ordinal);
            h == kHiddenNone || (h == kHiddenInkless && e->kind == ELEM_TEXT)) {
            markWhite();
            continue;
        }
        if (e->kind == ELEM_TABLE && e->isStart && tableDepth < kTableDepth) {
            markWhite();
            if (!atLineStart) archive += kLineEnd;
            archive += kLineEnd;
            e = WriteTable(e, ordinal, archive);
            archive += kLineEnd;
            atLineStart = true;
            afterText = false;
            if (!e || e == stop) break;
            continue;
        }
        if (e->kind == ELEM_TEXT) {
            std::string_view text = e->text.view();
            // The page's white-space, as the layout takes it.
            const RunWhiteSpace white =
                flow && !inPre ? RunWhiteSpaceOf(flow->WhiteSpaceAt(ordinal)) : RunWhiteSpace{};
            if (white.lineEndBefore && !text.empty()) {
                text.remove_prefix(1);
                archive += kLineEnd;
                atLineStart = true;
                afterText = false;
            }
            if (white.keepBlanks && !text.empty()) {
                AppendShownText(text, archive);
                atLineStart = false;
                afterText = true;
                whiteSeen = text.back() == ' ' || text.back() == '\t';
                markWhite();
                continue;
            }
            std::size_t first = 0;
            while (first < text.size() && text[first] == ' ') ++first;
            const bool leadingWhite =
                !text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r');
            if (text.empty()) {
                markWhite();
                continue;
            }
            // Outside preformatted text the run's trailing blanks are the
            // blank rule's to write: one where runs meet, none at a line end.
            std::size_t end = text.size();
            if (!inPre)
                while (end > first && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
            if (end == first && !inPre) {
                whiteSeen = true;
                markWhite();
                continue;
            }
            if (!atLineStart && (!afterText || whiteSeen || leadingWhite)) archive += ' ';
            AppendShownText(text.substr(first, end - first), archive);
            atLineStart = text.back() == '\n';
            const char last = text.back();
            afterText = true;
            whiteSeen = last == ' ' || last == '\t' || last == '\n' || last == '\r';
            markWhite();
            continue;
        }
        markWhite();
        if (e->kind == ELEM_PRE) inPre = e->isStart != 0;
        if (e->kind == ELEM_TR && !e->isStart) continue;  // a row's end writes nothing
        const BlockKind row = RowOf(*e, ordinal);
        if (e->kind == ELEM_TR || row.layout == BlockLayout::Section) {
            // A new line unless the text already stands at one (no blank line).
            if ((e->isStart || e->kind != ELEM_TR) && !atLineStart) {
                archive += kLineEnd;
                atLineStart = true;
            }
            afterText = false;
            continue;
        }
        if (e->kind == ELEM_TD || e->kind == ELEM_TH) {
            // Cells of a row are apart: the next run gets its blank.
            if (e->isStart) afterText = false;
            continue;
        }
        BlockPiece block = BlockPieceOf(row);
        if (block.known) {
            archive += block.text;
            atLineStart = true;
            afterText = false;
            continue;
        }
        if (e->kind == ELEM_INPUT) {
            if (const HtmlInput* input = e->input) {
                WriteInput(*input, host, archive);
                atLineStart = false;
                afterText = false;
            }
        } else if (e->kind == ELEM_SELECT) {
            if (const HtmlSelect* select = e->select) {
                WriteSelect(*select, archive);
                atLineStart = false;
                afterText = false;
            }
        } else if (e->kind == ELEM_TEXTAREA) {
            if (const HtmlTextArea* area = e->textArea) {
                archive += kLineEnd;
                archive += '[';
                archive += ControlText(host, area->controlId);
                archive += "] ";
                atLineStart = false;
                afterText = false;
            }
        }
    }
}

}  // namespace

// Documented in save_ascii.h
void WriteAsciiText(DocumentContent& document, std::string_view currentUrl, FormControlSet* controls,
                    std::string& archive) {
    FormControlHost* host = controls != nullptr ? controls->Host() : nullptr;
    if (controls != nullptr) {
        for (HtmlForm* form = document.formHead; form != nullptr; form = form->next)
            ReadBackForm(*controls, *form);
    }

    archive += currentUrl;
    archive += kLineEnd;
    AsciiWriter writer{document.whiteAfter, host};
    writer.hidden = &document.hidden;
    writer.flow = &document.flowStyles;
    writer.Write(document.elementHead, nullptr, 0, archive);
}

// Documented in save_ascii.h
int AsciiBreaksOfTag(int kind, std::uint8_t flowDisplay, bool start) {
    const BlockPiece piece = BlockPieceOf(FlowBlockKindOf(kind, flowDisplay, start));
    if (!piece.known) return 0;
    return piece.text == kParagraphEnd ? 2 : 1;
}
