// QtFormControls: the page's form controls as real Qt widgets, children of
// the page view's client widget, so that scrolling the view (QWidget::scroll)
// moves them with the page. Single-line edits are QLineEdits, text areas
// QPlainTextEdits without line wrapping, check boxes QCheckBoxes, radio
// buttons QRadioButtons in one exclusive QButtonGroup per group, Submit and
// Reset QPushButtons, drop-down lists non-editable QComboBoxes.
//
// Every key press that carries text is first offered to the events'
// character filter, one character at a time; a rejected character never
// reaches the widget. In a single-line edit the Up and Down keys and the
// mouse wheel are the line-up and line-down scroll requests. Clicks on
// buttons are reported after the button changed its own state. A drop-down
// list is given the height of its closed field whatever box it is moved to
// (the box also holds the room for its dropped list).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>

#include "platform/form_control_host.h"

class QButtonGroup;

class QtFormControls : public FormControlHost {
public:
    // parent: the view's client widget; it must outlive this object, or the
    // controls go with it (Qt deletes children with their parent).
    explicit QtFormControls(QWidget* parent);
    // Destroys the controls that are left.
    ~QtFormControls() override;
    QtFormControls(const QtFormControls&) = delete;
    QtFormControls& operator=(const QtFormControls&) = delete;

    QWidget* Parent() const { return m_parent; }
    // The widget of control id, or null.
    QWidget* Widget(int id) const;

    // Page bytes and the text a widget shows, in the encoding set.
    QString ToQString(std::string_view bytes) const;
    std::string FromQString(const QString& text) const;

    FormControlEvents* Events() const { return m_events; }

    // FormControlHost
    void SetEvents(FormControlEvents* events) override { m_events = events; }
    void SetTextEncoding(TextEncoding encoding) override { m_encoding = encoding; }
    bool CreateEdit(int id, const EditSettings& settings) override;
    bool CreateButton(int id, const ButtonSettings& settings) override;
    bool CreateComboBox(int id, const ComboSettings& settings) override;
    bool Destroy(int id) override;
    std::string GetText(int id) const override;
    bool SetText(int id, std::string_view text) override;
    bool SelectAll(int id) override;
    int GetCheck(int id) const override;
    bool SetCheck(int id, int checked) override;
    int AddEntry(int id, std::string_view text) override;
    int GetSelection(int id) const override;
    bool SetSelection(int id, int position) override;
    bool Enable(int id, bool enabled) override;
    bool SetFont(int id, const StyleFontSpec& font) override;
    void Beep() override;

    // ChildControls
    bool Exists(int id) const override { return Widget(id) != nullptr; }
    bool Move(int id, int x, int y, int width, int height) override;
    bool Show(int id) override;
    bool Hide(int id) override;

private:
    bool Adopt(int id, QWidget* widget, const ControlBox& box, const StyleFontSpec& font);
    QButtonGroup* GroupOf(int radioGroup);

    QPointer<QWidget> m_parent;
    std::map<int, QPointer<QWidget>> m_controls;
    std::map<int, std::unique_ptr<QButtonGroup>> m_groups;
    FormControlEvents* m_events = nullptr;
    TextEncoding m_encoding = TextEncoding::Windows1252;
};
