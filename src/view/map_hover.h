// Image maps made visible: what the pointer over an ismap picture would
// reach, and the outlines of every region of a page's map files.
//
// Hover: over an ismap picture inside a link to a local map file the status
// line shows the target that a click at that point follows, resolved
// through the map file by the click's own lookup (LookupImageMap); when the
// map file is bad or missing, the lookup's message goes to the status line
// instead of a message box. The link pointer shows only where the click
// leads to a local file.
//
// Outlines (View > Show Map Regions, the showMapRegions switch of
// view/view_services.h): DrawMapRegions draws, after the layout pass, every
// rect, circle, poly and point of the map file of each ismap picture over the
// picture, clipped to it, as a dashed line of black and white pieces (one of
// the two shows on any picture), with the default target named in the
// picture's top-left corner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/view_window.h"
#include "view/image_map.h"

class DeviceContext;
class PageViewInterface;
class NavigationHost;
struct DocumentContent;
struct HtmlImage;

// An ismap picture and the href of the link around it (its map file).
struct IsmapPicture {
    const HtmlImage* image = nullptr;
    std::string href;
};

// The ismap pictures of the page that stand inside a link with an href, in
// source order.
std::vector<IsmapPicture> IsmapPictures(const DocumentContent& content);

// The local path of the map file a link names on the page at pageUrl, as a
// click finds it; empty when the link does not lead to a local file.
std::string MapFilePath(std::string_view pageUrl, std::string_view href);

// What a click at (x, y) of the picture would do, through the map file at
// mapPath. leads: the lookup gave a local target; status: the status text
// ("Click here to go to: " and the target, or the lookup's message).
struct MapHoverResult {
    bool leads = false;
    std::string status;
};
MapHoverResult LookUpMapHover(const std::string& mapPath, double x, double y);

// The pointer moved to (x, y): when it is over an ismap picture inside a
// local link, the status line and the pointer follow the map file (see
// above) and the result is true. Otherwise nothing is done and the result is
// false (the ordinary link handling applies). While busy: true, nothing done.
bool OnMapPointerMove(PageViewInterface& view, NavigationHost& host, ViewCursor linkCursor, int16_t x,
                      int16_t y);

// The regions of a map file, as the lookup reads them.
enum class MapRegionKind { Rect, Circle, Poly, Point };
struct MapRegion {
    MapRegionKind kind = MapRegionKind::Rect;
    std::string url;
    std::vector<MapPoint> points;
};
struct MapRegions {
    std::vector<MapRegion> regions;  // in file order, up to a bad line
    std::string defaultTarget;       // as the lookup's "default" line gives it; empty when none
    std::string error;               // the lookup's message for a bad or missing file; empty when none
};
MapRegions ReadMapRegions(const std::string& mapPath);

// Draws the regions of every ismap picture of content (laid out, with its
// picture) over the picture, for the page at pageUrl. Leaves the context's
// pen black, text black on the screen grey, as a pass starts.
void DrawMapRegions(DeviceContext& dc, const DocumentContent& content, std::string_view pageUrl);
