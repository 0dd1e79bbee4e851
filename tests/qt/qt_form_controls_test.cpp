// The form controls as real Qt widgets, offscreen, driven by QTest key and
// mouse events: the character filter of digits-only and text fields, number
// stepping with the Up and Down keys and the wheel, radio groups, Submit and
// Reset, entries and selection of drop-down lists, the text area's font,
// the page-byte encodings, and that the controls are children of the view
// widget (scrolling it moves them) and go with the control set.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "doc/form_controls.h"
#include "doc/parser.h"
#include "qt/offscreen.h"
#include "qt/qt_form_controls.h"

namespace {

// Heights are negative to ask for a character height in pixels rather than a line height: the -13
// of the fixed-width font comes back as a pixelSize of 13 on the text area.
FormControlFonts Fonts() {
    FormControlFonts fonts;
    fonts.normal.height = -14;
    fonts.normal.weight = 400;
    std::snprintf(fonts.normal.faceName, sizeof fonts.normal.faceName, "%s", "Arial");
    fonts.fixedWidth.height = -13;
    fonts.fixedWidth.weight = 400;
    std::snprintf(fonts.fixedWidth.faceName, sizeof fonts.fixedWidth.faceName, "%s", "Courier New");
    return fonts;
}

// The tests address these inputs by their place in the form: 0 who, 1 count, 2 gift, 3 and 4 the
// two post radios, 5 speed, 6 Submit, 7 Reset. The select and the text area do not count, so
// adding an input in the middle shifts the numbers that the tests use.
const char kForm[] =
    "<form action=order.cgi>"
    "<input name=who size=10 value=Ann><input type=int name=count size=4 value=7>"
    "<input type=checkbox name=gift checked=yes>"
    "<input type=radio name=post checked=yes><input type=radio name=post><input type=radio name=speed>"
    "<select name=colour><option>Red<option selected>Green<option>Blue</select>"
    "<textarea name=note rows=3 cols=20>Happy birthday!</textarea>"
    "<input type=submit value=Order><input type=reset>"
    "</form>";

// Each test gets a fresh view, host and control set. The host keeps working on the view and the
// set on the host, so they are built in that order and taken down in reverse.
class QtFormControlsTest : public testing::Test {
protected:
    // Qt needs an application object before the first widget is constructed, and SetUp makes one
    // for each test.
    static void SetUpTestSuite() { EnsureQtApplication(); }

    void SetUp() override {
        m_view = std::make_unique<QWidget>();
        m_view->resize(800, 600);
        // A child widget reports isVisible() only when its parents are shown too, so without this
        // the visibility checks would fail.
        m_view->show();
        m_host = std::make_unique<QtFormControls>(m_view.get());
        m_set = std::make_unique<FormControlSet>(m_host.get());
        // Stands in for the parent window: it records the notifications in order of arrival, so a
        // test can check both what was reported and that nothing was.
        m_set->parentCommand = [this](int id, int code) {
            m_commands.emplace_back(id, code);
            return 0;
        };
    }
    // The explicit order matters because plain member destruction would run from the last member
    // to the first and take the document away before the set.
    void TearDown() override {
        m_set.reset();
        m_host.reset();
        m_view.reset();
    }

    // Parses the page into m_document, then creates its controls; a test calls it before Input,
    // Widget or Click, which rely on both.
    void Open(const std::string& html) {
        ParseDocument(m_document, html.data(), html.size());
        CreateFormControls(*m_set, m_document, Fonts());
        // Place every control on the page, as the layout would, one row each.
        int y = 10;
        // Ids run on from a first id per kind. The row position y carries over from loop to loop,
        // so three edits at 10, 50 and 90 put the first button at 130; rows 40 apart with controls
        // 30 high never overlap.
        for (int n = 0; n < m_set->editCount; ++n, y += 40) m_host->Move(kFirstEditId + n, 10, y, 200, 30);
        for (int n = 0; n < m_set->buttonCount; ++n, y += 40)
            m_host->Move(kFirstButtonId + n, 10, y, 120, 30);
        for (int n = 0; n < m_set->comboCount; ++n, y += 40) m_host->Move(kFirstComboId + n, 10, y, 200, 30);
    }

