// Documented in open_page.h
#include "support/open_page.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "view/zoom.h"

// Documented in open_page.h
OpenPage::OpenPage(const std::string& html, OpenPageOptions options)
    : m_screen(options.screen ? options.screen : &m_context) {
    SetDefaultSettings(m_settings, "/nonexistent");
    if (options.settings) options.settings(m_settings);
    m_folder = options.folder;
    if (m_folder.empty()) {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char folder[] = "/tmp/pellix-page-XXXXXX";
        if (mkdtemp(folder)) m_folder = folder;
        m_ownFolder = true;
    }
    const std::string path = m_folder + "/" + options.fileName;
    // The temporary stream closes at the end of this statement, so the html is in the file before
    // Open reads it.
    std::ofstream(path, std::ios::binary) << html;
    m_views =
        std::make_unique<HeadlessPageViewFactory>(*m_screen, options.controls, options.width, options.height);
    m_program = std::make_unique<HeadlessProgram>(m_settings, *m_views);
    // The open does the reading, so both reading options are set ahead of it.
    m_program->Pages().pageReadChunk = options.readChunk;
    m_program->Pages().showLargePagesEarly = options.showLargePagesEarly;
    m_program->Open(options.url, path);
    SetHistoryEntry(History(), 0, "/page.htm", "page", options.url);
    History().count = 1;
    m_width = options.width;
    m_height = options.height;
    m_view = m_program->View();
    if (!m_view) return;
    m_view->Layout().layoutRect = ViewRect{0, 0, options.width, options.height};
    if (options.zoomPercent != m_view->Layout().zoomPercent) m_view->Zoom().Set(options.zoomPercent);
}

// Documented in open_page.h
int OpenPage::ReadRest() {
    int steps = 0;
    PageDocumentTemplate& pages = m_program->Pages();
    // Finishing the read can put another document in this one's place. That swap counts as a step
    // of its own: three true returns and then a swap give 4.
    PageDocument* const shown = pages.Shown().document;
    while (pages.ContinueReading(shown)) ++steps;
    if (pages.Shown().document == shown) return steps;
    // The view held so far belonged to the replaced document, so it is fetched again and given the
    // window's size anew.
    m_view = m_program->View();
    if (m_view) m_view->Layout().layoutRect = ViewRect{0, 0, m_width, m_height};
    return steps + 1;
}

// Documented in open_page.h
OpenPage::~OpenPage() {
    // The pages go before their folder.
    m_program.reset();
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    if (m_ownFolder && !m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
}

// Documented in open_page.h
HeadlessViewWindow& OpenPage::Window() {
    return dynamic_cast<HeadlessViewWindow&>(*m_view->Window());
}
