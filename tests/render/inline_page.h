// A page laid out with the headless device context and its form controls on
// the in-memory host: opens HTML as the program opens a page (OpenPage), its
// view's normal style font of the height asked for (fixed metrics: a font of
// height -h has cells h + h / 4 high, bytes max(1, h / 2) wide and a maximum
// width of h), the controls made by the open, and runs full and repaint
// passes.
// Pictures get bitmaps of any size through GiveBitmap.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "doc/form_controls.h"
#include "headless/headless_device_context.h"
#include "headless/headless_form_controls.h"
#include "image/bmp_builder.h"
#include "support/open_page.h"
#include "view/page_view.h"

namespace forms_test {

// A picture of width x height pixels, 8 bits, two colours.
inline std::unique_ptr<DibFile> MakeBitmap(int width, int height) {
    image_test::BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = 8;
    spec.colours = {0x000000, 0x00FF00};
    spec.pixelData = image_test::PackRows(std::vector<uint32_t>(size_t(width) * size_t(height), 1), width,
                                          height, 8, false);
    const image_test::Bytes bytes = image_test::BuildBmp(spec);
    void* block = std::malloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    auto bitmap = std::make_unique<DibFile>();
    bitmap->LoadFromMemoryImage(block, bytes.size());
    return bitmap;
}

class InlinePage {
public:
    explicit InlinePage(const std::string& html, int normalHeight = -12, int width = 800, int height = 600)
        : m_page(html, Options(m_host, normalHeight, width, height)) {}

    // Gives the n-th picture of the page (0-based) a bitmap.
    void GiveBitmap(int n, int width, int height) { Image(n).bitmap = MakeBitmap(width, height); }

    const std::vector<DrawRecord>& Full(int scrollY = 0) {
        View().Layout().scrollY = scrollY;
        View().Layout().relayoutPending = true;
        Context().ClearRecords();
        View().OnPaint(Context(), nullptr);
        return Context().Records();
    }
    const std::vector<DrawRecord>& Repaint(const ViewRect& band, int scrollY) {
        View().Layout().scrollY = scrollY;
        View().Layout().relayoutPending = false;
        Context().ClearRecords();
        View().OnPaint(Context(), &band);
        return Context().Records();
    }

    HtmlImage& Image(int n) {
        HtmlImage* image = Document().imageHead;
        while (n-- > 0) image = image->next;
        return *image;
    }
    HtmlInput& Input(int n) {
        for (HtmlForm* form = Document().formHead; form; form = form->next) {
            for (HtmlInput* input = form->firstInput; input; input = input->next) {
                if (n-- == 0) return *input;
            }
        }
        std::abort();
    }
    HtmlSelect& Select(int n) {
        for (HtmlForm* form = Document().formHead; form; form = form->next) {
            for (HtmlSelect* select = form->firstSelect; select; select = select->next) {
                if (n-- == 0) return *select;
            }
        }
        std::abort();
    }
    HtmlTextArea& TextArea(int n) {
        for (HtmlForm* form = Document().formHead; form; form = form->next) {
            for (HtmlTextArea* area = form->firstTextArea; area; area = area->next) {
                if (n-- == 0) return *area;
            }
        }
        std::abort();
    }
    // The control window of id (id, box, shown), or null.
    const HeadlessControl* Window(int id) const { return m_host.Windows().Find(id); }

    // The text records in order, as "x,y:text".
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const DrawRecord& r : m_page.Context().Records()) {
            if (r.kind == DrawRecord::Kind::Text)
                out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text);
        }
        return out;
    }
    // The bitmap records in order, as "x,y WxH".
    std::vector<std::string> Bitmaps() const {
        std::vector<std::string> out;
        for (const DrawRecord& r : m_page.Context().Records()) {
            if (r.kind == DrawRecord::Kind::Bitmap) {
                out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                              std::to_string(r.width) + "x" + std::to_string(r.height));
            }
        }
        return out;
    }

    PageView& View() { return m_page.View(); }
    DocumentContent& Document() { return m_page.Document(); }
    HeadlessFormControls& Host() { return m_host; }
    HeadlessDeviceContext& Context() { return m_page.Context(); }

private:
    static OpenPageOptions Options(HeadlessFormControls& host, int normalHeight, int width, int height) {
        OpenPageOptions options;
        options.width = width;
        options.height = height;
        options.controls = &host;
        options.settings = [normalHeight](AppSettings& settings) {
            settings.styleFonts[STYLE_NORMAL].height = int16_t(normalHeight);
        };
        return options;
    }

    HeadlessFormControls m_host;
    OpenPage m_page;  // goes first: its controls live on m_host
};

}  // namespace forms_test
