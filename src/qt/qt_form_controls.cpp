// Documented in qt_form_controls.h
#include "qt/qt_form_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>

#include "qt/qt_font.h"

namespace {

// Offers each character of a key press to the filter; false when one was
// rejected (the whole key press is then dropped: a key press carries one
// character in practice).
bool FilterKeyText(QtFormControls& host, int id, const QKeyEvent& event) {
    FormControlEvents* events = host.Events();
    const QString text = event.text();
    if (events == nullptr || text.isEmpty()) return true;
    for (char32_t character : text.toUcs4()) {
        if (!events->OnEditChar(id, character)) return false;
    }
    return true;
}

class FilteredLineEdit : public QLineEdit {
public:
    FilteredLineEdit(QtFormControls& host, int id, QWidget* parent)
        : QLineEdit(parent), m_host(host), m_id(id) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            if (FormControlEvents* events = m_host.Events()) {
                events->OnEditScroll(
                    m_id, event->key() == Qt::Key_Up ? ScrollRequest::LineUp : ScrollRequest::LineDown);
            }
            event->accept();
            return;
        }
        if (!FilterKeyText(m_host, m_id, *event)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override {
        const int delta = event->angleDelta().y();
        FormControlEvents* events = m_host.Events();
        if (delta == 0 || events == nullptr) {
            QLineEdit::wheelEvent(event);
            return;
        }
        events->OnEditScroll(m_id, delta > 0 ? ScrollRequest::LineUp : ScrollRequest::LineDown);
        event->accept();
    }

private:
    QtFormControls& m_host;
    int m_id;
};

class FilteredTextEdit : public QPlainTextEdit {
public:
    FilteredTextEdit(QtFormControls& host, int id, QWidget* parent)
        : QPlainTextEdit(parent), m_host(host), m_id(id) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!FilterKeyText(m_host, m_id, *event)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

private:
    QtFormControls& m_host;
    int m_id;
};

// The Windows-1252 byte of a character, or -1 when the code page has none.
int Windows1252ByteOf(char32_t character) {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[size_t(b)] = Windows1252ToUnicode(static_cast<unsigned char>(b));
        return t;
    }();
    if (character < 0x80) return int(character);
    for (int b = 0x80; b < 256; ++b) {
        if (table[size_t(b)] == character) return b;
    }
    return -1;
}

}  // namespace

// Documented in qt_form_controls.h
QtFormControls::QtFormControls(QWidget* parent) : m_parent(parent) {}

// Documented in qt_form_controls.h
QtFormControls::~QtFormControls() {
    for (auto& entry : m_controls) delete entry.second.data();
    m_controls.clear();
    m_groups.clear();
}

// Documented in qt_form_controls.h
QWidget* QtFormControls::Widget(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.data();
}

// Documented in qt_form_controls.h
QString QtFormControls::ToQString(std::string_view bytes) const {
    if (m_encoding == TextEncoding::Utf8) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (unsigned char b : bytes) {
        const char32_t character = Windows1252ToUnicode(b);
        text += QString::fromUcs4(&character, 1);
    }
    return text;
}

// Documented in qt_form_controls.h
std::string QtFormControls::FromQString(const QString& text) const {
    if (m_encoding == TextEncoding::Utf8) {
        const QByteArray utf8 = text.toUtf8();
        return std::string(utf8.constData(), size_t(utf8.size()));
    }
    std::string bytes;
    for (char32_t character : text.toUcs4()) {
        const int b = Windows1252ByteOf(character);
        // A character the page's code page cannot hold is kept as "?".
        bytes.push_back(b < 0 ? '?' : char(b));
    }
    return bytes;
}

bool QtFormControls::Adopt(int id, QWidget* widget, const ControlBox& box, const StyleFontSpec& font) {
    widget->setFont(MakeQFont(font));
    // The page's accessible tree and its focus find a control's widget by it.
    widget->setProperty("pellixControlId", id);
    m_controls[id] = widget;
    Move(id, box.x, box.y, box.width, box.height);
    widget->show();
    return true;
}

QButtonGroup* QtFormControls::GroupOf(int radioGroup) {
    std::unique_ptr<QButtonGroup>& group = m_groups[radioGroup];
    if (!group) {
        group = std::make_unique<QButtonGroup>();
        group->setExclusive(true);
    }
    return group.get();
}

// Documented in form_control_host.h
bool QtFormControls::CreateEdit(int id, const EditSettings& settings) {
    if (m_parent == nullptr || Widget(id) != nullptr) return false;
    if (settings.multiLine) {
        auto* edit = new FilteredTextEdit(*this, id, m_parent);
        // Automatic scrolling both ways and no scroll bars: lines do not wrap.
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setTabChangesFocus(false);
        edit->setPlainText(ToQString(settings.text));
        return Adopt(id, edit, settings.box, settings.font);
    }
    auto* edit = new FilteredLineEdit(*this, id, m_parent);
    // A password field shows mask signs only; QLineEdit then also refuses to
    // copy or drag its text out.
    if (settings.masked) edit->setEchoMode(QLineEdit::Password);
    edit->setText(ToQString(settings.text));
    edit->setCursorPosition(0);
    return Adopt(id, edit, settings.box, settings.font);
}

