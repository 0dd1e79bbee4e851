// The form, input, text-area, selection-list and option parsers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "doc/form_parser.h"
#include "doc_test_names.h"
#include "parse_helpers.h"

namespace {

// Parses small pages and reads the resulting records by two routes: from the elements in page
// order, and from the chains that start at the document's first form. A field gets a record only
// while a form with an action is current, so most pages here begin with such a form. Text areas
// and lists hang on their form and options on their list, linked in page order. An element can
// exist without its record, so a null from this helper means that either one is absent. The last
// table checks the reading of numbers by itself.
const HtmlInput* FirstInput(const DocumentContent& doc) {
    const HtmlElement* e = doc_test::NthOfKind(doc, ELEM_INPUT);
    return e ? e->input.Get() : nullptr;
}

TEST(Forms, FormWithActionBecomesCurrent) {
    DocumentContent doc;
    doc_test::Parse(doc,
                    "<form action=/cgi-bin/q method=Post><input name=a></form><form action=b><input name=b>");
    ASSERT_NE(doc.formHead, nullptr);
    const HtmlForm* f1 = doc.formHead;
    const HtmlForm* f2 = f1->next;
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f1->action, "/cgi-bin/q");
    EXPECT_EQ(f1->method, FORM_METHOD_POST);
    EXPECT_EQ(f2->action, "b");
    EXPECT_EQ(f2->method, FORM_METHOD_GET);
    ASSERT_NE(f1->firstInput, nullptr);
    EXPECT_EQ(f1->firstInput->name, "a");
    EXPECT_EQ(f1->firstInput->form, f1);
    ASSERT_NE(f2->firstInput, nullptr);
    EXPECT_EQ(f2->firstInput->name, "b");
    EXPECT_EQ(f2->firstInput->form, f2);
    EXPECT_EQ(f1->firstInput->next, nullptr) << "inputs of different forms are not chained";
}

TEST(Forms, MethodPostSpellings) {
    // "xpostx" passes because the spelling is searched for within the value, not compared with the
    // whole of it.
    const char* kPosts[] = {"POST", "Post", "post", "xpostx"};
    for (const char* m : kPosts) {
        DocumentContent doc;
        doc_test::Parse(doc, std::string("<form action=a method=") + m + ">");
        ASSERT_NE(doc.formHead, nullptr);
        EXPECT_EQ(doc.formHead->method, FORM_METHOD_POST) << m;
    }
    DocumentContent doc;
    doc_test::Parse(doc, "<form action=a method=pOsT>");
    EXPECT_EQ(doc.formHead->method, FORM_METHOD_GET) << "only the three spellings count";
}

TEST(Forms, FieldsBeforeAnyFormMakeNoRecord) {
    DocumentContent doc;
    doc_test::Parse(doc, "<input name=a><select name=s><option>x</select><textarea name=t>y</textarea>");
    EXPECT_EQ(doc.formHead, nullptr);
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"INPUT+", "SELECT+", "OPTION+", "SELECT-",
                                                                    "TEXTAREA+", "TEXTAREA-"}));
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        EXPECT_EQ(e->input, nullptr);
        EXPECT_EQ(e->select, nullptr);
        EXPECT_EQ(e->textArea, nullptr);
    }
}

TEST(Forms, FormWithoutActionKeepsThePreviousFormCurrent) {
    DocumentContent doc;
    doc_test::Parse(
        doc, "<form method=post><input name=none><form action=a></form><form method=post><input name=a>");
    ASSERT_NE(doc.formHead, nullptr);
    EXPECT_EQ(doc.formHead->next, nullptr);
    EXPECT_EQ(doc_test::NthOfKind(doc, ELEM_INPUT, 0)->input, nullptr);
    const HtmlInput* in = doc_test::NthOfKind(doc, ELEM_INPUT, 1)->input;
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->form, doc.formHead);
}

