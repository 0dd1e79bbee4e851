// The zoom commands of the page view: View > Zoom In, Zoom Out and Actual
// Size (Ctrl++, Ctrl+-, Ctrl+0 and Ctrl+wheel). The zoom steps through a
// fixed list of percentages; every style font's height and the pictures on
// screen follow it (render/style_fonts.h), the page is laid out again and
// the reading position stays on the text that was at the top of the window.
//
// The zoom is the view's (its layout's zoomPercent); a page opened in place
// of the shown one takes the shown one's zoom, so the zoom holds for every
// page opened later and lasts until the program ends: the settings file does
// not keep it. At 100 % fonts, pictures and the layout are exactly those of an
// unzoomed program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/device_context.h"
#include "platform/view_window.h"

class PageView;
struct HtmlElement;

// The zoom steps, in percent, smallest first.
std::span<const int16_t> ZoomSteps();

// The step after (direction > 0) or before (direction < 0) percent, or 100
// for direction 0. A percent between steps moves to the nearest step on that
// side; at either end the end stays.
int16_t NextZoomStep(int16_t percent, int direction);

// "Zoom: 150 %": the status text that shows a zoom.
std::string ZoomStatusText(int16_t percent);

// The zoom of one page view, and the text a zoom keeps at the top of the
// window.
class PageZoom {
public:
    explicit PageZoom(PageView& view) : m_view(view) {}
    PageZoom(const PageZoom&) = delete;
    PageZoom& operator=(const PageZoom&) = delete;

    // Sets the view's zoom to percent (kept to the steps' range) and makes
    // the view follow: its screen fonts and run fonts are made again at the
    // next paint, the next paint lays the page out in full, and that full
    // pass keeps the text at the top of the window where it was (see
    // KeepReadingPosition). The status line shows ZoomStatusText (for a
    // moment, when the host can). Returns whether the zoom changed.
    bool Set(int16_t percent);

    // The command handler: ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT,
    // ID_VIEW_ZOOM_RESET. Returns false for any other command.
    bool RunCommand(uint16_t id);
    // Zoom In is enabled below the largest step, Zoom Out above the
    // smallest, Actual Size always. Returns false for any other command.
    bool CommandState(uint16_t id, bool* enabled) const;

    // Called by the draw override just before a full pass: when a zoom asked
    // to keep the reading position, lays the page out once on a context that
    // only measures (dc's fonts and metrics, nothing drawn) over band (the
    // draw override's; null: the whole layoutRect), moves scrollY so that
    // the remembered text is at the top of the window again, and then lets
    // the real full pass draw there. Leaves the draw override's font and
    // line height as they were. Nothing happens otherwise.
    void KeepReadingPosition(DeviceContext& dc, const ViewRect* band);

private:
    // The text kept at the top: the element list it belongs to, the
    // element's place in it, and how far into the element the top lay, in
    // 1/65536 of its height.
    struct ReadingPosition {
        bool pending = false;
        const HtmlElement* listHead = nullptr;
        std::size_t ordinal = 0;
        int32_t fraction = 0;
    };

    PageView& m_view;
    ReadingPosition m_position;
};