    // Walks the input list of the first form, counting from zero. n must be below the number of
    // inputs, since the walk does not look for the end of the list.
    HtmlInput& Input(int n) {
        HtmlInput* input = m_document.formHead->firstInput;
        while (n-- > 0) input = input->next;
        return *input;
    }
    template <class W>
    W* Widget(int id) {
        // The cast gives null when the control is of another class, so comparing the result with
        // null also checks the kind of widget.
        return qobject_cast<W*>(m_host->Widget(id));
    }
    // The assertion leaves only this helper when the id has no widget; the calling test goes on
    // with its failure recorded.
    void Click(int id) {
        QWidget* w = m_host->Widget(id);
        ASSERT_NE(w, nullptr);
        // Check boxes and radio buttons react to clicks on their indicator and label, which sit at
        // the left. The default click position, the centre of a 120 pixel wide control without a
        // label, could miss them.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
    }

    std::unique_ptr<QWidget> m_view;
    std::unique_ptr<QtFormControls> m_host;
    std::unique_ptr<FormControlSet> m_set;
    DocumentContent m_document;
    // Pairs of control id and notification code, as passed to parentCommand.
    std::vector<std::pair<int, int>> m_commands;
};

TEST_F(QtFormControlsTest, WidgetsOfEveryKindAreChildrenOfTheView) {
    Open(kForm);
    // The text area takes the first edit id, ahead of the single-line fields, although it stands
    // after them in the page. That is why later tests reach it through kFirstEditId.
    EXPECT_NE(Widget<QPlainTextEdit>(Input(0).controlId - 1), nullptr) << "the text area comes first";
    EXPECT_NE(Widget<QLineEdit>(Input(0).controlId), nullptr);
    EXPECT_NE(Widget<QCheckBox>(Input(2).controlId), nullptr);
    EXPECT_NE(Widget<QRadioButton>(Input(3).controlId), nullptr);
    EXPECT_NE(Widget<QPushButton>(Input(6).controlId), nullptr);
    EXPECT_NE(Widget<QComboBox>(kFirstComboId), nullptr);
    for (int id : {kFirstEditId, kFirstEditId + 1, kFirstButtonId, kFirstComboId}) {
        EXPECT_EQ(m_host->Widget(id)->parentWidget(), m_view.get()) << id;
        EXPECT_TRUE(m_host->Widget(id)->isVisible()) << id;
    }
    EXPECT_EQ(Widget<QLineEdit>(Input(0).controlId)->text(), "Ann");
    EXPECT_EQ(Widget<QPushButton>(Input(6).controlId)->text(), "Order");
    EXPECT_EQ(Widget<QPushButton>(Input(7).controlId)->text(), "Reset");
    EXPECT_TRUE(Widget<QCheckBox>(Input(2).controlId)->isChecked());
    QComboBox* combo = Widget<QComboBox>(kFirstComboId);
    ASSERT_EQ(combo->count(), 3);
    // Indexes count from zero, so the second option, marked selected in the page, is 1.
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(), "Green");
    QPlainTextEdit* area = Widget<QPlainTextEdit>(kFirstEditId);
    EXPECT_EQ(area->toPlainText(), "Happy birthday!");
    // QFontInfo describes the font Qt really found, not the one requested, so this also needs a
    // fixed-width font on the machine.
    EXPECT_TRUE(QFontInfo(area->font()).fixedPitch()) << "the text area uses the fixed-width style font";
    EXPECT_EQ(area->font().pixelSize(), 13);
}

// The password field shows mask signs, typed text included, and gives its
// text to no one but the program (no copy to the clipboard).
TEST_F(QtFormControlsTest, PasswordFieldMasksWhatItHoldsAndWhatIsTyped) {
    Open("<form action=x><input type=password name=p value=secret><input name=t value=open></form>");
    auto* password = Widget<QLineEdit>(Input(0).controlId);
    auto* text = Widget<QLineEdit>(Input(1).controlId);
    ASSERT_NE(password, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(text->echoMode(), QLineEdit::Normal);
    password->setFocus();
    // Puts the cursor behind the existing text with nothing selected, so the typed digits are
    // appended instead of replacing or preceding it.
    password->end(false);
    QTest::keyClicks(password, "42");
    EXPECT_EQ(m_host->GetText(Input(0).controlId), "secret42");
    EXPECT_NE(password->displayText(), QString("secret42"));
    EXPECT_FALSE(password->displayText().contains("secret"));
    // One sign for each character: six from the page and two typed.
    EXPECT_EQ(password->displayText().size(), 8);
}

TEST_F(QtFormControlsTest, ScrollingTheViewMovesTheControls) {
    Open(kForm);
    QWidget* edit = m_host->Widget(Input(0).controlId);
    const QPoint before = edit->pos();
    // QWidget::scroll moves child widgets along with the contents. The field is the second edit,
    // so it goes from y 50 to 25.
    m_view->scroll(0, -25);
    EXPECT_EQ(edit->pos(), before + QPoint(0, -25));
}

TEST_F(QtFormControlsTest, DigitsOnlyFieldRejectsPointAndMinusSign) {
    Open(kForm);
    const int id = Input(1).controlId;
    QLineEdit* edit = Widget<QLineEdit>(id);
    edit->clear();
    // The point is dropped and the keys around it still arrive, which leaves 15. The minus sign
    // goes the same way below, and the 3 makes it 153.
    QTest::keyClicks(edit, "1.5");
    EXPECT_EQ(edit->text(), "15");
    QTest::keyClicks(edit, "-3");
    EXPECT_EQ(edit->text(), "153");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "15");
    // One notification for the point and one for the minus sign. Backspace is an editing key, not
    // a refused character, and adds none.
    EXPECT_EQ(m_commands, (std::vector<std::pair<int, int>>{{id, kRejectedCharNotification},
                                                            {id, kRejectedCharNotification}}));
}

