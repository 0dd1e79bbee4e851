// Documented in inline_objects.h
#include "render/inline_objects.h"

#include <algorithm>
#include <new>

#include "doc/app_settings.h"
#include "doc/form_controls.h"
#include "platform/child_controls.h"
#include "render/layout_pen.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"

namespace {

// Pictures whose rows come this close to the band are drawn.
constexpr int kPictureBandMargin = 30;
// Alt texts (drawn at the pen like text) use the text's margin.
constexpr int kTextBandMargin = 100;
// Check boxes and radio buttons need a line this tall; a lower line raises
// the pen so that the box fits.
constexpr int kButtonLineHeight = 26;

// lineHeight = cell height of the selected font + extraLeading.
void LineHeightFromSelectedFont(LayoutPass& pass) {
    pass.lineHeight = Clamp16(int64_t(pass.dc.GetTextMetrics().height) + pass.layout.extraLeading);
}

// Moves control id to the box (x1, y1)-(x2, y2) and shows it, when its line
// is placed; the box's x fields move with the line.
template <class Record>
void PlaceControl(LayoutPass& pass, int id, Record& record, bool hideFirst) {
    if (pass.measuring) return;  // a measuring walk places nothing
    if (pass.inkless) {
        // visibility: hidden keeps the room but shows no control, and leaves
        // it no box to be hit or focused.
        record.x1 = record.y1 = 999;
        record.x2 = record.y2 = 0;
        return;
    }
    LineControl(pass, id, record.x1, record.y1, record.x2, record.y2, hideFirst);
    LineBox(pass, &record.x1, record.x1);
    LineBox(pass, &record.x2, record.x2);
}

int TextWidth(LayoutPass& pass, const std::string& text) {
    return pass.dc.GetTextExtent(text.data(), int(std::min<size_t>(text.size(), INT32_MAX)));
}

bool PictureVisible(const LayoutPass& pass, int height) {
    if (pass.measuring || pass.inkless) return false;
    const int64_t top = pass.lineTop;
    if (pass.printingPass) {
        return top >= int64_t(pass.clip.top) + 12 && top + pass.lineExtent < int64_t(pass.clip.bottom) - 42;
    }
    return top + height >= int64_t(pass.clip.top) - kPictureBandMargin &&
           top <= int64_t(pass.clip.bottom) + kPictureBandMargin;
}

bool AltTextVisible(const LayoutPass& pass) {
    if (pass.measuring || pass.inkless) return false;
    const int64_t y = pass.penY;
    if (pass.printingPass)
        return int64_t(pass.clip.top) + 12 <= y && y < int64_t(pass.clip.bottom) - pass.lineHeight - 42;
    return int64_t(pass.clip.top) - kTextBandMargin <= y && y <= int64_t(pass.clip.bottom) + kTextBandMargin;
}

// The resolutions a picture is scaled between: the device's pixels per inch
// across and down over the screen's on a printing pass; off it, the zoom
// over 100 (1:1 at 100 %).
struct PictureScale {
    int x = 1;
    int y = 1;
    int screen = 1;
    bool IsOne() const { return x == screen && y == screen; }
};

PictureScale PictureScaleOf(LayoutPass& pass) {
    PictureScale scale;
    if (!pass.printingPass) {
        // On screen a picture grows and shrinks with the zoom, as the text does.
        const int percent = pass.layout.zoomPercent;
        if (percent > 0 && percent != 100) {
            scale.x = percent;
            scale.y = percent;
            scale.screen = 100;
        }
        return scale;
    }
    const int screen = pass.layout.screenLogPixelsY;
    const int x = pass.dc.GetDeviceCaps(DeviceCap::LogPixelsX);
    const int y = pass.inputs.printerLogPixelsY;
    if (screen <= 0 || x <= 0 || y <= 0) return scale;
    scale.x = x;
    scale.y = y;
    scale.screen = screen;
    return scale;
}

int64_t ScaledSize(int64_t size, int deviceDpi, int screenDpi) {
    return size * deviceDpi / screenDpi;
}

}  // namespace

