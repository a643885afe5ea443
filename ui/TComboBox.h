#pragma once

#include <QComboBox>
#include <QString>

class QKeyEvent;

// The diameter box: an editable drop-down list whose typing completes to the first row that begins
// with the typed text. Qt's own completer differs in when a change is raised and what is selected,
// so the rules are implemented here.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    // The popup is where a pick by mouse starts, so what it may change is remembered here.
    void showPopup() override;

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
    // Completes typed text to the first row that begins with the search text; false when none
    // does and the text is to be typed as it is.
    bool complete(const QString& typed);
    void backspace();
    void picked(int row);
    // Clearing the row makes the combo box empty its text; the text and caret are put back.
    void clearRowKeeping(const QString& text, int caret);
    void rememberBeforePick();
    // The list's highlight follows the row the text selected.
    void highlightCurrentRow();

    // A pick compares against the row and text the box had when the pick began.
    int m_rowBeforePick = -1;
    QString m_textBeforePick;
    const QObject* m_filteredView = nullptr;
    // The text and its selection (start, length, caret) as they were when the list opened.
    QString m_textAtPopup;
    struct Selection {
        int start = 0;
        int length = 0;
        int caret = 0;
    } m_selectionAtPopup;
};
