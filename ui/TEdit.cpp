#include "TEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "Application.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    guarded([this, event] {
        QLineEdit::focusInEvent(event);
        // Entering the box by keyboard, or the window's first activation, selects everything so that
        // typing replaces it. The focus coming back when the window is reactivated, or after a
        // context menu, leaves the caret and selection as the user left them.
        const Qt::FocusReason reason = event->reason();
        const bool firstTime = !m_hadFocus;
        m_hadFocus = true;
        if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) return;
        if (reason == Qt::ActiveWindowFocusReason && !firstTime) return;
        selectAll();
    })();
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    guarded([this, event] {
        if (event->button() == Qt::LeftButton) m_leftPressed = true;
        QLineEdit::mousePressEvent(event);
    })();
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    guarded([this, event] {
        QLineEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton) return;
        const bool clicked = m_leftPressed && rect().contains(event->position().toPoint());
        m_leftPressed = false;
        if (clicked) emit Click();
    })();
}
