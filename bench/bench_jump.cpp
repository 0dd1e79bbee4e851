// The jump to the end of a long page in the real Qt page view: big.html of
// $PELLIX_BENCH_INPUTS (or the file given as the first argument) is parsed,
// shown in an 800 x 600 QtPageView on the offscreen platform (unless
// QT_QPA_PLATFORM says otherwise) and laid out in full by its first paint;
// then, over and over, the page goes back to its top and the time is taken
// from the End key event (and, apart, from the release of the vertical
// scroll bar's thumb dragged to the bottom) until the jump's paints are done
// and the event queue is empty. The top repaint and the bottom repaint of
// the whole window are timed too, for their ratio. Prints the median and the
// spread of each in milliseconds.
//
//   bench_jump [FILE] [RUNS]
#ifndef PELLIX_WITH_QT
int main() {
    return 0;
}
#else
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "headless/headless_program.h"
#include "platform/text_encoding.h"
#include "qt/offscreen.h"
#include "qt/screen_measuring_context.h"
#include "qt/view/qt_page_view.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

struct Figures {
    double median = 0, low = 0, high = 0;
};

Figures Summary(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    Figures f;
    if (ms.empty()) return f;
    f.median = ms[ms.size() / 2];
    f.low = ms.front();
    f.high = ms.back();
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf("%-28s median %7.2f ms  (min %7.2f, max %7.2f)\n", what, f.median, f.low, f.high);
}

void Drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The page views of the benchmark: every page goes into the one widget.
class WidgetViews final : public PageViewFactory {
public:
    WidgetViews(QtPageView& widget, DeviceContext& screen) : m_widget(widget), m_screen(screen) {}
    std::unique_ptr<PageViewHost> CreatePageView(ChildFrameHost&) override {
        return CreateFramelessPageView();
    }
    std::unique_ptr<PageViewHost> CreateFramelessPageView() override { return std::make_unique<Host>(*this); }
    DeviceContext& WindowlessScreen() override { return m_screen; }

private:
    class Host final : public PageViewHost {
    public:
        explicit Host(WidgetViews& views) : m_views(views) {}
        ~Host() override { m_views.m_widget.SetView(nullptr); }
        void Connect(PageView& view) override { m_views.m_widget.SetView(&view); }
        ViewWindow& Window() override { return m_views.m_widget.Window(); }
        FormControlHost* Controls() override { return nullptr; }
        DeviceContext& ScreenContext() override { return m_views.m_screen; }

    private:
        WidgetViews& m_views;
    };

    QtPageView& m_widget;
    DeviceContext& m_screen;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
    const std::string file = argc > 1 ? argv[1] : std::string(dir ? dir : "bench-inputs") + "/big.html";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bench_jump: cannot read %s\n", file.c_str());
        return 1;
    }

    EnsureQtApplication();
    AppSettings settings;
    SetDefaultSettings(settings, "/nonexistent");
    QtPageView widget;
    widget.resize(800, 600);
    ScreenMeasuringContext screen;
    // The page opened as the program opens it, in the widget.
    WidgetViews views(widget, screen);
    HeadlessProgram program(settings, views);
    std::error_code ec;
    const std::string path = std::filesystem::absolute(file, ec).string();
    if (!program.Open(FileUrlForPath(path), path)) {
        std::fprintf(stderr, "bench_jump: cannot open %s\n", file.c_str());
        return 1;
    }
    PageView& view = *program.View();
    widget.show();
    // On a real display the window is shown (and can be painted) only once
    // the server and the window manager have answered.
    QElapsedTimer shown;
    shown.start();
    do {
        Drain();
        widget.Client()->repaint();
        Drain();
    } while (view.Layout().maxScrollY <= 1 && shown.elapsed() < 5000);
    if (view.Layout().maxScrollY <= 1) {
        std::fprintf(stderr, "bench_jump: the page was not laid out\n");
        return 1;
    }
    std::printf("%s: maxScrollY %d, client %dx%d\n", file.c_str(), int(view.Layout().maxScrollY),
                widget.Client()->width(), widget.Client()->height());

    QWidget* client = widget.Client();
    auto toTop = [&] {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
        QApplication::sendEvent(client, &home);
        Drain();
    };
    std::vector<double> endKey, thumb, top, bottom;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        toTop();
        QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        timer.start();
        QApplication::sendEvent(client, &end);
        Drain();
        endKey.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (view.Layout().scrollY != view.Layout().maxScrollY) {
            std::fprintf(stderr, "bench_jump: End did not reach the bottom\n");
            return 1;
        }

        toTop();
        QScrollBar* bar = widget.VerticalBar();
        timer.start();
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
        Drain();
        thumb.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (view.Layout().scrollY != view.Layout().maxScrollY) {
            std::fprintf(stderr, "bench_jump: the thumb did not reach the bottom\n");
            return 1;
        }

        // The whole window at the bottom, then at the top.
        timer.start();
        client->repaint();
        bottom.push_back(double(timer.nsecsElapsed()) / 1e6);
        toTop();
        timer.start();
        client->repaint();
        top.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Print("End key to painted", Summary(endKey));
    Print("thumb to bottom to painted", Summary(thumb));
    const Figures t = Summary(top), b = Summary(bottom);
    Print("repaint at the top", t);
    Print("repaint at the bottom", b);
    if (t.median > 0) std::printf("bottom/top repaint ratio     %.2f\n", b.median / t.median);
    return 0;
}
#endif
