// MessageBox: the platform's message boxes as the core sees them. A box shows
// a fixed English text under a caption with a set of buttons and returns the
// button the user pressed. The core's failure messages all use an OK button
// only (ShowOk); the Qt layer shows a QMessageBox, tests use a recording
// double, pellix-tool writes the text to standard error.
#pragma once

#include <string>

enum class MessageButtons {
    Ok,       // one OK button
    YesNo,    // Yes and No
    OkCancel  // OK and Cancel
};

enum class MessageResult { Ok, Cancel, Yes, No };

// The caption of the program's own message boxes.
inline constexpr const char* kMessageBoxCaption = "Pellix";

class MessageBox {
public:
    virtual ~MessageBox() = default;

    // Shows text (any bytes, shown as they stand) under caption with buttons,
    // waits for the user and returns the button pressed.
    virtual MessageResult Show(const std::string& text, const std::string& caption,
                               MessageButtons buttons) = 0;

    // The usual box: text under the program's caption with an OK button.
    void ShowOk(const std::string& text) { Show(text, kMessageBoxCaption, MessageButtons::Ok); }
};
