// Documented in headless_child_controls.h
#include "headless/headless_child_controls.h"

// Documented in headless_child_controls.h
bool HeadlessChildControls::Add(int id, int x, int y, int width, int height, bool shown) {
    // emplace leaves an existing entry as it is, and its second value tells whether the control
    // went in. The id is kept both as key and in the control, and the two must agree.
    return m_controls.emplace(id, HeadlessControl{id, x, y, width, height, shown}).second;
}

// Documented in headless_child_controls.h
bool HeadlessChildControls::Remove(int id) {
    return m_controls.erase(id) > 0;
}

// Documented in headless_child_controls.h
const HeadlessControl* HeadlessChildControls::Find(int id) const {
    auto it = m_controls.find(id);
    // Points into the map's own entry: later moves show through it, and it stays valid until this
    // control is removed.
    return it == m_controls.end() ? nullptr : &it->second;
}

// Documented in headless_child_controls.h
std::vector<HeadlessControl> HeadlessChildControls::All() const {
    std::vector<HeadlessControl> all;
    all.reserve(m_controls.size());
    // The map iterates by ascending key, which gives the id order. These are copies, so later
    // changes do not reach them.
    for (const auto& entry : m_controls) all.push_back(entry.second);
    return all;
}

// Documented in headless_child_controls.h
void HeadlessChildControls::Offset(int dx, int dy) {
    for (auto& entry : m_controls) {
        // Hidden controls shift as well, so they are in the right place when shown later.
        entry.second.x += dx;
        entry.second.y += dy;
    }
}

// Documented in headless_child_controls.h
std::string HeadlessChildControls::Log() const {
    std::string out;
    for (const auto& [id, c] : m_controls) {
        out += "CONTROL " + std::to_string(id) + " x=" + std::to_string(c.x) + " y=" + std::to_string(c.y) +
               " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
               (c.shown ? " shown\n" : " hidden\n");
    }
    return out;
}

// Documented in child_controls.h
bool HeadlessChildControls::Exists(int id) const {
    return m_controls.count(id) > 0;
}

// Documented in child_controls.h
bool HeadlessChildControls::Move(int id, int x, int y, int width, int height) {
    auto it = m_controls.find(id);
    // Looked up with find, since operator[] would create a control for an unknown id.
    if (it == m_controls.end()) return false;
    it->second.x = x;
    it->second.y = y;
    it->second.width = width;
    it->second.height = height;
    return true;
}

// Documented in child_controls.h
bool HeadlessChildControls::Show(int id) {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) return false;
    // The result tells that the control exists, not that it changed: showing a shown one is also
    // true.
    it->second.shown = true;
    return true;
}

// Documented in child_controls.h
bool HeadlessChildControls::Hide(int id) {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) return false;
    // Only the flag changes; the entry and its box stay, so Exists remains true.
    it->second.shown = false;
    return true;
}