TEST_F(QtFormControlsTest, TextFieldTakesEveryPrintableCharacter) {
    Open(kForm);
    QLineEdit* edit = Widget<QLineEdit>(Input(0).controlId);
    // The page's size=10 limits the field to ten characters, far fewer than the 95 ASCII
    // characters and two others entered here.
    edit->setMaxLength(1000);
    edit->clear();
    QString all;
    for (int c = 32; c < 127; ++c) all += QChar(c);
    QTest::keyClicks(edit, all);
    // Characters outside ASCII have no key code of their own; they come as
    // the text of a key press.
    for (const QString& text : {QString::fromUtf8("\xc3\xa9"), QString::fromUtf8("\xe2\x82\xac")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        all += text;
    }
    EXPECT_EQ(edit->text(), all);
    EXPECT_TRUE(m_commands.empty());
}

TEST_F(QtFormControlsTest, UpDownKeysAndWheelStepTheNumber) {
    Open(kForm);
    QLineEdit* edit = Widget<QLineEdit>(Input(1).controlId);
    // The field starts at 7: Up gives 8, and the two Down presses below give 6.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "8");
    EXPECT_EQ(edit->selectedText(), "8") << "the whole text is selected";
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "6");

    const QPointF at(5, 5);
    // An angle of 120 is one notch of an ordinary mouse wheel and should step by one. The pixel
    // delta is left empty, as many mice report none.
    QWheelEvent up(at, edit->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &up);
    EXPECT_EQ(edit->text(), "7");
    QWheelEvent down(at, edit->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &down);
    EXPECT_EQ(edit->text(), "6");

    edit->setText("0");
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), "0") << "never below zero";
    // One command is expected from the whole test, so the five steps that change the number must
    // not each send one.
    EXPECT_EQ(m_commands.size(), 1u);
}

TEST_F(QtFormControlsTest, RadioButtonsAreExclusiveWithinTheirGroupOnly) {
    Open(kForm);
    QRadioButton* normal = Widget<QRadioButton>(Input(3).controlId);
    QRadioButton* fast = Widget<QRadioButton>(Input(4).controlId);
    QRadioButton* speed = Widget<QRadioButton>(Input(5).controlId);
    EXPECT_TRUE(normal->isChecked());
    // All three buttons have the same parent, and Qt by default makes radio buttons with a common
    // parent exclusive. Without a separate group for each name this click would also clear the
    // post button.
    Click(Input(5).controlId);
    EXPECT_TRUE(speed->isChecked());
    EXPECT_TRUE(normal->isChecked()) << "another name is another group";
    Click(Input(4).controlId);
    EXPECT_TRUE(fast->isChecked());
    EXPECT_FALSE(normal->isChecked());
    EXPECT_TRUE(speed->isChecked());
}

