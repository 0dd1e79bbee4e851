// Documented in offscreen_form_controls.h
#include "qt/offscreen_form_controls.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

#include "qt/qt_form_controls.h"

// Keeps form controls on a widget this code never shows and stamps them onto a finished page
// image: the host puts controls on the view, and PaintOverPng loads the PNG, renders the view's
// direct children at their positions and overwrites the file.
struct OffscreenFormControls::Impl {
    // Must stay declared before host, which holds its address: members are destroyed in reverse
    // order, so the host goes first.
    QWidget view;
    QtFormControls host{&view};
};

// Documented in offscreen_form_controls.h
OffscreenFormControls::OffscreenFormControls(int width, int height) : m_impl(std::make_unique<Impl>()) {
    m_impl->view.resize(width, height);
    // The page underneath is painted by the layout; the widget adds only its controls.
    m_impl->view.setAttribute(Qt::WA_NoSystemBackground);
    m_impl->view.setAutoFillBackground(false);
}

OffscreenFormControls::~OffscreenFormControls() = default;

// Documented in offscreen_form_controls.h
FormControlHost& OffscreenFormControls::Host() {
    return m_impl->host;
}

// Documented in offscreen_form_controls.h
bool OffscreenFormControls::PaintOverPng(const std::string& path) {
    QImage image;
    if (!image.load(QString::fromStdString(path), "PNG")) return false;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        for (QWidget* child : m_impl->view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isVisible() would be false for every child here, as the view itself is not shown;
            // isHidden() tells the child's own state.
            if (child->isHidden()) continue;
            child->ensurePolished();
            child->render(&painter, child->pos(), QRegion(), QWidget::DrawChildren);
        }
    }
    return image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(path), "PNG");
}