// Documented in form_control_host.h
bool QtFormControls::CreateButton(int id, const ButtonSettings& settings) {
    if (m_parent == nullptr || Widget(id) != nullptr) return false;
    QAbstractButton* button = nullptr;
    switch (settings.kind) {
        case ButtonKind::CheckBox:
            button = new QCheckBox(m_parent);
            break;
        case ButtonKind::RadioButton:
            button = new QRadioButton(m_parent);
            GroupOf(settings.radioGroup)->addButton(button);
            break;
        case ButtonKind::PushButton:
            button = new QPushButton(ToQString(settings.caption), m_parent);
            break;
    }
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QAbstractButton::clicked, button, [this, id] {
        if (m_events != nullptr) m_events->OnButtonClicked(id);
    });
    return Adopt(id, button, settings.box, settings.font);
}

// Documented in form_control_host.h
bool QtFormControls::CreateComboBox(int id, const ComboSettings& settings) {
    if (m_parent == nullptr || Widget(id) != nullptr) return false;
    auto* combo = new QComboBox(m_parent);
    combo->setEditable(false);
    return Adopt(id, combo, settings.box, settings.font);
}

// Documented in form_control_host.h
bool QtFormControls::Destroy(int id) {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) return false;
    QWidget* widget = it->second.data();
    m_controls.erase(it);
    if (widget == nullptr) return false;
    delete widget;
    return true;
}

// Documented in form_control_host.h
std::string QtFormControls::GetText(int id) const {
    QWidget* widget = Widget(id);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return FromQString(line->text());
    if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) return FromQString(area->toPlainText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQString(button->text());
    return std::string();
}

// Documented in form_control_host.h
bool QtFormControls::SetText(int id, std::string_view text) {
    QWidget* widget = Widget(id);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(ToQString(text));
        return true;
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
        area->setPlainText(ToQString(text));
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(ToQString(text));
        return true;
    }
    return false;
}

// Documented in form_control_host.h
bool QtFormControls::SelectAll(int id) {
    QWidget* widget = Widget(id);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->selectAll();
        return true;
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
        area->selectAll();
        return true;
    }
    return false;
}

// Documented in form_control_host.h
int QtFormControls::GetCheck(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Widget(id));
    return button != nullptr && button->isCheckable() && button->isChecked() ? 1 : 0;
}

// Documented in form_control_host.h
bool QtFormControls::SetCheck(int id, int checked) {
    auto* button = qobject_cast<QAbstractButton*>(Widget(id));
    if (button == nullptr || !button->isCheckable()) return false;
    QButtonGroup* group = button->group();
    // An exclusive group refuses to uncheck its checked button; the program
    // may uncheck it all the same (Reset of a group that starts unchecked).
    if (!checked && group != nullptr && group->exclusive()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return true;
    }
    button->setChecked(checked != 0);
    return true;
}

// Documented in form_control_host.h
int QtFormControls::AddEntry(int id, std::string_view text) {
    auto* combo = qobject_cast<QComboBox*>(Widget(id));
    if (combo == nullptr) return -1;
    // Adding the first entry would select it; a list starts with no
    // selection until the program selects one.
    const int before = combo->currentIndex();
    combo->addItem(ToQString(text));
    combo->setCurrentIndex(before);
    return combo->count() - 1;
}

// Documented in form_control_host.h
int QtFormControls::GetSelection(int id) const {
    auto* combo = qobject_cast<QComboBox*>(Widget(id));
    return combo == nullptr ? -1 : combo->currentIndex();
}

// Documented in form_control_host.h
bool QtFormControls::SetSelection(int id, int position) {
    auto* combo = qobject_cast<QComboBox*>(Widget(id));
    if (combo == nullptr || position < -1 || position >= combo->count()) return false;
    combo->setCurrentIndex(position);
    return true;
}

// Documented in form_control_host.h
bool QtFormControls::Enable(int id, bool enabled) {
    QWidget* widget = Widget(id);
    if (widget == nullptr) return false;
    widget->setEnabled(enabled);
    return true;
}

// Documented in form_control_host.h
bool QtFormControls::SetFont(int id, const StyleFontSpec& font) {
    QWidget* widget = Widget(id);
    if (widget == nullptr) return false;
    widget->setFont(MakeQFont(font));
    return true;
}

// Documented in form_control_host.h
void QtFormControls::Beep() {
    QApplication::beep();
}

// Documented in child_controls.h
bool QtFormControls::Move(int id, int x, int y, int width, int height) {
    QWidget* widget = Widget(id);
    if (widget == nullptr) return false;
    // A drop-down list's box includes the room of its dropped list (the
    // layout makes it five lines tall); the closed list is one field high,
    // and Qt opens the list in a popup of its own.
    if (qobject_cast<QComboBox*>(widget) != nullptr) height = std::min(height, widget->sizeHint().height());
    widget->setGeometry(x, y, std::max(0, width), std::max(0, height));
    return true;
}

// Documented in child_controls.h
bool QtFormControls::Show(int id) {
    QWidget* widget = Widget(id);
    if (widget == nullptr) return false;
    widget->show();
    return true;
}

// Documented in child_controls.h
bool QtFormControls::Hide(int id) {
    QWidget* widget = Widget(id);
    if (widget == nullptr) return false;
    widget->hide();
    return true;
}
