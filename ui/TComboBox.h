#pragma once

#include <QComboBox>
#include <QString>

#include <string>
#include <vector>

#include "form/Completion.h"

class QKeyEvent;

// The diameter box: an editable drop-down list whose typing completes to the first row that begins
// with the typed text. Qt's own completer differs in when a change is raised and what is selected,
// so the box follows the toolkit-free rules (form/Completion.h) and keeps only the Qt plumbing
// here: the open list, input-method commits and the list's highlight.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    // The popup is where a pick by mouse starts, so what it may change is remembered here.
    void showPopup() override;
    void hidePopup() override;

signals:
    // Raised for a picked row, a completed or typed character, Backspace and any other edit.
    void Change();

protected:
    // While the list is open it has the keyboard; keys that edit the text are handed on to the
    // text, so they work the same with the list open or closed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Every key press the text receives lands here, whether it was sent to the line edit itself or
    // forwarded to it by the combo box. Returns true when the key was consumed.
    bool handleTextKey(QKeyEvent* event);
    // Works a key (or text an input method committed) by the diameter box's rules; false when the
    // rules leave it to the line edit.
    bool handle(const form::Keystroke& keystroke);
    void picked(int row);
    // Closes the open list and makes its highlighted row the selected one.
    void takeHighlight();
    void rememberBeforePick();
    // The list's highlight follows the row the text selected.
    void highlightCurrentRow();

    std::vector<std::u16string> rows() const;
    form::BoxState boxState() const;
    void apply(const form::BoxState& box);
    void applySelection(const form::Selection& selection);

    // A pick compares against the box as it was when the pick began.
    form::BoxState m_beforePick;
    const QObject* m_filteredView = nullptr;
    // The box as it was when the list opened.
    form::BoxState m_atPopup;
    // Set while a key that moves through the open list is handed to it from the event filter.
    bool m_movingThroughList = false;
};
