// The floor of start-up for a Qt Widgets program on this machine: one
// maximized main window with a menu bar, a tool bar and a status bar, which
// quits at its first paint. bench/compare times it beside pellix, so that
// the toolkit's own share (library loading, the platform plugin, the first
// fonts) can be told from the program's.
//
// With BARE_WINDOW_EXIT_AFTER_FIRST_PAINT=0 in the environment the window
// stays open (for the screenshot poller, which ends the process itself).
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>
#include <cstring>

namespace {

class FirstPaintWidget final : public QWidget {
public:
    explicit FirstPaintWidget(bool exitAfter) : m_exitAfter(exitAfter) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        if (m_exitAfter) {
            painter.drawText(QPoint(20, 40), QStringLiteral("First paint."));
        } else {
            // Kept open for the screen poller, which tells a page by its ink:
            // lines of text down the window, as a page shows them.
            const int step = painter.fontMetrics().height() + 2;
            for (int y = 40; y < height(); y += step)
                painter.drawText(QPoint(20, y),
                                 QStringLiteral("First paint: a line of text as wide as a page's."));
        }
        if (m_exitAfter && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_exitAfter;
    bool m_done = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const char* stay = std::getenv("BARE_WINDOW_EXIT_AFTER_FIRST_PAINT");
    const bool exitAfter = !(stay && std::strcmp(stay, "0") == 0);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.addToolBar(QStringLiteral("Toolbar"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.setCentralWidget(new FirstPaintWidget(exitAfter));
    window.showMaximized();
    return QApplication::exec();
}
