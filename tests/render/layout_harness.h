// A page laid out with the headless device context: opens HTML as the
// program opens a page, its view with the default settings at 96 pixels per
// inch (normal text: font height -12, cell 15, every byte 6 wide, lines 18
// high) shown at zoomPercent, and runs full and repaint passes on it,
// returning what they drew.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "headless/headless_program.h"
#include "view/zoom.h"
#include "view/nav_history.h"
#include "view/page_view.h"

class LayoutHarness {
public:
    // The page is written to a file of its own and opened as the program
    // opens it (the document template with the headless page views, no form
    // controls host), as file:///page.htm; its history entry keeps that name.
    // A zoom other than 100 is set as the zoom commands set it.
    explicit LayoutHarness(const std::string& html, int width = 800, int height = 600,
                           int16_t zoomPercent = 100)
        : m_views(m_dc, nullptr, width, height), m_program(m_settings, m_views) {
        SetDefaultSettings(m_settings, "/nonexistent");
        char folder[] = "/tmp/pellix-layout-XXXXXX";
        if (mkdtemp(folder)) m_folder = folder;
        const std::string path = m_folder + "/page.htm";
        std::ofstream(path, std::ios::binary) << html;
        m_program.Open("file:///page.htm", path);
        SetHistoryEntry(History(), 0, "/page.htm", "page", "file:///page.htm");
        History().count = 1;
        m_view = m_program.View();
        if (m_view) {
            m_view->layout.layoutRect = ViewRect{0, 0, width, height};
            if (zoomPercent != m_view->layout.zoomPercent) SetViewZoom(*m_view, zoomPercent);
        }
    }
    ~LayoutHarness() {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }
    LayoutHarness(const LayoutHarness&) = delete;
    LayoutHarness& operator=(const LayoutHarness&) = delete;

    // A full pass at the scroll position, as the paint after a change draws it.
    const std::vector<DrawRecord>& Full(int scrollY = 0, int scrollX = 0) {
        m_view->layout.scrollY = scrollY;
        m_view->layout.scrollX = static_cast<int16_t>(scrollX);
        m_view->layout.relayoutPending = 1;
        m_dc.ClearRecords();
        m_view->OnPaint(m_dc, nullptr);
        return m_dc.Records();
    }

    // A repaint of band at the scroll position, without a new full pass.
    const std::vector<DrawRecord>& Repaint(const ViewRect& band, int scrollY, int scrollX = 0) {
        m_view->layout.scrollY = scrollY;
        m_view->layout.scrollX = static_cast<int16_t>(scrollX);
        m_view->layout.relayoutPending = 0;
        m_dc.ClearRecords();
        m_view->OnPaint(m_dc, &band);
        return m_dc.Records();
    }

    PageView& View() { return *m_view; }
    DocumentContent& Document() { return *m_view->document; }
    NavHistory& History() { return m_program.App().navHistory; }
    HeadlessDeviceContext& Context() { return m_dc; }

private:
    AppSettings m_settings;
    HeadlessDeviceContext m_dc;
    HeadlessPageViewFactory m_views;
    HeadlessProgram m_program;
    std::string m_folder;
    PageView* m_view = nullptr;
};

// "x,y:text" for a text record, "line x,y-x2,y2 black|white" for a line.
inline std::string Brief(const DrawRecord& r) {
    if (r.kind == DrawRecord::Kind::Text) return std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text;
    if (r.kind == DrawRecord::Kind::Line) {
        return "line " + std::to_string(r.x) + "," + std::to_string(r.y) + "-" + std::to_string(r.x2) + "," +
               std::to_string(r.y2) + (r.pen == PenMode::Black ? " black" : " white");
    }
    return "bitmap " + std::to_string(r.x) + "," + std::to_string(r.y);
}

inline std::vector<std::string> BriefAll(const std::vector<DrawRecord>& records) {
    std::vector<std::string> out;
    for (const DrawRecord& r : records) out.push_back(Brief(r));
    return out;
}

// Whether a drawing call covers any row of band (a text call its whole cell
// height in the fixed metrics, a picture its height).
inline bool InBand(const DrawRecord& r, const ViewRect& band) {
    int top = r.y;
    int bottom = r.y + 1;
    if (r.kind == DrawRecord::Kind::Text) {
        StyleFontSpec spec;
        spec.height = static_cast<int16_t>(r.fontHeight);
        bottom = r.y + HeadlessDeviceContext::FixedMetrics(spec).height;
    } else if (r.kind == DrawRecord::Kind::Bitmap) {
        bottom = r.y + r.height;
    }
    return bottom > band.top && top < band.bottom;
}

// The log lines of the calls that reach band, in drawing order: what a
// repaint of band and a full pass must agree on.
inline std::vector<std::string> Within(const std::vector<DrawRecord>& records, const ViewRect& band) {
    std::vector<std::string> out;
    for (const DrawRecord& r : records) {
        if (InBand(r, band)) out.push_back(DrawRecordLogLine(r));
    }
    return out;
}
