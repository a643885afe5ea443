#include "TComboBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <functional>
#include <utility>

#include "Guard.h"
#include "ReadingOrder.h"

namespace {

// The combo box forwards the keys it receives to its line edit by calling event() directly, which
// bypasses event filters; overriding the handlers catches those and the events sent to the line
// edit itself alike. An input method (compose keys, on-screen keyboards) delivers typed text as a
// commit instead of a key press, and that is typing as well.
class CompletingLineEdit : public QLineEdit {
public:
    CompletingLineEdit(std::function<bool(QKeyEvent*)> key, std::function<bool(const QString&)> type,
                       QWidget* parent)
        : QLineEdit(parent), m_key(std::move(key)), m_type(std::move(type)) {
        ApplyBoxSettings(*this);
    }

protected:
    void changeEvent(QEvent* event) override {
        runGuarded([this, event] {
            QLineEdit::changeEvent(event);
            if (event->type() == QEvent::LayoutDirectionChange) FollowReadingOrder(*this);
        });
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (m_key(event))
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        const bool plainCommit = event->preeditString().isEmpty() && event->replacementLength() == 0 &&
                                 !event->commitString().isEmpty() && event->commitString().front().isPrint();
        if (plainCommit && m_type(event->commitString()))
            event->accept();
        else
            QLineEdit::inputMethodEvent(event);
    }

private:
    std::function<bool(QKeyEvent*)> m_key;
    std::function<bool(const QString&)> m_type;
};

// Shortcuts such as Ctrl+A carry a letter in their text under some platforms; they are commands,
// not typing. Ctrl and Alt together is how AltGr arrives on some keyboards, and that does type.
bool isTyping(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || !text.front().isPrint())
        return false;
    const auto modifiers = event->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    return ctrl == alt && !modifiers.testFlag(Qt::MetaModifier);
}

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    // Handing over our own line edit makes the box editable; setEditable(true) first would build a
    // line edit and a completer only to throw both away.
    setLineEdit(new CompletingLineEdit([this](QKeyEvent* event) { return handleTextKey(event); },
                                       [this](const QString& typed) { return complete(typed); }, this));
    // Qt's completer leaves the row alone while it completes and picks it only on Enter; the rules
    // below replace it.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);

    // On Enter and on leaving the box the combo box looks the text up among the rows and silently
    // selects a matching one. A row changes here only by a pick, a completion or Backspace, each of
    // which says so with Change.
    // QComboBox connects these to private slots of its own (checked against Qt 6.4.2); dropping
    // every connection from the signal to this box removes them without naming them.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);

    // textEdited comes only from the user's own edits (paste, Delete, cut, undo, a character that
    // completes nothing), never from setText, so the completions below do not raise it.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit Change(); });
    connect(this, &QComboBox::activated, this, &TComboBox::picked);
}

void TComboBox::showPopup() {
    rememberBeforePick();
    // Installed after the popup's own filter, so it sees the keys first.
    if (m_filteredView != view()) {
        view()->installEventFilter(this);
        m_filteredView = view();
    }
    // Opening the list takes the focus from the text, and Qt then drops the text's selection (from
    // a queued call, after the list is shown); the first key typed into the list gets it back.
    QLineEdit* edit = lineEdit();
    m_textAtPopup = edit->text();
    m_selectionAtPopup = {edit->selectionStart(), edit->selectionLength(), edit->cursorPosition()};
    QComboBox::showPopup();
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view() || event->type() != QEvent::KeyPress) return QComboBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Up, Down, Page Up, Page Down, Home, End, Enter, Escape, Tab and F4 keep working the list.
    const bool edits = isTyping(key) || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                       key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                       key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste) ||
                       key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                       key->matches(QKeySequence::SelectAll);
    if (!edits) return false;
    runGuarded([this, key] {
        QLineEdit* edit = lineEdit();
        const auto [start, length, caret] = m_selectionAtPopup;
        if (length > 0 && !edit->hasSelectedText() && edit->text() == m_textAtPopup) {
            // Selecting from the far end leaves the caret where it was.
            if (caret == start)
                edit->setSelection(start + length, -length);
            else
                edit->setSelection(start, length);
        }
        m_selectionAtPopup = {};
        QCoreApplication::sendEvent(edit, key);
        highlightCurrentRow();
        // The edit has raised its own change; picking the row it highlighted raises none again.
        rememberBeforePick();
    });
    return true;
}

void TComboBox::highlightCurrentRow() {
    const int row = currentIndex();
    view()->setCurrentIndex(row >= 0 ? model()->index(row, modelColumn(), rootModelIndex()) : QModelIndex());
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    // Up, Down, PageUp and PageDown pick a row in the base class.
    rememberBeforePick();
    QComboBox::keyPressEvent(event);
}

void TComboBox::wheelEvent(QWheelEvent* event) {
    rememberBeforePick();
    QComboBox::wheelEvent(event);
}

void TComboBox::rememberBeforePick() {
    m_rowBeforePick = currentIndex();
    m_textBeforePick = currentText();
}

// The base class has already made the text the row's text. Picking the row that was already
// selected changes nothing unless the text had been edited away from it.
void TComboBox::picked(int row) {
    if (row != m_rowBeforePick || lineEdit()->text() != m_textBeforePick)
        emit Change();
    rememberBeforePick();
}

bool TComboBox::handleTextKey(QKeyEvent* event) {
    const auto modifiers = event->modifiers();
    if (event->key() == Qt::Key_Backspace &&
        !modifiers.testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        backspace();
        return true;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape ||
        !isTyping(event))
        return false;
    return complete(event->text());
}

bool TComboBox::complete(const QString& typed) {
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const QString search = (edit->hasSelectedText() ? text.left(edit->selectionStart()) : text) + typed;
    // Case-insensitive, so the text keeps what the user typed and only the completed tail comes
    // from the row.
    for (int row = 0; row < count(); ++row) {
        const QString rowText = itemText(row);
        if (!rowText.startsWith(search, Qt::CaseInsensitive))
            continue;
        const int before = currentIndex();
        if (row != before)
            setCurrentIndex(row);
        const QString tail = rowText.mid(search.size());
        edit->setText(search + tail);
        edit->setSelection(search.size(), tail.size());
        if (row != before)
            emit Change();
        return true;
    }
    // No row matches: the line edit types it and textEdited raises the change.
    return false;
}

void TComboBox::backspace() {
    QLineEdit* edit = lineEdit();
    QString text = edit->text();
    if (edit->hasSelectedText()) {
        const int start = edit->selectionStart();
        text.remove(start, edit->selectionLength());
        clearRowKeeping(text, start);
    } else if (!text.isEmpty()) {
        const int caret = edit->cursorPosition();
        if (caret > 0)
            text.remove(caret - 1, 1);
        clearRowKeeping(text, caret > 0 ? caret - 1 : 0);
    }
    emit Change();
}

void TComboBox::clearRowKeeping(const QString& text, int caret) {
    setCurrentIndex(-1);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(caret);
}
