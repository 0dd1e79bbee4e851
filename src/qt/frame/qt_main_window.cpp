// Documented in qt_main_window.h
#include "qt/frame/qt_main_window.h"

#include "qt/frame/keyboard_regions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>
#include <algorithm>

#include "app/main_frame.h"
#include "qt/frame/key_lock_state.h"
#include "qt/frame/qt_child_window.h"
#include "qt/frame/toolbar_icons.h"

namespace {

constexpr const char* kIdProperty = "pellixCommandId";

// The text of the first menu item for id in menus (depth first); empty when
// no item carries it.
std::string_view MenuTextOf(std::span<const MenuEntry> menus, uint16_t id) {
    for (const MenuEntry& entry : menus) {
        if (entry.kind == MenuEntryKind::Command && entry.id == id) return entry.text;
        if (entry.kind == MenuEntryKind::Popup) {
            const std::string_view text = MenuTextOf(entry.items, id);
            if (!text.empty()) return text;
        }
    }
    return {};
}

// Names of the commands that no menu item carries (tool-bar buttons and the
// accelerator), for their tool tips.
std::string_view ButtonOnlyName(uint16_t id) {
    switch (id) {
        case ID_REMOTE_SITE:
            return "Remote Site";
        case ID_STOP:
            return "Stop";
        case ID_NEXT_WINDOW:
            return "Next Window";
        default:
            return {};
    }
}

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QKeySequence AltKey(char letter) {
    return QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(Qt::Key_A + (letter - 'A'))));
}

constexpr const char* kIndicatorTexts[3] = {"CAP", "NUM", "SCRL"};
constexpr KeyLock kIndicatorLocks[3] = {KeyLock::Caps, KeyLock::Num, KeyLock::Scroll};

}  // namespace

QtMainWindow::QtMainWindow(FrameEvents& frame) : m_frame(frame) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        m_frame.OnChildActivate();
        RefreshTitle();
    });

    // The history box lives in its own place, which each tool-bar set puts
    // where its HistoryBox item says.
    auto* place = new QWidget;
    auto* layout = new QHBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    m_historyBox = new QComboBox(place);
    m_historyBox->setObjectName(QStringLiteral("historyBox"));
    m_historyBox->setEditable(false);
    m_historyBox->setProperty(kIdProperty, static_cast<int>(ID_HISTORY_BOX));
    layout->addWidget(m_historyBox, 0, Qt::AlignVCenter);
    m_historyPlace = new QWidgetAction(this);
    m_historyPlace->setDefaultWidget(place);
    // Only a choice made by the user is a selection change: the program's
    // own selections (HistoryBoxSelect) do not signal.
    connect(m_historyBox, &QComboBox::activated, this, [this](int) { m_frame.OnHistorySelChange(); });

    CreateActions();
    InstallKeyboardRegions(*this);
    qApp->installEventFilter(this);
}

QtMainWindow::~QtMainWindow() {
    qApp->removeEventFilter(this);
    m_frame.OnDestroy();
    // The page windows go with this window; they must not call back into it
    // while it is half destroyed.
    disconnect(m_mdi, nullptr, this, nullptr);
    for (QtChildWindow* child : findChildren<QtChildWindow*>()) disconnect(child, nullptr, this, nullptr);
}

void QtMainWindow::CreateActions() {
    for (const CommandInfo& command : AllCommands()) {
        auto* action = new QAction(this);
        action->setProperty(kIdProperty, static_cast<int>(command.id));
        std::string_view text = MenuTextOf(MenuBar(MenuSet::Page), command.id);
        if (text.empty()) text = MenuTextOf(MenuBar(MenuSet::NoPage), command.id);
        if (text.empty()) text = ButtonOnlyName(command.id);
        action->setText(ToQString(text));
        action->setStatusTip(ToQString(command.prompt));
        action->setToolTip(command.prompt.empty() ? action->text().remove(QLatin1Char('&'))
                                                  : ToQString(command.prompt));
        action->setIcon(ToolBarIcon(command.id));
        action->setIconVisibleInMenu(false);
        // The keys a Linux user expects; the menus show them beside the items.
        const std::string_view keys = CommandShortcutKeys(command.id);
        if (!keys.empty()) action->setShortcut(QKeySequence(ToQString(keys), QKeySequence::PortableText));
        const uint16_t id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { m_frame.RouteCommand(id); });
        // Added to the window as well, so that an accelerator works wherever
        // the focus is inside it.
        addAction(action);
        m_actions[id] = action;
    }
}