TEST_F(QtFormControlsTest, SubmitReadsBackAndResetRestores) {
    Open(kForm);
    QLineEdit* who = Widget<QLineEdit>(Input(0).controlId);
    // With the old text selected, the first key typed replaces it.
    who->selectAll();
    QTest::keyClicks(who, "Bob Smith-Jones");
    Click(Input(2).controlId);  // the gift box off
    Click(Input(4).controlId);  // fast delivery
    // Setting the index from code is not a user's choice and does not emit activated(), so Submit
    // has to find the new selection in the widget itself.
    Widget<QComboBox>(kFirstComboId)->setCurrentIndex(2);
    QPlainTextEdit* note = Widget<QPlainTextEdit>(kFirstEditId);
    note->selectAll();
    QTest::keyClicks(note, "No card");

    Click(Input(6).controlId);  // Order

    // Typing stopped at the field's limit of ten characters, which cuts the name after the hyphen.
    EXPECT_EQ(Input(0).currentValue, "Bob Smith-");
    EXPECT_EQ(Input(2).currentChecked, 0);
    // Nobody clicked this button; it was cleared by its group when the other one was chosen.
    EXPECT_EQ(Input(3).currentChecked, 0);
    EXPECT_EQ(Input(4).currentChecked, 1);
    std::vector<int> selected;
    for (HtmlOption* o = m_document.formHead->firstSelect->firstOption; o; o = o->next) {
        selected.push_back(o->currentSelected);
    }
    EXPECT_EQ(selected, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(m_document.formHead->firstTextArea->currentText, "No card");

    Click(Input(7).controlId);  // Reset

    EXPECT_EQ(who->text(), "Ann");
    EXPECT_TRUE(Widget<QCheckBox>(Input(2).controlId)->isChecked());
    EXPECT_TRUE(Widget<QRadioButton>(Input(3).controlId)->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(Input(4).controlId)->isChecked());
    EXPECT_EQ(Widget<QComboBox>(kFirstComboId)->currentIndex(), 1);
    EXPECT_EQ(note->toPlainText(), "Happy birthday!");
    // Reset restores values but must leave button captions alone, including the default caption of
    // the button that has no value in the page.
    EXPECT_EQ(Widget<QPushButton>(Input(6).controlId)->text(), "Order");
    EXPECT_EQ(Widget<QPushButton>(Input(7).controlId)->text(), "Reset");
    // Neither the two buttons nor the characters dropped at the length limit are reported to the
    // parent.
    EXPECT_TRUE(m_commands.empty());
}

TEST_F(QtFormControlsTest, ResetUnchecksARadioGroupThatStartedUnchecked) {
    Open("<form action=x><input type=radio name=a><input type=radio name=a><input type=reset></form>");
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so returning to a
    // group with none checked takes more than restoring each button's state.
    Click(Input(1).controlId);
    ASSERT_TRUE(Widget<QRadioButton>(Input(1).controlId)->isChecked());
    Click(Input(2).controlId);
    EXPECT_FALSE(Widget<QRadioButton>(Input(0).controlId)->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(Input(1).controlId)->isChecked());
}

TEST_F(QtFormControlsTest, ListWithoutSelectedOptionShowsItsFirst) {
    Open("<form action=x><select name=s><option>A<option>B</select></form>");
    EXPECT_EQ(Widget<QComboBox>(kFirstComboId)->currentIndex(), 0);
    EXPECT_EQ(Widget<QComboBox>(kFirstComboId)->currentText(), "A");
    // The host must agree with the widget and report the first entry, not -1 for no selection.
    EXPECT_EQ(m_host->GetSelection(kFirstComboId), 0);
}

TEST_F(QtFormControlsTest, PageBytesInBothEncodings) {
    // The byte E9 is an accented e in Windows-1252, while alone it would not be valid UTF-8.
    Open("<form action=x><input name=a value=\"caf\xe9\"></form>");
    const int id = Input(0).controlId;
    EXPECT_EQ(Widget<QLineEdit>(id)->text(), QString::fromUtf8("caf\xc3\xa9"));
    Widget<QLineEdit>(id)->setText(QString::fromUtf8("\xe2\x82\xac\xe2\x98\x83"));  // euro sign, snowman
    EXPECT_EQ(m_host->GetText(id), "\x80?") << "Windows-1252 keeps the euro sign; a snowman becomes ?";
    // The widget keeps Unicode text and the encoding applies when the text is read, so the snowman
    // lost above comes back without setting the text again.
    m_host->SetTextEncoding(TextEncoding::Utf8);
    EXPECT_EQ(m_host->GetText(id), "\xe2\x82\xac\xe2\x98\x83");
}

TEST_F(QtFormControlsTest, DestroyingTheSetRemovesTheWidgets) {
    Open(kForm);
    // A QPointer turns null once its object is destroyed. No event loop runs before the checks, so
    // deletion postponed with deleteLater() would fail them.
    QPointer<QWidget> edit = m_host->Widget(kFirstEditId);
    QPointer<QWidget> combo = m_host->Widget(kFirstComboId);
    m_set.reset();
    EXPECT_TRUE(edit.isNull());
    EXPECT_TRUE(combo.isNull());
    // Looks at direct children only, which is where the controls hang, and so catches any kind
    // that was left behind.
    EXPECT_TRUE(m_view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
}

}  // namespace
