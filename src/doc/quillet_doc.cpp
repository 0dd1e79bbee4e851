// Documented in quillet_doc.h
#include "doc/quillet_doc.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "doc/app_settings.h"
#include "doc/folder_listing.h"
#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "doc/save_command.h"
#include "platform/form_control_host.h"
#include "platform/frame_host.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "render/ui_flags.h"
#include "view/nav_history.h"
#include "view/quillet_view.h"
#include "doc/url.h"

// Documented in quillet_doc.h
std::string OpenFailedMessage(const std::string& path, const std::string& reason) {
    return std::string(kOpenFailedMessage) + "\n" + path + ": " + reason;
}

// Documented in quillet_doc.h
CQuilletDoc::CQuilletDoc(DocumentEnvironment environment) : m_environment(std::move(environment)) {}

// Documented in quillet_doc.h
CQuilletDoc::~CQuilletDoc() {
    FreeContent(content);
    if (CMainFrame* frame = MainFrame()) {
        if (frame->sharedPalette.exists) frame->sharedPalette.Delete();
    }
}

// Documented in quillet_doc.h
bool CQuilletDoc::OnOpenDocument(const std::string& path) {
    FreeContent(content);

    // A folder opens as its listing page, and is its own directory.
    const bool folder = IsFolderPath(path);
    // The directory keeps its final separator; a bare file name has none.
    const std::size_t slash = path.find_last_of("/\\");
    content.directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (folder) content.directory = FolderListingPath(path);

    // A page seen before keeps the URL and title it was first opened with.
    if (m_environment.history) LookUpOpenedPath(*m_environment.history, path, content.title);

    CMainFrame* frame = MainFrame();
    if (frame) frame->SetStatusText(kReadingFilePrefix + path + " ... ");

    // Only a regular file of at most kPageFileLimit bytes is read: a FIFO,
    // a device, a socket or a directory fails as a missing file does.
    std::string bytes;
    FileReadFailure failure;
    const bool read = folder ? MakeFolderListing(path, bytes, &failure.error)
                             : ReadRegularFile(path, bytes, kPageFileLimit, &failure);
    if (!read) {
        if (failure.reason.empty()) failure.reason = std::strerror(failure.error != 0 ? failure.error : EIO);
        if (m_environment.messages) m_environment.messages->ShowOk(OpenFailedMessage(path, failure.reason));
        return false;
    }
    textEncoding = PageEncoding(bytes.data(), bytes.size());
    // The parse result is not looked at: an empty page opens empty.
    ParseDocument(content, bytes.data(), bytes.size());
    bytes = std::string();

    LoadLocalPictures(content, CurrentUrl);

    if (CQuilletView* view = content.view) {
        view->textEncoding = textEncoding;
        if (FormControlHost* controls = view->formControls.Host()) controls->SetTextEncoding(textEncoding);
        view->OnCommand(ID_CREATE_CONTROLS);
        view->layout.relayoutPending = 1;
        if (view->window) {
            view->window->InvalidateAll(true);
            view->window->Update();
        }
        if (view->postCommand)
            view->postCommand(ID_LOAD_PAGE_PICTURES);
        else
            view->OnCommand(ID_LOAD_PAGE_PICTURES);
    }

    if (content.title.empty()) content.title = CurrentUrl;
    if (TheUiFlags().reloading == 1) return true;
    if (m_environment.history) RecordOpen(*m_environment.history, path, content.title, frame);
    return true;
}

// Documented in quillet_doc.h
bool CQuilletDoc::CanCloseFrame(CHtmlChildWnd& /*frame*/) {
    if (m_environment.messages) m_environment.messages->ShowOk(kCannotCloseMessage);
    return false;
}

// Documented in quillet_doc.h
void CQuilletDoc::SetTitle(const std::string& title) {
    m_title = title;
    if (m_frame && m_frame->Host()) m_frame->Host()->SetTitle(title);
}

// Documented in quillet_doc.h
bool CQuilletDoc::OnCommand(uint16_t id) {
    if (id != ID_SAVE_AS_HTML && id != ID_SAVE_AS_ASCII) return false;
    MessageBox* messages = m_environment.messages;
    if (!m_environment.saveDialog || !messages) {
        if (messages) messages->ShowOk(id == ID_SAVE_AS_HTML ? kSaveHtmlFailedMessage : kSaveAsciiFailedMessage);
        return true;
    }
    SavePage page{content, m_pathName, m_title, CurrentUrl,
                  m_environment.settings ? m_environment.settings->programDir : std::string(),
                  content.view ? &content.view->formControls : nullptr};
    if (id == ID_SAVE_AS_HTML)
        OnSaveAsHtml(page, *m_environment.saveDialog, *messages);
    else
        OnSaveAsAscii(page, *m_environment.saveDialog, *messages);
    return true;
}

// Documented in quillet_doc.h
bool CQuilletDoc::OnUpdateCommand(uint16_t id, CommandState* state) {
    if (id != ID_SAVE_AS_HTML && id != ID_SAVE_AS_ASCII) return false;
    state->enabled = true;
    return true;
}
