// Real form controls without a window, for pellix-tool render: an offscreen
// view widget with the Qt control host on it, and the painting of the shown
// controls over the page image, where the screen shows them over the page.
// No Qt type appears here, so core-side callers include it without Qt.
#pragma once

#include <memory>
#include <string>

#include "platform/form_control_host.h"

class OffscreenFormControls {
public:
    // A view widget of width x height pixels (the Qt application must exist:
    // EnsureQtApplication).
    OffscreenFormControls(int width, int height);
    ~OffscreenFormControls();
    OffscreenFormControls(const OffscreenFormControls&) = delete;
    OffscreenFormControls& operator=(const OffscreenFormControls&) = delete;

    // The host whose controls are children of the view widget.
    FormControlHost& Host();

    // Paints every shown control, as it stands on the view widget, over the
    // PNG file at path and writes it back. false when the file cannot be read
    // or written.
    bool PaintOverPng(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
