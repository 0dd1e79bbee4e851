// QtHotListDialog: dialog 105, "Hot List", on the HotListDialog logic: the
// list box (id 115) of titles in file order, Add (122, the default button,
// so Enter adds), Goto (121, also a double click on a row), Delete (123) and
// Done (2, also Escape and the close box). Each control carries its id in
// the "controlId" property and is named "control<id>".
#pragma once

#include <QDialog>

class HotListLogic;
class QListWidget;
class QPushButton;

class QtHotListDialog final : public QDialog {
    Q_OBJECT

public:
    QtHotListDialog(HotListLogic& dialog, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    // The button with the dialog id (122, 121, 123 or 2); null for another.
    QPushButton* Button(int id) const;

protected:
    void reject() override;

private:
    void FillList(int select);
    void OnAdd();
    void OnGoto();
    void OnDelete();

    HotListLogic& m_dialog;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_goto = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_done = nullptr;
};
