// Documented in qt_hot_list_dialog.h
#include "qt/dialogs/qt_hot_list_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

#include "app/hot_list_dialog.h"

namespace {

// The length is passed explicitly because a string_view need not end in a null byte.
QString FromPageBytes(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Name and property come from the same id, so a control can be found either way: id 122 gives the
// property 122 and the name "control122".
void SetControlId(QWidget* widget, int id) {
    widget->setProperty("controlId", id);
    widget->setObjectName(QStringLiteral("control%1").arg(id));
}

}  // namespace

QtHotListDialog::QtHotListDialog(HotListLogic& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog) {
    setWindowTitle(QString::fromUtf8(kHotListDialogTitle));
    setObjectName(QStringLiteral("hotListDialog"));
    setModal(true);

    auto* label = new QLabel(QString::fromUtf8(kHotListLabelText), this);
    SetControlId(label, kHotListLabelId);
    m_list = new QListWidget(this);
    SetControlId(m_list, kHotListListId);
    // Rows must stay in the logic's order: OnGoto and OnDelete pass the list's row number straight
    // to it as an index.
    m_list->setSortingEnabled(false);
    label->setBuddy(m_list);

    m_add = new QPushButton(QString::fromUtf8(kHotListAddText), this);
    m_goto = new QPushButton(QString::fromUtf8(kHotListGotoText), this);
    m_delete = new QPushButton(QString::fromUtf8(kHotListDeleteText), this);
    m_done = new QPushButton(QString::fromUtf8(kHotListDoneText), this);
    SetControlId(m_add, kHotListAddId);
    SetControlId(m_goto, kHotListGotoId);
    SetControlId(m_delete, kHotListDeleteId);
    SetControlId(m_done, kHotListDoneId);
    // Buttons in a QDialog are auto-default, so a focused one would take Enter. With that off
    // here, Enter still presses Add while the focus is on Goto, Delete or Done.
    for (QPushButton* button : {m_goto, m_delete, m_done}) button->setAutoDefault(false);
    m_add->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(m_list, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_add);
    right->addWidget(m_goto);
    right->addWidget(m_delete);
    right->addStretch(1);
    right->addWidget(m_done);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // 191 x 120 dialog units: a unit is a quarter of the average character
    // width across and an eighth of the character height down.
    const QFontMetrics metrics(font());
    // Multiplying before dividing keeps the rounding loss under one pixel: with an average width
    // of 7, 191 * 7 / 4 gives 334, where 7 / 4 first would give 191.
    resize(kHotListDialogWidth * metrics.averageCharWidth() / 4, kHotListDialogHeight * metrics.height() / 8);

    connect(m_add, &QPushButton::clicked, this, &QtHotListDialog::OnAdd);
    connect(m_goto, &QPushButton::clicked, this, &QtHotListDialog::OnGoto);
    connect(m_delete, &QPushButton::clicked, this, &QtHotListDialog::OnDelete);
    connect(m_done, &QPushButton::clicked, this, &QtHotListDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OnGoto(); });

    // The logic is initialised before FillList asks it for rows; the list then opens with no row
    // selected.
    m_dialog.OnInitDialog();
    FillList(-1);
}

QPushButton* QtHotListDialog::Button(int id) const {
    switch (id) {
        case kHotListAddId:
            return m_add;
        case kHotListGotoId:
            return m_goto;
        case kHotListDeleteId:
            return m_delete;
        case kHotListDoneId:
            return m_done;
        default:
            return nullptr;
    }
}

// Rebuilds the whole list from the logic, which holds the real data. Clearing drops the selection,
// so the caller names the row to select; -1 or a row past the end selects none.
void QtHotListDialog::FillList(int select) {
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    const size_t rows = m_dialog.RowCount();
    for (size_t row = 0; row < rows; ++row) m_list->addItem(FromPageBytes(m_dialog.RowText(row)));
    m_list->setUpdatesEnabled(true);
    if (select >= 0 && select < m_list->count()) m_list->setCurrentRow(select);
}

void QtHotListDialog::OnAdd() {
    const int row = m_dialog.OnAdd();
    FillList(row);
}

// Calls the base class's reject, not the override below, so a successful Goto closes the dialog
// without OnDone. When the logic returns false the dialog stays open.
void QtHotListDialog::OnGoto() {
    if (m_dialog.OnGoto(m_list->currentRow())) QDialog::reject();
}

void QtHotListDialog::OnDelete() {
    const int row = m_list->currentRow();
    // Without a current row there is nothing to delete, and the logic is not called.
    if (!m_list->currentItem()) return;
    if (m_dialog.OnDelete(row)) FillList(-1);
}

// Done and Escape both arrive here, so the logic hears OnDone before the dialog closes.
void QtHotListDialog::reject() {
    m_dialog.OnDone();
    QDialog::reject();
}
