// What the pages, the navigation commands and the history record use of the
// program's main frame, as small interfaces of their own: the status line,
// the history box (the titles of the pages visited) and the page frame (the
// status line, the platform window and command routing, as a page view
// needs them). The application's main frame implements all three; tests
// give their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/command_ids.h"

class FrameHost;

class StatusLine {
public:
    virtual ~StatusLine() = default;
    // Sets the message pane's text and repaints the status bar at once.
    virtual void SetStatusText(const std::string& text) = 0;
};

class HistoryBox {
public:
    virtual ~HistoryBox() = default;
    // AddHistoryTitle selects the item whose whole text equals text (letters
    // A to Z compared without case), appending text as the last item when
    // there is none; RemoveHistoryTitle deletes that item when there is one.
    // Both then record the selected index (-1 when none) as the last
    // selection. ClearHistoryTitles deletes every item, last first.
    virtual void AddHistoryTitle(const std::string& text) = 0;
    virtual void RemoveHistoryTitle(const std::string& text) = 0;
    virtual void ClearHistoryTitles() = 0;
    // The item selected in the box's window now (-1 when none); nullopt when
    // the box has no window.
    virtual std::optional<int> HistoryBoxSelection() const = 0;
    // The text of item index of the box's window ("" when there is none).
    virtual std::string HistoryBoxText(int index) const = 0;
    // The selection as the last Add or Remove recorded it.
    virtual int16_t LastHistorySelection() const = 0;
};

class PageFrame : public StatusLine {
public:
    // The platform window of the frame; null when there is none.
    virtual FrameHost* Host() const = 0;
    // Routes command id as a menu item would; false when nobody handles it.
    virtual bool RouteCommand(uint16_t id) = 0;
    // The enabled and checked state of command id, as its menu item shows it.
    virtual CommandState RouteUpdateCommand(uint16_t id) = 0;
};
