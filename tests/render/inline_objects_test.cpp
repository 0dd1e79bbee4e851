// Pictures and form fields in the text flow, with the fixed metrics: the
// picture rule (line height, the pen after pictures, the break for wide
// pictures, the alt text), the boxes of every input type, selection lists
// and text areas with the moves of their controls on full and repaint
// passes, the 25-list limit, the retry of controls at paint, and the repaint
// property for generated pages that hold pictures and fields.
#include <gtest/gtest.h>

#include <memory>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "render/inline_page.h"
#include "render/layout_harness.h"

using forms_test::InlinePage;

namespace {

// ---- Pictures ----

TEST(ImageRule, TwoPicturesOfDifferentHeightsOnOneLine) {
    // Normal font -12: cells 15 high, bytes 6 wide, lines 18 high; margins 12.
    InlinePage page("<img src=a.bmp><img src=b.bmp> after<br>next");
    page.GiveBitmap(0, 50, 40);
    page.GiveBitmap(1, 30, 60);
    page.Full();
    EXPECT_EQ(page.Bitmaps(), (std::vector<std::string>{"12,12 50x40", "62,12 30x60"}));
    // The line is 60 tall; the text after stands on its bottom: 60 - 18 below its top.
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"92,54: ", "98,54:after", "12,72:next"}));
    EXPECT_EQ(page.Image(0).x, 12);
    EXPECT_EQ(page.Image(0).y, 12);
    EXPECT_EQ(page.Image(1).x, 62);
    EXPECT_EQ(page.Image(1).height, 60);
    EXPECT_EQ(page.Image(1).width, 30);
}

TEST(ImageRule, TextBeforeAndAfterThePictureShareABaseline) {
    InlinePage page("before <img src=a.bmp> after");
    page.GiveBitmap(0, 20, 50);
    page.Full();
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"12,44:before", "68,44: ", "74,44:after"}));
    EXPECT_EQ(page.Bitmaps(), (std::vector<std::string>{"48,12 20x50"}));
}

// A centred line moves its picture, its link's box and its field with its
// text: "a" (6), the picture (20), " bb" (18) and the field (size 2: 4 +
// (6 + 12) * 2 / 2 + 14 = 32 with its gap) end at 88, which leaves 700 of
// the line free: 350 to the right. A repaint places them alike.
TEST(ImageRule, CentredLineMovesItsBoxes) {
    InlinePage page(
        "<form action=f><center>a <a href=x><img src=a.bmp> bb</a><input name=q size=2></center></form>");
    page.GiveBitmap(0, 20, 10);
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full);
        if (full)
            page.Full();
        else
            page.Repaint(ViewRect{0, 0, 800, 600}, 0);
        EXPECT_EQ(page.Texts(), (std::vector<std::string>{"362,33:a", "388,33: ", "394,33:bb"}));
        EXPECT_EQ(page.Bitmaps(), (std::vector<std::string>{"368,33 20x10"}));
        EXPECT_EQ(page.Image(0).x, 368);
        const HtmlAnchor* link = page.Document().anchorHead;
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->x1, 368);
        EXPECT_EQ(link->x2, 406);
        EXPECT_EQ(page.Input(0).x1, 410);
        EXPECT_EQ(page.Input(0).x2, 438);
        const HeadlessControl* field = page.Window(page.Input(0).controlId);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->x, 410);
    }
}

struct WideCase {
    const char* name;
    const char* html;
    int width;
    int x;
    int y;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const WideCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// wrapLimit is 800 - 12 = 788; a line starts at x 12, its text lines are 18 high.
const WideCase kWideCases[] = {
    {"ExactlyFillsTheLineStays", "<img src=a.bmp>", 776, 12, 12},
    {"OnePixelTooWideAtLineStartLeavesAnEmptyLine", "<img src=a.bmp>", 777, 12, 30},
    {"WiderThanThePage", "<img src=a.bmp>", 1200, 12, 30},
    {"ExactlyFillsTheRestAfterText", "ab <img src=a.bmp>", 788 - 24, 24, 12},
    {"DoesNotFitTheRestAfterText", "ab <img src=a.bmp>", 788 - 23, 12, 30},
};

class WidePictureTest : public testing::TestWithParam<WideCase> {};

TEST_P(WidePictureTest, BreaksOnlyWhenPastWrapLimit) {
    const WideCase& c = GetParam();
    InlinePage page(c.html);
    page.GiveBitmap(0, c.width, 20);
    page.Full();
    EXPECT_EQ(page.Image(0).x, c.x);
    EXPECT_EQ(page.Image(0).y, c.y);
    ASSERT_EQ(page.Bitmaps().size(), 1u);
    EXPECT_EQ(page.Bitmaps()[0],
              std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) + "x20");
}