// The value column is checked against both the default and the current value of the record, which
// start out equal.
struct InputCase {
    const char* name;
    const char* tag;
    InputType type;
    int size;
    int maxLength;
    const char* value;
    int checked;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class InputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputTest, Record) {
    const InputCase& c = GetParam();
    DocumentContent doc;
    // The form comes first because without it the tag would leave no record to check.
    doc_test::Parse(doc, std::string("<form action=a>") + c.tag);
    const HtmlInput* in = FirstInput(doc);
    ASSERT_NE(in, nullptr) << c.tag;
    // Compared by name so that a failure prints readable types and not numbers.
    EXPECT_STREQ(InputTypeName(in->type), InputTypeName(c.type));
    EXPECT_EQ(in->size, c.size);
    EXPECT_EQ(in->maxLength, c.maxLength);
    EXPECT_EQ(in->value, c.value);
    EXPECT_EQ(in->currentValue, c.value);
    EXPECT_EQ(in->checked, c.checked);
    EXPECT_EQ(in->controlId, -1);
    EXPECT_EQ(in->x1, 999);
    EXPECT_EQ(in->x2, 0);
}

// Rows that leave out size and maxlength expect the defaults 20 and 9999. "abcdefghij" with size=5
// becomes "abcde" although size comes after value, so the cut waits until both are known. A bare
// "checked" takes the value of the attribute after it: in "checked name=c" it finds one and counts
// as set, at the end of the tag it finds none and stays 0. Sizes of zero or less fall back to 20,
// while 100000 is held at 511. Types that match nothing, such as "file", become text.
const InputCase kInputs[] = {
    {"Defaults", "<input name=q>", INPUT_TEXT, 20, 9999, "", 0},
    {"ValueCutToSize", "<input name=q value=abcdefghij size=5>", INPUT_TEXT, 5, 9999, "abcde", 0},
    {"MaxLength", "<input name=q maxlength=12>", INPUT_TEXT, 20, 12, "", 0},
    {"CheckboxAnyCaseChecked", "<input type=CheckBox name=c checked=yes>", INPUT_CHECKBOX, 20, 9999, "", 1},
    {"BareCheckedTakesNextValue", "<input type=checkbox checked name=c>", INPUT_CHECKBOX, 20, 9999, "", 1},
    {"BareCheckedAtEnd", "<input type=checkbox name=c checked>", INPUT_CHECKBOX, 20, 9999, "", 0},
    {"PasswordIsText", "<input type=password>", INPUT_TEXT, 20, 9999, "", 0},
    {"TextualIsText", "<input type=textual>", INPUT_TEXT, 20, 9999, "", 0},
    {"IntegerIsInt", "<input type=integer>", INPUT_INT, 20, 9999, "", 0},
    {"Float", "<input type=float>", INPUT_FLOAT, 20, 9999, "", 0},
    {"Url", "<input type=url>", INPUT_URL, 20, 9999, "", 0},
    {"Hidden", "<input type=hidden value=v>", INPUT_HIDDEN, 20, 9999, "v", 0},
    {"Radio", "<input type=radio>", INPUT_RADIO, 20, 9999, "", 0},
    {"Image", "<input type=image src=b.gif>", INPUT_IMAGE, 20, 9999, "", 0},
    {"Submit", "<input type=submit value=Go>", INPUT_SUBMIT, 20, 9999, "Go", 0},
    {"Reset", "<input type=reset>", INPUT_RESET, 20, 9999, "", 0},
    {"Date", "<input type=date>", INPUT_DATE, 20, 9999, "", 0},
    {"Audio", "<input type=audio>", INPUT_AUDIO, 20, 9999, "", 0},
    {"Scribble", "<input type=scribble>", INPUT_SCRIBBLE, 20, 9999, "", 0},
    {"Range", "<input type=range>", INPUT_RANGE, 20, 9999, "", 0},
    {"Unknown", "<input type=file>", INPUT_TEXT, 20, 9999, "", 0},
    {"SizeWithBlanksAndSign", "<input size=\" +7x\">", INPUT_TEXT, 7, 9999, "", 0},
    {"SizeWithoutDigitsTakesDefault", "<input size=abc>", INPUT_TEXT, 20, 9999, "", 0},
    {"SizeZeroTakesDefault", "<input size=0>", INPUT_TEXT, 20, 9999, "", 0},
    {"SizeNegativeTakesDefault", "<input size=-5 value=abc>", INPUT_TEXT, 20, 9999, "abc", 0},
    {"SizeAbove511Clamped", "<input size=100000>", INPUT_TEXT, 511, 9999, "", 0},
    {"MaxLengthSaturates", "<input maxlength=99999999>", INPUT_TEXT, 20, 32767, "", 0},
    {"EndTagInputToo", "</input name=e>", INPUT_TEXT, 20, 9999, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Inputs, InputTest, ::testing::ValuesIn(kInputs), doc_test::CaseName<InputCase>);

TEST(Inputs, OtherFields) {
    DocumentContent doc;
    doc_test::Parse(doc,
                    "<form action=a><input type=image name=n src=go.gif align=Middle disabled=1 error=e>");
    const HtmlInput* in = FirstInput(doc);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->name, "n");
    EXPECT_EQ(in->src, "go.gif");
    EXPECT_EQ(in->align, IMG_ALIGN_MIDDLE);
    EXPECT_EQ(in->disabled, 1);
    EXPECT_EQ(in->error, 1);
    EXPECT_EQ(in->currentChecked, 0);
}

