// Documented in map_hover.h
#include "view/map_hover.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "doc/document_content.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "view/link_following.h"
#include "view/link_hit_test.h"
#include "view/navigation_host.h"
#include "view/ui_state.h"

namespace {

// Keeps the text of the lookup's message instead of showing a box.
class MessageToText final : public MessageBox {
public:
    // The first text that isn't empty is kept and later ones are dropped. Returning Ok lets the
    // lookup carry on as if the user had closed the box.
    MessageResult Show(const std::string& text, const std::string&, MessageButtons) override {
        if (message.empty()) message = text;
        return MessageResult::Ok;
    }
    std::string message;
};

// Map files are small; one larger than this is read as far as this.
constexpr std::uint64_t kMapFileLimit = 4 * 1024 * 1024;

constexpr ColorRef kBlack = MakeRgb(0, 0, 0);
constexpr ColorRef kWhite = MakeRgb(255, 255, 255);
constexpr ColorRef kScreenGrey = MakeRgb(192, 192, 192);
// Length of each black or white piece of an outline, pixels.
constexpr double kDash = 4;
// A circle wider than this passes far outside any picture (a map file may
// hold any digits).
constexpr double kFarAway = 1e6;

// Edges are inclusive pixel positions in view coordinates. left must not exceed right, nor top
// exceed bottom, because ClipSegment passes them to std::clamp, which is undefined for reversed
// bounds.
struct Box {
    double left, top, right, bottom;
};

// Clips the segment a-b to box (Liang-Barsky); false when nothing is left.
bool ClipSegment(const Box& box, double& ax, double& ay, double& bx, double& by) {
    double t0 = 0, t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - box.left, box.right - ax, ay - box.top, box.bottom - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const double sx = ax, sy = ay;
    // With coordinates far larger than the box, the sums lose the box's
    // digits: the points are put back inside it.
    ax = std::clamp(sx + t0 * dx, box.left, box.right);
    ay = std::clamp(sy + t0 * dy, box.top, box.bottom);
    bx = std::clamp(sx + t1 * dx, box.left, box.right);
    by = std::clamp(sy + t1 * dy, box.top, box.bottom);
    return true;
}

// A dashed line of black and white pieces from a to b (view coordinates),
// clipped to box.
void DashedLine(DeviceContext& dc, const Box& box, double ax, double ay, double bx, double by) {
    // A run of digits too long for a double reads as infinity: such a line
    // is not drawn. Any finite line is clipped first, so that what is drawn
    // is never longer than the picture is wide and high.
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
    if (!ClipSegment(box, ax, ay, bx, by)) return;
    const double length = std::hypot(bx - ax, by - ay);
    // Rounding up keeps each piece at kDash or shorter: a length of 10 gives 3 pieces of about 3.3
    // pixels. A segment of length zero still counts as one piece.
    const int pieces = std::max(1, int(std::ceil(length / kDash)));
    for (int i = 0; i < pieces; ++i) {
        const double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
        // Every call starts again with black, and the pen mode stays at that of the last piece;
        // DrawMapRegions sets it back when it has finished.
        dc.SetROP2((i & 1) ? PenMode::White : PenMode::Black);
        dc.MoveTo(int(std::lround(ax + (bx - ax) * t0)), int(std::lround(ay + (by - ay) * t0)));
        dc.LineTo(int(std::lround(ax + (bx - ax) * t1)), int(std::lround(ay + (by - ay) * t1)));
    }
}

// ox and oy are the picture's top-left corner in view coordinates; the region's points are
// relative to it. A region with too few points for its kind draws nothing.
void DrawRegion(DeviceContext& dc, const Box& box, double ox, double oy, const MapRegion& region) {
    const std::vector<MapPoint>& p = region.points;
    switch (region.kind) {
        case MapRegionKind::Rect: {
            if (p.size() < 2) return;
            // The two points are opposite corners. They may come in either order, since the four
            // sides are drawn as separate lines.
            const double l = ox + p[0].x, t = oy + p[0].y, r = ox + p[1].x, b = oy + p[1].y;
            DashedLine(dc, box, l, t, r, t);
            DashedLine(dc, box, r, t, r, b);
            DashedLine(dc, box, r, b, l, b);
            DashedLine(dc, box, l, b, l, t);
            return;
        }
        case MapRegionKind::Circle: {
            if (p.size() < 2) return;
            // The second point lies on the rim; it is not a radius. Centre (50,50) with rim point
            // (80,90) gives hypot(30,40) = 50.
            const double r = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y);
            // This test must come before int(r) below, as converting a double too large for int is
            // undefined.
            if (!std::isfinite(r) || r > kFarAway) return;  // wholly outside any picture
            // The circle is drawn as a polygon with about one side per pixel of radius. At radius
            // 50 that is 50 sides of about 6.3 pixels, each drawn as one black and one white
            // piece; the bounds keep small circles round and limit the work for large ones.
            const int steps = std::clamp(int(r), 16, 128);
            const double cx = ox + p[0].x, cy = oy + p[0].y;
            for (int i = 0; i < steps; ++i) {
                const double a0 = 2 * M_PI * i / steps, a1 = 2 * M_PI * (i + 1) / steps;
                DashedLine(dc, box, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
                           cy + r * std::sin(a1));
            }
            return;
        }
        case MapRegionKind::Poly:
            for (size_t i = 0; i < p.size(); ++i) {
                const MapPoint& a = p[i];
                // The modulo joins the last point back to the first, so the outline closes without
                // the map file repeating its first point.
                const MapPoint& b = p[(i + 1) % p.size()];
                DashedLine(dc, box, ox + a.x, oy + a.y, ox + b.x, oy + b.y);
            }
            return;
        case MapRegionKind::Point:
            if (p.empty()) return;
            // A point has no area, so it is marked by a cross reaching 4 pixels each way.
            DashedLine(dc, box, ox + p[0].x - 4, oy + p[0].y, ox + p[0].x + 4, oy + p[0].y);
            DashedLine(dc, box, ox + p[0].x, oy + p[0].y - 4, ox + p[0].x, oy + p[0].y + 4);
            return;
    }
}

}  // namespace

