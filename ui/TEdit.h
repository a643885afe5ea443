#pragma once

#include <QLineEdit>

// A single-line text box. It selects its whole text when it gains the focus other than by a mouse
// press, and raises Click when the left button is pressed in it and released inside it.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_leftPressed = false;
    bool m_hadFocus = false;
};
