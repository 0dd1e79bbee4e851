// A page laid out with the headless device context: opens HTML as the
// program opens a page, its view with the default settings at 96 pixels per
// inch (normal text: font height -12, cell 15, every byte 6 wide, lines 18
// high) shown at zoomPercent, and runs full and repaint passes on it,
// returning what they drew.
#pragma once

#include <string>
#include <vector>

#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "support/open_page.h"
#include "view/nav_history.h"
#include "view/page_view.h"

class LayoutHarness {
public:
    // The page is opened as the program opens it (OpenPage: the document
    // template with the headless page views, no form controls host), as
    // file:///page.htm; its history entry keeps that name. A zoom other than
    // 100 is set as the zoom commands set it.
    explicit LayoutHarness(const std::string& html, int width = 800, int height = 600,
                           int16_t zoomPercent = 100)
        : m_page(html, Options(width, height, zoomPercent)) {}
    // The page opened with options of the caller's own.
    LayoutHarness(const std::string& html, const OpenPageOptions& options) : m_page(html, options) {}

    // A full pass at the scroll position, as the paint after a change draws it.
    const std::vector<DrawRecord>& Full(int scrollY = 0, int scrollX = 0) {
        View().Layout().scrollY = scrollY;
        View().Layout().scrollX = static_cast<int16_t>(scrollX);
        View().Layout().relayoutPending = true;
        Context().ClearRecords();
        View().OnPaint(Context(), nullptr);
        return Context().Records();
    }

    // A repaint of band at the scroll position, without a new full pass.
    const std::vector<DrawRecord>& Repaint(const ViewRect& band, int scrollY, int scrollX = 0) {
        View().Layout().scrollY = scrollY;
        View().Layout().scrollX = static_cast<int16_t>(scrollX);
        View().Layout().relayoutPending = false;
        Context().ClearRecords();
        View().OnPaint(Context(), &band);
        return Context().Records();
    }

    PageView& View() { return m_page.View(); }
    OpenPage& Page() { return m_page; }
    DocumentContent& Document() { return m_page.Document(); }
    NavHistory& History() { return m_page.History(); }
    HeadlessDeviceContext& Context() { return m_page.Context(); }
    // Where Copy and a finished selection put their text (null: nowhere).
    void SetClipboard(Clipboard* clipboard) { m_page.SetClipboard(clipboard); }
    // The page's window as the program made it.
    HeadlessViewWindow& Window() { return m_page.Window(); }

private:
    static OpenPageOptions Options(int width, int height, int16_t zoomPercent) {
        OpenPageOptions options;
        options.width = width;
        options.height = height;
        options.zoomPercent = zoomPercent;
        return options;
    }

    OpenPage m_page;
};

// "x,y:text" for a text record, "line x,y-x2,y2 black|white" for a line.
inline std::string Brief(const DrawRecord& r) {
    if (r.kind == DrawRecord::Kind::Text)
        return std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text;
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
    } else if (r.kind == DrawRecord::Kind::Bitmap || r.kind == DrawRecord::Kind::Fill) {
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
