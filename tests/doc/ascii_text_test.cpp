// Save as ASCII: what each kind of element writes, the spacing rule between
// text runs, and the form fields read back from their controls.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/settings.h"
#include "doc/form_controls.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "headless/headless_form_controls.h"

namespace {

constexpr const char* kUrl = "file:///web/page.htm";
const std::string kDashes(80, '-');

// A parsed page with its controls made as the open makes them.
class SavedPage {
public:
    explicit SavedPage(const std::string& html) : m_controls(&m_host) {
        ParseDocument(m_document, html.data(), html.size());
        AppSettings settings;
        SetDefaultSettings(settings, "/nonexistent");
        CreateFormControls(
            m_controls, m_document,
            FormControlFonts{settings.styleFonts[STYLE_NORMAL], settings.styleFonts[STYLE_FIXEDWIDTH]});
    }

    // The text after the URL line.
    std::string Body(bool withControls = true) {
        std::string out;
        WriteAsciiText(m_document, kUrl, withControls ? &m_controls : nullptr, out);
        std::string head = std::string(kUrl) + "\n";
        EXPECT_EQ(out.substr(0, head.size()), head);
        return out.substr(head.size());
    }

    DocumentContent& Document() { return m_document; }
    HeadlessFormControls& Host() { return m_host; }
    HtmlInput& Input(int n) {
        HtmlInput* input = m_document.formHead->firstInput;
        while (n-- > 0) input = input->next;
        return *input;
    }

private:
    DocumentContent m_document;
    HeadlessFormControls m_host;
    FormControlSet m_controls;
};

struct AsciiCase {
    const char* name;
    std::string html;
    std::string body;  // what follows the URL line
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const AsciiCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class AsciiTextTest : public testing::TestWithParam<AsciiCase> {};

TEST_P(AsciiTextTest, WritesTheElementsAsText) {
    SavedPage page(GetParam().html);
    EXPECT_EQ(page.Body(), GetParam().body);
}

std::string Form(const std::string& fields) {
    return "<form action=go.htm>" + fields + "</form>";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AsciiTextTest,
    testing::Values(
        AsciiCase{"HeadingOnly", "<h1>Hi</h1>", "\n\nHi\n\n"},
        // The URL line does not count as a line start, so the first run gets
        // its space too; every run that does not start a line gets one.
        AsciiCase{"RunsOneSpaceApart", "one\ntwo", " one two"},
        // Runs get their blank exactly where the page has white space.
        AsciiCase{"RunsAroundTagsWithoutWhiteSpace", "a<b>b</b>,", " ab,"},
        // One blank where runs meet, never two (a run's own trailing blank
        // is that blank), and none at the end of a row.
        AsciiCase{"RunsAroundTagsWithWhiteSpace", "a <b>b</b>\n,", " a b ,"},
        AsciiCase{"BlankBeforeALink", "<p>see <a href=x.htm>the link</a>", "\n\nsee the link"},
        AsciiCase{"RowEndWritesNoBlank", "a</tr>b", " ab"},
        // White space between blocks writes nothing: no line of blanks, no
        // empty line the screen does not show.
        AsciiCase{"BlankRunsKeepTheLineStart", "<div>x</div>\n   <div>y</div>", "\nx\ny\n"},
        AsciiCase{"CrLfPreKeepsTheLfBlank", "<pre>a\r\nb</pre>", "\na \r\nb\n"},
        // A table's columns line up, padded with blanks; a cell of many
        // lines makes its row as tall; a spanning cell takes its columns.
        AsciiCase{"TableColumnsLineUp", "<table><tr><td>a<td>bb<tr><td>ccc<td>d</table>x",
                  "\n\na   bb\nccc d\n\nx"},
        AsciiCase{"TallCellAndSpan", "<table><tr><td>a<br>b<td>c<tr><td colspan=2>wide cell</table>",
                  "\n\na c\nb\nwide cell\n\n"},
        AsciiCase{"CellBlanksAreOne", "<table><tr><td>a </td><td>b</td></tr></table>", "\n\na b\n\n"},
        AsciiCase{"NoBreakSpaceIsABlank", "x&nbsp;y\xa0z", " x y z"},
        AsciiCase{"LineEndsThatMakeNoRunAreWhiteSpace", "a\n\n<i>b</i>", " a b"},
        AsciiCase{"FontFollowsTheBlankRule", "a <font size=+1>b</font>c", " a bc"},
        AsciiCase{"RuleOf80Dashes", "<hr>", "\n" + kDashes + "\n"},
        AsciiCase{"LineTagsAndParagraphs", "<p>a<br>b<li>c", "\n\na\nb\nc"},
        AsciiCase{"FontSetsLineStart", "x<font size=+1>y</font>z", " xyz"},
        AsciiCase{"OtherTagsKeepTheFlag", "<p><b>x</b>", "\n\nx"},
        // Preformatted runs are spaced like any other; a run that ends with
        // its line feed starts a line.
        AsciiCase{"PreRunsSpacedAsOthers", "<pre>a\nb\n</pre>", "\na \nb \n\n"},
        AsciiCase{"CheckBoxes", Form("<input type=checkbox checked=1><input type=checkbox>"), "\n x  o \n"},
        AsciiCase{"RadioButtons", Form("<input type=radio name=r checked=1><input type=radio name=r>"),
                  "\n x  o \n"},
        AsciiCase{"SubmitWithoutValue", Form("<input type=submit>"), "\n <Submit> \n"},
        AsciiCase{"SubmitWithValue", Form("<input type=submit value=Go>"), "\n <Go> \n"},
        AsciiCase{"ResetWithoutValue", Form("<input type=reset>"), "\n <Reset> \n"},
        AsciiCase{"TextFields", Form("<input name=a value=hello><input name=b>"), "\n [hello]  [] \n"},
        // A password field's text is never written: one "*" per character
        // (of a UTF-8 text too), the other fields as they are.
        AsciiCase{
            "PasswordFieldIsMasked",
            Form("<input type=password name=p value=secret><input type=PASSWORD value=\xc3\xa9t\xc3\xa9>"
                 "<input name=q value=shown>"),
            "\n [******]  [***]  [shown] \n"},
        AsciiCase{"NumberAndUrlFields", Form("<input type=int value=12><input type=url value=u>"),
                  "\n [12]  [u] \n"},
        AsciiCase{"DateAndHiddenWriteNothing", Form("<input type=date value=d><input type=hidden value=h>x"),
                  "\n x\n"},
        AsciiCase{"SelectionList", Form("<select name=s><option>one<option selected>two</select>"),
                  "\n [two] \n"},
        AsciiCase{"TextArea", Form("<textarea name=t>hello</textarea>"), "\n\n[hello] \n"},
        // An input outside a form has no record: nothing, and the flag stays.
        AsciiCase{"InputWithoutForm", "<p><input type=checkbox>x", "\n\nx"}),
    [](const testing::TestParamInfo<AsciiCase>& row) { return row.param.name; });

TEST(AsciiTextControls, ControlsAsTheUserLeftThemAreWrittenAndReadBack) {
    SavedPage page(Form("<input name=a><input type=checkbox name=c><input type=submit>"));
    page.Host().TypeText(page.Input(0).controlId, "typed");
    page.Host().Click(page.Input(1).controlId);
    EXPECT_EQ(page.Body(), "\n [typed]  x  <Submit> \n");
    // The records are refreshed as Submit does.
    EXPECT_EQ(page.Input(0).currentValue, "typed");
    EXPECT_EQ(page.Input(1).currentChecked, 1);
}

TEST(AsciiTextControls, PickedEntryIsWrittenAndMarked) {
    SavedPage page(Form("<select name=s><option>one<option selected>two<option>three</select>"));
    HtmlSelect* select = page.Document().formHead->firstSelect;
    page.Host().Pick(select->controlId, 2);
    EXPECT_EQ(page.Body(), "\n [three] \n");
    EXPECT_EQ(select->firstOption->currentSelected, 0);
    EXPECT_EQ(select->firstOption->next->currentSelected, 0);
    EXPECT_EQ(select->firstOption->next->next->currentSelected, 1);
}

TEST(AsciiTextControls, TextAreaTextIsWrittenWholeButKeptToItsBuffer) {
    // rows 1, cols 2: the record keeps (2 + 2) x 1 - 1 = 3 bytes.
    SavedPage page(Form("<textarea name=t rows=1 cols=2></textarea>"));
    HtmlTextArea* area = page.Document().formHead->firstTextArea;
    page.Host().TypeText(area->controlId, "abcdef");
    EXPECT_EQ(page.Body(), "\n\n[abcdef] \n");
    EXPECT_EQ(area->currentText, "abc");
}

TEST(AsciiTextControls, WithoutControlsButtonsAreEmptyAndChecksSilent) {
    SavedPage page(Form("<input type=checkbox checked=1><input type=submit value=Go><input value=v>"));
    EXPECT_EQ(page.Body(false), "\n <>  [] \n");
}

}  // namespace
