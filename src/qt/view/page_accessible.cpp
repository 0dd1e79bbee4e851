// Documented in page_accessible.h
#include "qt/view/page_accessible.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QAccessibleEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "doc/page_document.h"
#include "qt/view/qt_page_view.h"
#include "view/page_view.h"

namespace {

QString ToQString(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A control's widget among the client's children.
QWidget* ControlWidget(QWidget* client, int controlId) {
    if (!client || controlId < 0) return nullptr;
    for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The isValid test matters for control 0: a widget without the property gives an invalid
        // QVariant, whose toInt is 0 as well.
        const QVariant id = w->property("pellixControlId");
        if (id.isValid() && id.toInt() == controlId) return w;
    }
    return nullptr;
}

TextUnit UnitOf(QAccessible::TextBoundaryType type) {
    switch (type) {
        case QAccessible::CharBoundary:
            return TextUnit::Character;
        case QAccessible::WordBoundary:
            return TextUnit::Word;
        case QAccessible::LineBoundary:
            return TextUnit::Line;
        case QAccessible::SentenceBoundary:
        case QAccessible::ParagraphBoundary:
            return TextUnit::Paragraph;
        case QAccessible::NoBoundary:
            break;
    }
    // NoBoundary, and a boundary type the switch does not list, take the whole text as one unit.
    return TextUnit::All;
}

QAccessible::Role RoleOf(PageRole role) {
    switch (role) {
        case PageRole::Document:
            return QAccessible::Document;
        case PageRole::Heading:
            return QAccessible::Heading;
        case PageRole::Paragraph:
            return QAccessible::Paragraph;
        case PageRole::List:
            return QAccessible::List;
        case PageRole::ListItem:
            return QAccessible::ListItem;
        case PageRole::Table:
            return QAccessible::Table;
        case PageRole::Row:
            return QAccessible::Row;
        case PageRole::Cell:
            return QAccessible::Cell;
        case PageRole::Link:
            return QAccessible::Link;
        case PageRole::Picture:
            return QAccessible::Graphic;
        case PageRole::Control:
            return QAccessible::Client;
    }
    return QAccessible::NoRole;
}

// One node of the page's tree other than the controls.
class PageNodeAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // A node is known by its index in the model of one generation, not by a PageNode pointer,
    // because a rebuilt model replaces its nodes. The page pointer is not owned; ~PageAccessible
    // deletes the registered nodes first.
    PageNodeAccessible(PageAccessible* page, int generation, int index)
        : m_client(page->Client()), m_page(page), m_generation(generation), m_index(index) {}

