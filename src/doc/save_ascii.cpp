// Documented in save_ascii.h
#include "doc/save_ascii.h"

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

BlockPiece BlockPieceOf(int kind) {
    switch (BlockKindOf(kind).text) {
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
    bool atLineStart = false;
    // The blank rule: a run that follows another run gets its blank only when
    // the page has white space between them (the first run's trailing blank,
    // the second's leading one, a blank run, or line ends that made no run);
    // after anything else that writes it gets one as before.
    bool afterText = false;
    bool whiteSeen = false;
    bool inPre = false;
    const std::vector<std::uint32_t>& whiteAfter = document.whiteAfter;
    std::size_t whiteIndex = 0;
    std::uint32_t ordinal = 0;
    auto markWhite = [&] {
        while (whiteIndex < whiteAfter.size() && whiteAfter[whiteIndex] < ordinal) ++whiteIndex;
        if (whiteIndex < whiteAfter.size() && whiteAfter[whiteIndex] == ordinal) whiteSeen = true;
    };
    for (const HtmlElement* e = document.elementHead; e != nullptr; e = e->next, ++ordinal) {
        if (e->kind == ELEM_TEXT) {
            std::string_view text = e->text.view();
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
        if (e->kind == ELEM_TR || (e->kind >= ELEM_DIV && e->kind <= ELEM_SUMMARY)) {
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
        BlockPiece block = BlockPieceOf(e->kind);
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

// Documented in save_ascii.h
int AsciiBreaksOfTag(int kind) {
    const BlockPiece piece = BlockPieceOf(kind);
    if (!piece.known) return 0;
    return piece.text == kParagraphEnd ? 2 : 1;
}
