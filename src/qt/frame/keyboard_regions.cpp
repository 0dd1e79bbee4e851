// Documented in keyboard_regions.h
#include "qt/frame/keyboard_regions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "platform/command_ids.h"
#include "qt/frame/qt_main_window.h"
#include "qt/view/qt_page_view.h"

namespace {

// Regions are numbered 0 to 3 in the order F6 visits them. FocusRegion and KeyboardRegionOf must
// use the same numbers, and a new region needs a case in both.
constexpr int kRegionCount = 4;

// Falls back to the first page window when none is active. The result is null while the window
// holds some widget other than a page view, such as QtChildWindow's blank one.
QtPageView* ActivePage(QtMainWindow& window) {
    QMdiSubWindow* child = window.MdiArea()->activeSubWindow();
    if (!child && !window.MdiArea()->subWindowList().isEmpty())
        child = window.MdiArea()->subWindowList().first();
    return child ? qobject_cast<QtPageView*>(child->widget()) : nullptr;
}

// Lists the buttons that can take the focus now, in tool bar order. Separators and the history box
// fail the cast and are left out.
std::vector<QToolButton*> ToolButtons(QtMainWindow& window) {
    std::vector<QToolButton*> buttons;
    QToolBar* bar = window.ToolBar();
    if (!bar || !bar->isVisible()) return buttons;
    for (QAction* action : bar->actions()) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (button && button->isVisible() && button->isEnabled()) buttons.push_back(button);
    }
    return buttons;
}

// Gives region the focus; false when it cannot have it now.
bool FocusRegion(QtMainWindow& window, int region) {
    switch (region) {
        case 0: {
            const std::vector<QToolButton*> buttons = ToolButtons(window);
            if (buttons.empty()) return false;
            // TabFocus lets the keyboard reach the button while a mouse click still leaves the
            // focus where it was.
            buttons.front()->setFocusPolicy(Qt::TabFocus);
            buttons.front()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        case 1: {
            QComboBox* box = window.HistoryBox();
            if (!box || !box->isVisible() || !box->isEnabled()) return false;
            box->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        case 2: {
            QtPageView* page = ActivePage(window);
            if (!page || !page->isVisible()) return false;
            page->Client()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        case 3: {
            QtPageView* page = ActivePage(window);
            if (!page || !page->FindBar() || !page->FindBar()->isVisible()) return false;
            page->FindEdit()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        default:
            return false;
    }
}

// Moves to the next region that accepts the focus, skipping those that are hidden or disabled, and
// gives up after one full round.
void Cycle(QtMainWindow& window, int step) {
    const int current = KeyboardRegionOf(window, QApplication::focusWidget());
    // With the focus in no region, the start lies just outside the range: forward goes from -1 to
    // 0, backward from 4 to (4 - 1 + 4) % 4 = 3.
    int region = current < 0 ? (step > 0 ? -1 : kRegionCount) : current;
    for (int i = 0; i < kRegionCount; ++i) {
        // Adding kRegionCount keeps the value from going negative, for which % would give a
        // negative result: from 0 backward, (0 - 1 + 4) % 4 = 3.
        region = (region + step + kRegionCount) % kRegionCount;
        if (FocusRegion(window, region)) return;
    }
}

// Left and Right between the tool bar's buttons, Enter presses one.
class ToolBarKeys final : public QObject {
public:
    explicit ToolBarKeys(QtMainWindow& window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees the events of all its widgets, so everything
        // but a key press on one of the bar's own buttons is let through.
        if (event->type() != QEvent::KeyPress) return false;
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button || button->parent() != m_window.ToolBar()) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            button->click();
            // The key is consumed, so the button does not also handle it.
            return true;
        }
        if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
        const std::vector<QToolButton*> buttons = ToolButtons(m_window);
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] != button) continue;
            // Wraps at both ends: of 5 buttons, Right from 4 goes to 0 and Left from 0 to (0 + 5 -
            // 1) % 5 = 4. The size is added before 1 is taken off because the index is unsigned.
            const size_t next =
                key == Qt::Key_Right ? (i + 1) % buttons.size() : (i + buttons.size() - 1) % buttons.size();
            buttons[next]->setFocusPolicy(Qt::TabFocus);
            buttons[next]->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return false;
    }

private:
    QtMainWindow& m_window;
};

}  // namespace

// The order of the tests matters: the history box sits inside the tool bar and is tested first,
// and the find bar is tested before the page so that a find bar inside the page counts as 3, not
// 2.
int KeyboardRegionOf(QtMainWindow& window, QWidget* focus) {
    if (!focus) return -1;
    if (window.HistoryBox() && (focus == window.HistoryBox() || window.HistoryBox()->isAncestorOf(focus)))
        return 1;
    if (window.ToolBar() && window.ToolBar()->isAncestorOf(focus)) return 0;
    if (QtPageView* page = ActivePage(window)) {
        if (page->FindBar() && page->FindBar()->isAncestorOf(focus)) return 3;
        if (page->isAncestorOf(focus)) return 2;
    }
    return -1;
}

// Call it once the window's actions exist, since the zoom action is looked up here and skipped if
// missing. The tool bar may come later, as it is fetched at each use.
void InstallKeyboardRegions(QtMainWindow& window) {
    auto* next = new QShortcut(QKeySequence(Qt::Key_F6), &window);
    QObject::connect(next, &QShortcut::activated, &window, [&window] { Cycle(window, 1); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), &window);
    QObject::connect(previous, &QShortcut::activated, &window, [&window] { Cycle(window, -1); });
    if (QAction* zoomIn = window.CommandAction(ID_VIEW_ZOOM_IN)) {
        // setShortcuts replaces the whole list, so the new key is appended to the present ones.
        QList<QKeySequence> keys = zoomIn->shortcuts();
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
        zoomIn->setShortcuts(keys);
    }
    // The window owns the filter, and Qt drops a filter from the application when it is destroyed.
    qApp->installEventFilter(new ToolBarKeys(window));
}
