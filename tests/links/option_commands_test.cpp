// The option commands: the Font commands through ChooseStyleFont with the
// right controls re-fonted, a cancel that changes and repaints nothing, the
// Hot List dialog's Add, Delete and Goto on its file, and Setup Hot List File.
#include <gtest/gtest.h>

#include <cstring>

#include "app/hot_list_file.h"
#include "link_fixture.h"
#include "platform/headless/headless_form_controls.h"
#include "view/font_commands.h"

namespace links_test {
namespace {

// The font tests open a page with one form, give its controls known starting fonts, run a font
// command with a scripted answer, and then compare settings, control fonts, relayouts and the
// repaint log. The hot list tests write a list file and either drive a HotListDialog directly or
// hand a script to the dialogs object, which RunHotListCommand runs. The direct tests call
// OnInitDialog before any other dialog method, since it reads the rows from the file. Settings,
// dialogs and host come from the shared stage, so a test scripts its answers before running the
// command.
StyleFontSpec Face(const char* name, int16_t height) {
    StyleFontSpec spec;
    std::strncpy(spec.faceName, name, sizeof spec.faceName - 1);
    spec.height = height;
    spec.weight = 400;
    return spec;
}

class FontCommands : public LinkStage {
protected:
    // Builds the common starting point: a text input, a text area, a checkbox, a submit button and
    // a list. The host is attached before the controls are created, because creation makes them
    // through it. The event log is cleared last, so a test sees only what its own command
    // repaints.
    FakeHost::Page* OpenForm() {
        WritePage("form.htm", "Form",
                  "<form action=x><input name=a value=x><textarea name=t rows=2 cols=10>t</textarea>"
                  "<input type=checkbox name=c><input type=submit>"
                  "<select name=s><option>one<option>two</select></form>");
        FakeHost::Page* page = OpenFirst("form.htm");
        m_controls.AttachHost(&m_host);
        // This local hides the fonts object that the tests script through its answer.
        FormControlFonts fonts;
        // The two starting faces differ from each other and from every face the tests choose, so a
        // face name alone tells which controls were re-fonted.
        fonts.normal = Face("Old normal", -16);
        fonts.fixedWidth = Face("Old fixed", -13);
        CreateFormControls(m_controls, page->view.content, fonts);
        page->view.controls = &m_controls;
        page->view.window.ClearEvents();
        return page;
    }
    // An id the host doesn't know gives "(none)", so a missing control fails the comparison with
    // readable text instead of a null access.
    std::string FaceOf(int id) const {
        const HeadlessControlState* state = m_host.State(id);
        return state ? state->font.faceName : "(none)";
    }

