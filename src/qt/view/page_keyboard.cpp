// Documented in page_keyboard.h
#include "qt/view/page_keyboard.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "qt/view/page_accessible.h"
#include "qt/view/qt_page_view.h"
#include "view/focus_ring.h"
#include "view/page_view.h"

namespace {

// An element without its details pointer gives -1 like a link does, so callers can take any id of
// 0 or more for a control.
int ControlIdOf(const HtmlElement& e) {
    if (e.kind == ELEM_INPUT && e.input) return e.input->controlId;
    if (e.kind == ELEM_SELECT && e.select) return e.select->controlId;
    if (e.kind == ELEM_TEXTAREA && e.textArea) return e.textArea->controlId;
    return -1;
}

// The client's direct child that holds w (w itself, or a combo box's line
// edit inside it).
QWidget* ControlOf(QtPageClient* client, QWidget* w) {
    while (w && w->parentWidget() != client) w = w->parentWidget();
    // The line edit of a combo box has the combo box as parent, and that has the client, so the
    // combo box is returned. The client itself, or a widget outside it, climbs to the top and
    // gives null.
    return w;
}

// Tab and Shift+Tab in a control go back to the page before the control
// sees them (a list would take them for a search, a text area for a tab).
class ControlTabKeys final : public QObject {
protected:
    // Installed on the application, this sees the events of all objects, so the cheap tests come
    // first and the casts follow only once the type is known.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        QWidget* w = static_cast<QWidget*>(watched);
        QtPageClient* client = nullptr;
        // The search starts at the parent, so a Tab sent to the client itself is not caught here
        // and reaches its keyPressEvent.
        for (QWidget* p = w->parentWidget(); p && !client; p = p->parentWidget())
            client = qobject_cast<QtPageClient*>(p);
        QWidget* control = ControlOf(client, w);
        if (!client || !control || !control->property("pellixControlId").isValid() || !client->View())
            return false;
        const bool shift = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        client->View()->OnReaderKey(VK_TAB, shift);
        // OnReaderKey has moved the ring; the keyboard focus has to follow it, or typing would
        // still go to the old control.
        SyncFocusWithRing(client);
        return true;
    }
};

}  // namespace

void SyncFocusWithRing(QtPageClient* client) {
    PageView* view = client ? client->View() : nullptr;
    if (!view) return;
    const HtmlElement* focused = view->Focus().Focused();
    const int id = focused ? ControlIdOf(*focused) : -1;
    if (id >= 0) {
        // A disabled widget is passed over, and the focus then falls back to the page below.
        for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QVariant property = w->property("pellixControlId");
            if (property.isValid() && property.toInt() == id && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
    if (!client->hasFocus()) client->setFocus(Qt::TabFocusReason);
    // Reached only when no control widget took the focus; a control announces its own focus
    // through Qt.
    NotifyPageFocus(client);
}

void WatchControlFocus(QtPageClient* client) {
    // The static makes the factory and the key filter application-wide and installed once, however
    // many clients there are; the connection below is made for each client.
    static const bool installed = [] {
        QAccessible::installFactory(PageAccessibleFactory);
        qApp->installEventFilter(new ControlTabKeys);
        return true;
    }();
    (void)installed;
    QPointer<QtPageClient> guarded = client;
    // The signal tells of every focus change in the program, so each client keeps only those that
    // land in one of its own controls. SyncFocusWithRing's setFocus comes through here too and
    // finds the ring already on that element.
    QObject::connect(qApp, &QApplication::focusChanged, client, [guarded](QWidget*, QWidget* now) {
        QtPageClient* c = guarded;
        PageView* view = c ? c->View() : nullptr;
        QWidget* control = ControlOf(c, now);
        if (!view || !view->Content() || !control) return;
        const QVariant property = control->property("pellixControlId");
        if (!property.isValid()) return;
        for (const HtmlElement* e : FocusTargets(*view->Content())) {
            if (ControlIdOf(*e) == property.toInt()) {
                view->Focus().Focus(e);
                return;
            }
        }
    });
}

bool CaretBrowsingKey(QtPageClient* client, QKeyEvent* event) {
    PageView* view = client ? client->View() : nullptr;
    if (!view) return false;
    PageCaret& caret = client->Caret();
    // The keypad flag is dropped so that the arrows of the numeric keypad work like the others.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F7 && modifiers == Qt::NoModifier) {
        caret.Toggle(*view);
        event->accept();
        NotifyPageCaret(client);
        return true;
    }
    if (!caret.On() || (modifiers & (Qt::AltModifier | Qt::MetaModifier))) return false;
    CaretKey key;
    switch (event->key()) {
        case Qt::Key_Left:
            key = CaretKey::Left;
            break;
        case Qt::Key_Right:
            key = CaretKey::Right;
            break;
        case Qt::Key_Up:
            key = CaretKey::Up;
            break;
        case Qt::Key_Down:
            key = CaretKey::Down;
            break;
        case Qt::Key_Home:
            key = CaretKey::Home;
            break;
        case Qt::Key_End:
            key = CaretKey::End;
            break;
        default:
            return false;
    }
    // A key the caret does not take is left unaccepted, and the client goes on to try it as an
    // ordinary page key.
    if (!caret.Key(*view, key, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier)) return false;
    event->accept();
    NotifyPageCaret(client);
    NotifyPageSelection(client);
    return true;
}
