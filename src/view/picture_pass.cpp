#include "view/picture_pass.h"

#include <string>

#include "doc/document_content.h"
#include "doc/picture_loader.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "view/navigation_host.h"
#include "view/ui_state.h"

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
void LoadPagePictures(PageViewInterface& view, NavigationHost& host) {
    UiState& ui = view.Ui();
    if (ui.busy == 1) return;
    ui.busy = 1;
    host.IdleUpdate();

    bool loaded = false;
    DocumentContent* content = view.Content();
    for (HtmlImage* image = content ? content->imageHead : nullptr; image != nullptr; image = image->next) {
        if (ui.stopRequest == 1) {
            ui.busy = 0;
            ui.stopRequest = 0;
            view.SetRelayoutPending();
            if (ViewWindow* window = view.Window()) window->InvalidateAll(true);
            host.IdleUpdate();
            return;
        }
        if (image->src.empty() || image->bitmap) continue;
        // LoadLocalPicture skips what names no GIF or BMP file and what does
        // not resolve to a file URL; it keeps localFile as the file tried.
        if (LoadLocalPicture(*image, host.Shown().Url(), content->pictures) == PictureLoadResult::Loaded)
            loaded = true;
    }

    host.SetStatusText(PicturePassStatusText(content));
    // Only a picture that got its bitmap changes the page. Laying it out
    // again with nothing changed would only make the next paint, however
    // small, a full pass (a tenth of a second on a page of 20 MB).
    if (loaded) {
        view.SetRelayoutPending();
        if (ViewWindow* window = view.Window()) window->InvalidateAll(true);
    }
    ui.busy = 0;
    host.IdleUpdate();
}