// Documented in map_hover.h
std::vector<IsmapPicture> IsmapPictures(const DocumentContent& content) {
    // The entries point at images owned by content, so the list must not outlive the page.
    std::vector<IsmapPicture> pictures;
    for (const HtmlElement* e = content.elementHead; e != nullptr; e = e->next) {
        if (e->kind != ELEM_ANCHOR || e->isStart != 1) continue;
        const HtmlAnchor* anchor = e->anchor;
        if (anchor == nullptr || anchor->href.IsNull()) continue;
        // The scan stops at the next anchor element, start or end, so a picture is listed only
        // under the nearest anchor start before it.
        for (const HtmlElement* f = e->next; f != nullptr && f->kind != ELEM_ANCHOR; f = f->next) {
            if (const HtmlImage* image = f->image; image != nullptr && image->isMap == 1)
                pictures.push_back({image, anchor->href.str()});
        }
    }
    return pictures;
}

// Documented in map_hover.h
std::string MapFilePath(std::string_view pageUrl, std::string_view href) {
    if (!IsLocalUrl(AbsoluteUrl(pageUrl, href))) return {};
    return LocalPathOfUrl(AbsoluteFileUrl(pageUrl, href));
}

// Documented in map_hover.h
MapHoverResult LookUpMapHover(const std::string& mapPath, double x, double y) {
    MessageToText messages;
    const std::optional<std::string> target = LookupImageMap(mapPath, x, y, messages);
    MapHoverResult result;
    // leads keeps its default of false here, so the caller shows the arrow along with the message.
    if (!target) {
        result.status = messages.message;
        return result;
    }
    result.leads = IsLocalUrl(*target);
    result.status = std::string(kLinkStatusPrefix) + *target;
    return result;
}