// Documented in inline_objects.h
void ApplyImageRule(LayoutPass& pass, const HtmlElement& element) {
    HtmlImage* image = element.image;
    if (image == nullptr) return;
    if (pass.linkStartPending && pass.currentLink) {
        if (!pass.measuring) {
            LineBox(pass, &pass.currentLink->x1, pass.penX);
            pass.currentLink->y1 = Clamp32(int64_t(pass.lineTop) - pass.lineHeight / 5);
        }
        pass.linkStartPending = 0;
    }
    if (!image->bitmap) {
        LineText(pass, pass.penX, pass.penY, image->alt.data(), int(image->alt.size()), pass.textColour,
                 pass.background, AltTextVisible(pass));
        pass.SetPenX(int64_t(pass.penX) + TextWidth(pass, image->alt));
        return;
    }
    const DibFile& bitmap = *image->bitmap;
    // The bitmap's 16-bit size fields; the 16-bit box keeps what fits. On
    // paper a picture keeps the size it has on the screen: its pixels are
    // scaled by the printer's resolution over the screen's, as the style
    // fonts are for printing; copied pixel for pixel, a picture would shrink
    // to a fraction of an inch on a printer of a thousand dots per inch.
    const PictureScale scale = PictureScaleOf(pass);
    image->width = Clamp16(ScaledSize(bitmap.Width(), scale.x, scale.screen));
    image->height = Clamp16(ScaledSize(bitmap.Height(), scale.y, scale.screen));
    // The break happens even at the start of a line: a picture wider than
    // the page then leaves one empty line above it.
    if (int64_t(pass.penX) + image->width > pass.WrapLimit()) {
        pass.penX = pass.LineStartX();
        pass.penY = Clamp32(int64_t(pass.lineTop) + pass.lineExtent);
        pass.lineTop = pass.penY;
        pass.lineExtent = pass.lineHeight;
    }
    LineBox(pass, &image->x, pass.penX);
    image->y = pass.lineTop;
    LinePictureBaseline(pass, image->height);
    if (PictureVisible(pass, image->height)) {
        // A full pass makes the device bitmap again, once per picture file.
        bool rebuild = false;
        if (pass.layout.relayoutPending) {
            try {
                rebuild = pass.rebuiltPictures.insert(&bitmap).second;
            } catch (const std::bad_alloc&) {
                rebuild = false;  // the bitmap made before serves
            }
        }
        LinePicture(pass, bitmap, pass.penX, pass.lineTop, image->width, image->height, !scale.IsOne(),
                    rebuild, true);
    }
    pass.lineExtent = std::max(pass.lineExtent, image->height);
    pass.SetPenX(int64_t(pass.penX) + image->width);
    // Text that follows stands on the bottom of the line.
    pass.penY = Clamp32(int64_t(pass.lineTop) + pass.lineExtent - pass.lineHeight);
}

