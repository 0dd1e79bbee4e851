// The clipboard: where Copy puts the selected text. Text is UTF-8 plain text.
// The X11 primary selection (the text a middle click pastes) is a second
// place; platforms without one ignore it.
#pragma once

#include <string>

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts text on the clipboard (Edit > Copy, Ctrl+C).
    virtual void SetText(const std::string& utf8) = 0;
    // Makes text the primary selection (after the pointer selected it).
    virtual void SetPrimarySelection(const std::string& utf8) = 0;
};
