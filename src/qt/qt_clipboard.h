// QtClipboard: the desktop's clipboard and, on X11, its primary selection,
// through QGuiApplication::clipboard().
#pragma once

#include "platform/clipboard.h"

class QtClipboard final : public Clipboard {
public:
    void SetText(const std::string& utf8) override;
    void SetPrimarySelection(const std::string& utf8) override;
};

// The program's one Qt clipboard.
QtClipboard& TheQtClipboard();
