/*
 * Walks the page's image list in one synchronous loop, with the shared busy flag keeping a second
 * pass out. Once busy is raised, both exits lower it, request a layout and run an idle update;
 * only the full run sets the status text.
 */
#include "view/picture_pass.h"

#include <string>

#include "doc/document_content.h"
#include "doc/picture_loader.h"
#include "render/ui_flags.h"
#include "view/link_state.h"
#include "view/navigation_host.h"
#include "doc/url.h"

// Documented in picture_pass.h
std::string PicturePassStatusText(const DocumentContent* content) {
    std::string text(kDocumentDone);
    if (content != nullptr && content->pictures.OverBudget()) {
        text += ' ';
        text += kPagePictureBudgetText;
    }
    return text;
}

// Documented in picture_pass.h
void LoadPagePictures(LinkView& view, NavigationHost& host) {
    LinkState& state = TheLinkState();
    UiFlags& flags = TheUiFlags();
    if (state.busy == 1) return;
    state.busy = 1;
    host.IdleUpdate();

    bool loaded = false;
    DocumentContent* content = view.Content();
    // Null content means no iterations, yet the pass still ends with the status text and a pending
    // layout.
    for (HtmlImage* image = content ? content->imageHead : nullptr; image != nullptr; image = image->next) {
        if (flags.stopRequest == 1) {
            state.busy = 0;
            // Cleared here, or the next pass would stop at its first picture.
            flags.stopRequest = 0;
            view.SetRelayoutPending();
            if (ViewWindow* window = view.Window()) window->InvalidateAll(true);
            host.IdleUpdate();
            return;
        }
        if (image->src.empty() || image->bitmap) continue;
        // LoadLocalPicture skips what names no GIF or BMP file and what does
        // not resolve to a file URL; it keeps localFile as the file tried.
        if (LoadLocalPicture(*image, CurrentUrl, content->pictures) == PictureLoadResult::Loaded) loaded = true;
    }

    // Built after the loop, since the loads are handed the same pictures object whose OverBudget
    // is asked.
    host.SetStatusText(PicturePassStatusText(content));
    view.SetRelayoutPending();
    if (loaded) {
        if (ViewWindow* window = view.Window()) window->InvalidateAll(true);
    }
    // Lowered before the idle update so that the update sees 0.
    state.busy = 0;
    host.IdleUpdate();
}
