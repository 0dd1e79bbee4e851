// The Font commands: ChooseStyleFont with the right controls re-fonted, a
// cancel that changes and repaints nothing, each command's style and its
// update rule.
#include <gtest/gtest.h>

#include <cstring>

#include "headless/headless_form_controls.h"
#include "view/link_fixture.h"
#include "view/style_font_commands.h"

namespace links_test {
namespace {

// The copy takes at most one byte less than the array holds, so a longer name is cut and the last
// byte keeps its value from the construction of the spec. The weight is the same for every font
// made here; cases differ by face name and height.
StyleFontSpec Face(const char* name, int16_t height) {
    StyleFontSpec spec;
    std::strncpy(spec.faceName, name, sizeof spec.faceName - 1);
    spec.height = height;
    spec.weight = 400;
    return spec;
}

class FontCommands : public LinkStage {
protected:
    // Builds a page whose form has one text area, one text input, a checkbox, a submit button and
    // a list, and creates its controls in the headless host. The two starting fonts have different
    // names, so a test can tell from a control's face which of them it got and whether a command
    // replaced it.
    FakeHost::Page* OpenForm() {
        WritePage("form.htm", "Form",
                  "<form action=x><input name=a value=x><textarea name=t rows=2 cols=10>t</textarea>"
                  "<input type=checkbox name=c><input type=submit>"
                  "<select name=s><option>one<option>two</select></form>");
        FakeHost::Page* page = OpenFirst("form.htm");
        // The host is attached before the controls are created, because FaceOf later reads their
        // fonts back from it.
        m_controls.AttachHost(&m_host);
        FormControlFonts fonts;
        fonts.normal = Face("Old normal", -16);
        fonts.fixedWidth = Face("Old fixed", -13);
        CreateFormControls(m_controls, page->view.content, fonts);
        page->view.controls = &m_controls;
        // Drops what opening the page logged, so that the log compared at the end of a test holds
        // the font command's calls alone.
        page->view.window.ClearEvents();
        return page;
    }
    // An id without a control gives "(none)", which matches no face used here, so a missing
    // control fails the comparison instead of dereferencing null.
    std::string FaceOf(int id) const {
        const HeadlessControlState* state = m_host.State(id);
        return state ? state->font.faceName : "(none)";
    }

