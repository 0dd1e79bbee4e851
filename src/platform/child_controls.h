// ChildControls: the child controls of a page view (the run-time form
// fields), found by their control id as the view's child windows are. The
// layout moves, sizes, shows and hides them; creating them and reading their
// state back belongs to the form controls, which add their own operations.
//
// Coordinates are client pixels of the view, as in view_window.h. Every
// operation on an id that has no control does nothing and returns false, as
// a control that could not be made is simply not found.
#pragma once

class ChildControls {
public:
    virtual ~ChildControls() = default;

    // Whether a control with this id exists.
    virtual bool Exists(int id) const = 0;
    // Moves the control's top left corner to (x, y) and gives it that size.
    virtual bool Move(int id, int x, int y, int width, int height) = 0;
    virtual bool Show(int id) = 0;
    virtual bool Hide(int id) = 0;
};