INSTANTIATE_TEST_SUITE_P(Widths, WidePictureTest, testing::ValuesIn(kWideCases),
                         [](const testing::TestParamInfo<WideCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(ImageRule, PictureWithoutBitmapShowsItsAltText) {
    InlinePage page("<img src=gone.gif alt=\"[gone]\"> x <img src=none.gif> y");
    page.Full();
    // No separator blank before or after an alt text; the text after it gets one.
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"12,12:[gone]", "48,12: ", "54,12:x",
                                                      "60,12: ", "66,12: ", "72,12:y"}));
    EXPECT_TRUE(page.Bitmaps().empty());
    EXPECT_EQ(page.Image(0).width, 0) << "the box is not written";
}

TEST(ImageRule, PictureReanchorsAPendingLinkStart) {
    InlinePage page("<a href=x.htm><img src=a.bmp></a>");
    page.GiveBitmap(0, 30, 30);
    page.Full();
    const HtmlAnchor& link = *page.Document().anchorHead;
    EXPECT_EQ(link.x1, 12);
    EXPECT_EQ(link.y1, 12 - 18 / 5);
}

TEST(ImageRule, PicturesOutsideTheBandAreNotDrawn) {
    InlinePage page("<img src=a.bmp><br><br><br><br><br><br><br><br><br><br><img src=b.bmp>", -12, 800, 100);
    page.GiveBitmap(0, 10, 10);
    page.GiveBitmap(1, 10, 10);
    page.Full();
    // The second picture stands at y 12 + 10 * 18 = 192: more than 30 below the window.
    EXPECT_EQ(page.Bitmaps(), (std::vector<std::string>{"12,12 10x10"}));
    EXPECT_EQ(page.Image(1).y, 192);
}

// ---- Inputs ----

TEST(InputRule, TextFieldOfSize20) {
    // Normal font -15: average width 7, maximum 15, cells 18; in a form lines are 28.
    InlinePage page("<form action=x><input name=t> after</form>", -15);
    page.Full();
    const HtmlInput& input = page.Input(0);
    // The FORM start tag moves down 21 * 1.2 = 25 lines: the pen is at (12, 37).
    EXPECT_EQ(input.x1, 16);
    EXPECT_EQ(input.y1, 38);
    EXPECT_EQ(input.x2, 12 + (7 + 15) * 20 / 2 + 14);
    EXPECT_EQ(input.y2, 37 + 28 - 1);
    const HeadlessControl& window = *page.Window(input.controlId);
    EXPECT_EQ(window.x, 16);
    EXPECT_EQ(window.y, 38);
    EXPECT_EQ(window.width, 230);
    EXPECT_EQ(window.height, 26);
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"246,37: ", "253,37:after"}));
}

struct ButtonBoxCase {
    const char* name;
    const char* html;
    int normalHeight;
    int width;        // x2 - x1
    int advance;      // pen advance (x2 - start)
    int topFromLine;  // y1 - the line's top
    int height;       // y2 - y1
};

