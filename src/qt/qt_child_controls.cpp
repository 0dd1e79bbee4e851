// Documented in qt_child_controls.h
#include "qt/qt_child_controls.h"

#include <algorithm>

// Documented in qt_child_controls.h
bool QtChildControls::Add(int id, QWidget* control) {
    // An id whose widget Qt has destroyed counts as free, since Find gives null for it; the
    // assignment below then replaces the dead entry.
    if (control == nullptr || Find(id) != nullptr) return false;
    // Changing the parent hides a widget, so one adopted here stays hidden until Show.
    if (control->parentWidget() != &m_parent) control->setParent(&m_parent);
    m_controls[id] = control;
    return true;
}

// Documented in qt_child_controls.h
bool QtChildControls::Remove(int id) {
    QWidget* control = Find(id);
    // Erased before the null check, so the entry of a widget Qt already destroyed goes too, though
    // the result is then false.
    m_controls.erase(id);
    if (control == nullptr) return false;
    delete control;
    return true;
}

// Documented in qt_child_controls.h
QWidget* QtChildControls::Find(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.data();
}

// Documented in child_controls.h
bool QtChildControls::Move(int id, int x, int y, int width, int height) {
    QWidget* control = Find(id);
    if (control == nullptr) return false;
    // Negative sizes become 0: a width of -5 gives an empty control, not an invalid rectangle.
    control->setGeometry(x, y, std::max(0, width), std::max(0, height));
    return true;
}

// Documented in child_controls.h
bool QtChildControls::Show(int id) {
    QWidget* control = Find(id);
    if (control == nullptr) return false;
    control->show();
    return true;
}

// Documented in child_controls.h
bool QtChildControls::Hide(int id) {
    QWidget* control = Find(id);
    if (control == nullptr) return false;
    control->hide();
    return true;
}
