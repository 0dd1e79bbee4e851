// Documented in qt_about_dialog.h
#include "qt/dialogs/qt_about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_commands.h"
#include "qt/frame/toolbar_icons.h"

// Builds the whole dialog once, from the program's icon and the fixed texts of the application's
// commands; nothing changes afterwards, and OK ends it through QDialog::accept.
QtAboutDialog::QtAboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    setObjectName(QStringLiteral("aboutDialog"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    // Made without a parent, as is the row below; each layout gets its owner when it is added to
    // the one around it.
    auto* texts = new QVBoxLayout;
    for (const char* text : {kAboutProduct, kAboutVersion, kAboutDescription}) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        texts->addWidget(label);
    }
    auto* ok = new QPushButton(QString::fromUtf8(kAboutOk), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    // Enter presses the default button, so the keyboard alone can close the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
