// A page laid out with the headless device context: parses HTML into a
// document, gives it a view with the default settings at 96 pixels per inch
// (normal text: font height -12, cell 15, every byte 6 wide, lines 18 high)
// shown at zoomPercent, and runs full and repaint passes on it, returning
// what they drew.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "platform/headless/headless_device_context.h"
#include "view/nav_history.h"
#include "view/quillet_view.h"

class LayoutHarness {
public:
    explicit LayoutHarness(const std::string& html, int width = 800, int height = 600,
                           int16_t zoomPercent = 100) {
        SetDefaultSettings(m_settings, "/nonexistent");
        ParseDocument(m_document, html.data(), html.size());
        SetHistoryEntry(m_history, 0, "/page.htm", "page", "file:///page.htm");
        m_history.count = 1;
        m_view = std::make_unique<CQuilletView>(m_settings, m_history, m_ui, m_services);
        m_view->document = &m_document;
        m_view->layout.zoomPercent = zoomPercent;
        m_view->OnCreate(m_dc);
        m_view->layout.layoutRect = ViewRect{0, 0, width, height};
    }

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

    CQuilletView& View() { return *m_view; }
    DocumentContent& Document() { return m_document; }
    NavHistory& History() { return m_history; }
    HeadlessDeviceContext& Context() { return m_dc; }

private:
    AppSettings m_settings;
    NavHistory m_history;
    UiState m_ui;
    ViewServices m_services;
    DocumentContent m_document;
    HeadlessDeviceContext m_dc;
    std::unique_ptr<CQuilletView> m_view;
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
