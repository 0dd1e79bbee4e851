// HeadlessClipboard: a clipboard in memory, for pellix-tool and the tests.
#pragma once

#include <string>

#include "platform/clipboard.h"

class HeadlessClipboard final : public Clipboard {
public:
    void SetText(const std::string& utf8) override {
        text = utf8;
        ++textSets;
    }
    void SetPrimarySelection(const std::string& utf8) override {
        primary = utf8;
        ++primarySets;
    }

    std::string text;     // the clipboard's text
    std::string primary;  // the primary selection
    int textSets = 0;
    int primarySets = 0;
};
