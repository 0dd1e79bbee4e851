// The banded style over Fusion: scroll bars and tool bars paint the very
// pixels Fusion paints, and a tall scroll bar's paint starts no threads
// (plain Fusion's does: the raster engine's parallel fill); nor does the
// program icon's drawing, in bands too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include <memory>

#include "qt/frame/banded_style.h"
#include "qt/frame/toolbar_icons.h"
#include "qt/offscreen.h"

namespace {

// The threads of this process.
int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QImage Render(QWidget& widget, QStyle* style) {
    widget.setStyle(style);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    widget.render(&image);
    return image;
}

struct ScrollCase {
    Qt::Orientation orientation;
    int length;
    int value;
};

TEST(BandedStyleTest, PaintsTheBaseStylesPixels) {
    EnsureQtApplication();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    BandedStyle banded(QStyleFactory::create(QStringLiteral("Fusion")));
    // Tall and wide, a length that is no whole number of bands, the thumb at
    // either end and inside, and one short enough to be painted straight.
    const ScrollCase cases[] = {{Qt::Vertical, 900, 0},
                                {Qt::Vertical, 901, 50},
                                {Qt::Vertical, 611, 100},
                                {Qt::Horizontal, 700, 30},
                                {Qt::Vertical, 40, 10}};
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.length);
        QScrollBar bar(c.orientation);
        bar.setRange(0, 100);
        bar.setPageStep(20);
        bar.setValue(c.value);
        bar.resize(c.orientation == Qt::Vertical ? QSize(16, c.length) : QSize(c.length, 16));
        EXPECT_EQ(Render(bar, &banded), Render(bar, fusion.get()));
    }
    QToolBar toolBar;
    toolBar.addAction(QStringLiteral("Home"));
    toolBar.addSeparator();
    toolBar.addAction(QStringLiteral("Open"));
    toolBar.resize(1280, 30);
    EXPECT_EQ(Render(toolBar, &banded), Render(toolBar, fusion.get()));
}

TEST(BandedStyleTest, TallScrollBarPaintsOnThisThread) {
    EnsureQtApplication();
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 100);
    bar.resize(16, 900);
    const int before = ThreadCount();
    BandedStyle banded(QStyleFactory::create(QStringLiteral("Fusion")));
    Render(bar, &banded);
    EXPECT_EQ(ThreadCount(), before);
    // Plain Fusion hands the same paint to the pool's threads, which this
    // test would not see otherwise.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    Render(bar, fusion.get());
    EXPECT_GT(ThreadCount(), before);
}

TEST(BandedStyleTest, ProgramIconIsDrawnOnThisThread) {
    EnsureQtApplication();
    const int before = ThreadCount();
    EXPECT_FALSE(ProgramIcon().pixmap(64, 64).isNull());
    EXPECT_EQ(ThreadCount(), before);
}

}  // namespace
