// QtAboutDialog: dialog 100, "About PELLIX": the program icon, the product
// name, the version, the one-line description and an OK button.
#pragma once

#include <QDialog>

class QtAboutDialog final : public QDialog {
    Q_OBJECT

public:
    explicit QtAboutDialog(QWidget* parent = nullptr);
};
