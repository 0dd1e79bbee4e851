// A message-box double for tests: records every box shown and answers with
// a preset result.
#pragma once

#include <string>
#include <vector>

#include "platform/message_box.h"

class RecordingMessageBox final : public MessageBox {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageButtons buttons;
    };

    MessageResult Show(const std::string& text, const std::string& caption, MessageButtons buttons) override {
        shown.push_back({text, caption, buttons});
        return answer;
    }

    // The texts shown, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Shown& s : shown) texts.push_back(s.text);
        return texts;
    }

    std::vector<Shown> shown;
    MessageResult answer = MessageResult::Ok;
};