// Documented in inline_objects.h
void ApplyInputRule(LayoutPass& pass, const HtmlElement& element) {
    HtmlInput* input = element.input;
    if (input == nullptr) return;
    SelectStyleFont(pass, STYLE_NORMAL);
    const TextMetrics metrics = pass.dc.GetTextMetrics();
    pass.lineHeight = Clamp16(int64_t(metrics.height) + pass.layout.extraLeading);

    switch (input->type) {
        case INPUT_TEXT:
        case INPUT_INT:
        case INPUT_FLOAT:
        case INPUT_DATE:
        case INPUT_URL:
            input->x1 = pass.penX + 4;
            input->y1 = Clamp32(int64_t(pass.penY) + 1);
            pass.SetPenX(int64_t(pass.penX) +
                         int64_t(metrics.aveCharWidth + metrics.maxCharWidth) * input->size / 2 + 14);
            input->x2 = pass.penX;
            input->y2 = Clamp32(int64_t(pass.penY) + pass.lineHeight - 1);
            break;
        case INPUT_CHECKBOX:
        case INPUT_RADIO: {
            int raise = 0;
            if (pass.lineHeight < kButtonLineHeight) {
                raise = kButtonLineHeight - pass.lineHeight;
                pass.penY = Clamp32(int64_t(pass.lineTop) + raise);
            }
            input->x1 = pass.penX;
            input->y1 = Clamp32(int64_t(pass.penY) - 1);
            pass.SetPenX(int64_t(pass.penX) + 17);
            input->x2 = pass.penX;
            input->y2 = Clamp32(int64_t(pass.penY) + raise + pass.lineHeight - 9);
            break;
        }
        case INPUT_SUBMIT:
        case INPUT_RESET:
            input->x1 = pass.penX + 4;
            input->y1 = Clamp32(int64_t(pass.penY) + 1);
            pass.SetPenX(int64_t(pass.penX) + TextWidth(pass, ButtonCaption(*input)) + 24);
            input->x2 = pass.penX;
            input->y2 = Clamp32(int64_t(pass.penY) + pass.lineHeight - 1);
            break;
        default:
            break;  // no control, no room
    }
    const FormControlSet& set = *pass.inputs.formControls;
    if (set.InEditRange(input->controlId) || set.InButtonRange(input->controlId)) {
        PlaceControl(pass, input->controlId, *input, false);
    }
}

// Documented in inline_objects.h
void ApplySelectRule(LayoutPass& pass, const HtmlElement& element) {
    HtmlSelect* select = element.select;
    if (select == nullptr || !pass.inputs.formControls->InComboRange(select->controlId)) return;
    SelectStyleFont(pass, STYLE_NORMAL);
    LineHeightFromSelectedFont(pass);
    select->x1 = pass.penX + 4;
    select->y1 = Clamp32(int64_t(pass.penY) + 1);
    int widest = 0;
    for (const HtmlOption* option = select->firstOption; option != nullptr; option = option->next) {
        if (option->text) widest = std::max(widest, TextWidth(pass, *option->text));
    }
    const int64_t boxWidth = std::max<int64_t>(200, int64_t(widest) + 25);
    pass.SetPenX(int64_t(pass.penX) + boxWidth);
    select->x2 = pass.penX;
    // Five lines tall: room for the list when it drops down.
    select->y2 = Clamp32(int64_t(pass.penY) + 5 * (int64_t(pass.lineHeight) - 1));
    if (pass.fullPass) PlaceControl(pass, select->controlId, *select, true);
}

// Documented in inline_objects.h
void ApplyTextAreaRule(LayoutPass& pass, const HtmlElement& element) {
    HtmlTextArea* area = element.textArea;
    if (area == nullptr || !pass.inputs.formControls->InEditRange(area->controlId)) return;
    // The fixed-width font is selected to be measured; currentFont stays.
    if (DeviceFont* fixed =
            pass.layout.styleFont[STYLE_FIXEDWIDTH].FontFor(pass.dc, ZoomFor(pass.layout, pass.dc))) {
        pass.dc.SelectFont(fixed);
        pass.selectedFont = fixed;
    }
    const TextMetrics metrics = pass.dc.GetTextMetrics();
    const int64_t h = metrics.height;
    const int16_t extraLeading = pass.layout.extraLeading;
    pass.lineHeight = std::max<int16_t>(pass.lineHeight, Clamp16(h + extraLeading));
    area->x1 = pass.penX + 4;
    area->y1 = Clamp32(int64_t(pass.penY) + 1);
    pass.SetPenX(int64_t(pass.penX) + int64_t(area->cols) * metrics.maxCharWidth);
    pass.AddPenY(h * 2 / 3 + (int64_t(area->rows) + 1) * h);
    area->x2 = pass.penX;
    area->y2 = pass.penY;
    pass.penX = pass.LineStartX();
    pass.AddPenY(extraLeading);
    pass.lineTop = pass.penY;
    PlaceControl(pass, area->controlId, *area, false);
    SelectStyleFont(pass, STYLE_NORMAL);
}