    // Declared before the control set that is attached to it, so it is destroyed after that set.
    HeadlessFormControls m_host;
    FormControlSet m_controls;
};

TEST_F(FontCommands, NormalReFontsInputsButtonsAndListsButNotTextAreas) {
    FakeHost::Page* page = OpenForm();
    // The text input and the text area. The loop below needs one of each kind to show that they
    // are treated differently.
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
        EXPECT_EQ(FaceOf(id), m_controls.editKinds[i] == kEditTextArea ? "Old fixed" : "New normal") << id;
    }
    for (int i = 0; i < m_controls.buttonCount; ++i) EXPECT_EQ(FaceOf(kFirstButtonId + i), "New normal");
    EXPECT_EQ(FaceOf(kFirstComboId), "New normal");
    EXPECT_EQ(page->view.window.Log(), "INVALIDATE_ALL erase\n");
    // The controls are hidden until the next full layout places them again.
    EXPECT_NE(m_host.Windows().Log().find("hidden"), std::string::npos);
}

// The mirror image of the test above: the same controls, with the changed and unchanged groups
// swapped.
TEST_F(FontCommands, PreformattedReFontsOnlyTheTextAreas) {
    FakeHost::Page* page = OpenForm();
    fonts.answer = ChosenFont{Face("New fixed", -14), 11};
    RunFontCommand(page->view, settings, fonts, FontCommandStyle(ID_FONT_PREFORMATTED));
    for (int i = 0; i < m_controls.editCount; ++i) {
        EXPECT_EQ(FaceOf(kFirstEditId + i), m_controls.editKinds[i] == kEditTextArea ? "New fixed" : "Old normal");
    }
    EXPECT_EQ(FaceOf(kFirstButtonId), "Old normal");
    EXPECT_EQ(FaceOf(kFirstComboId), "Old normal");
}

TEST_F(FontCommands, AHeaderFontReFontsNoControl) {
    FakeHost::Page* page = OpenForm();
    fonts.answer = ChosenFont{Face("Big", -30), 22};
    RunFontCommand(page->view, settings, fonts, FontCommandStyle(ID_FONT_HEADER3));
    EXPECT_STREQ(settings.styleFonts[STYLE_HEADER3].faceName, "Big");
    EXPECT_EQ(FaceOf(kFirstButtonId), "Old normal");
    // The page is still repainted, since its text may use the header font even though no control
    // does.
    EXPECT_EQ(page->view.window.Log(), "INVALIDATE_ALL erase\n");
}

TEST_F(FontCommands, CancelAndAFontThatCannotBeMadeChangeNothing) {
    FakeHost::Page* page = OpenForm();
    const StyleFontSpec before = settings.styleFonts[STYLE_NORMAL];
    fonts.answer.reset();
    RunFontCommand(page->view, settings, fonts, STYLE_NORMAL);
    page->view.fontsCanBeMade = false;
    // A font is chosen this time, so what stops the change is the failure to make it and not a
    // cancel.
    fonts.answer = ChosenFont{Face("Unmakeable", -20), 15};
    // Called directly to see the 0 it returns. The RunFontCommand call below then shows that the
    // caller does nothing further on that 0.
    EXPECT_EQ(ChooseStyleFont(page->view, settings, fonts, STYLE_NORMAL), 0);
    RunFontCommand(page->view, settings, fonts, STYLE_NORMAL);
    EXPECT_EQ(settings.styleFonts[STYLE_NORMAL], before);
    EXPECT_EQ(page->view.relayouts, 0);
    EXPECT_EQ(page->view.window.Log(), "");
    EXPECT_EQ(FaceOf(kFirstButtonId), "Old normal");
}

struct FontCommandCase {
    uint16_t id;
    int style;
};
// A command that sets no font, such as ID_RELOAD, gives -1.
TEST(FontCommandStyle, EachCommandItsStyle) {
    const FontCommandCase cases[] = {
        {ID_FONT_NORMAL, STYLE_NORMAL},       {ID_FONT_HEADER1, STYLE_HEADER1}, {ID_FONT_HEADER2, STYLE_HEADER2},
        {ID_FONT_HEADER3, STYLE_HEADER3},     {ID_FONT_HEADER4, STYLE_HEADER4}, {ID_FONT_HEADER5, STYLE_HEADER5},
        {ID_FONT_HEADER6, STYLE_HEADER6},     {ID_FONT_PREFORMATTED, STYLE_FIXEDWIDTH}, {ID_RELOAD, -1},
    };
    for (const FontCommandCase& c : cases) EXPECT_EQ(FontCommandStyle(c.id), c.style) << c.id;
}

TEST(OptionCommandState, HotListWaitsForBusyTheOthersNever) {
    CommandState s;
    ASSERT_TRUE(OptionCommandState(ID_HOT_LIST, 1, &s));
    EXPECT_FALSE(s.enabled);
    ASSERT_TRUE(OptionCommandState(ID_HOT_LIST, 0, &s));
    EXPECT_TRUE(s.enabled);
    for (uint16_t id : {ID_FONT_HEADER2, ID_SETUP_HOT_LIST, ID_REMOTE_SITE}) {
        CommandState t;
        // Starts as disabled, so the check passes only if the call itself writes enabled, even
        // with busy at 1.
        t.enabled = false;
        ASSERT_TRUE(OptionCommandState(id, 1, &t));
        EXPECT_TRUE(t.enabled);
    }
}

// The Hot List dialog on its file.
class HotListCommand : public LinkStage {};

TEST_F(HotListCommand, AddSelectsAListedPageAndAppendsANewOne) {
    // The first URL is a prefix of the second, so a match has to compare whole URLs. Adding a.htm
    // then finds row 0 and leaves the file as it was, though the title given differs from the
    // listed one.
    WriteFile("hotlist.lst", "file:///x/a.htm Page A\nfile:///x/a.htm.bak Backup copy\n");
    HotListDialog dialog(PathOf("hotlist.lst"), "file:///x/a.htm", "Page A again");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"Page A", "Backup copy"}));
    EXPECT_EQ(dialog.OnAdd(), 0);
    EXPECT_EQ(ReadFile("hotlist.lst"), "file:///x/a.htm Page A\nfile:///x/a.htm.bak Backup copy\n");

    // A URL that is a prefix of a listed one is a new entry.
    HotListDialog other(PathOf("hotlist.lst"), "file:///x/a.ht", "Title with  blanks");
    other.OnInitDialog();
    EXPECT_EQ(other.OnAdd(), 2);
    EXPECT_EQ(other.Rows().back(), "Title with  blanks");
    // A fresh dialog reads the file again. The title's double blank survives because only the
    // first blank on a line divides the URL from the title.
    HotListDialog reread(PathOf("hotlist.lst"), "", "");
    reread.OnInitDialog();
    EXPECT_EQ(reread.Rows().back(), "Title with  blanks");
}

