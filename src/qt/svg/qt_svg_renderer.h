// The SVG renderer of the programs that have Qt: Qt SVG's QSvgRenderer
// draws the document into an image, which becomes a BMP file image over the
// page's background. It works without a display (the image is in memory);
// the program that installs it gives the function that makes sure a Qt
// application object exists, which SVG text needs for its fonts.
//
// Build it as the library pellix_svg (Qt6::Svg, Qt6::Gui); a program
// installs it with InstallSvgRenderer (image/svg_picture.h).
#pragma once

#include "image/svg_picture.h"

class QtSvgRenderer final : public SvgRenderer {
public:
    // ensureApplication runs before the first drawing (null: the program has
    // its application already).
    explicit QtSvgRenderer(void (*ensureApplication)() = nullptr) : m_ensureApplication(ensureApplication) {}

    // Documented in image/svg_picture.h
    DecodedBmpImage Render(std::string_view bytes, std::uint32_t width, std::uint32_t height,
                           PictureRgb background, std::uint64_t memoryLimit) const noexcept override;

private:
    void (*m_ensureApplication)();
};
