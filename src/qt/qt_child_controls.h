// QtChildControls: the child controls of a page view as QWidgets, children
// of the view's client widget, found by their control id. The form controls
// add each widget they make with Add; the layout moves and shows them.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>

#include "platform/child_controls.h"

class QtChildControls : public ChildControls {
public:
    explicit QtChildControls(QWidget& parent) : m_parent(parent) {}

    QWidget& Parent() const { return m_parent; }

    // Registers control (made a child of Parent()) under id. Returns false,
    // and leaves control alone, when the id is taken or control is null.
    bool Add(int id, QWidget* control);
    // Destroys the control with this id; false when there is none.
    bool Remove(int id);
    // The control with this id, or null (also when Qt destroyed it).
    QWidget* Find(int id) const;

    bool Exists(int id) const override { return Find(id) != nullptr; }
    bool Move(int id, int x, int y, int width, int height) override;
    bool Show(int id) override;
    bool Hide(int id) override;

private:
    QWidget& m_parent;
    std::map<int, QPointer<QWidget>> m_controls;
};
