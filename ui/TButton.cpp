/*
 * Makes a button click on plain Enter while focused, and passes other keys to QPushButton, all
 * under the failure guard.
 */
#include "TButton.h"

#include <QKeyEvent>

#include "Guard.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    RunGuarded([this, event] {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // The keypad modifier is not tested, since the keypad's Enter carries it.
        const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (enter && plain) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    });
}
