// HeadlessSaveDialog: a save dialog without a window, for pellix-tool and
// the tests. It answers every question with a preset name (or a cancel) and
// records the requests and the wait-cursor calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/save_dialog.h"

class HeadlessSaveDialog final : public SaveDialog {
public:
    // The answer: a file name, or nothing for Cancel.
    explicit HeadlessSaveDialog(std::optional<std::string> answer = std::nullopt)
        : answer(std::move(answer)) {}

    std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    void BeginWaitCursor() override {
        ++waitCursorBegun;
        ++waitCursorDepth;
    }
    void EndWaitCursor() override { --waitCursorDepth; }

    std::optional<std::string> answer;
    std::vector<SaveDialogRequest> requests;
    int waitCursorBegun = 0;  // Begin calls so far
    int waitCursorDepth = 0;  // Begin calls not yet ended
};