void PrintTo(const ButtonBoxCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

const ButtonBoxCase kButtonBoxes[] = {
    // Font -13: cells 16, in a form lines 26: no raise.
    {"CheckBoxInsideForm", "<form action=x><input type=checkbox name=c></form>", -13, 17, 17, -1, 18},
    // After the form's end tag the form stays current, lines are 19: raised by 7.
    {"CheckBoxAfterFormEnd", "<form action=x></form><input type=checkbox name=c>", -13, 17, 17, 6, 18},
    {"RadioInsideForm", "<form action=x><input type=radio name=r></form>", -13, 17, 17, -1, 18},
    // Font -12: "Reset" is 30 wide, the button 30 + 24 from the pen.
    {"ResetWithoutValue", "<form action=x><input type=reset></form>", -12, 50, 54, 1, 25 - 2},
    {"SubmitWithoutValue", "<form action=x><input type=submit></form>", -12, 56, 60, 1, 23},
    {"SubmitWithValue", "<form action=x><input type=submit value=Go></form>", -12, 32, 36, 1, 23},
};

class ButtonBoxTest : public testing::TestWithParam<ButtonBoxCase> {};

TEST_P(ButtonBoxTest, Box) {
    const ButtonBoxCase& c = GetParam();
    InlinePage page(c.html, c.normalHeight);
    page.Full();
    const HtmlInput& input = page.Input(0);
    const HtmlElement* element = page.Document().elementHead;
    while (element->kind != ELEM_INPUT) element = element->next;
    EXPECT_EQ(input.x2 - input.x1, c.width);
    EXPECT_EQ(input.x2 - element->startX, c.advance);
    EXPECT_EQ(input.y1 - element->startLineTop, c.topFromLine);
    EXPECT_EQ(input.y2 - input.y1, c.height);
    const HeadlessControl& window = *page.Window(input.controlId);
    EXPECT_EQ(window.width, c.width);
    EXPECT_EQ(window.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonBoxTest, testing::ValuesIn(kButtonBoxes),
                         [](const testing::TestParamInfo<ButtonBoxCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(InputRule, CheckBoxBeforeAnyFormHasNoRecordAndTakesNoRoom) {
    InlinePage page("<input type=checkbox name=c>x");
    page.Full();
    EXPECT_EQ(page.Document().formHead, nullptr);
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"12,12:x"}));
}

TEST(InputRule, TypesWithoutControlTakeNoRoom) {
    InlinePage page("<form action=x>a<input type=hidden name=h value=z>b</form>");
    page.Full();
    EXPECT_EQ(page.Input(0).x1, 999);
    // Nothing stands between the runs, and the page has no white space there.
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"12,33:a", "18,33:b"}));
}

TEST(InputRule, FieldInsideTtLeavesTheNormalFontSelected) {
    InlinePage page("<form action=x><tt>mono <input name=t> after</tt></form>", -16);
    page.Full();
    std::vector<int> heights;
    for (const DrawRecord& r : page.Context().Records()) {
        if (r.kind == DrawRecord::Kind::Text && r.text == "after") heights.push_back(r.fontHeight);
        if (r.kind == DrawRecord::Kind::Text && r.text == "mono") heights.push_back(r.fontHeight);
    }
    EXPECT_EQ(heights, (std::vector<int>{-12, -16}));
}

// ---- Selection lists ----

struct SelectCase {
    const char* name;
    const char* option;
    int advance;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Font -20: bytes 10 wide.
const SelectCase kSelectCases[] = {
    {"LongestOption100", "0123456789", 200},
    {"LongestOption190", "0123456789012345678", 215},
    {"NoOptions", nullptr, 200},
};

class SelectWidthTest : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectWidthTest, BoxWidthAndHeight) {
    const SelectCase& c = GetParam();
    const std::string options = c.option ? std::string("<option>A<option>") + c.option : "";
    InlinePage page("<form action=x><select name=s>" + options + "</select></form>", -20);
    page.Full();
    const HtmlSelect& select = page.Select(0);
    const HtmlElement* element = page.Document().elementHead;
    while (element->kind != ELEM_SELECT) element = element->next;
    EXPECT_EQ(select.x2 - element->startX, c.advance);
    EXPECT_EQ(select.x2 - select.x1, c.advance - 4);
    // Five lines tall: lines in the form are 25 + 10.
    EXPECT_EQ(select.y2 - select.y1, 5 * (35 - 1) - 1);
    const HeadlessControl& window = *page.Window(select.controlId);
    EXPECT_EQ(window.width, c.advance - 4);
    EXPECT_TRUE(window.shown);
}