    bool isValid() const override {
        return m_client && m_page->Generation() == m_generation && m_page->Model() &&
               m_page->Generation() == m_generation && m_index < int(m_page->Model()->nodes.size());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_client ? m_client->window()->windowHandle() : nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only links hand out the action interface, so a reader is offered no press action on
        // headings, cells or pictures.
        if (type == QAccessible::ActionInterface && Node() && Node()->role == PageRole::Link)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        const PageNode* node = Node();
        // Node 0 is the document itself, for which the client widget's own interface answers. A
        // node directly below it therefore reports that interface as its parent, not one from
        // NodeInterface.
        if (!node || node->parent <= 0)
            return m_client ? QAccessible::queryAccessibleInterface(m_client) : nullptr;
        return m_page->NodeInterface(node->parent);
    }
    int childCount() const override {
        const PageNode* node = Node();
        return node ? int(node->children.size()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        const PageNode* node = Node();
        if (!node || index < 0 || index >= int(node->children.size())) return nullptr;
        return m_page->NodeInterface(node->children[size_t(index)]);
    }
    // Comparing pointers is enough, since NodeInterface returns the same registered interface each
    // time it is asked for an index of the same model.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child) return i;
        return -1;
    }
    // Looks at direct children only, and the first whose rectangle holds the point wins. A deeper
    // node is found by asking the child returned here in turn.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const PageNode* node = Node();
        if (!node) return QString();
        const PageTextModel& model = *m_page->Model();
        switch (t) {
            case QAccessible::Name:
                if (!node->name.empty()) return ToQString(node->name);
                // Containers are read through their children.
                if (node->role == PageRole::Picture || node->role == PageRole::List ||
                    node->role == PageRole::Table || node->role == PageRole::Row)
                    return QString();
                {
                    // An item is named by its own text, not by a list inside it.
                    int end = node->textEnd;
                    // The earliest inner list or table cuts the name off: an item with text 10 to
                    // 40 and a list starting at 25 is named by 10 to 25.
                    for (int child : node->children) {
                        const PageNode& inner = model.nodes[size_t(child)];
                        if (inner.role == PageRole::List || inner.role == PageRole::Table)
                            end = std::min(end, inner.textStart);
                    }
                    // simplified turns line breaks and runs of spaces into single spaces, so the
                    // name reads as one line.
                    return ToQString(model.Utf8(node->textStart, end)).simplified();
                }
            case QAccessible::Value:
                return node->role == PageRole::Link ? ToQString(node->target) : QString();
            case QAccessible::Description:
                if (node->role == PageRole::Picture && !node->target.empty())
                    return QStringLiteral("map picture leading to ") + ToQString(node->target);
                return QString();
            default:
                return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const PageNode* node = Node();
        return node ? m_page->ScreenRect(node->box) : QRect();
    }
    QAccessible::Role role() const override {
        const PageNode* node = Node();
        return node ? RoleOf(node->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const PageNode* node = Node();
        if (!node || !m_client) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        if (node->role == PageRole::Link) {
            s.focusable = true;
            s.linked = true;
            // Both are needed: the page remembers its focused link while the keyboard is in
            // another widget, and then no link may claim the focus.
            s.focused = m_client->hasFocus() && m_page->FocusedNode() == m_index;
        }
        const QRect r = rect();
        // The client area in screen coordinates, the same system as rect(). A node without a
        // rectangle is not called offscreen, as nothing is known of its place.
        const QRect shown(m_client->mapToGlobal(QPoint(0, 0)), m_client->size());
        if (!r.isEmpty() && !r.intersects(shown)) s.offscreen = true;
        return s;
    }

    // QAccessibleActionInterface: a link is followed.
    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString&) const override {
        return QStringLiteral("Follow the link");
    }
    void doAction(const QString& actionName) override {
        const PageNode* node = Node();
        PageView* view = m_page->View();
        if (actionName != pressAction() || !node || !view || !view->Content()) return;
        // Later, from the event loop: following the link closes this page.
        QPointer<QtPageClient> client = m_client;
        // Taken now, because the node and its model may be gone when the timer fires. The head of
        // the element list serves as the mark of the page the link belongs to.
        const HtmlElement* element = node->element;
        const HtmlElement* head = view->Content()->elementHead;
        QTimer::singleShot(0, m_client, [client, element, head] {
            PageView* shown = client ? client->View() : nullptr;
            // The element belongs to the page's content, so it is used only while the view still
            // shows the same element list. If another page has come in the meantime, the press is
            // dropped.
            if (!shown || !shown->Content() || shown->Content()->elementHead != head) return;
            // Once the link has the focus, Return follows it by the same path as a key press from
            // the user.
            if (shown->Focus().Focus(element)) {
                shown->OnReaderKey(VK_RETURN, false);
                return;
            }
            // A link within the page is not in the ring: it is clicked.
            const HtmlAnchor* anchor = element->anchor;
            // The click goes to the middle of the anchor's box: x 10 to 50 and y 100 to 116 give
            // (30, 108). An anchor without height has no such point, and the middle of one that
            // spans lines need not lie on its text.
            if (anchor && anchor->y2 > anchor->y1 && !anchor->spansLines)
                shown->OnLButtonDown((anchor->x1 + anchor->x2) / 2, (anchor->y1 + anchor->y2) / 2);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {QStringLiteral("Return")}; }

private:
    // The common gate of the methods above: null means that the node can't be answered for, and
    // they return their empty values. The pointer is for use within one call and must not be
    // stored, since a rebuild of the model frees what it points to.
    const PageNode* Node() const {
        if (!m_client || m_page->Generation() != m_generation) return nullptr;
        const PageTextModel* model = m_page->Model();
        if (!model || m_page->Generation() != m_generation || m_index >= int(model->nodes.size()))
            return nullptr;
        return &model->nodes[size_t(m_index)];
    }

    QPointer<QtPageClient> m_client;
    PageAccessible* m_page;
    int m_generation;
    int m_index;
};

}  // namespace

// The root of the page's accessible tree and its text interface. Questions about the contents go
// through Model(), which builds the text model on demand and keeps it while the page and its
// painting are unchanged. Children come from NodeInterface, which wraps model nodes but hands out
// a control's own widget. Text offsets count the model's characters, while boxes are in page
// coordinates until ScreenRect converts them.
PageAccessible::PageAccessible(QtPageClient* client) : QAccessibleWidget(client, QAccessible::Document) {}

// The node interfaces hold a plain pointer to this object, so they must be deleted before it goes.
PageAccessible::~PageAccessible() {
    Forget();
}

// Deletes the interfaces, not just the table: pointers handed out by NodeInterface are dead
// afterwards. Model() calls this whenever it drops or replaces the model, and counts the
// generation up with it.
void PageAccessible::Forget() const {
    for (const auto& [index, id] : m_nodes) QAccessible::deleteAccessibleInterface(id);
    m_nodes.clear();
}

QtPageClient* PageAccessible::Client() const {
    return static_cast<QtPageClient*>(widget());
}

PageView* PageAccessible::View() const {
    QtPageClient* client = Client();
    return client ? client->View() : nullptr;
}

// Returns the model of the page now shown, or null without one. Almost any question can end up
// here and cause a rebuild, so pointers into the model or to node interfaces must not be kept from
// one request to the next.
const PageTextModel* PageAccessible::Model() const {
    PageView* view = View();
    if (!view || !view->Content()) {
        if (m_model) {
            Forget();
            m_model.reset();
            ++m_generation;
        }
        return nullptr;
    }
    // Two marks tell whether the model still fits: the element list changes with the page, and the
    // count of full paints moves on when the same page is painted anew, perhaps with its boxes
    // elsewhere.
    const void* madeFor = view->Content()->elementHead;
    const int paints = Client()->FullPaintCount();
    if (m_model && madeFor == m_madeFor && paints == m_madeAtPaint) return &*m_model;
    std::optional<PageTextModel> model = BuildPageTextModel(*view);
    // When building fails, an older model still serves if it belongs to the same page. The paint
    // mark is left alone, so the next call tries again. The model of another page is never
    // returned.
    if (!model) return m_model && madeFor == m_madeFor ? &*m_model : nullptr;
    Forget();
    m_model = std::move(model);
    m_madeFor = madeFor;
    m_madeAtPaint = paints;
    ++m_generation;
    // The controls' widgets are named by their labels in the page.
    for (const PageNode& node : m_model->nodes) {
        if (node.role != PageRole::Control || node.name.empty()) continue;
        QWidget* widget = ControlWidget(Client(), node.controlId);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        // A name that is already set is kept, which also makes later rebuilds leave the widget
        // alone. A button with text needs none, because Qt names it by that text.
        if (widget && widget->accessibleName().isEmpty() && !(button && !button->text().isEmpty()))
            widget->setAccessibleName(ToQString(node.name));
    }
    return &*m_model;
}

// Index 0 is refused because this object is that node. The other nodes get one interface each,
// made on first request, while a control is represented by its widget and is null if that widget
// isn't found.
QAccessibleInterface* PageAccessible::NodeInterface(int index) const {
    const PageTextModel* model = Model();
    if (!model || index <= 0 || index >= int(model->nodes.size())) return nullptr;
    const PageNode& node = model->nodes[size_t(index)];
    if (node.role == PageRole::Control) {
        QWidget* widget = ControlWidget(Client(), node.controlId);
        return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    }
    const auto found = m_nodes.find(index);
    if (found != m_nodes.end()) return QAccessible::accessibleInterface(found->second);
    auto* made = new PageNodeAccessible(const_cast<PageAccessible*>(this), m_generation, index);
    // Registering gives the interface to Qt's cache, which owns it from here on; the id kept is
    // what Forget needs to delete it.
    m_nodes[index] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// Takes a box in page coordinates, applies the scroll position and then adds the client's place on
// the screen. A box seen at 10, 20 to 110, 40 in a client at 300, 200 becomes a rectangle at 310,
// 220, 100 wide and 20 high. An empty box gives an empty QRect.
QRect PageAccessible::ScreenRect(const ViewRect& box) const {
    const PageTextModel* model = Model();
    PageView* view = View();
    if (!model || !view || box.right <= box.left || box.bottom <= box.top) return QRect();
    const ViewRect seen = model->ScreenBox(box, view->Layout().scrollX, view->Layout().scrollY);
    const QPoint origin = Client()->mapToGlobal(QPoint(0, 0));
    return QRect(origin.x() + seen.left, origin.y() + seen.top, seen.right - seen.left,
                 seen.bottom - seen.top);
}

int PageAccessible::FocusedNode() const {
    PageView* view = View();
    const PageTextModel* model = Model();
    if (!view || !model) return -1;
    return model->NodeOf(view->Focus().Focused());
}

void* PageAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast must name the text interface: with several base classes its address differs from
    // that of this object, and the caller gets only a void pointer.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString PageAccessible::text(QAccessible::Text t) const {
    PageView* view = View();
    if (t == QAccessible::Name && view) return ToQString(view->Document().content.title);
    if (t == QAccessible::Value && view) return ToQString(view->ShownUrl());
    return QAccessibleWidget::text(t);
}

QAccessible::State PageAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

int PageAccessible::childCount() const {
    const PageTextModel* model = Model();
    // Node 0 must exist in every model, as front() on an empty vector is undefined.
    return model ? int(model->nodes.front().children.size()) : 0;
}

QAccessibleInterface* PageAccessible::child(int index) const {
    const PageTextModel* model = Model();
    if (!model || index < 0 || index >= int(model->nodes.front().children.size())) return nullptr;
    return NodeInterface(model->nodes.front().children[size_t(index)]);
}

int PageAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) == child) return i;
    return -1;
}

