#pragma once

#include <QPushButton>

// A push button that is never the window's default: Enter or Return without Shift, Ctrl or Alt
// clicks it only while it has the focus (QPushButton alone reacts to Space only).
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