uint16_t QtMainWindow::ActionId(const QAction* action) {
    if (!action) return ID_NONE;
    const QVariant id = action->property(kIdProperty);
    return id.isValid() ? static_cast<uint16_t>(id.toInt()) : static_cast<uint16_t>(ID_NONE);
}

QAction* QtMainWindow::CommandAction(uint16_t id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QLabel* QtMainWindow::Indicator(int index) const {
    if (index < 0 || index >= 3) return nullptr;
    return m_indicators[index];
}

// Tool bar -----------------------------------------------------------------

bool QtMainWindow::SetToolBar(std::span<const ToolBarItem> items) {
    if (!m_toolBar) {
        m_toolBar = addToolBar(QStringLiteral("Toolbar"));
        m_toolBar->setObjectName(QStringLiteral("toolBar"));
        m_toolBar->setMovable(false);
        m_toolBar->setFloatable(false);
        m_toolBar->setIconSize(QSize(kToolBarPictureWidth, kToolBarPictureHeight));
        m_toolBar->setFixedHeight(kToolBarHeight);
        m_toolBar->toggleViewAction()->setVisible(false);
        setContextMenuPolicy(Qt::NoContextMenu);
    }
    // Take the old set down; the command actions and the history place are
    // kept, the gaps made for the old set go.
    for (QAction* action : m_toolBar->actions()) m_toolBar->removeAction(action);
    for (QAction* gap : m_toolBarGaps) delete gap;
    m_toolBarGaps.clear();

    for (const ToolBarItem& item : items) {
        switch (item.kind) {
            case ToolBarItemKind::Button: {
                QAction* action = CommandAction(item.id);
                if (!action) return false;
                m_toolBar->addAction(action);
                if (QWidget* button = m_toolBar->widgetForAction(action)) {
                    button->setFixedSize(kToolBarButtonWidth, kToolBarButtonHeight);
                    button->setObjectName(QStringLiteral("button%1").arg(item.id));
                    button->installEventFilter(this);
                }
                break;
            }
            case ToolBarItemKind::Separator:
                if (item.width == 0) {
                    m_toolBarGaps.push_back(m_toolBar->addSeparator());
                } else {
                    auto* gap = new QWidgetAction(this);
                    auto* space = new QWidget;
                    space->setFixedWidth(item.width);
                    gap->setDefaultWidget(space);
                    m_toolBar->addAction(gap);
                    m_toolBarGaps.push_back(gap);
                }
                break;
            case ToolBarItemKind::HistoryBox:
                m_historyPlace->defaultWidget()->setFixedWidth(item.width);
                m_toolBar->addAction(m_historyPlace);
                break;
        }
    }
    RefreshCommandStates();
    return true;
}

bool QtMainWindow::CreateHistoryBox(int width, int listHeight) {
    m_historyBox->setFixedWidth(width);
    // The drop-down list shows as many rows as fit in listHeight pixels, with
    // scroll bars for the rest.
    const int rowHeight = std::max(1, m_historyBox->fontMetrics().height() + 4);
    m_historyBox->setMaxVisibleItems(std::max(1, listHeight / rowHeight));
    m_historyBox->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_historyBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return true;
}

void QtMainWindow::ShowToolBar(bool show) {
    if (m_toolBar) m_toolBar->setVisible(show);
}

bool QtMainWindow::IsToolBarVisible() const {
    return m_toolBar && !m_toolBar->isHidden();
}

// Status bar ---------------------------------------------------------------

bool QtMainWindow::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_message = new QLabel(bar);
    m_message->setObjectName(QStringLiteral("messagePane"));
    // Page titles and paths are shown as they stand, never as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addWidget(m_message, 1);
    for (int i = 0; i < 3; ++i) {
        auto* indicator = new QLabel(bar);
        indicator->setObjectName(QStringLiteral("indicator%1").arg(kIndicatorTexts[i]));
        indicator->setTextFormat(Qt::PlainText);
        indicator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        indicator->setAlignment(Qt::AlignCenter);
        indicator->setFixedWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        bar->addPermanentWidget(indicator);
        m_indicators[i] = indicator;
    }
    RefreshIndicators();
    return true;
}

void QtMainWindow::RefreshIndicators() {
    for (int i = 0; i < 3; ++i) {
        if (!m_indicators[i]) continue;
        // An indicator shows its name while its lock is on and is blank otherwise.
        const QString text =
            IsKeyLockOn(kIndicatorLocks[i]) ? QString::fromLatin1(kIndicatorTexts[i]) : QString();
        if (m_indicators[i]->text() != text) m_indicators[i]->setText(text);
    }
}

