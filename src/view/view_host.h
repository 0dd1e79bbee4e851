// ViewHost: what a page view asks of the front end that shows it, beyond its
// window: running a command later, the print dialogs, a status text that
// goes away by itself, the clipboard, the find bar and the highlight colours.
// The front end gives one to each view it makes (the Qt layer's does all of
// it); every default does nothing, which is what a view without a front end
// (a tool, a test) gets.
#pragma once

#include <cstdint>
#include <string>

#include "platform/device_context.h"

class Clipboard;
enum class FindOutcome;

class ViewHost {
public:
    virtual ~ViewHost() = default;

    // Runs command id of the view once the current work is done (the picture
    // pass after the open). False: it cannot be posted, and the view runs it
    // at once.
    virtual bool PostCommand(uint16_t id) {
        static_cast<void>(id);
        return false;
    }
    // Print (preview false) or Print Preview (true) of the view's page on
    // the platform's printers.
    virtual void RunPrintJob(bool preview) { static_cast<void>(preview); }
    // Shows text in the status line for a moment, then the idle text again.
    // False: the host has no timer, and the view shows it as any status text.
    virtual bool ShowMomentaryStatus(const std::string& text) {
        static_cast<void>(text);
        return false;
    }
    // Puts text on the clipboard (Copy Link Location).
    virtual void CopyToClipboard(const std::string& text) { static_cast<void>(text); }
    // Where Edit > Copy and a finished selection put their text; null: nowhere.
    virtual Clipboard* SelectionClipboard() { return nullptr; }
    // Shows the find bar with the focus in it, and tells it how a find step
    // ended.
    virtual void OpenFindBar() {}
    virtual void ShowFindOutcome(FindOutcome outcome, bool forward) {
        static_cast<void>(outcome);
        static_cast<void>(forward);
    }
    // The desktop palette's base, text and link colours, for View > Use the
    // Desktop's Colours; false: the page keeps its grey, black and blue.
    virtual bool PageColours(ColorRef* background, ColorRef* text, ColorRef* link) {
        static_cast<void>(background);
        static_cast<void>(text);
        static_cast<void>(link);
        return false;
    }
    // The colours a selection is drawn in (the desktop's highlight); false
    // keeps the layout's own.
    virtual bool HighlightColours(ColorRef* background, ColorRef* text) {
        static_cast<void>(background);
        static_cast<void>(text);
        return false;
    }
};