TEST_F(HotListCommand, AddWithNoPageShownAddsNothing) {
    // An empty URL stands for no page shown. The list file doesn't exist either: opening the
    // dialog gives no rows, and the refused Add doesn't create it.
    HotListDialog dialog(PathOf("hotlist.lst"), "", "");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.OnAdd(), -1);
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_FALSE(fs::exists(PathOf("hotlist.lst")));
}

TEST_F(HotListCommand, DeleteRewritesTheFileWithoutTheRow) {
    // The last line has no line end and is still read as row 2. The rewrite ends each remaining
    // entry with one.
    WriteFile("hotlist.lst", "u1 One\nu2 Two\nu3 Three");
    HotListDialog dialog(PathOf("hotlist.lst"), "", "");
    dialog.OnInitDialog();
    // -1 is the index when no row is selected, and it deletes nothing.
    EXPECT_FALSE(dialog.OnDelete(-1));
    EXPECT_TRUE(dialog.OnDelete(2));
    EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(ReadFile("hotlist.lst"), "u1 One\nu2 Two\n");
}

TEST_F(HotListCommand, GotoClosesTheDialogAndOpensTheEntry) {
    WritePage("a.htm", "A");
    WritePage("b.htm", "B");
    // The path holds "sub/..", which is resolved before the open, so both the opened path and the
    // shown URL are the plain ones for b.htm.
    WriteFile("hotlist.lst", "file://" + m_dir + "/sub/../b.htm Bee\n");
    OpenFirst("a.htm");
    bool closed = false;
    // The script writes to a local by reference, so it has to run before RunHotListCommand
    // returns.
    dialogs.hotListScript = [&](HotListDialog& dialog) {
        dialog.OnInitDialog();
        EXPECT_FALSE(dialog.OnGoto(-1));
        closed = dialog.OnGoto(0);
    };
    RunHotListCommand(dialogs, Services());
    EXPECT_TRUE(closed);
    EXPECT_EQ(host.opens.back(), PathOf("b.htm"));
    EXPECT_EQ(host.shown.Url(), UrlOf("b.htm"));
    // The entry replaced a.htm instead of opening beside it.
    EXPECT_EQ(host.PageCount(), 1u);
}

TEST_F(HotListCommand, AddUsesTheShownPagesUrlAndTitle) {
    WritePage("a.htm", "Page A");
    OpenFirst("a.htm");
    dialogs.hotListScript = [](HotListDialog& dialog) {
        dialog.OnInitDialog();
        dialog.OnAdd();
        dialog.OnDone();
    };
    RunHotListCommand(dialogs, Services());
    // No list existed, so the whole file is this one entry: URL, one blank, title, line end.
    EXPECT_EQ(ReadFile("hotlist.lst"), UrlOf("a.htm") + " Page A\n");
}

TEST_F(HotListCommand, SetupHotListFileIgnoresTheSameFileInAnyCase) {
    // A bare name and a full path, both naming the current list in other letter cases. Either
    // choice leaves the setting with its old spelling.
    for (const std::string& chosen : {std::string("HotList.LST"), m_dir + "/home/HOTLIST.lst"}) {
        dialogs.answer = chosen;
        SetupHotListFile(settings, dialogs);
        EXPECT_EQ(settings.hotListFile, "hotlist.lst");
    }
    EXPECT_EQ(dialogs.requests.back().initialName, "hotlist.lst");
    // The user may name a list that doesn't exist yet.
    EXPECT_FALSE(dialogs.requests.back().fileMustExist);
    dialogs.answer = PathOf("Other/Fav.lst");
    SetupHotListFile(settings, dialogs);
    EXPECT_EQ(settings.hotListFile, PathOf("Other/Fav.lst"));  // its letter case kept
    EXPECT_EQ(HotListPath(settings), PathOf("Other/Fav.lst"));
}

}  // namespace
}  // namespace links_test
