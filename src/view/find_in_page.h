// Find in page: searches the page's text for what the find bar holds.
//
// The text searched is the text runs of the element list as the page holds
// them: blanks count as one blank, ASCII letters match either case unless
// the case must match, and a match may run from one run into the next when
// the next begins on the line where the last ended (the element checkpoints
// say so: its start pen is the other's end pen); there a blank of the
// search matches the gap between the runs, and the gap may also be no blank
// at all. Text inside TITLE is not searched. Nothing is copied or kept: the
// search walks the list from the memo's snapshots (every 64 elements) and
// the checkpoints, so a step costs one walk over the text at most.
//
// A found match becomes the view's selection (so Copy copies it) and is
// scrolled into view with three lines of the page above it.
#pragma once

#include <optional>
#include <string>

#include "render/text_positions.h"

class PageView;
struct DocumentContent;
struct LayoutMemo;

enum class FindOutcome {
    Found,     // a match after (or, backwards, before) where the search began
    Wrapped,   // none there: the search went on from the other end and found one
    NotFound,  // no match in the page (or nothing to search for)
};

// The status text of an outcome: "Reached end of page, continued from top"
// after a forward wrap, "Reached top of page, continued from bottom" after a
// backward one, "Not found", or "" for a plain find.
const char* FindStatusText(FindOutcome outcome, bool forward);

// The first match starting at or after from (forward), or the last one
// starting before from (backward); empty when there is none. query is
// searched with its leading and trailing blanks dropped and inner blanks
// collapsed; an empty query matches nothing. memo may be invalid (the walks
// then start from the head).
std::optional<TextRange> FindText(const DocumentContent& document, const LayoutMemo& memo,
                                  const std::string& query, bool matchCase, const TextPosition& from,
                                  bool forward);

// What the find bar holds.
struct FindState {
    std::string query;
    bool matchCase = false;
    bool open = false;  // the bar is shown
};

// Find in page of one page view: the find bar's query and what its steps do.
class PageFind {
public:
    explicit PageFind(PageView& view) : m_view(view) {}
    PageFind(const PageFind&) = delete;
    PageFind& operator=(const PageFind&) = delete;

    const FindState& State() const { return m_state; }
    // What Find Next and Find Previous search for.
    void SetQuery(const std::string& query, bool matchCase);
    // Whether the bar is shown.
    void SetOpen(bool open) { m_state.open = open; }

    // As the user types: the first match from the top of the window
    // (wrapping to the page's top when there is none below it).
    FindOutcome AsYouType(const std::string& query, bool matchCase);
    // The next match after the selection (or after the window's top when
    // nothing is selected), and the previous one before it; both wrap.
    FindOutcome Next();
    FindOutcome Previous();

    // A text fragment (":~:text=WORDS", percent-encoded; a "," range or a
    // "&" directive after it is ignored beyond its start): selects the first
    // match of its text from the top of the page and scrolls to it. Returns
    // whether fragment was one (found or not); false leaves it to the named
    // targets.
    bool FollowTextFragment(std::string_view fragment);

    // The position where the window's top line begins.
    TextPosition WindowTop() const;

private:
    PageView& m_view;
    FindState m_state;
};