    // Declared before the set that is attached to it, so it is destroyed after that set.
    HeadlessFormControls m_host;
    FormControlSet m_controls;
};

TEST_F(FontCommands, NormalReFontsInputsButtonsAndListsButNotTextAreas) {
    FakeHost::Page* page = OpenForm();
    // Guards the loop below, which would pass without checking anything if no edit had been made.
    ASSERT_EQ(m_controls.editCount, 2);
    fonts.answer = ChosenFont{Face("New normal", -20), 15};
    RunFontCommand(page->view, settings, fonts, FontCommandStyle(ID_FONT_NORMAL));
    EXPECT_STREQ(settings.styleFonts[STYLE_NORMAL].faceName, "New normal");
    EXPECT_EQ(settings.stylePointSize[STYLE_NORMAL], 15);
    EXPECT_EQ(page->view.remadeStyles, std::vector<int>{STYLE_NORMAL});
    EXPECT_EQ(page->view.relayouts, 1);
    // The text area (made first: lists, then text areas, then inputs) keeps its font.
    for (int i = 0; i < m_controls.editCount; ++i) {
        const int id = kFirstEditId + i;
        // With the text area at index 0 and the input at index 1, the faces expected are "Old
        // fixed" and then "New normal".
        EXPECT_EQ(FaceOf(id), m_controls.editKinds[i] == kEditTextArea ? "Old fixed" : "New normal") << id;
    }
    for (int i = 0; i < m_controls.buttonCount; ++i) EXPECT_EQ(FaceOf(kFirstButtonId + i), "New normal");
    EXPECT_EQ(FaceOf(kFirstComboId), "New normal");
    EXPECT_EQ(page->view.window.Log(), "INVALIDATE_ALL erase\n");
    // The controls are hidden until the next full layout places them again.
    EXPECT_NE(m_host.Windows().Log().find("hidden"), std::string::npos);
}

TEST_F(FontCommands, PreformattedReFontsOnlyTheTextAreas) {
    FakeHost::Page* page = OpenForm();
    fonts.answer = ChosenFont{Face("New fixed", -14), 11};
    RunFontCommand(page->view, settings, fonts, FontCommandStyle(ID_FONT_PREFORMATTED));
    for (int i = 0; i < m_controls.editCount; ++i) {
        EXPECT_EQ(FaceOf(kFirstEditId + i),
                  m_controls.editKinds[i] == kEditTextArea ? "New fixed" : "Old normal");
    }
    EXPECT_EQ(FaceOf(kFirstButtonId), "Old normal");
    EXPECT_EQ(FaceOf(kFirstComboId), "Old normal");
}

// The chosen font is still stored and the window still repainted; only the controls are left
// alone, as they use the normal and fixed-width fonts.
TEST_F(FontCommands, AHeaderFontReFontsNoControl) {
    FakeHost::Page* page = OpenForm();
    fonts.answer = ChosenFont{Face("Big", -30), 22};
    RunFontCommand(page->view, settings, fonts, FontCommandStyle(ID_FONT_HEADER3));
    EXPECT_STREQ(settings.styleFonts[STYLE_HEADER3].faceName, "Big");
    EXPECT_EQ(FaceOf(kFirstButtonId), "Old normal");
    EXPECT_EQ(page->view.window.Log(), "INVALIDATE_ALL erase\n");
}

TEST_F(FontCommands, CancelAndAFontThatCannotBeMadeChangeNothing) {
    FakeHost::Page* page = OpenForm();
    // A copy, not a reference, so that it can be compared with the settings after the commands
    // have run.
    const StyleFontSpec before = settings.styleFonts[STYLE_NORMAL];
    fonts.answer.reset();
    RunFontCommand(page->view, settings, fonts, STYLE_NORMAL);
    page->view.fontsCanBeMade = false;
    fonts.answer = ChosenFont{Face("Unmakeable", -20), 15};
    // Called directly as well, since its result of 0 is what reports that no font was taken.
    EXPECT_EQ(ChooseStyleFont(page->view, settings, fonts, STYLE_NORMAL), 0);
    RunFontCommand(page->view, settings, fonts, STYLE_NORMAL);
    EXPECT_EQ(settings.styleFonts[STYLE_NORMAL], before);
    // Checked once after all three calls, so a relayout or repaint caused by either the cancel or
    // the failed font would show.
    EXPECT_EQ(page->view.relayouts, 0);
    EXPECT_EQ(page->view.window.Log(), "");
    EXPECT_EQ(FaceOf(kFirstButtonId), "Old normal");
}

// One command id and the style expected for it, with -1 for a command that sets no font.
struct FontCommandCase {
    uint16_t id;
    int style;
};
TEST(FontCommandStyle, EachCommandItsStyle) {
    const FontCommandCase cases[] = {
        {ID_FONT_NORMAL, STYLE_NORMAL},
        {ID_FONT_HEADER1, STYLE_HEADER1},
        {ID_FONT_HEADER2, STYLE_HEADER2},
        {ID_FONT_HEADER3, STYLE_HEADER3},
        {ID_FONT_HEADER4, STYLE_HEADER4},
        {ID_FONT_HEADER5, STYLE_HEADER5},
        {ID_FONT_HEADER6, STYLE_HEADER6},
        {ID_FONT_PREFORMATTED, STYLE_FIXEDWIDTH},
        {ID_RELOAD, -1},
    };
    for (const FontCommandCase& c : cases) EXPECT_EQ(FontCommandStyle(c.id), c.style) << c.id;
}

TEST(FontCommandState, TheFontCommandsAreAlwaysEnabledOtherCommandsAreNotTheirs) {
    CommandState font;
    // Starts as false so that the true expected below can only come from the call.
    font.enabled = false;
    ASSERT_TRUE(FontCommandState(ID_FONT_HEADER2, &font));
    EXPECT_TRUE(font.enabled);
    // Hot List, Setup Hot List File and the remote-site button are the
    // application's.
    for (uint16_t id : {ID_HOT_LIST, ID_SETUP_HOT_LIST, ID_REMOTE_SITE}) {
        CommandState other;
        other.enabled = false;
        EXPECT_FALSE(FontCommandState(id, &other)) << id;
        EXPECT_FALSE(other.enabled) << id;
    }
}

}  // namespace
}  // namespace links_test
