// Documented in toolbar_icons.h
#include "qt/frame/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "platform/command_ids.h"
#include "qt/frame/banded_style.h"

namespace {

// Every tool-bar picture is drawn with coordinates written directly in this pixel grid, 32 wide by
// 31 high, so its centre is (16, 15.5). Nothing scales those coordinates: changing the size means
// redrawing the shapes. Each drawing function sets the pen and brush it needs, and later shapes
// paint over earlier ones, so the order of the calls is part of the picture.
constexpr int kWidth = kToolBarPictureWidth;
constexpr int kHeight = kToolBarPictureHeight;

const QColor kOutline(0, 0, 0);
const QColor kBlue(0, 0, 160);
const QColor kYellow(240, 200, 40);
const QColor kGreen(0, 128, 0);
const QColor kRed(200, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);

void DrawHome(QPainter& p) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF({QPointF(4, 15), QPointF(16, 4), QPointF(28, 15)}));
    p.setBrush(kYellow);
    p.drawRect(QRectF(8, 15, 16, 12));
    p.setBrush(kBlue);
    p.drawRect(QRectF(14, 19, 5, 8));
}

// One set of points serves both directions. They describe the arrow pointing left; for the right
// one each x is mirrored to 32 - x, so the tip moves from 4 to 28 and the tail from 28 to 4. The y
// values run from 5 to 26, balanced about the middle row.
void DrawArrow(QPainter& p, bool left) {
    QPolygonF arrow({QPointF(4, 15.5), QPointF(15, 5), QPointF(15, 11), QPointF(28, 11), QPointF(28, 20),
                     QPointF(15, 20), QPointF(15, 26)});
    if (!left) {
        for (QPointF& point : arrow) point.setX(kWidth - point.x());
    }
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kGreen);
    p.drawPolygon(arrow);
}

void DrawOpen(QPainter& p) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kYellow.darker(120));
    p.drawPolygon(QPolygonF(
        {QPointF(3, 8), QPointF(11, 8), QPointF(13, 11), QPointF(25, 11), QPointF(25, 26), QPointF(3, 26)}));
    // The front flap reuses the bottom corners (3, 26) and (25, 26) of the darker back and leans
    // its top edge 5 pixels to the right, which makes the folder look open.
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({QPointF(3, 26), QPointF(8, 15), QPointF(30, 15), QPointF(25, 26)}));
}

void DrawGlobe(QPainter& p) {
    const QRectF ball(4, 3.5, 24, 24);
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(80, 140, 230));
    p.drawEllipse(ball);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kWhite, 1));
    p.drawEllipse(QRectF(10, 3.5, 12, 24));
    p.drawLine(QPointF(16, 3.5), QPointF(16, 27.5));
    p.drawLine(QPointF(4, 15.5), QPointF(28, 15.5));
    // These two lines are 6 above and below the centre, where a circle of radius 12 reaches about
    // 10.4 to each side, x 5.6 to 26.4. They are cut to 6.5 and 25.5 so as not to stick out of the
    // ball.
    p.drawLine(QPointF(6.5, 9.5), QPointF(25.5, 9.5));
    p.drawLine(QPointF(6.5, 21.5), QPointF(25.5, 21.5));
}

void DrawHotList(QPainter& p) {
    // A page with a star: the list of favourite pages.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kWhite);
    p.drawRect(QRectF(5, 3, 20, 25));
    p.setPen(QPen(kGrey, 1));
    for (int y = 8; y <= 24; y += 4) p.drawLine(QPointF(8, y), QPointF(17, y));
    QPolygonF star;
    // Ten corners, 36 degrees apart, alternate between the outer radius 8 and the inner 3.5. The
    // start at -90 degrees points up because y grows downwards: corner 0 is (22, 10), and corner
    // 5, an inner one, is (22, 21.5).
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double radius = (i % 2 == 0) ? 8.0 : 3.5;
        star << QPointF(22 + radius * std::cos(angle), 18 + radius * std::sin(angle));
    }
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kYellow);
    p.drawPolygon(star);
}

void DrawStop(QPainter& p) {
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // The half step of 22.5 degrees puts flat sides, not corners, at the top, bottom, left and
        // right: the first and last corners share x 27.5, at y 20.3 and 10.7.
        const double angle = std::numbers::pi / 8 + i * std::numbers::pi / 4;
        octagon << QPointF(16 + 12.5 * std::cos(angle), 15.5 + 12.5 * std::sin(angle));
    }
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kRed);
    p.drawPolygon(octagon);
    p.setPen(QPen(kWhite, 3));
    p.drawLine(QPointF(11, 10.5), QPointF(21, 20.5));
    p.drawLine(QPointF(21, 10.5), QPointF(11, 20.5));
}

void DrawPrint(QPainter& p) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kWhite);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(170, 170, 170));
    // The body covers the lower edge of the sheet behind it, and the sheet drawn next covers the
    // body, so paper seems to pass through.
    p.drawRect(QRectF(3, 12, 26, 11));
    p.setBrush(kWhite);
    p.drawRect(QRectF(8, 19, 16, 9));
    p.setPen(QPen(kGreen, 2));
    // A point is drawn with the pen alone, so the pen's width of 2 is the size of the light.
    p.drawPoint(QPointF(25, 15.5));
}