void QtMainWindow::ShowStatusBar(bool show) {
    statusBar()->setVisible(show);
}

bool QtMainWindow::IsStatusBarVisible() const {
    return !statusBar()->isHidden();
}

void QtMainWindow::SetMessageText(const std::string& text) {
    if (!m_message) return;
    m_message->setText(QString::fromStdString(text));
    statusBar()->repaint();
}

std::string QtMainWindow::MessageText() const {
    return m_message ? m_message->text().toStdString() : std::string();
}

// History box --------------------------------------------------------------
// A QComboBox selects an item by itself in cases where a drop-down list does
// not (the first item added, the selected item deleted); these undo that.

void QtMainWindow::ShowHistoryBox(bool show) {
    m_historyPlace->setVisible(show);
}

int QtMainWindow::HistoryBoxCount() const {
    return m_historyBox->count();
}

std::string QtMainWindow::HistoryBoxText(int index) const {
    if (index < 0 || index >= m_historyBox->count()) return {};
    return m_historyBox->itemText(index).toStdString();
}

int QtMainWindow::HistoryBoxAppend(const std::string& text) {
    const QSignalBlocker blocker(m_historyBox);
    const int selected = m_historyBox->currentIndex();
    m_historyBox->addItem(QString::fromStdString(text));
    m_historyBox->setCurrentIndex(selected);
    return m_historyBox->count() - 1;
}

void QtMainWindow::HistoryBoxDelete(int index) {
    if (index < 0 || index >= m_historyBox->count()) return;
    const QSignalBlocker blocker(m_historyBox);
    const bool wasSelected = m_historyBox->currentIndex() == index;
    m_historyBox->removeItem(index);
    if (wasSelected) m_historyBox->setCurrentIndex(-1);
}

void QtMainWindow::HistoryBoxSelect(int index) {
    const QSignalBlocker blocker(m_historyBox);
    m_historyBox->setCurrentIndex(index >= 0 && index < m_historyBox->count() ? index : -1);
}

int QtMainWindow::HistoryBoxSelection() const {
    return m_historyBox->currentIndex();
}

// Menus --------------------------------------------------------------------

QMenu* QtMainWindow::BuildMenu(const MenuEntry& popup, QWidget* parent) {
    auto* menu = new QMenu(ToQString(popup.text), parent);
    for (const MenuEntry& entry : popup.items) {
        switch (entry.kind) {
            case MenuEntryKind::Command:
                if (QAction* action = CommandAction(entry.id)) {
                    action->setText(ToQString(entry.text));
                    menu->addAction(action);
                }
                break;
            case MenuEntryKind::Separator:
                menu->addSeparator();
                break;
            case MenuEntryKind::Popup:
                menu->addMenu(BuildMenu(entry, menu));
                break;
        }
    }
    connect(menu, &QMenu::aboutToShow, this, &QtMainWindow::RefreshCommandStates);
    // A submenu's own item and separators carry no command: the pane is blank.
    connect(menu, &QMenu::hovered, this, [this](QAction* action) { m_frame.OnMenuSelect(ActionId(action)); });
    return menu;
}

void QtMainWindow::SetMenuBar(MenuSet set) {
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* menu : m_menus) delete menu;
    m_menus.clear();
    for (const MenuEntry& entry : MenuBar(set)) {
        QMenu* menu = BuildMenu(entry, this);
        connect(menu, &QMenu::aboutToHide, this, [this] { m_frame.OnMenuExit(); });
        bar->addMenu(menu);
        m_menus.push_back(menu);
    }
    // Accelerators: only those of the set's table are in force.
    for (MenuSet other : {MenuSet::NoPage, MenuSet::Page}) {
        for (const Accelerator& key : Accelerators(other)) {
            if (QAction* action = CommandAction(key.id)) action->setShortcut(QKeySequence());
        }
    }
    for (const Accelerator& key : Accelerators(set)) {
        if (QAction* action = CommandAction(key.id)) action->setShortcut(AltKey(key.altKey));
    }
    RefreshCommandStates();
}

void QtMainWindow::RefreshCommandStates() {
    for (auto& [id, action] : m_actions) {
        const CommandState state = m_frame.RouteUpdateCommand(id);
        action->setEnabled(state.enabled);
        // Only a checked item shows a check mark; an unchecked one shows nothing.
        action->setCheckable(state.checked);
        action->setChecked(state.checked);
    }
}

// Page windows -------------------------------------------------------------

bool QtMainWindow::HasActiveChild() const {
    return !m_mdi->subWindowList().isEmpty();
}

