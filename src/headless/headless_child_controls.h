// HeadlessChildControls: child controls kept in memory, for the tests and
// pellix-tool. A control is only an id with a box and a shown flag; the form
// controls add them with Add, the layout moves and shows them through the
// ChildControls interface, and pellix-tool prints them in id order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/child_controls.h"

struct HeadlessControl {
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool shown = false;

    friend bool operator==(const HeadlessControl&, const HeadlessControl&) = default;
};

class HeadlessChildControls : public ChildControls {
public:
    // Adds a control with this id and box. Returns false (and changes nothing)
    // when the id is taken.
    bool Add(int id, int x, int y, int width, int height, bool shown);
    // Removes the control; false when there is none.
    bool Remove(int id);
    // The control with this id, or null.
    const HeadlessControl* Find(int id) const;
    // Every control, in the order of their ids.
    std::vector<HeadlessControl> All() const;
    // Moves every control by (dx, dy), as scrolling the view's window does.
    void Offset(int dx, int dy);
    // One line per control in id order, each ended by "\n":
    //   CONTROL 10000 x=12 y=40 100x35 shown|hidden
    std::string Log() const;

    bool Exists(int id) const override;
    bool Move(int id, int x, int y, int width, int height) override;
    bool Show(int id) override;
    bool Hide(int id) override;

private:
    std::map<int, HeadlessControl> m_controls;
};