// The letters are drawn as shapes, not text: a font would be looked up and
// loaded for two letters before the window could first be shown.
void DrawInformationBadge(QPainter& p) {
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(4, 3.5, 24, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(QRectF(14, 7, 4, 4));
    p.drawRect(QRectF(14.25, 12.5, 3.5, 11));
    // The upper serif lies only to the left of the stem's centre at x 16; the lower one extends
    // 3.5 to both sides.
    p.drawRect(QRectF(12.5, 12.5, 3.5, 2));
    p.drawRect(QRectF(12.5, 21.5, 7, 2));
}

void DrawReload(QPainter& p) {
    p.setPen(QPen(kGreen, 3.5, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // runs from the top through the left and bottom to the right, leaving the upper right quarter
    // open for the arrowhead. The flat cap keeps the ends from running into that gap.
    p.drawArc(QRectF(6, 5.5, 20, 20), 90 * 16, 270 * 16);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(14, 0.5), QPointF(22, 5.5), QPointF(14, 10.5)}));
}

void DrawHelpIndex(QPainter& p) {
    // A closed book with a question mark.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kBlue);
    p.drawRect(QRectF(7, 3, 18, 25));
    p.setBrush(kWhite);
    p.drawRect(QRectF(7, 25, 18, 3));
    // The question mark: a hook, its stem and the dot.
    QPainterPath hook;
    hook.moveTo(12.5, 10.5);
    // The negative sweep runs clockwise from the left of the circle over the top and right to its
    // bottom, (16, 13.5), where the stem starts.
    hook.arcTo(QRectF(12.5, 6.5, 7, 7), 180, -270);
    hook.lineTo(16, 17.5);
    p.setPen(QPen(kYellow, 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Without this the white brush still set would fill the hook, since drawPath fills open paths
    // too.
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(14.5, 19.5, 3, 3));
}

// Whether command id has a picture.
bool HasPicture(uint16_t id) {
    switch (id) {
        case ID_NAV_HOME:
        case ID_NAV_PREVIOUS:
        case ID_NAV_NEXT:
        case ID_FILE_OPEN:
        case ID_REMOTE_SITE:
        case ID_HOT_LIST:
        case ID_STOP:
        case ID_FILE_PRINT:
        case ID_APP_ABOUT:
        case ID_RELOAD:
        case ID_HELP_INDEX:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Documented in toolbar_icons.h
QIcon ToolBarIcon(uint16_t id) {
    // Commands without a picture leave before any pixmap or painter is made.
    if (!HasPicture(id)) return {};
    QPixmap pixmap(kWidth, kHeight);
    // A new pixmap's contents are undefined, so it is cleared first; what the shapes leave
    // uncovered stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    switch (id) {
        case ID_NAV_HOME:
            DrawHome(painter);
            break;
        case ID_NAV_PREVIOUS:
            DrawArrow(painter, true);
            break;
        case ID_NAV_NEXT:
            DrawArrow(painter, false);
            break;
        case ID_FILE_OPEN:
            DrawOpen(painter);
            break;
        case ID_REMOTE_SITE:
            DrawGlobe(painter);
            break;
        case ID_HOT_LIST:
            DrawHotList(painter);
            break;
        case ID_STOP:
            DrawStop(painter);
            break;
        case ID_FILE_PRINT:
            DrawPrint(painter);
            break;
        case ID_APP_ABOUT:
            DrawInformationBadge(painter);
            break;
        case ID_RELOAD:
            DrawReload(painter);
            break;
        case ID_HELP_INDEX:
            DrawHelpIndex(painter);
            break;
        default:
            painter.end();
            return {};
    }
    painter.end();
    return QIcon(pixmap);
}

namespace {

// The rows the program icon is drawn in at a time: its antialiased shapes
// then stay below the raster engine's threshold for handing a fill to its
// pool of threads, which drawing it would otherwise start.
constexpr int kIconBandRows = 16;

QIcon DrawProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter target(&pixmap);
        // The callback sets up its painter completely, hint and scale included, so that no band
        // depends on state left by another.
        PaintInBands(&target, QRect(0, 0, size, size), kIconBandRows, [size](QPainter* band) {
            QPainter& painter = *band;
            painter.setRenderHint(QPainter::Antialiasing, true);
            // Drawn on a 64 x 64 grid, as the desktop icon is.
            painter.scale(size / 64.0, size / 64.0);
            // The scale applies to pen widths too: at size 16 the factor is 0.25, and this outline
            // is half a pixel wide.
            painter.setPen(QPen(kOutline, 2));
            painter.setBrush(QColor(192, 192, 192));
            painter.drawRoundedRect(QRectF(8, 4, 40, 52), 2, 2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kOutline);
            painter.drawRect(QRectF(14, 11, 22, 4));
            painter.drawRect(QRectF(14, 20, 28, 2));
            painter.drawRect(QRectF(14, 30, 26, 2));
            painter.setBrush(QColor(0, 0, 255));
            painter.drawRect(QRectF(14, 25, 18, 2));
            painter.setPen(QPen(kOutline, 6, Qt::SolidLine, Qt::RoundCap));
            // The handle starts under the lens, 9.9 from its centre against a radius of 11, so the
            // lens drawn afterwards hides the joint.
            painter.drawLine(QPointF(45, 45), QPointF(58, 58));
            painter.setPen(QPen(kOutline, 3));
            // At alpha 190 of 255 the glass is about three quarters opaque, and the page's lines
            // show faintly through it.
            painter.setBrush(QColor(255, 255, 255, 190));
            painter.drawEllipse(QPointF(38, 38), 11, 11);
        });
        target.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

// Documented in toolbar_icons.h
QIcon ProgramIcon() {
    // Drawn once for the main window and every page window, and kept for the
    // whole run (never deleted: a pixmap must not outlive the application
    // object).
    static const QIcon* const icon = new QIcon(DrawProgramIcon());
    // The copy is cheap, as QIcon shares its data. The first call does the drawing, so it must
    // come after the application object exists.
    return *icon;
}