void QtMainWindow::MaximizeActiveChild() {
    QMdiSubWindow* child = m_mdi->currentSubWindow();
    if (!child && !m_mdi->subWindowList().isEmpty()) child = m_mdi->subWindowList().last();
    if (auto* page = qobject_cast<QtChildWindow*>(child)) {
        page->ShowMaximized();
    } else if (child) {
        child->showMaximized();
    }
}

namespace {
// Cascade and Tile arrange framed windows.
void FrameEveryPage(QMdiArea& area) {
    for (QMdiSubWindow* window : area.subWindowList()) {
        if (auto* page = qobject_cast<QtChildWindow*>(window)) page->ShowFramed();
    }
}
}  // namespace

void QtMainWindow::CascadeChildren() {
    FrameEveryPage(*m_mdi);
    m_mdi->cascadeSubWindows();
    // Qt's cascade gives each window its size hint, which for a page view is
    // a sliver; every window gets at least two thirds of the area.
    const QSize area = m_mdi->viewport()->size();
    const QSize least(area.width() * 2 / 3, area.height() * 2 / 3);
    for (QMdiSubWindow* window : m_mdi->subWindowList()) {
        window->resize(window->size().expandedTo(least).boundedTo(area));
    }
}

void QtMainWindow::TileChildren() {
    FrameEveryPage(*m_mdi);
    m_mdi->tileSubWindows();
}

void QtMainWindow::RefreshTitle() {
    QString title = m_baseTitle;
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    if (!active) active = m_mdi->currentSubWindow();
    auto* page = qobject_cast<QtChildWindow*>(active);
    if (page && page->IsFilling() && !page->windowTitle().isEmpty()) {
        title += QStringLiteral(" - [") + page->windowTitle() + QStringLiteral("]");
    }
    if (windowTitle() != title) setWindowTitle(title);
}

void QtMainWindow::ActivateNextChild() {
    m_mdi->activateNextSubWindow();
}

ChildFrameHost* QtMainWindow::CreateChildFrame(ChildFrameEvents& child) {
    auto* window = new QtChildWindow(child);
    m_mdi->addSubWindow(window, QtChildWindow::kPageWindowFlags);
    connect(window, &QtChildWindow::Shown, this, [this] {
        m_frame.OnChildActivate();
        RefreshTitle();
    });
    connect(window, &QtChildWindow::FillingChanged, this, &QtMainWindow::RefreshTitle);
    connect(window, &QWidget::windowTitleChanged, this, &QtMainWindow::RefreshTitle);
    connect(window, &QObject::destroyed, this, [this] {
        // The MDI area forgets the window after it is gone; look again then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_frame.OnChildActivate();
                RefreshTitle();
            },
            Qt::QueuedConnection);
    });
    return window;
}

// Main window --------------------------------------------------------------

void QtMainWindow::SetTitle(const std::string& title) {
    m_baseTitle = QString::fromStdString(title);
    RefreshTitle();
}

void QtMainWindow::ShowMaximized() {
    // Maximizing is the window manager's; without one (a bare X server) the
    // window would keep its own size, so it is given the screen's first.
    if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    showMaximized();
    repaint();
}

void QtMainWindow::PostClose() {
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    // Closing asks nothing: the pages close, then the window goes.
    m_frame.OnClose();
    hide();
    for (QMdiSubWindow* child : m_mdi->subWindowList()) delete child;
    event->accept();
}

std::vector<std::string> QtMainWindow::DroppedPaths(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        if (!path.isEmpty()) paths.push_back(path.toStdString());
    }
    return paths;
}

void QtMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (m_openDropped && !DroppedPaths(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtMainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (m_openDropped && !DroppedPaths(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void QtMainWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = DroppedPaths(event->mimeData());
    if (!m_openDropped || paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The handler may replace the page, whose window may be under the drop.
    const std::function<void(const std::string&)> open = m_openDropped;
    for (const std::string& path : paths) open(path);
}

bool QtMainWindow::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::StatusTip:
            // The prompts are the frame's to show (OnMenuSelect), not Qt's.
            return true;
        case QEvent::WindowActivate:
            RefreshIndicators();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

bool QtMainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            RefreshIndicators();
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            if (auto* button = qobject_cast<QToolButton*>(watched); button && button->parent() == m_toolBar) {
                if (event->type() == QEvent::Enter) {
                    m_frame.OnMenuSelect(ActionId(button->defaultAction()));
                } else {
                    m_frame.OnMenuExit();
                }
            }
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}
