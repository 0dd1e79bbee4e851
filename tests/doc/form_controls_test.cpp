// The run-time form controls on the in-memory host: which control each
// record gets and with which settings, the id ranges and their limits, the
// retry of controls that could not be made, the character filter and the
// number stepping of the edits, radio groups, Submit and Reset, and the
// destruction of the controls with the view's control set.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "doc/form_page.h"

using forms_test::FormPage;
using forms_test::TestFonts;

namespace {

// ---- The character filter ----

struct FilterCase {
    // Also used as the gtest case name, so it may hold only letters and digits and must be unique
    // within its table.
    const char* name;
    const char* type;   // the input's type attribute
    const char* typed;  // bytes typed one by one
    const char* text;   // the field's text afterwards
    // One beep for each refused character.
    int beeps;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// A refused character is dropped and typing goes on: "1.5" in an int field leaves "15" with one
// beep. The float rows expect the same as int, so a float field refuses the point and the minus as
// well.
const FilterCase kFilterCases[] = {
    {"IntTakesDigits", "int", "123", "123", 0},
    {"IntRejectsPoint", "int", "1.5", "15", 1},
    {"IntRejectsMinus", "int", "-3", "3", 1},
    {"IntTakesBackspace", "int", "12\b", "1", 0},
    {"IntRejectsLetterAndSign", "int", "a#*,", "", 4},
    {"IntRejectsHighByte", "int", "\xe9", "", 1},
    {"FloatRejectsPoint", "float", "1.5", "15", 1},
    {"FloatRejectsMinus", "float", "-3", "3", 1},
    {"TextTakesSigns", "text", "-#*,", "-#*,", 0},
    {"TextTakesPunctuation", "text", "a.b c!", "a.b c!", 0},
    {"TextTakesHighBytes", "text", "\xe9\xfc", "\xe9\xfc", 0},
    {"UrlTakesEverything", "url", "http://x/?a=1", "http://x/?a=1", 0},
    {"DateTakesEverything", "date", "1.2.-3", "1.2.-3", 0},
};

class CharFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(CharFilterTest, TypedTextAndBeeps) {
    const FilterCase& c = GetParam();
    // FormPage parses the HTML and, unless told otherwise, makes the controls at once, so the
    // field has its id by the next line.
    FormPage page("<form action=x><input type=" + std::string(c.type) + " name=f></form>");
    const int id = page.Input(0).controlId;
    ASSERT_EQ(id, kFirstEditId);
    page.host.TypeText(id, c.typed);
    EXPECT_EQ(page.host.GetText(id), c.text);
    EXPECT_EQ(page.host.BeepCount(), c.beeps);
    // Every rejection tells the view, with the edit's id and code 0x8000.
    ASSERT_EQ(int(page.commands.size()), c.beeps);
    // Each command is a pair of the control's id and the notification code.
    for (const auto& [from, code] : page.commands) {
        EXPECT_EQ(from, id);
        EXPECT_EQ(code, kRejectedCharNotification);
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, CharFilterTest, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(CharFilter, TextFieldTakesEveryPrintableByte) {
    FormPage page("<form action=x><input name=f size=300></form>");
    const int id = page.Input(0).controlId;
    // Bytes 32 to 255 are 256 - 32 = 224 characters, the length expected at the end.
    for (int b = 32; b < 256; ++b) EXPECT_TRUE(page.host.Type(id, char32_t(b))) << b;
    EXPECT_EQ(page.host.BeepCount(), 0);
    EXPECT_EQ(page.host.GetText(id).size(), 224u);
}

TEST(CharFilter, TextAreaTakesEverythingAndControlsAlwaysPass) {
    FormPage page("<form action=x><textarea name=t></textarea><input type=int name=n></form>");
    const int area = page.TextArea().controlId;
    const int number = page.Input(0).controlId;
    // The last character, 0x20AC, does not fit in one byte, so a text area's filter must also let
    // through values above 255.
    for (char32_t c : {U'-', U'.', U'x', U'\t', U'\r', char32_t(0x20AC)})
        EXPECT_TRUE(page.host.Type(area, c));
    // Characters below 32 pass even in a digits-only field. Backspace has to, or typed digits
    // could not be deleted.
    for (char32_t c : {U'\b', U'\t', U'\r', char32_t(1)}) EXPECT_TRUE(page.host.Type(number, c));
    EXPECT_EQ(page.host.BeepCount(), 0);
}

TEST(CharFilter, ViewAnsweringMinusOneSilencesTheBeep) {
    FormPage page("<form action=x><input type=int name=n></form>");
    // This is what the view returns when told of a rejected character. It stops the beep only: the
    // character stays refused and the command is still sent, as the checks show.
    page.parentAnswer = kNoBeepAnswer;
    EXPECT_FALSE(page.host.Type(page.Input(0).controlId, U'.'));
    EXPECT_EQ(page.host.BeepCount(), 0);
    EXPECT_EQ(page.commands.size(), 1u);
}

// The values sit at the edges of the classes: 31 is the last control character, and "[" comes
// right after "Z". Note that 127 counts as other, not control, and that 0xE9 is not a letter
// although it is one in Windows-1252.
TEST(CharClass, Table) {
    EXPECT_EQ(CharClassOf(0), kCharClassControl);
    EXPECT_EQ(CharClassOf(31), kCharClassControl);
    EXPECT_EQ(CharClassOf(' '), kCharClassOther);
    EXPECT_EQ(CharClassOf('0'), kCharClassDigit);
    EXPECT_EQ(CharClassOf('9'), kCharClassDigit);
    EXPECT_EQ(CharClassOf('Z'), kCharClassLetter);
    EXPECT_EQ(CharClassOf('z'), kCharClassLetter);
    EXPECT_EQ(CharClassOf('['), kCharClassOther);
    EXPECT_EQ(CharClassOf('-'), kCharClassSign);
    EXPECT_EQ(CharClassOf(','), kCharClassSign);
    EXPECT_EQ(CharClassOf(127), kCharClassOther);
    EXPECT_EQ(CharClassOf(0xE9), kCharClassOther);
}

// ---- The vertical-scroll request ----

struct ScrollCase {
    const char* name;
    // The field's text before the request.
    const char* before;
    ScrollRequest request;
    // The field's text afterwards, the same as before when the step is refused.
    const char* after;
    int beeps;
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// A step is refused with a beep when its result would leave 0 to 32767: "0" down would give -1 and
// "32767" up 32768. The old value may lie outside, as "-1" up gives 0. The whole text must be a
// number, so "1.5" is not read as 1, and leading blanks are dropped when the new number is
// written.
const ScrollCase kScrollCases[] = {
    {"UpAddsOne", "5", ScrollRequest::LineUp, "6", 0},
    {"DownSubtractsOne", "5", ScrollRequest::LineDown, "4", 0},
    {"DownToZero", "1", ScrollRequest::LineDown, "0", 0},
    {"NotBelowZero", "0", ScrollRequest::LineDown, "0", 1},
    {"NegativeUpToZero", "-1", ScrollRequest::LineUp, "0", 0},
    {"NegativeStaysBelowZero", "-3", ScrollRequest::LineDown, "-3", 1},
    {"LeadingBlanksRead", "  7", ScrollRequest::LineUp, "8", 0},
    {"NotANumber", "1.5", ScrollRequest::LineUp, "1.5", 1},
    {"Empty", "", ScrollRequest::LineUp, "", 1},
    {"TopOfRange", "32767", ScrollRequest::LineUp, "32767", 1},
    {"TooLong", "99999999999999999999", ScrollRequest::LineDown, "99999999999999999999", 1},
};

class ScrollRequestTest : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollRequestTest, StepsTheNumberAndSelectsAll) {
    const ScrollCase& c = GetParam();
    FormPage page("<form action=x><input type=int name=n size=30></form>");
    const int id = page.Input(0).controlId;
    // SetText places the text directly, without the character filter. That is how "-1" and "1.5"
    // get into a field that would refuse them when typed.
    page.host.SetText(id, c.before);
    ASSERT_TRUE(page.host.Scroll(id, c.request));
    EXPECT_EQ(page.host.GetText(id), c.after);
    EXPECT_EQ(page.host.BeepCount(), c.beeps);
    // The text is selected after a refused step too, since this check runs for every row.
    EXPECT_TRUE(page.State(id).allSelected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ScrollRequestTest, testing::ValuesIn(kScrollCases),
                         [](const testing::TestParamInfo<ScrollCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(ScrollRequest, TextAreaIsNotStepped) {
    FormPage page("<form action=x><textarea name=t>5</textarea></form>");
    const int id = page.TextArea().controlId;
    // The request goes straight to the control set and not through the host. It is ignored without
    // a beep, unlike a refused step in a number field.
    page.set.OnEditScroll(id, ScrollRequest::LineUp);
    EXPECT_EQ(page.host.GetText(id), "5");
    EXPECT_EQ(page.host.BeepCount(), 0);
}

// ---- Creation ----

TEST(CreateFormControls, EveryKindWithItsSettings) {
    // The ten inputs are numbered from 0 in page order: text, int, check box, radio button, two
    // submits, reset, then hidden, image and range.
    FormPage page(
        "<form action=x>"
        "<input name=t value=Ann size=30><input type=int name=n size=4 value=1>"
        "<input type=checkbox name=c checked=yes><input type=radio name=r>"
        "<input type=submit><input type=submit value=Go><input type=reset>"
        "<input type=hidden name=h value=z><input type=image src=a.gif><input type=range>"
        "<select name=s><option>A<option selected>B<option selected>C<option></select>"
        "<textarea name=area rows=4 cols=10>Hello</textarea>"
        "</form>");
    // Per form: selection lists first, then text areas, then inputs.
    EXPECT_EQ(page.Select().controlId, kFirstComboId);
    // The text area shares the edit id range with the input fields. It is last in the page but
    // gets the first edit id because text areas are made before inputs.
    EXPECT_EQ(page.TextArea().controlId, kFirstEditId);
    EXPECT_EQ(page.Input(0).controlId, kFirstEditId + 1);
    EXPECT_EQ(page.Input(1).controlId, kFirstEditId + 2);
    // Check boxes, radio buttons, submit and reset all draw their ids from one button range, in
    // page order.
    EXPECT_EQ(page.Input(2).controlId, kFirstButtonId);
    EXPECT_EQ(page.Input(3).controlId, kFirstButtonId + 1);
    EXPECT_EQ(page.Input(4).controlId, kFirstButtonId + 2);
    EXPECT_EQ(page.Input(5).controlId, kFirstButtonId + 3);
    EXPECT_EQ(page.Input(6).controlId, kFirstButtonId + 4);
    // The hidden, image and range inputs get no control and keep the id -1.
    for (int n = 7; n <= 9; ++n) EXPECT_EQ(page.Input(n).controlId, -1) << n;
    EXPECT_EQ(page.set.editCount, 3);
    EXPECT_EQ(page.set.buttonCount, 5);
    EXPECT_EQ(page.set.comboCount, 1);
    // 3 edits, 5 buttons and 1 drop-down list.
    EXPECT_EQ(page.host.Ids().size(), 9u);

    const auto window = [&](int id) { return *page.host.Windows().Find(id); };
    // Every control is made shown, off-screen, until the layout places it.
    for (int id : page.host.Ids()) {
        EXPECT_EQ(window(id).x, -100) << id;
        EXPECT_EQ(window(id).y, -100) << id;
        EXPECT_TRUE(window(id).shown) << id;
    }

    const HeadlessControlState& combo = page.State(kFirstComboId);
    EXPECT_EQ(combo.kind, HeadlessControlKind::ComboBox);
    // The last option has no text and is listed as a single blank, so the entries still match the
    // options by position.
    EXPECT_EQ(combo.entries, (std::vector<std::string>{"A", "B", "C", " "}));
    EXPECT_EQ(combo.selection, 2) << "the last selected option wins";
    EXPECT_EQ(window(kFirstComboId).width, 200);
    EXPECT_EQ(window(kFirstComboId).height, 35);
    EXPECT_EQ(combo.font, TestFonts().normal);

    // The text area: cols x the fixed-width font's width, (rows + 1) x its height.
    const HeadlessControlState& area = page.State(kFirstEditId);
    EXPECT_EQ(area.kind, HeadlessControlKind::MultiLineEdit);
    EXPECT_EQ(area.text, "Hello");
    EXPECT_EQ(area.font, TestFonts().fixedWidth);
    EXPECT_EQ(window(kFirstEditId).width, 10 * 7);
    EXPECT_EQ(window(kFirstEditId).height, 5 * 13);
    // The set's edit arrays are indexed by id minus kFirstEditId: 0 is the text area, 1 the text
    // field and 2 the int field.
    EXPECT_EQ(page.set.editKinds[0], kEditTextArea);
    EXPECT_EQ(page.set.editControls[0].charMask, kMaskAnyText);

    const HeadlessControlState& text = page.State(kFirstEditId + 1);
    EXPECT_EQ(text.kind, HeadlessControlKind::SingleLineEdit);
    EXPECT_EQ(text.text, "Ann");
    // The size attribute is used as the width itself, so size=30 gives 30. It is not multiplied by
    // a character width, as cols is for a text area.
    EXPECT_EQ(window(kFirstEditId + 1).width, 30);
    EXPECT_EQ(window(kFirstEditId + 1).height, 35);
    EXPECT_EQ(page.set.editKinds[1], kEditSingleLine);
    EXPECT_EQ(page.set.editControls[1].charMask, kMaskAnyText);
    // This mask is what makes the int field refuse anything but digits and control characters.
    EXPECT_EQ(page.set.editControls[2].charMask, kMaskDigits);

    EXPECT_EQ(page.State(kFirstButtonId).kind, HeadlessControlKind::CheckBox);
    EXPECT_EQ(page.State(kFirstButtonId).checked, 1);
    EXPECT_EQ(page.State(kFirstButtonId).text, "");
    EXPECT_EQ(window(kFirstButtonId).width, 20) << "size defaults to 20";
    EXPECT_EQ(page.State(kFirstButtonId + 1).kind, HeadlessControlKind::RadioButton);
    EXPECT_EQ(page.State(kFirstButtonId + 1).checked, 0);
    // A submit button without a value attribute gets a default caption, and the next one shows its
    // own value.
    EXPECT_EQ(page.State(kFirstButtonId + 2).text, "Submit");
    EXPECT_EQ(page.State(kFirstButtonId + 3).text, "Go");
    EXPECT_EQ(page.State(kFirstButtonId + 4).text, "Reset");
    EXPECT_EQ(page.State(kFirstButtonId + 4).kind, HeadlessControlKind::PushButton);
}

// type=password is a text field in every respect but one: its control masks
// its text. No other field is masked.
TEST(CreateFormControls, PasswordFieldIsATextFieldWithAMaskedControl) {
    FormPage page(
        "<form action=x><input type=password name=p value=pw><input name=t value=v>"
        "<input type=Password><textarea name=a>a</textarea></form>");
    // The type stays INPUT_TEXT and masking is a separate flag, so code that switches on the type
    // treats a password like any other text field.
    EXPECT_EQ(page.Input(0).type, INPUT_TEXT);
    EXPECT_EQ(page.Input(0).masked, 1);
    EXPECT_EQ(page.Input(1).masked, 0);
    // The type is written "Password" here: its letter case does not matter.
    EXPECT_EQ(page.Input(2).masked, 1);
    EXPECT_TRUE(page.State(page.Input(0).controlId).masked);
    // Masking changes only what is displayed. The control still holds the real text.
    EXPECT_EQ(page.State(page.Input(0).controlId).text, "pw");
    EXPECT_FALSE(page.State(page.Input(1).controlId).masked);
    EXPECT_TRUE(page.State(page.Input(2).controlId).masked);
    EXPECT_FALSE(page.State(page.TextArea().controlId).masked);
}

TEST(CreateFormControls, RadioButtonsGroupByName) {
    FormPage page(
        "<form action=x><input type=radio name=a checked=yes><input type=radio name=a>"
        "<input type=radio name=b checked=yes><input type=checkbox name=c><input type=radio name=b></form>");
    // Input 3 is the check box between the two buttons named b, which is why the fifth input is
    // looked up apart from the first three.
    const int first = page.Input(0).controlId, second = page.Input(1).controlId,
              third = page.Input(2).controlId;
    const int fifth = page.Input(4).controlId;
    // Only equality of the group numbers is compared, so the test does not depend on how they are
    // assigned.
    EXPECT_EQ(page.State(first).radioGroup, page.State(second).radioGroup);
    EXPECT_NE(page.State(second).radioGroup, page.State(third).radioGroup);
    EXPECT_EQ(page.State(third).radioGroup, page.State(fifth).radioGroup)
        << "a check box between does not split a group";

    // Checking one button clears the others in its group: here the first, named a like the second,
    // while the checked b stays on.
    page.host.Click(second);
    EXPECT_EQ(page.host.GetCheck(first), 0);
    EXPECT_EQ(page.host.GetCheck(second), 1);
    EXPECT_EQ(page.host.GetCheck(third), 1) << "the other group is untouched";
    page.host.Click(fifth);
    EXPECT_EQ(page.host.GetCheck(third), 0);
    EXPECT_EQ(page.host.GetCheck(second), 1);
}

TEST(CreateFormControls, SameNameInTheNextFormStaysInTheGroup) {
    // The remembered name carries over from form to form within one pass.
    FormPage page(
        "<form action=x><input type=radio name=a></form><form action=y><input type=radio name=a></form>");
    // The first argument of Input is the input's position within its form and the second is the
    // form's position, both from 0.
    EXPECT_EQ(page.State(page.Input(0, 0).controlId).radioGroup,
              page.State(page.Input(0, 1).controlId).radioGroup);
}

// Builds a page with many copies of one field, to go past the id limits below.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

struct LimitCase {
    const char* name;
    const char* field;  // one record
    // How many copies the page holds, which must be more than the limit for the row to test
    // anything.
    int records;
    // The number of controls the range allows, and so the number expected on the host.
    int limit;
    int firstId;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Input fields and text areas are tested in separate rows against the same limit, since both use
// the edit range.
const LimitCase kLimitCases[] = {
    {"DropDownLists", "<select name=s><option>A</select>", 30, kMaxComboControls, kFirstComboId},
    {"Edits", "<input name=t>", 90, kMaxEditControls, kFirstEditId},
    {"TextAreas", "<textarea name=t></textarea>", 85, kMaxEditControls, kFirstEditId},
    {"Buttons", "<input type=checkbox name=c>", 130, kMaxButtonControls, kFirstButtonId},
};

class ControlLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(ControlLimitTest, RecordsBeyondTheLimitGetNoControlAndAreNotRetried) {
    const LimitCase& c = GetParam();
    FormPage page("<form action=x>" + Repeat(c.field, c.records) + "</form>");
    EXPECT_EQ(int(page.host.Ids().size()), c.limit);
    EXPECT_EQ(page.host.Ids().front(), c.firstId);
    // The ids are handed out without gaps, so the last one is the first plus the limit minus one.
    EXPECT_EQ(page.host.Ids().back(), c.firstId + c.limit - 1);
    // Running out of ids is not a failed creation. The flag stays 0, so the retry below has
    // nothing to do and the count of controls does not change.
    EXPECT_EQ(page.document.controlsIncomplete, 0);
    RetryFormControls(page.set, page.document, TestFonts());
    EXPECT_EQ(int(page.host.Ids().size()), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Limits, ControlLimitTest, testing::ValuesIn(kLimitCases),
                         [](const testing::TestParamInfo<LimitCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(CreateFormControls, ARefusedControlIsRetriedAtTheNextPaint) {
    FormPage page(
        "<form action=x><input name=a value=1><input type=checkbox name=c><input name=b value=2></form>",
        false);
    // The refusal must be in place before any control is made. That is why the page above was
    // built with false and the controls are made by an explicit call.
    page.host.RefuseCreation(kFirstEditId);
    CreateFormControls(page.set, page.document, TestFonts());
    // Both edits asked for 10000 (the count does not advance on failure).
    EXPECT_EQ(page.Input(0).controlId, -1);
    EXPECT_EQ(page.Input(2).controlId, -1);
    // A failed edit does not stop the pass: the check box between the two edits still gets its
    // control.
    EXPECT_EQ(page.Input(1).controlId, kFirstButtonId);
    EXPECT_EQ(page.set.editCount, 0);
    // One flag for the whole document. RetryFormControls acts only while it is set.
    EXPECT_EQ(page.document.controlsIncomplete, 1);

    page.host.AllowCreation(kFirstEditId);
    RetryFormControls(page.set, page.document, TestFonts());
    EXPECT_EQ(page.document.controlsIncomplete, 0);
    // With creation allowed again, the edits take ids in page order, as they would have the first
    // time.
    EXPECT_EQ(page.Input(0).controlId, kFirstEditId);
    EXPECT_EQ(page.Input(2).controlId, kFirstEditId + 1);
    EXPECT_EQ(page.Input(1).controlId, kFirstButtonId) << "made controls are not made again";
    EXPECT_EQ(page.set.buttonCount, 1);
    // The value "2" shows that the second id went to the field named b, so ids and records still
    // match.
    EXPECT_EQ(page.host.GetText(kFirstEditId + 1), "2");
}

TEST(CreateFormControls, RetryDoesNothingWhenNothingFailed) {
    FormPage page("<form action=x><input name=a></form>");
    // Removing the control at the host leaves the document's flag at 0. The retry goes by that
    // flag and does not ask the host which controls exist, so the control is not made again.
    page.host.Destroy(kFirstEditId);  // gone behind the set's back
    RetryFormControls(page.set, page.document, TestFonts());
    EXPECT_FALSE(page.host.Exists(kFirstEditId));
}

// ---- Submit and Reset ----

const char kOrderForm[] =
    "<form action=order.cgi>"
    "<input name=who size=5 value=Ann><input type=int name=count size=4 value=1><input value=anon>"
    "<input type=checkbox name=gift checked=yes><input type=radio name=post checked=yes><input type=radio "
    "name=post>"
    "<select name=colour><option>Red<option selected>Green<option>Blue</select>"
    "<textarea name=note rows=2 cols=3>Hi</textarea><textarea rows=2>unnamed</textarea>"
    "<input type=submit><input type=reset value=Again>"
    "</form>";

TEST(ButtonCommand, SubmitReadsTheControlsBack) {
    // The inputs of this form by position: 0 who, 1 count, 2 the one without a name, 3 the gift
    // box, 4 and 5 the radio buttons, 6 Submit, 7 Reset. The tests below use the same numbers.
    FormPage page(kOrderForm);
    const int who = page.Input(0).controlId, count = page.Input(1).controlId, anon = page.Input(2).controlId;
    // Typing adds to the parsed value, so the control holds "Annabcdefgh". Submit keeps the first
    // 5 characters, as size=5 asks: "Annab".
    page.host.TypeText(who, "abcdefgh");
    page.host.TypeText(count, "2");
    page.host.TypeText(anon, "x");
    page.host.Click(page.Input(3).controlId);  // the gift box off
    page.host.Click(page.Input(5).controlId);  // the second radio button
    // Picks by position from 0, so this is Blue. Green was the one marked selected in the page.
    page.host.Pick(page.Select().controlId, 2);
    page.host.SetText(page.TextArea(0).controlId, "0123456789");
    page.host.SetText(page.TextArea(1).controlId, "changed");

    // Clicking Submit is what copies the controls into the records. Until then, the current values
    // are still the parsed ones.
    page.host.Click(page.Input(6).controlId);

    EXPECT_EQ(page.Input(0).currentValue, "Annab") << "cut to size";
    EXPECT_EQ(page.Input(1).currentValue, "12");
    // The control holds "anonx" by now, but the record keeps its parsed value.
    EXPECT_EQ(page.Input(2).currentValue, "anon") << "an input without a name is not read";
    EXPECT_EQ(page.Input(3).currentChecked, 0);
    // Nobody clicked this button: it went off when the other one in its group was checked.
    EXPECT_EQ(page.Input(4).currentChecked, 0);
    EXPECT_EQ(page.Input(5).currentChecked, 1);
    std::vector<int> selected;
    // Collects one flag per option in page order, which shows that the new choice is set and that
    // the old one, Green, is cleared.
    for (HtmlOption* o = page.Select().firstOption; o; o = o->next) selected.push_back(o->currentSelected);
    EXPECT_EQ(selected, (std::vector<int>{0, 0, 1}));
    // The limit is taken from the record itself, one byte less than its buffer size, and not
    // written here as a number.
    EXPECT_EQ(page.TextArea(0).currentText,
              std::string("0123456789").substr(0, page.TextArea(0).BufferSize() - 1));
    EXPECT_EQ(page.TextArea(1).currentText, "") << "a text area without a name is not read";
    EXPECT_TRUE(page.commands.empty()) << "button commands are handled, not passed on";
}

TEST(ButtonCommand, SubmitKeepsTheOldValueOfAnEmptiedField) {
    FormPage page(kOrderForm);
    const int who = page.Input(0).controlId;
    // Submit ignores an empty control text, so the record keeps what it had. Code that reads
    // currentValue cannot tell an emptied field from an unchanged one.
    page.host.SetText(who, "");
    page.host.Click(page.Input(6).controlId);
    EXPECT_EQ(page.Input(0).currentValue, "Ann");
}

TEST(ButtonCommand, ResetRestoresTheParsedState) {
    FormPage page(kOrderForm);
    const int submit = page.Input(6).controlId, reset = page.Input(7).controlId;
    page.host.TypeText(page.Input(0).controlId, "zz");
    page.host.Click(page.Input(3).controlId);
    page.host.Click(page.Input(5).controlId);
    page.host.Pick(page.Select().controlId, 0);
    page.host.SetText(page.TextArea(0).controlId, "other");
    // The caption is altered as well, because Reset restores buttons too and not only the fields.
    page.host.SetText(submit, "mangled");

    page.host.Click(reset);

    EXPECT_EQ(page.host.GetText(page.Input(0).controlId), "Ann");
    EXPECT_EQ(page.host.GetCheck(page.Input(3).controlId), 1);
    // Switching the first radio button back on goes with switching the second off, so the group
    // again has exactly one checked.
    EXPECT_EQ(page.host.GetCheck(page.Input(4).controlId), 1);
    EXPECT_EQ(page.host.GetCheck(page.Input(5).controlId), 0);
    EXPECT_EQ(page.host.GetSelection(page.Select().controlId), 1);
    EXPECT_EQ(page.host.GetText(page.TextArea(0).controlId), "Hi");
    // The button has no value attribute, so Reset must bring back the default caption. The Reset
    // button next to it has a value and gets "Again".
    EXPECT_EQ(page.host.GetText(submit), "Submit");
    EXPECT_EQ(page.host.GetText(reset), "Again");
    // Reset changes the controls only, not what Submit read.
    EXPECT_EQ(page.Input(0).currentValue, "Ann");
}

// A drop-down list with no option marked selected shows its first, and
// Reset brings it back there.
TEST(ButtonCommand, ADropDownWithoutASelectedOptionShowsItsFirst) {
    FormPage page("<form action=x><select name=s><option>a<option>b</select><input type=reset></form>");
    const int list = page.Select().controlId;
    // The first entry is selected as soon as the control is made, so the list never starts without
    // a choice.
    EXPECT_EQ(page.host.GetSelection(list), 0);
    page.host.Pick(list, 1);
    page.host.Click(page.Input(0).controlId);
    EXPECT_EQ(page.host.GetSelection(list), 0);
}

TEST(ButtonCommand, ResetTouchesOnlyItsOwnForm) {
    FormPage page("<form action=a><input name=t value=one></form><form action=b><input type=reset></form>");
    // Typing adds to "one", and the text must still be "one!" after the other form's Reset.
    page.host.TypeText(page.Input(0, 0).controlId, "!");
    page.host.Click(page.Input(0, 1).controlId);
    EXPECT_EQ(page.host.GetText(page.Input(0, 0).controlId), "one!");
}

TEST(ButtonCommand, CommandRouting) {
    FormPage page("<form action=a><input type=checkbox name=c><input name=t></form>");
    // The result tells whether an input with this id was found, whatever kind of button it is. A
    // check box needs no further action but still counts as handled.
    EXPECT_TRUE(ButtonCommand(page.set, kFirstButtonId));
    EXPECT_FALSE(ButtonCommand(page.set, kFirstButtonId + 1)) << "no input has that id";
    // An answer of 1 means handled here, and the view is then not told, as the next check shows.
    EXPECT_EQ(page.set.OnCommand(kFirstButtonId, 0), 1);
    EXPECT_TRUE(page.commands.empty());
    // Commands outside the button range in use go on to the view.
    page.set.OnCommand(kFirstButtonId + 1, 0);
    // An edit's id is outside the button range, so its command is passed on with its code
    // unchanged.
    page.set.OnCommand(kFirstEditId, 0x300);
    // Both commands reach the view in the order they were sent, each with its own id and code.
    EXPECT_EQ(page.commands,
              (std::vector<std::pair<int, int>>{{kFirstButtonId + 1, 0}, {kFirstEditId, 0x300}}));
}

// ---- Hiding and destruction ----

TEST(FormControlSet, HideHidesEveryControl) {
    FormPage page(kOrderForm);
    // Hiding does not destroy: the ids are still listed by the host afterwards, which the loop
    // relies on.
    HideFormControls(page.set);
    for (int id : page.host.Ids()) EXPECT_FALSE(page.host.Windows().Find(id)->shown) << id;
}

TEST(FormControlSet, DestroyingTheSetDestroysEveryControl) {
    DocumentContent document;
    const std::string html = kOrderForm;
    ParseDocument(document, html.data(), html.size());
    HeadlessFormControls host;
    {
        // The set lives in an inner block and the host outside it, so the host is still there to
        // be checked after the set's destructor has run. The set holds a pointer to the host,
        // which must therefore outlive it.
        FormControlSet set(&host);
        CreateFormControls(set, document, TestFonts());
        // One drop-down list, two text areas and eight inputs.
        EXPECT_EQ(host.Ids().size(), 11u);
    }
    EXPECT_TRUE(host.Ids().empty());
    // The window records are gone as well, not just the entries of the controls.
    EXPECT_TRUE(host.Windows().All().empty());
    // The host no longer reports to the destroyed set.
    EXPECT_FALSE(host.Click(kFirstButtonId));
}

TEST(FormControlSet, NoHostMakesNothing) {
    DocumentContent document;
    const std::string html = kOrderForm;
    ParseDocument(document, html.data(), html.size());
    // Made without a host. CreateFormControls must then return without making anything, and the
    // counts stay at 0.
    FormControlSet set;
    CreateFormControls(set, document, TestFonts());
    EXPECT_EQ(set.editCount + set.buttonCount + set.comboCount, 0);
    // The record still has -1, the mark for an input without a control, so later code does not
    // take it for a real id.
    EXPECT_EQ(document.formHead->firstInput->controlId, -1);
}

}  // namespace
