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
int main() { return 0; }
#else
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "qt/offscreen.h"
#include "qt/screen_measuring_context.h"
#include "qt/view/qt_page_view.h"
#include "platform/text_encoding.h"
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
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    EnsureQtApplication();
    AppSettings settings;
    SetDefaultSettings(settings, "/nonexistent");
    NavHistory history;
    UiState ui;
    ViewServices services;
    history.count = 1;
    DocumentContent document;
    ParseDocument(document, bytes.data(), bytes.size());

    QtPageView widget;
    widget.resize(800, 600);
    PageView view(settings, history, ui, services);
    view.document = &document;
    view.textEncoding = ChooseTextEncoding(bytes.data(), bytes.size());
    view.window = &widget.Window();
    ScreenMeasuringContext screen;
    view.OnCreate(screen);
    widget.SetView(&view);
    widget.show();
    // On a real display the window is shown (and can be painted) only once
    // the server and the window manager have answered.
    QElapsedTimer shown;
    shown.start();
    do {
        Drain();
        widget.Client()->repaint();
        Drain();
    } while (view.layout.maxScrollY <= 1 && shown.elapsed() < 5000);
    if (view.layout.maxScrollY <= 1) {
        std::fprintf(stderr, "bench_jump: the page was not laid out\n");
        return 1;
    }
    std::printf("%s: maxScrollY %d, client %dx%d\n", file.c_str(), int(view.layout.maxScrollY),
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
        if (view.layout.scrollY != view.layout.maxScrollY) {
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
        if (view.layout.scrollY != view.layout.maxScrollY) {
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
    widget.SetView(nullptr);
    view.window = nullptr;
    return 0;
}
#endif
