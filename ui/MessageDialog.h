#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;

// Shows text in a modal dialog captioned with the application title and returns when it closes.
// Line breaks in the text are "\r\n".
void ShowMessageDialog(const QString& text);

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

private:
    QString m_text;
};