QAccessibleInterface* PageAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* c = child(i);
        if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QAccessibleInterface* PageAccessible::focusChild() const {
    const int node = FocusedNode();
    // Node 0 is the document itself and -1 means no page, so neither is a focused child.
    if (node <= 0) return nullptr;
    return NodeInterface(node);
}

// ---- text ----

void PageAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const PageTextModel* model = Model();
    PageView* view = View();
    // With no selection both offsets stay 0, which NotifyPageSelection passes on as an empty
    // range.
    if (!model || !view || selectionIndex != 0 || view->Selection().Range().Empty()) return;
    *startOffset = model->OffsetOf(view->Selection().Range().start);
    *endOffset = model->OffsetOf(view->Selection().Range().end);
}

int PageAccessible::selectionCount() const {
    PageView* view = View();
    return view && !view->Selection().Range().Empty() ? 1 : 0;
}

// The view holds a single selection, so adding one replaces what was selected.
void PageAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void PageAccessible::removeSelection(int selectionIndex) {
    PageView* view = View();
    if (view && selectionIndex == 0) view->Selection().Set(TextRange{});
}

void PageAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    const PageTextModel* model = Model();
    PageView* view = View();
    if (!model || !view || selectionIndex != 0) return;
    // Offsets may come in either order and beyond the text: in a text of 50 characters, 60 and 20
    // select 20 to 50.
    const int a = std::clamp(std::min(startOffset, endOffset), 0, model->Length());
    const int z = std::clamp(std::max(startOffset, endOffset), 0, model->Length());
    view->Selection().Set(TextRange{model->PositionOf(a), model->PositionOf(z)});
}

