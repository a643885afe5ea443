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

#include "form/Completion.h"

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
        RunGuarded([this, event] {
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

// The key as the diameter box's rules tell keys apart. Shortcuts such as Ctrl+A carry a letter in
// their text under some platforms; the rules count them as commands, not typing.
form::Keystroke KeystrokeOf(const QKeyEvent& event) {
    form::Key key = form::Key::Other;
    switch (event.key()) {
    case Qt::Key_Backspace: key = form::Key::Backspace; break;
    case Qt::Key_Delete: key = form::Key::Delete; break;
    case Qt::Key_Left: key = form::Key::Left; break;
    case Qt::Key_Right: key = form::Key::Right; break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: key = form::Key::Tab; break;
    case Qt::Key_Escape: key = form::Key::Escape; break;
    case Qt::Key_Up: key = form::Key::Up; break;
    case Qt::Key_Down: key = form::Key::Down; break;
    case Qt::Key_PageUp: key = form::Key::PageUp; break;
    case Qt::Key_PageDown: key = form::Key::PageDown; break;
    case Qt::Key_Home: key = form::Key::Home; break;
    case Qt::Key_End: key = form::Key::End; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = form::Key::Enter; break;
    case Qt::Key_F4: key = form::Key::F4; break;
    default:
        if (event.matches(QKeySequence::Cut)) key = form::Key::Cut;
        else if (event.matches(QKeySequence::Paste)) key = form::Key::Paste;
        else if (event.matches(QKeySequence::Undo)) key = form::Key::Undo;
        else if (event.matches(QKeySequence::Redo)) key = form::Key::Redo;
        else if (event.matches(QKeySequence::SelectAll)) key = form::Key::SelectAll;
    }
    const auto modifiers = event.modifiers();
    return {key, event.text().toStdU16String(), modifiers.testFlag(Qt::ControlModifier),
            modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::MetaModifier),
            modifiers.testFlag(Qt::ShiftModifier)};
}

}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    // Handing over our own line edit makes the box editable; setEditable(true) first would build a
    // line edit and a completer only to throw both away.
    setLineEdit(new CompletingLineEdit(
        [this](QKeyEvent* event) { return handleTextKey(event); },
        [this](const QString& typed) { return handle(form::Keystroke::Typed(typed.toStdU16String())); }, this));
    // Qt's completer leaves the row alone while it completes and picks it only on Enter; the rules
    // below replace it.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);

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
    // Opening looks the text up in the list, as the native drop-down does.
    const form::PickOutcome opened = form::DiameterOpen(rows(), m_beforePick);
    if (opened.box != m_beforePick) apply(opened.box);
    // Opening the list takes the focus from the text, and Qt then drops the text's selection (from
    // a queued call, after the list is shown); the first key typed into the list, or closing the
    // list, gets it back.
    m_atPopup = boxState();
    QComboBox::showPopup();
    // With no row selected nothing is highlighted, so the first Down lands on the first row, as it
    // does in the closed box.
    highlightCurrentRow();
    rememberBeforePick();
    if (opened.raised) emit Change();
}

