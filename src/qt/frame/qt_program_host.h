// QtProgramHost: start-up's platform (ProgramHost) on Qt: the dialogs'
// colours, the main window (QtMainWindow) and the link pointer.
#pragma once

#include "platform/frame_host.h"

class QtProgramHost final : public ProgramHost {
public:
    void SetDialogColours(DialogRgb background, DialogRgb text) override;
    std::unique_ptr<FrameHost> CreateMainWindow(FrameEvents& frame) override;
    bool LoadLinkCursor() override;
};