int PageAccessible::cursorPosition() const {
    const PageTextModel* model = Model();
    // The caret keeps its own offset, which may lie past the end of the present text, hence the
    // clamp.
    return model && Client() ? std::clamp(Client()->Caret().Offset(), 0, model->Length()) : 0;
}

void PageAccessible::setCursorPosition(int position) {
    PageView* view = View();
    if (!view) return;
    Client()->Caret().MoveTo(*view, position);
    if (view->Window()) view->Window()->InvalidateAll(false);
}

QString PageAccessible::text(int startOffset, int endOffset) const {
    const PageTextModel* model = Model();
    if (!model) return QString();
    // One UTF-16 unit per character, so that offsets count characters.
    QString out;
    // A negative end means the end of the text, so text(0, -1) returns all of it.
    const int end = endOffset < 0 ? model->Length() : std::min(endOffset, model->Length());
    for (int i = std::max(0, startOffset); i < end; ++i) {
        const char32_t c = model->chars[size_t(i)].code;
        // A character above U+FFFF would take two QChars and shift every offset after it, so the
        // replacement character stands in for it.
        out.append(c > 0xFFFF ? QChar(0xFFFD) : QChar(char16_t(c)));
    }
    return out;
}

QString PageAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const {
    *startOffset = *endOffset = -1;
    const PageTextModel* model = Model();
    if (!model) return QString();
    if (offset == -2) offset = cursorPosition();  // the caret, as the bridge asks for it
    // The offset just past the last character belongs to no word or line. In a text of 50
    // characters, 50 is taken as 49 and gives the last unit; a request for a character is left at
    // the end.
    if (offset == model->Length() && offset > 0 && boundaryType != QAccessible::CharBoundary) --offset;
    int a = 0, z = 0;
    if (!model->Boundary(offset, UnitOf(boundaryType), &a, &z)) return QString();
    *startOffset = a;
    *endOffset = z;
    return text(a, z);
}

// Finds the unit around offset, then asks for the one holding the character just before its start:
// from a line at 20 to 35 it goes on with offset 19. A unit that starts at 0 has none before it,
// and both offsets stay -1.
QString PageAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const PageTextModel* model = Model();
    if (!model) return QString();
    int a = 0, z = 0;
    if (!model->Boundary(std::min(offset, model->Length() - 1), UnitOf(boundaryType), &a, &z) || a <= 0)
        return QString();
    return textAtOffset(a - 1, boundaryType, startOffset, endOffset);
}

