// The dialogs of the documentation library on Qt. QtGoToSymbolDialog: a
// line to type a name in and the matching entries below it, best first,
// updated as each key is typed (Up and Down move in the list, Enter opens
// the entry, a double click too); while the index is still being built it
// says so and fills the list as soon as the index can answer.
// QtDocsDialogs shows it, and asks for Search All Documentation's words.
#pragma once

#include <QDialog>
#include <QTimer>
#include <vector>

#include "app/docs_commands.h"

class QLabel;
class QLineEdit;
class QListWidget;

class QtGoToSymbolDialog final : public QDialog {
    Q_OBJECT
public:
    QtGoToSymbolDialog(SymbolLookUp lookUp, std::function<bool()> ready, QWidget* parent = nullptr);

    // The entry chosen (the current row), when there is one.
    std::optional<SymbolMatch> Chosen() const;
    QLineEdit* NameEdit() const { return m_name; }
    QListWidget* List() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();

    SymbolLookUp m_lookUp;
    std::function<bool()> m_ready;
    QLineEdit* m_name = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_waitForIndex;
    std::vector<SymbolMatch> m_matches;
};

class QtDocsDialogs final : public DocsDialogs {
public:
    explicit QtDocsDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    std::optional<SymbolMatch> AskSymbol(const SymbolLookUp& lookUp,
                                         const std::function<bool()>& ready) override;
    std::optional<std::string> AskDocsWords(const std::string& offered) override;

private:
    QWidget* m_parent;
};
