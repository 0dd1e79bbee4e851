// QtFindInPagesDialog: the dialog of Find in Pages on Qt: a line for the
// words, a line for the folder with a Browse... button (a folder chooser),
// OK and Cancel; modal over its parent. QtFindInPagesDialogs shows one for
// each request of the command.
#pragma once

#include <QDialog>

#include "app/find_in_pages.h"

class QLineEdit;
class QPushButton;

class QtFindInPagesDialog final : public QDialog {
    Q_OBJECT
public:
    explicit QtFindInPagesDialog(const FindInPagesRequest& offered, QWidget* parent = nullptr);

    FindInPagesRequest Request() const;
    QLineEdit* WordsEdit() const { return m_words; }
    QLineEdit* FolderEdit() const { return m_folder; }
    QPushButton* BrowseButton() const { return m_browse; }

private:
    void Browse();

    QLineEdit* m_words = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
};

class QtFindInPagesDialogs final : public FindInPagesDialog {
public:
    explicit QtFindInPagesDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    std::optional<FindInPagesRequest> AskFindInPages(const FindInPagesRequest& offered) override;

private:
    QWidget* m_parent;
};