// Documented in map_hover.h
bool OnMapPointerMove(PageViewInterface& view, NavigationHost& host, ViewCursor linkCursor, int16_t x,
                      int16_t y) {
    if (view.Ui().busy == 1) return true;
    DocumentContent* content = view.Content();
    if (!content) return false;
    const HtmlText link = HitTestLink(*content, view.LayoutRect(), x, y);
    if (link.IsNull()) return false;
    // Both tests are needed: the link supplies the map file, and the picture hit supplies the
    // position within the picture that the lookup takes.
    const std::optional<MapPictureHit> hit = HitTestMapPicture(*content, x, y, view.ZoomPercent());
    if (!hit) return false;
    const std::string mapPath = MapFilePath(host.Shown().Url(), link.view());
    if (mapPath.empty()) return false;
    const MapHoverResult result = LookUpMapHover(mapPath, hit->dx, hit->dy);
    if (ViewWindow* window = view.Window()) window->SetCursor(result.leads ? linkCursor : ViewCursor::Arrow);
    host.SetStatusText(result.status);
    return true;
}

// Documented in map_hover.h
MapRegions ReadMapRegions(const std::string& mapPath) {
    MapRegions regions;
    std::string bytes;
    FileReadFailure failure{};
    if (!ReadRegularFile(mapPath, bytes, kMapFileLimit, &failure) && bytes.empty()) {
        regions.error = std::string("Couldn't open configuration file: ") + mapPath;
        return regions;
    }
    std::istringstream in(bytes);
    bool pointSeen = false;
    MapLineReader reader(in);
    MapLine line;
    while (reader.Next(line)) {
        const std::string_view type = line.type;
        if (type == "default" && !pointSeen) {
            regions.defaultTarget = std::string(line.url);
            continue;
        }
        if (!line.coordinatesComplete) {
            regions.error = kMapMissingY;
            return regions;
        }
        MapRegion region;
        if (type == "rect")
            region.kind = MapRegionKind::Rect;
        else if (type == "circle")
            region.kind = MapRegionKind::Circle;
        else if (type == "poly")
            region.kind = MapRegionKind::Poly;
        else if (type == "point")
            region.kind = MapRegionKind::Point, pointSeen = true;
        else
            continue;
        region.url = std::string(line.url);
        const MapCoordinates& table = line.coordinates;
        region.points.assign(table.pairs, table.pairs + table.count);
        regions.regions.push_back(std::move(region));
    }
    return regions;
}

// Documented in map_hover.h
void DrawMapRegions(DeviceContext& dc, const DocumentContent& content, std::string_view pageUrl) {
    bool drew = false;
    for (const IsmapPicture& picture : IsmapPictures(content)) {
        const HtmlImage& image = *picture.image;
        if (!image.bitmap || image.width <= 0 || image.height <= 0) continue;
        const std::string mapPath = MapFilePath(pageUrl, picture.href);
        if (mapPath.empty()) continue;
        const MapRegions regions = ReadMapRegions(mapPath);
        const double ox = image.x, oy = image.y;
        const Box box{ox, oy, ox + image.width - 1, oy + image.height - 1};
        for (const MapRegion& region : regions.regions) DrawRegion(dc, box, ox, oy, region);
        // The frame of the picture shows where the default target applies.
        std::string label;
        if (!regions.error.empty())
            label = regions.error;
        else if (!regions.defaultTarget.empty())
            label = "default: " + regions.defaultTarget;
        if (!label.empty()) {
            dc.SetTextColor(kBlack);
            dc.SetBkColor(kWhite);
            const int width = dc.GetTextExtent(label.data(), int(label.size()));
            // Cut to the picture's width: the label names, it does not cover.
            int count = int(label.size());
            if (width > image.width - 4 && width > 0)
                count = std::max(0, int(int64_t(count) * (image.width - 4) / width));
            dc.TextOut(image.x + 2, image.y + 2, label.data(), count);
        }
        drew = true;
    }
    if (drew) {
        dc.SetROP2(PenMode::Black);
        dc.SetTextColor(kBlack);
        dc.SetBkColor(kScreenGrey);
    }
}