INSTANTIATE_TEST_SUITE_P(Lists, SelectWidthTest, testing::ValuesIn(kSelectCases),
                         [](const testing::TestParamInfo<SelectCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(SelectRule, OnlyTwentyFiveListsArePlaced) {
    std::string html = "<form action=x>";
    for (int i = 0; i < 30; ++i) html += "<select name=s" + std::to_string(i) + "><option>o</select>";
    InlinePage page(html + "</form>");
    page.Full();
    for (int i = 0; i < 30; ++i) {
        const HtmlSelect& select = page.Select(i);
        if (i < 25) {
            EXPECT_EQ(select.controlId, kFirstComboId + i);
            EXPECT_NE(select.x1, 999) << i;
        } else {
            EXPECT_EQ(select.controlId, -1);
            EXPECT_EQ(select.x1, 999) << "a list without a control is not placed: " << i;
        }
    }
    EXPECT_EQ(page.Host().Ids().size(), 25u);
}

TEST(SelectRule, MovedOnFullPassesOnlyWhileFieldsMoveOnEveryPass) {
    InlinePage page(
        "<form action=x><select name=s><option>o</select><input name=t><textarea name=a></textarea></form>");
    page.Full();
    const HtmlSelect& select = page.Select(0);
    const HtmlInput& input = page.Input(0);
    const HtmlTextArea& area = page.TextArea(0);
    for (int id : {int(select.controlId), int(input.controlId), int(area.controlId)})
        page.Host().Move(id, 0, 0, 1, 1);
    page.Repaint(ViewRect{0, 0, 800, 600}, 0);
    EXPECT_EQ(page.Window(select.controlId)->x, 0) << "not moved by a repaint";
    EXPECT_EQ(page.Window(input.controlId)->x, input.x1);
    EXPECT_EQ(page.Window(area.controlId)->x, area.x1);
    page.Full();
    EXPECT_EQ(page.Window(select.controlId)->x, select.x1);
}

// ---- Text areas ----

TEST(TextAreaRule, BoxAndLineBreak) {
    // Normal and fixed-width fonts -12: cells 15, maximum width 12. In the
    // form lines are 25; the FORM tag leaves the pen at (12, 33).
    InlinePage page("<form action=x><textarea name=t rows=2 cols=10>x</textarea>after</form>");
    page.Full();
    const HtmlTextArea& area = page.TextArea(0);
    EXPECT_EQ(area.x1, 16);
    EXPECT_EQ(area.y1, 34);
    EXPECT_EQ(area.x2, 12 + 10 * 12);
    EXPECT_EQ(area.y2, 33 + 15 * 2 / 3 + 3 * 15);
    const HeadlessControl& window = *page.Window(area.controlId);
    EXPECT_EQ(window.width, 116);
    EXPECT_EQ(window.height, 88 - 34);
    // The line breaks after the area, extraLeading below its box.
    EXPECT_EQ(page.Texts(), (std::vector<std::string>{"12,98:after"}));
}

// ---- Creation and retry through the view ----

TEST(ViewControls, RetriedAtPaintAndPlacedByThatPass) {
    InlinePage page("<form action=x><input name=t value=v></form>");
    DestroyFormControls(page.View().Controls().Set());
    page.Input(0).controlId = -1;
    page.Host().RefuseCreation(kFirstEditId);
    page.View().Controls().Create();
    EXPECT_EQ(page.Document().controlsIncomplete, 1);
    page.Host().AllowCreation(kFirstEditId);
    page.Full();
    EXPECT_EQ(page.Document().controlsIncomplete, 0);
    const HtmlInput& input = page.Input(0);
    ASSERT_EQ(input.controlId, kFirstEditId);
    EXPECT_EQ(page.Window(kFirstEditId)->x, input.x1);
    EXPECT_EQ(page.Host().GetText(kFirstEditId), "v");
}

// ---- The repaint property with pictures and fields ----

class FieldPageMaker {
public:
    explicit FieldPageMaker(unsigned seed) : m_random(seed) {}

    std::string Make(int blocks) {
        std::string page = "<title>fields</title>";
        for (int i = 0; i < blocks; ++i) Block(page);
        return page;
    }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool Chance(int percent) { return Pick(100) < percent; }

private:
    std::string Words(int n) {
        static const char* const kWords[] = {"a",    "the", "picture", "field", "form",
                                             "line", "of",  "band",    "x"};
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string(kWords[Pick(9)]) + " ";
        return s;
    }
    std::string Field() {
        switch (Pick(9)) {
            case 0:
                return "<input name=t size=" + std::to_string(1 + Pick(40)) + " value=v>";
            case 1:
                return "<input type=int name=n size=" + std::to_string(1 + Pick(8)) + ">";
            case 2:
                return "<input type=checkbox name=c>";
            case 3:
                return "<input type=radio name=r" + std::to_string(Pick(3)) + ">";
            case 4:
                return Chance(50) ? "<input type=submit>" : "<input type=reset value=Again>";
            case 5:
                return "<select name=s><option>one<option>" + Words(1 + Pick(6)) + "</select>";
            case 6:
                return "<textarea name=a rows=" + std::to_string(1 + Pick(5)) +
                       " cols=" + std::to_string(5 + Pick(40)) + ">t</textarea>";
            case 7:
                return "<input type=hidden name=h>";
            default:
                return "<tt>" + Words(2) + "<input name=q></tt>";
        }
    }
    void Block(std::string& page) {
        switch (Pick(9)) {
            case 0:
                page += "<p>";
                break;
            case 1:
                page += "<img src=p.bmp alt=\"[" + Words(1) + "]\">";
                break;
            case 2:
                page += "<form action=f>" + Words(3) + Field() + Words(2) + Field() + "<br>" + Field() +
                        "</form>";
                break;
            case 3:
                page += Field();
                break;  // inside the last form, or outside any
            case 4:
                page += "<h" + std::to_string(1 + Pick(3)) + ">" + Words(2) + "</h1>";
                break;
            case 5:
                page += "<pre>" + Words(3) + Field() + "\n" + Words(2) + "</pre>";
                break;
            case 6:
                page += "<a href=l.htm>" + Words(1) + "<img src=q.bmp></a>";
                break;
            case 7:
                // Centred and right-aligned lines with pictures and fields.
                page += Chance(50) ? "<center>" : "<div align=right>";
                page += Words(2) + "<img src=c.bmp>" + Words(1 + Pick(6)) + Field();
                page += Chance(50) ? "</center>" : "</div>";
                break;
            default:
                page += Words(3 + Pick(25));
                break;
        }
    }

    std::mt19937 m_random;
};

// The boxes of the edit and button controls that lie inside the band.
std::vector<std::string> FieldWindowsWithin(const InlinePage& page,
                                            const std::vector<HeadlessControl>& windows,
                                            const ViewRect& band) {
    (void)page;
    std::vector<std::string> out;
    for (const HeadlessControl& w : windows) {
        if (w.id >= kFirstComboId) continue;  // lists move on full passes only
        if (w.y >= band.top && w.y + w.height <= band.bottom) {
            out.push_back(std::to_string(w.id) + " " + std::to_string(w.x) + "," + std::to_string(w.y) + " " +
                          std::to_string(w.width) + "x" + std::to_string(w.height));
        }
    }
    return out;
}

class FieldRepaintProperty : public testing::TestWithParam<unsigned> {};

TEST_P(FieldRepaintProperty, RepaintDrawsAndPlacesWhatFullPassDid) {
    const unsigned seed = GetParam();
    FieldPageMaker maker(seed);
    const int width = seed % 3 == 0 ? 300 : 800;
    const int height = 500;
    InlinePage page(maker.Make(30 + int(seed % 5) * 20), seed % 2 ? -12 : -14, width, height);
    int n = 0;
    for (HtmlImage* image = page.Document().imageHead; image; image = image->next, ++n) {
        if (maker.Chance(80)) page.GiveBitmap(n, 5 + maker.Pick(width + 100), 5 + maker.Pick(150));
    }

    page.Full(0);
    const int32_t range = page.View().Layout().maxScrollY;
    std::mt19937 random(seed * 7919u + 3);
    std::vector<int> scrolls = {0, range / 2, range, range / 3 + 11};
    for (int i = 0; i < 4; ++i) scrolls.push_back(std::uniform_int_distribution<int>(0, range)(random));

    for (size_t s = 0; s < scrolls.size(); ++s) {
        const int scrollY = scrolls[s];
        const std::vector<DrawRecord> reference = page.Full(scrollY);
        const std::vector<HeadlessControl> placed = page.Host().Windows().All();
        // The checkpoints come from a full pass at another position; scrolling
        // back moves the controls with the window, as ScrollWindow does.
        const int other = scrolls[(s + 1) % scrolls.size()];
        page.Full(other);
        page.Host().Offset(0, other - scrollY);
        std::vector<ViewRect> bands = {
            {0, 0, width, height}, {0, 0, width, 40}, {0, height - 30, width, height}};
        for (int b = 0; b < 6; ++b) {
            const int top = std::uniform_int_distribution<int>(0, height - 1)(random);
            bands.push_back(
                ViewRect{0, top, width,
                         std::min(height, top + 1 + std::uniform_int_distribution<int>(0, 250)(random))});
        }
        for (const ViewRect& band : bands) {
            const std::vector<DrawRecord> repaint = page.Repaint(band, scrollY);
            ASSERT_EQ(Within(repaint, band), Within(reference, band))
                << "seed " << seed << " scroll " << scrollY << " band " << band.top << "-" << band.bottom;
            ASSERT_EQ(FieldWindowsWithin(page, page.Host().Windows().All(), band),
                      FieldWindowsWithin(page, placed, band))
                << "seed " << seed << " scroll " << scrollY << " band " << band.top << "-" << band.bottom;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GeneratedPages, FieldRepaintProperty, testing::Range(1u, 31u),
                         [](const testing::TestParamInfo<unsigned>& row) {
                             return "Seed" + std::to_string(row.param);
                         });

}  // namespace

namespace forms_test {
namespace {

// A jump repaints only what it uncovers (or, past 32000 pixels, the window
// without moving its contents): the controls it takes out of the window are
// hidden at once, and those still in it, or brought into it, move with the
// page, whatever band the repaint covers.
TEST(ViewControls, LeaveAndFollowThePageOnEveryJump) {
    std::string html =
        "<form action=x><input name=q><input type=submit><select name=s><option>a</select>"
        "<textarea rows=2>t</textarea></form>";
    for (int i = 0; i < 3000; ++i) html += "<p>line of text";
    InlinePage page(html);
    page.Full(0);
    PageView& view = page.View();
    const int ids[] = {page.Input(0).controlId, page.Input(1).controlId, page.Select(0).controlId,
                       page.TextArea(0).controlId};
    std::vector<int> topY;
    for (int id : ids) {
        ASSERT_NE(page.Window(id), nullptr);
        ASSERT_TRUE(page.Window(id)->shown) << id;
        topY.push_back(page.Window(id)->y);
    }
    ASSERT_GT(view.Layout().maxScrollY, 32000);

    // End: the whole window is repainted at the bottom of the page.
    page.Repaint(view.Layout().layoutRect, view.Layout().maxScrollY);
    for (int id : ids) EXPECT_FALSE(page.Window(id)->shown) << id;

    // Home: back where they were.
    page.Repaint(view.Layout().layoutRect, 0);
    for (size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_TRUE(page.Window(ids[i])->shown) << ids[i];
        EXPECT_EQ(page.Window(ids[i])->y, topY[i]) << ids[i];
    }

    // A short scroll repaints only the strip it uncovers at the bottom: the
    // controls at the top move up with the page all the same.
    const ViewRect strip{view.Layout().layoutRect.left, view.Layout().layoutRect.bottom - 10,
                         view.Layout().layoutRect.right, view.Layout().layoutRect.bottom};
    page.Repaint(strip, 5);
    for (size_t i = 0; i < std::size(ids); ++i) EXPECT_EQ(page.Window(ids[i])->y, topY[i] - 5) << ids[i];
}

}  // namespace
}  // namespace forms_test

// What visibility: hidden leaves without ink: pictures, alt texts and form
// controls keep their room and are not drawn or shown.
TEST(InlineObjectsInPageStyle, VisibilityHiddenPicturesAndControlsKeepTheirRoomUndrawn) {
    auto open = [](const char* style) {
        auto page = std::make_unique<forms_test::InlinePage>(
            "<html><head><style>" + std::string(style) + "</style></head><body>" +
            std::string(
                "<form action=x><p>A <span class=h><img src=a.gif width=40 height=30 alt=Alt> <input name=q>"
                "<img src=missing.gif alt=Words></span> B</p></form></body></html>"));
        page->GiveBitmap(0, 40, 30);
        page->Full();
        return page;
    };
    auto shown = open(".h{}");
    auto hidden = open(".h{visibility:hidden}");
    EXPECT_EQ(shown->Bitmaps().size(), 1u);
    EXPECT_TRUE(hidden->Bitmaps().empty());
    // The same room: "A" and "B" where they were; the alt text is not drawn.
    std::vector<std::string> expected;
    for (const std::string& t : shown->Texts())
        if (t.find("Words") == std::string::npos) expected.push_back(t);
    EXPECT_EQ(hidden->Texts(), expected);
    const HtmlInput& seen = shown->Input(0);
    const HtmlInput& unseen = hidden->Input(0);
    ASSERT_NE(shown->Window(seen.controlId), nullptr);
    EXPECT_TRUE(shown->Window(seen.controlId)->shown);
    const HeadlessControl* window = hidden->Window(unseen.controlId);
    EXPECT_TRUE(window == nullptr || !window->shown);
    EXPECT_LE(unseen.x2, unseen.x1);
}
