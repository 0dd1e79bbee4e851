// SVG pictures: the probe that reads an SVG document's size and refuses a
// hostile one before anything draws it, and the hook through which a
// front end draws SVG. Drawing needs a vector renderer, which the core does
// not have: a program that can draw SVG installs its renderer at start
// (InstallSvgRenderer); without one, an SVG picture shows its alt text.
//
// The probe passes over the document once and keeps nothing but counts, so
// its time is linear in the bytes and its memory fixed. It refuses a
// document that declares entities (an entity bomb grows without bound when
// expanded), one whose elements nest deeper than kSvgMaxDepth or number
// more than kSvgMaxElements, and one whose first element is not <svg>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/picture_decoders.h"

// The largest SVG document read or drawn, in a file or inline in a page.
inline constexpr std::size_t kSvgFileLimit = std::size_t(16) << 20;
// The deepest nesting of elements an SVG may have.
inline constexpr int kSvgMaxDepth = 256;
// The most elements an SVG may hold.
inline constexpr std::uint32_t kSvgMaxElements = 200000;
// The size of an SVG that gives none (no width, height or viewBox).
inline constexpr std::uint32_t kSvgDefaultWidth = 300;
inline constexpr std::uint32_t kSvgDefaultHeight = 150;
// The longest side an SVG is drawn at.
inline constexpr std::uint32_t kSvgMaxSide = 16384;

enum class SvgProbeStatus {
    Ok,
    NotSvg,    // the first element is not <svg>, or the bytes end before its tag does
    TooLarge,  // more than kSvgFileLimit bytes
    Entities,  // the document declares entities
    TooDeep,   // elements nest deeper than kSvgMaxDepth
    TooMany,   // more than kSvgMaxElements elements
};

struct SvgProbe {
    SvgProbeStatus status = SvgProbeStatus::NotSvg;
    // The size it is drawn at, in pixels (1 to kSvgMaxSide each), when Ok:
    // width and height of the root (px, or pt, pc, in, cm, mm, em, ex
    // converted at 96 pixels per inch; a percentage counts as none); a side
    // that is missing follows from the other and the viewBox's proportions,
    // or is the viewBox's own; with neither, 300 x 150.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool Ok() const { return status == SvgProbeStatus::Ok; }
};

// The size an SVG picture of its own size width x height (each 1 to
// kSvgMaxSide) is drawn at when a tag asks for askedWidth x askedHeight (0:
// not asked): both asked, that; one, the other in the same proportions as
// the picture's own (to the nearest pixel); none, its own. Each side 1 to
// kSvgMaxSide.
struct SvgSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
SvgSize SvgSizeFor(std::uint32_t width, std::uint32_t height, std::uint32_t askedWidth,
                   std::uint32_t askedHeight) noexcept;

// Probes the SVG document in bytes. Never throws.
SvgProbe ProbeSvg(std::string_view bytes) noexcept;

// Draws SVG documents into BMP file images.
class SvgRenderer {
public:
    virtual ~SvgRenderer() = default;
    // Draws the document in bytes (ProbeSvg gave Ok and the size) scaled to
    // width x height, over background, holding at most memoryLimit bytes at
    // once; a null image when it cannot be drawn (overMemoryLimit when the
    // limit was the reason). Never throws.
    virtual DecodedBmpImage Render(std::string_view bytes, std::uint32_t width, std::uint32_t height,
                                   PictureRgb background, std::uint64_t memoryLimit) const noexcept = 0;
};

// Makes renderer the one that draws SVG pictures from now on (null: none).
// The program calls it once at start, before any page opens; the renderer
// must outlive every page.
void InstallSvgRenderer(const SvgRenderer* renderer);
// The installed renderer, or null.
const SvgRenderer* InstalledSvgRenderer();
