// The page of a fuzz target, opened as the program opens it: the input is
// written to a file of its own (one per process, in a temporary folder) and
// opened through the headless program on dc, whose window is width x height.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

#include "app/settings.h"
#include "headless/headless_program.h"
#include "view/page_view.h"

class FuzzPage {
public:
    FuzzPage(AppSettings& settings, DeviceContext& dc, const char* data, std::size_t size, int width,
             int height)
        : m_views(dc, nullptr, width, height), m_program(settings, m_views) {
        const std::string& path = PagePath();
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
        m_program.Open("file://" + path, path);
        m_view = m_program.View();
        if (m_view) m_view->Layout().layoutRect = ViewRect{0, 0, width, height};
    }

    // Null when the page could not be opened.
    PageView* View() { return m_view; }

private:
    static const std::string& PagePath() {
        static const std::string path = [] {
            char folder[] = "/tmp/pellix-fuzz-XXXXXX";
            return std::string(mkdtemp(folder) ? folder : "/tmp") + "/page.htm";
        }();
        return path;
    }

    HeadlessPageViewFactory m_views;
    HeadlessProgram m_program;
    PageView* m_view = nullptr;
};
