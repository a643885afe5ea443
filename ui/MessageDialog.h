#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;

// The program's two dialogs: the About dialog (ShowMessageDialog) and the failure box
// (ShowFailureBox). Both are captioned with the application title, read left to right, fit on the
// screen of the active window whatever their text, are centred there, and copy themselves whole on
// Ctrl+C; they share one "OK", one screen choice, one fitting, one centring and one copy handler.

// Shows text in a modal dialog captioned with the application title and returns when it closes.
// Line breaks in the text are "\r\n".
void ShowMessageDialog(const QString& text);

// Shows `text` in the modal critical box the failure reporter uses and returns when the user
// dismisses it. The text is shown as given; the reporter has already added any full stop.
void ShowFailureBox(const QString& text);

// The dialog behind ShowMessageDialog: no icon, the message-box font, one "OK" that is both the
// default and the cancel button, and Ctrl+C copying the whole dialog as text.
class MessageDialog : public QDialog {
    Q_OBJECT

public:
    explicit MessageDialog(const QString& text, QWidget* parent = nullptr);

    // What Ctrl+C puts on the clipboard: caption, text and button caption between divider lines.
    QString ClipboardText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_text;
};
