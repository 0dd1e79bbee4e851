// PageProgramTest: the real program on a fresh program directory, with the
// page template and the Qt page views, for the tests that open pages and
// work them as a reader does.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>
#include <memory>
#include <string>

#include "app/document_template.h"
#include "frame_fixture.h"
#include "headless/headless_save_dialog.h"
#include "qt/view/qt_page_view.h"
#include "view/page_view.h"

namespace gui_test {

class PageProgramTest : public ProgramDirTest {
protected:
    void TearDown() override {
        QtPageClient::ContextMenuShownHook() = nullptr;
        // The pages go first: closing one asks the program for its frame.
        pages.reset();
        app.reset();
        ProgramDirTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_dir / name) << text; }

    // Starts the program on startPage in an 800 x 600 window.
    bool StartProgram(const std::string& startPage) {
        app = std::make_unique<ViewerApp>(host, settings, messages, launcher);
        pages = std::make_unique<PageDocumentTemplate>(*app, settings, messages, &saveDialog, views);
        const bool started = app->InitInstance(startPage);
        if (Window()) {
            Window()->resize(800, 600);
            PrepareWindow();
        }
        Settle();
        return started;
    }
    // What a test does to the window before its first paint.
    virtual void PrepareWindow() {}

    PageView* View() const { return pages ? pages->ViewOf(pages->Shown().document) : nullptr; }
    // The page window shown (the active one, else the first).
    QtPageView* Page() const {
        QMdiSubWindow* child = Window()->MdiArea()->activeSubWindow();
        if (!child && !Window()->MdiArea()->subWindowList().isEmpty())
            child = Window()->MdiArea()->subWindowList().first();
        return child ? qobject_cast<QtPageView*>(child->widget()) : nullptr;
    }
    std::string Shown() const {
        const PageDocument* shown = pages->Shown().document;
        return shown ? shown->content.title : std::string();
    }
    std::string Status() const { return Window()->MessagePane()->text().toStdString(); }

    HeadlessSaveDialog saveDialog;
    QtPageViewFactory views;
    std::unique_ptr<PageDocumentTemplate> pages;
};

}  // namespace gui_test
