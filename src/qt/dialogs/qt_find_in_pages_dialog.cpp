// Documented in qt_find_in_pages_dialog.h
#include "qt/dialogs/qt_find_in_pages_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for the words and the folder of a search. The constructor fills both lines from the offered
// request, the user edits them or picks a folder through Browse, and Request reads them back.
// AskFindInPages ties these together: it shows a fresh dialog for each call and returns a request
// only when the dialog was accepted.
QtFindInPagesDialog::QtFindInPagesDialog(const FindInPagesRequest& offered, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Find in Pages"));
    setObjectName(QStringLiteral("findInPagesDialog"));
    m_words = new QLineEdit(QString::fromStdString(offered.words), this);
    m_words->setObjectName(QStringLiteral("words"));
    m_folder = new QLineEdit(QString::fromStdString(offered.folder), this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_browse = new QPushButton(QStringLiteral("&Browse..."), this);
    connect(m_browse, &QPushButton::clicked, this, &QtFindInPagesDialog::Browse);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Find pages holding &all of:"), m_words);
    // A row whose field is a layout gets no buddy of its own: the label is
    // made here so that its "&f" reaches the folder line.
    auto* folderLabel = new QLabel(QStringLiteral("In the &folder:"), this);
    // The buddy gets the focus when the label's shortcut is pressed.
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Only the width is fixed here; the height is what the layout asks for, so the rows fit
    // whatever the font.
    resize(520, sizeHint().height());
    // The offered words are selected, so typing replaces them at once.
    m_words->selectAll();
    m_words->setFocus();
}

FindInPagesRequest QtFindInPagesDialog::Request() const {
    // The texts are passed on as typed: an empty line gives an empty string, and the folder is not
    // checked to exist.
    return {m_words->text().toStdString(), m_folder->text().toStdString()};
}

void QtFindInPagesDialog::Browse() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Folder to search"), m_folder->text());
    // A cancelled chooser returns an empty string, which must not wipe the folder already entered.
    if (!chosen.isEmpty()) m_folder->setText(chosen);
}

std::optional<FindInPagesRequest> QtFindInPagesDialogs::AskFindInPages(const FindInPagesRequest& offered) {
    QtFindInPagesDialog dialog(offered, m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Request();
}