TEST(Inputs, BareInputAndEmptyAttributesMakeNothingOrNulls) {
    DocumentContent doc;
    // The first tag has no attributes at all and gets no record. One attribute is enough for the
    // second, and what it does not mention stays unset, which is different from an empty string.
    doc_test::Parse(doc, "<form action=a><input><input type=text>");
    EXPECT_EQ(doc_test::NthOfKind(doc, ELEM_INPUT, 0)->input, nullptr);
    const HtmlInput* in = doc_test::NthOfKind(doc, ELEM_INPUT, 1)->input;
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(in->name.has_value());
    EXPECT_FALSE(in->src.has_value());
}

TEST(Inputs, ChainedInFormOrder) {
    DocumentContent doc;
    doc_test::Parse(doc, "<form action=a><input name=1><input name=2><input name=3>");
    std::string names;
    // The name is read without a check, so each input in the page above needs one.
    for (const HtmlInput* in = doc.formHead->firstInput; in; in = in->next) names += *in->name;
    EXPECT_EQ(names, "123");
}

TEST(TextAreas, RowsColsAndBuffer) {
    DocumentContent doc;
    doc_test::Parse(
        doc, "<form action=a><textarea name=t rows=2 cols=10>x</textarea><textarea name=u>y</textarea>");
    const HtmlTextArea* t = doc.formHead->firstTextArea;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows, 2);
    EXPECT_EQ(t->cols, 10);
    EXPECT_EQ(t->BufferSize(), 24u);
    EXPECT_EQ(t->defaultText, "x");
    EXPECT_EQ(t->controlId, -1);
    EXPECT_EQ(t->form, doc.formHead);
    ASSERT_NE(t->next, nullptr);
    EXPECT_EQ(t->next->rows, 5);
    EXPECT_EQ(t->next->cols, 40);
    EXPECT_EQ(t->next->defaultText, "y");
    EXPECT_EQ(doc_test::NthOfKind(doc, ELEM_TEXTAREA)->textArea, t);
}

TEST(TextAreas, RowsAndColsKeptWithinBounds) {
    DocumentContent doc;
    doc_test::Parse(doc,
                    "<form action=a><textarea name=t rows=0 cols=-3></textarea>"
                    "<textarea name=u rows=99999 cols=99999></textarea>");
    const HtmlTextArea* t = doc.formHead->firstTextArea;
    EXPECT_EQ(t->rows, 5);
    EXPECT_EQ(t->cols, 40);
    EXPECT_EQ(t->next->rows, 512);
    EXPECT_EQ(t->next->cols, 511);
}

TEST(TextAreas, ContentOfATextAreaWithoutRecordIsDropped) {
    DocumentContent doc;
    // The bare textarea tag makes no record, so there is no current text area
    // and its content does not go into the first one.
    doc_test::Parse(doc, "<form action=a><textarea name=t>one</textarea><textarea>two</textarea>");
    // With "two" stored in the wrong place this would read "two", since later content replaces
    // earlier content or is added to it.
    EXPECT_EQ(doc.formHead->firstTextArea->defaultText, "one");
    EXPECT_EQ(doc.formHead->firstTextArea->next, nullptr);
}

