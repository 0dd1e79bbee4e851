// Documented in offscreen.h
#include "qt/offscreen.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>

#include "qt/qt_device_context.h"

// Documented in offscreen.h
void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application lives to the end of the process: the fonts and images of
    // any later caller need it, and a static pointer keeps it reachable.
    static int argc = 1;
    static char name[] = "pellix";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

struct OffscreenCanvas::Impl {
    QImage image;
    QPainter painter;
    std::unique_ptr<QtDeviceContext> context;
};

// Documented in offscreen.h
OffscreenCanvas::OffscreenCanvas(int width, int height, ColorRef background)
    : m_impl(std::make_unique<Impl>()) {
    EnsureQtApplication();
    m_impl->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    m_impl->image.fill(QColor(RedOf(background), GreenOf(background), BlueOf(background)));
    m_impl->painter.begin(&m_impl->image);
    m_impl->context = std::make_unique<QtDeviceContext>(m_impl->painter);
}

// Documented in offscreen.h
OffscreenCanvas::~OffscreenCanvas() {
    Finish();
}

// Documented in offscreen.h
int OffscreenCanvas::Width() const {
    return m_impl->image.width();
}

// Documented in offscreen.h
int OffscreenCanvas::Height() const {
    return m_impl->image.height();
}

// Documented in offscreen.h
DeviceContext& OffscreenCanvas::Context() {
    return *m_impl->context;
}

// Documented in offscreen.h
void OffscreenCanvas::Finish() {
    if (m_impl->painter.isActive()) m_impl->painter.end();
}

// Documented in offscreen.h
bool OffscreenCanvas::SavePng(const std::string& path) {
    Finish();
    return m_impl->image.save(QString::fromStdString(path), "PNG");
}

// Documented in offscreen.h
uint32_t OffscreenCanvas::Pixel(int x, int y) {
    Finish();
    if (x < 0 || y < 0 || x >= m_impl->image.width() || y >= m_impl->image.height()) return 0;
    return m_impl->image.pixel(x, y);
}