QString PageAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const PageTextModel* model = Model();
    if (!model) return QString();
    int a = 0, z = 0;
    // The end of a unit is exclusive, so it is also the first offset of the next one: a line at 20
    // to 35 leads to 35. At the end of the text nothing follows.
    if (!model->Boundary(offset, UnitOf(boundaryType), &a, &z) || z >= model->Length()) return QString();
    return textAtOffset(z, boundaryType, startOffset, endOffset);
}

int PageAccessible::characterCount() const {
    const PageTextModel* model = Model();
    return model ? model->Length() : 0;
}

QRect PageAccessible::characterRect(int offset) const {
    const PageTextModel* model = Model();
    if (!model || offset < 0 || offset >= model->Length()) return QRect();
    const ModelChar& c = model->chars[size_t(offset)];
    // At least one pixel each way, because ScreenRect would return no rectangle at all for a
    // character without width or height.
    return ScreenRect(ViewRect{c.x, c.top, c.x + std::max(1, c.width), c.top + std::max(1, c.height)});
}

int PageAccessible::offsetAtPoint(const QPoint& point) const {
    const PageTextModel* model = Model();
    PageView* view = View();
    if (!model || !view) return -1;
    const QPoint local = Client()->mapFromGlobal(point);
    // The reverse of ScreenRect: the client's place is taken off first, then the scroll position
    // is added to reach page coordinates.
    return model->OffsetAt(local.x() + view->Layout().scrollX, local.y() + view->Layout().scrollY);
}

void PageAccessible::scrollToSubstring(int startIndex, int /*endIndex*/) {
    const PageTextModel* model = Model();
    PageView* view = View();
    if (!model || !view || startIndex < 0 || startIndex >= model->Length()) return;
    const ModelChar& c = model->chars[size_t(startIndex)];
    const int height = view->Layout().layoutRect.bottom - view->Layout().layoutRect.top;
    const int seenTop = c.top - view->Layout().scrollY;
    // A character already in full view causes no scrolling, so the page doesn't jump while a
    // reader moves along visible text.
    if (seenTop >= 0 && seenTop + c.height <= height) return;
    const int range = std::max(1, view->Layout().maxScrollY);
    // The thumb runs from 0 to 100 and the character should land a third of the way down. With its
    // top at 1000, a height of 300 and a maximum scroll of 2000, (1000 - 100) * 100 / 2000 gives
    // 45. The range is at least 1, so a page that can't scroll doesn't divide by zero.
    view->OnVScroll(4 /* thumb position */, std::clamp((c.top - height / 3) * 100 / range, 0, 100));
    view->OnVScroll(5 /* thumb released */, std::clamp((c.top - height / 3) * 100 / range, 0, 100));
}

QString PageAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

// ---- factory and events ----

QAccessibleInterface* PageAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QtPageClient") && object && object->isWidgetType())
        return new PageAccessible(static_cast<QtPageClient*>(object));
    // Null lets Qt go on to its other factories for all other objects.
    return nullptr;
}

void NotifyPageFocus(QtPageClient* client) {
    if (!client || !QAccessible::isActive()) return;
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(client);
    // The cast relies on PageAccessibleFactory having made the client's interface, so the factory
    // must be installed before the client is first queried.
    auto* document = page ? static_cast<PageAccessible*>(page) : nullptr;
    if (!document) return;
    const int node = document->FocusedNode();
    QAccessibleInterface* focused = node > 0 ? document->NodeInterface(node) : nullptr;
    if (!focused || focused->object()) return;  // a control's widget says so itself
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void NotifyPageLoaded(QtPageClient* client) {
    if (!client || !QAccessible::isActive()) return;
    QAccessibleEvent event(client, QAccessible::DocumentLoadComplete);
    QAccessible::updateAccessibility(&event);
    // The document's name is the page title, which changes with the page, so readers are told to
    // fetch it again.
    QAccessibleEvent changed(client, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void NotifyPageSelection(QtPageClient* client) {
    if (!client || !QAccessible::isActive()) return;
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(client);
    QAccessibleTextInterface* textInterface = page ? page->textInterface() : nullptr;
    if (!textInterface) return;
    int a = 0, z = 0;
    textInterface->selection(0, &a, &z);
    QAccessibleTextSelectionEvent event(client, a, z);
    QAccessible::updateAccessibility(&event);
}

void NotifyPageCaret(QtPageClient* client) {
    if (!client || !QAccessible::isActive()) return;
    QAccessibleTextCursorEvent event(client, client->Caret().Offset());
    QAccessible::updateAccessibility(&event);
}
