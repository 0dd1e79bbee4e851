// Documented in qt_go_to_symbol_dialog.h
#include "qt/dialogs/qt_go_to_symbol_dialog.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The text of one row; an empty kind or manual is left out together with its punctuation. Name
// "join", kind "function" and manual "Python" give "join  (function)  — Python".
QString EntryText(const SymbolMatch& match) {
    QString text = QString::fromStdString(match.name);
    if (!match.kind.empty())
        text += QStringLiteral("  (") + QString::fromStdString(match.kind) + QStringLiteral(")");
    if (!match.manual.empty()) text += QStringLiteral("  \u2014 ") + QString::fromStdString(match.manual);
    return text;
}

}  // namespace

QtGoToSymbolDialog::QtGoToSymbolDialog(SymbolLookUp lookUp, std::function<bool()> ready, QWidget* parent)
    : QDialog(parent), m_lookUp(std::move(lookUp)), m_ready(std::move(ready)) {
    setWindowTitle(QStringLiteral("Go to Symbol"));
    setObjectName(QStringLiteral("goToSymbolDialog"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("symbolName"));
    m_name->setPlaceholderText(QStringLiteral("os.path.join, g_timer_new, SDL_CreateWindow, ALTER TABLE..."));
    // Key presses for the name line now pass through eventFilter before the line itself sees them.
    m_name->installEventFilter(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("symbolMatches"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("symbolStatus"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, &QtGoToSymbolDialog::Update);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* label = new QLabel(QStringLiteral("&Name:"), this);
    label->setBuddy(m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_name);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(640, 420);
    // While the index is built, look again every quarter second.
    m_waitForIndex.setInterval(250);
    connect(&m_waitForIndex, &QTimer::timeout, this, [this] {
        // The timer stops at the first tick that finds the index ready, and Update then looks up
        // whatever has been typed by that time.
        if (m_ready && m_ready()) {
            m_waitForIndex.stop();
            Update();
        }
    });
    // No textChanged has come yet, so the first status text and list are set by this direct call.
    Update();
    if (m_ready && !m_ready()) m_waitForIndex.start();
    m_name->setFocus();
}

// Rebuilds the list from the typed name; it runs at the start, on each change of the text and once
// the index is ready.
void QtGoToSymbolDialog::Update() {
    m_list->clear();
    // The rows and m_matches are emptied and filled together, since Chosen uses the row number as
    // the index into m_matches.
    m_matches.clear();
    // An empty m_ready counts as ready: there is nothing to wait for.
    if (m_ready && !m_ready()) {
        m_status->setText(QStringLiteral("Indexing the documentation..."));
        return;
    }
    const std::string typed = m_name->text().toStdString();
    if (m_lookUp) m_matches = m_lookUp(typed);
    for (const SymbolMatch& match : m_matches) {
        // Giving the list as parent appends the item and makes the list its owner, so the clear
        // above deletes it.
        auto* item = new QListWidgetItem(EntryText(match), m_list);
        item->setToolTip(QString::fromStdString(SymbolUrl(match)));
    }
    // The first match is made current, so Open takes it without a move in the list.
    if (!m_matches.empty()) m_list->setCurrentRow(0);
    // The empty name is tested first, so "Type a name." shows even if the look-up returned matches
    // for it.
    m_status->setText(typed.empty()           ? QStringLiteral("Type a name.")
                      : m_matches.empty()     ? QStringLiteral("No match.")
                      : m_matches.size() == 1 ? QStringLiteral("1 match")
                                              : QStringLiteral("%1 matches").arg(m_matches.size()));
}

bool QtGoToSymbolDialog::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down in the name line move in the list, so the hands stay on the keys.
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && m_list->count() > 0) {
            // The row stops at either end: with three rows, Down on row 2 gives 3, clamped back to
            // 2. The count test above keeps the upper bound from falling to -1, below the lower
            // one.
            const int row =
                std::clamp(m_list->currentRow() + (key == Qt::Key_Down ? 1 : -1), 0, m_list->count() - 1);
            m_list->setCurrentRow(row);
            // Handled here, so the name line does not get the key as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<SymbolMatch> QtGoToSymbolDialog::Chosen() const {
    const int row = m_list->currentRow();
    // The current row is -1 when the list is empty, as while the index is being built; accepting
    // the dialog then yields nothing.
    if (row < 0 || std::size_t(row) >= m_matches.size()) return std::nullopt;
    return m_matches[std::size_t(row)];
}

std::optional<SymbolMatch> QtDocsDialogs::AskSymbol(const SymbolLookUp& lookUp,
                                                    const std::function<bool()>& ready) {
    QtGoToSymbolDialog dialog(lookUp, ready, m_parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // May still be empty after Open, when no row was there to choose; the caller sees the same
    // result as for Cancel.
    return dialog.Chosen();
}

std::optional<std::string> QtDocsDialogs::AskDocsWords(const std::string& offered) {
    bool ok = false;
    const QString words =
        QInputDialog::getText(m_parent, QStringLiteral("Search All Documentation"),
                              QStringLiteral("Find pages of the installed manuals holding &all of:"),
                              QLineEdit::Normal, QString::fromStdString(offered), &ok);
    // ok tells Cancel from an empty line: Cancel gives nothing, while OK on an empty line gives an
    // empty string.
    if (!ok) return std::nullopt;
    return words.toStdString();
}
