// The Go to Symbol dialog on real Qt widgets (offscreen), driven by QTest
// keys: the list follows each key typed, Up and Down move in it from the
// name line, Enter chooses; while the index is not ready the dialog says
// so, then fills the list by itself once it is.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "qt/dialogs/qt_go_to_symbol_dialog.h"
#include "qt/offscreen.h"

namespace {

struct FakeIndex {
    std::vector<std::string> typed;  // every look-up, in order
    bool ready = true;
    std::vector<SymbolMatch> LookUp(const std::string& text) {
        typed.push_back(text);
        std::vector<SymbolMatch> out;
        for (const char* name : {"os", "os.path", "os.path.join", "os.path.join_all"})
            if (!text.empty() && std::string(name).rfind(text, 0) == 0)
                out.push_back({name, "py:function", "Snake", "/doc/os.path.html", name});
        return out;
    }
};

std::vector<std::string> Rows(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.push_back(list->item(i)->text().section(QChar(' '), 0, 0).toStdString());
    return rows;
}

TEST(GoToSymbolDialog, TheListFollowsEachKeyAndEnterChooses) {
    EnsureQtApplication();
    FakeIndex index;
    QtGoToSymbolDialog dialog([&](const std::string& t) { return index.LookUp(t); },
                              [&] { return index.ready; });
    dialog.show();
    QTest::keyClicks(dialog.NameEdit(), "os.p");
    EXPECT_EQ(index.typed, (std::vector<std::string>{"", "o", "os", "os.", "os.p"}));
    EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"os.path", "os.path.join", "os.path.join_all"}));
    QTest::keyClicks(dialog.NameEdit(), "ath.j");
    EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"os.path.join", "os.path.join_all"}));
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Down);
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Down);  // stays on the last row
    ASSERT_TRUE(dialog.Chosen());
    EXPECT_EQ(dialog.Chosen()->name, "os.path.join_all");
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Up);
    EXPECT_EQ(dialog.Chosen()->name, "os.path.join");
    EXPECT_EQ(dialog.NameEdit()->text().toStdString(), "os.path.j");  // the keys never reached the line
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(SymbolUrl(*dialog.Chosen()), "file:///doc/os.path.html#os.path.join");
}

TEST(GoToSymbolDialog, WaitsForTheIndexThenFillsTheList) {
    EnsureQtApplication();
    FakeIndex index;
    index.ready = false;
    QtGoToSymbolDialog dialog([&](const std::string& t) { return index.LookUp(t); },
                              [&] { return index.ready; });
    dialog.show();
    QTest::keyClicks(dialog.NameEdit(), "os.path.join");
    EXPECT_EQ(dialog.List()->count(), 0);
    EXPECT_TRUE(index.typed.empty());
    EXPECT_EQ(dialog.findChild<QLabel*>("symbolStatus")->text().toStdString(),
              "Indexing the documentation...");
    index.ready = true;
    for (int i = 0; i < 100 && dialog.List()->count() == 0; ++i) QTest::qWait(20);
    EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"os.path.join", "os.path.join_all"}));
    EXPECT_EQ(dialog.findChild<QLabel*>("symbolStatus")->text().toStdString(), "2 matches");
}

}  // namespace
