// The page as an accessible document for screen readers (Qt's accessibility
// interfaces, which reach AT-SPI on Linux).
//
// The client area of a page view is a Document: its text interface reads the
// page's shown text in reading order by characters, words, lines and
// paragraphs, with the caret and the selection; its children are the
// headings, paragraphs, lists and items, tables with rows and cells, links
// (named by their text, with an action that follows them) and pictures
// (named by their alt text) of view/page_text_model.h, and the form
// controls, which are the real widgets. Boxes follow the scroll position and
// the zoom. The model is made again after every full layout.
//
// PageAccessibleFactory is installed once by the first client area; the
// Notify* functions send the events a screen reader follows.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>

#include "view/page_text_model.h"

class QtPageClient;
class PageView;

class PageAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageAccessible(QtPageClient* client);
    ~PageAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override { return QAccessible::Document; }
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // The model of the page shown now (made again when the layout changed);
    // null without a page.
    const PageTextModel* Model() const;
    // Counts the models made; a node's interface is valid for one.
    int Generation() const { return m_generation; }
    QtPageClient* Client() const;
    PageView* View() const;
    // The interface of node index of the model (its widget's for a control).
    QAccessibleInterface* NodeInterface(int index) const;
    // A node's box on the screen.
    QRect ScreenRect(const ViewRect& box) const;
    // The node the focus ring is on, or -1.
    int FocusedNode() const;

private:
    void Forget() const;

    mutable std::optional<PageTextModel> m_model;
    mutable int m_generation = 0;
    // What the model was made for: the page's element list and the count of
    // full paints of the client.
    mutable const void* m_madeFor = nullptr;
    mutable int m_madeAtPaint = -1;
    mutable std::map<int, QAccessible::Id> m_nodes;
};

// Makes PageAccessible for the page client areas.
QAccessibleInterface* PageAccessibleFactory(const QString& className, QObject* object);

// The events: the focus ring moved (to a link, or a control whose widget
// takes the focus itself), a new page is shown, the selection changed.
void NotifyPageFocus(QtPageClient* client);
void NotifyPageLoaded(QtPageClient* client);
void NotifyPageSelection(QtPageClient* client);
// The caret of caret browsing moved (or was turned on).
void NotifyPageCaret(QtPageClient* client);