void TComboBox::hidePopup() {
    QComboBox::hidePopup();
    RunGuarded([this] {
        const form::BoxState now = boxState();
        const form::BoxState restored = form::SelectionBackAfterOpening(now, m_atPopup);
        if (restored != now) applySelection(restored.selection);
        m_atPopup = {};
    });
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched != view() || !key) return QComboBox::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const form::Keystroke keystroke = KeystrokeOf(*keyEvent);
    const form::ListAction action = form::DiameterListKey(keystroke, true, currentIndex()).action;
    // Each move picks the row it lands on at once, as in the native drop-down the design's list is:
    // the text, the row and the mass per metre follow the highlight, and closing only closes.
    if (event->type() == QEvent::KeyPress && action == form::ListAction::Move && !m_movingThroughList) {
        RunGuarded([this, keyEvent] {
            // The list moves its highlight itself; the key is sent to it here, so that the row it
            // lands on can be picked right after.
            m_movingThroughList = true;
            if (!view()->currentIndex().isValid() && keyEvent->key() == Qt::Key_End) {
                // With nothing highlighted Qt's list starts from its first row whatever the key;
                // End goes to the last one, as in the native drop-down.
                view()->setCurrentIndex(model()->index(count() - 1, modelColumn(), rootModelIndex()));
            } else {
                QCoreApplication::sendEvent(view(), keyEvent);
            }
            m_movingThroughList = false;
            const QModelIndex highlighted = view()->currentIndex();
            if (!highlighted.isValid() || highlighted.row() == currentIndex()) return;
            rememberBeforePick();
            const form::PickOutcome moved = form::DiameterListMove(rows(), m_beforePick, highlighted.row());
            apply(moved.box);
            // What the list shows now is what closing it keeps, selection included.
            m_atPopup = moved.box;
            rememberBeforePick();
            if (moved.raised) emit Change();
        });
        return true;
    }
    // Qt's own Enter would put the row's text back, dropping its selection.
    if (action == form::ListAction::CloseOnHighlight) {
        keyEvent->accept();
        if (event->type() == QEvent::KeyPress) RunGuarded([this] { takeHighlight(); });
        return true;
    }
    // Escape and Tab the popup works itself, and the keys the list takes go to it.
    if (event->type() != QEvent::KeyPress || action != form::ListAction::None) return false;
    RunGuarded([this, keyEvent] {
        QLineEdit* edit = lineEdit();
        const form::BoxState now = boxState();
        const form::BoxState restored = form::SelectionBackAfterOpening(now, m_atPopup);
        if (restored != now) applySelection(restored.selection);
        m_atPopup = {};
        QCoreApplication::sendEvent(edit, keyEvent);
        highlightCurrentRow();
        // The edit has raised its own change; picking the row it highlighted raises none again.
        rememberBeforePick();
    });
    return true;
}

void TComboBox::takeHighlight() {
    const QModelIndex highlighted = view()->currentIndex();
    hidePopup();
    if (!highlighted.isValid()) return;
    setCurrentIndex(highlighted.row());
    picked(highlighted.row());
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

void TComboBox::rememberBeforePick() { m_beforePick = boxState(); }

// The base class has already made the text the row's text.
void TComboBox::picked(int row) {
    if (form::DiameterPick(rows(), m_beforePick, row).raised) emit Change();
    rememberBeforePick();
}

bool TComboBox::handleTextKey(QKeyEvent* event) { return handle(KeystrokeOf(*event)); }

bool TComboBox::handle(const form::Keystroke& keystroke) {
    const form::KeyOutcome outcome = form::DiameterKey(rows(), boxState(), keystroke);
    if (!outcome.consumed) return false;
    apply(outcome.box);
    if (outcome.raised) emit Change();
    return true;
}

std::vector<std::u16string> TComboBox::rows() const {
    std::vector<std::u16string> texts;
    for (int row = 0; row < count(); ++row) texts.push_back(itemText(row).toStdU16String());
    return texts;
}

form::BoxState TComboBox::boxState() const {
    const QLineEdit* edit = lineEdit();
    const int caret = edit->cursorPosition();
    const form::Selection selection = edit->hasSelectedText()
                                          ? form::Selection{edit->selectionStart(), edit->selectionLength(), caret}
                                          : form::Selection{caret, 0, caret};
    return {edit->text().toStdU16String(), selection, currentIndex()};
}

void TComboBox::apply(const form::BoxState& box) {
    // Changing the row makes the combo box put the row's text (or, for none, an empty text) into
    // the edit line; the text and selection the rules gave are put back after it.
    if (box.row != currentIndex()) setCurrentIndex(box.row);
    lineEdit()->setText(QString::fromStdU16String(box.text));
    applySelection(box.selection);
}

void TComboBox::applySelection(const form::Selection& selection) {
    QLineEdit* edit = lineEdit();
    if (selection.length <= 0)
        edit->setCursorPosition(selection.caret);
    else if (selection.caret == selection.start)  // selected from its far end
        edit->setSelection(selection.start + selection.length, -selection.length);
    else
        edit->setSelection(selection.start, selection.length);
}