TEST(Selects, OptionsLabelsAndSelection) {
    DocumentContent doc;
    // The label of an option is the text after its tag. The first ends at the next option tag
    // without an end tag of its own, the second at </option>; both ways must give a clean label.
    doc_test::Parse(doc, "<form action=a><select name=s><option>A<option selected>B</option></select>");
    const HtmlSelect* s = doc.formHead->firstSelect;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "s");
    // The list has no size attribute, so this is the default.
    EXPECT_EQ(s->size, 5);
    EXPECT_EQ(s->multiple, 0);
    EXPECT_EQ(s->controlId, -1);
    const HtmlOption* a = s->firstOption;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text, "A");
    EXPECT_EQ(a->selected, 0);
    // Options point back to their list just as fields point back to their form.
    EXPECT_EQ(a->select, s);
    const HtmlOption* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text, "B");
    EXPECT_EQ(b->selected, 1);
    // The current state starts as a copy of the state in the page.
    EXPECT_EQ(b->currentSelected, 1);
    EXPECT_EQ(b->next, nullptr) << "the end tag </option> adds nothing";
}

TEST(Selects, MultipleSizeAndSelectedSpellings) {
    DocumentContent doc;
    // "selected" is searched for in the tag as written, so value=unselected marks the first option
    // too. "SELECTED" also counts but the mixed "sElected" does not. MULTIPLE needs no value to
    // take effect.
    doc_test::Parse(doc,
                    "<form action=a><select name=s size=3 MULTIPLE><option value=unselected>u"
                    "<option SELECTED>v<option sElected>w</select>");
    const HtmlSelect* s = doc.formHead->firstSelect;
    EXPECT_EQ(s->size, 3);
    EXPECT_EQ(s->multiple, 1);
    const HtmlOption* o = s->firstOption;
    EXPECT_EQ(o->value, "unselected");
    EXPECT_EQ(o->selected, 1) << "the word is found inside the value";
    EXPECT_EQ(o->next->selected, 1);
    EXPECT_EQ(o->next->next->selected, 0);
    // A bare "selected" gives the option no value; it stays unset and does not become the label or
    // an empty string.
    EXPECT_FALSE(o->next->value.has_value());
}

TEST(Selects, LabelsBeforeTheFirstOptionAreDroppedAndLaterTextReplacesTheLabel) {
    DocumentContent doc;
    // "early" has no option to belong to and is lost. "A" becomes the label, then " late" after
    // the end tag takes its place, without the leading blank, because the option stays current
    // until another one starts.
    doc_test::Parse(doc, "<form action=a><select name=s>early<option>A</option> late</select>");
    const HtmlOption* o = doc.formHead->firstSelect->firstOption;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->text, "late");
}

TEST(Selects, OptionsGoToTheLatestListOnly) {
    DocumentContent doc;
    // The second select has no attributes, so it makes no list, yet it ends the first one. "B"
    // therefore neither joins the first list nor replaces the label "A".
    doc_test::Parse(doc, "<form action=a><select name=s><option>A</select><select><option>B</select>");
    const HtmlSelect* s = doc.formHead->firstSelect;
    ASSERT_NE(s->firstOption, nullptr);
    EXPECT_EQ(s->firstOption->next, nullptr) << "the second select made no list, so its option has none";
    EXPECT_EQ(s->firstOption->text, "A");
    EXPECT_EQ(s->next, nullptr);
}

// A row pairs a text with the number expected from it.
struct DecimalCase {
    const char* name;
    const char* text;
    int value;
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class ReadDecimalTest : public ::testing::TestWithParam<DecimalCase> {};
TEST_P(ReadDecimalTest, Value) {
    EXPECT_EQ(ReadDecimal(GetParam().text), GetParam().value);
}
const DecimalCase kDecimals[] = {
    {"Plain", "42", 42},   {"LeadingBlanks", "  7", 7},       {"Plus", "+3", 3},
    {"Minus", "-12", -12}, {"StopsAtOther", "12px", 12},      {"NoDigits", "px", 0},
    {"SignOnly", "-", 0},  {"Saturates", "123456789", 32767}, {"SaturatesNegative", "-999999", -32768},
};
INSTANTIATE_TEST_SUITE_P(Numbers, ReadDecimalTest, ::testing::ValuesIn(kDecimals),
                         doc_test::CaseName<DecimalCase>);

}  // namespace
