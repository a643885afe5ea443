#include "TEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>

#include <limits>

#include "Application.h"
#include "ReadingOrder.h"

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    ApplyBoxSettings(*this);
}

void TEdit::ApplyBoxSettings(QLineEdit& edit) {
    // Qt's default of 32767 characters would cut a long paste silently, and the failure box would
    // then quote a text the user never typed.
    edit.setMaxLength(std::numeric_limits<int>::max());
    FollowReadingOrder(edit);
}

void TEdit::FollowReadingOrder(QLineEdit& edit) {
    edit.setAlignment(ReadingOrderStart(edit.layoutDirection()) | Qt::AlignVCenter);
}

int TEdit::OwnHeight(const QFontMetrics& metrics) {
    // Four pixels of frame and margin above and below the text, as the boxes were drawn.
    return metrics.height() + 8;
}

void TEdit::changeEvent(QEvent* event) {
    runGuarded([this, event] {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange) FollowReadingOrder(*this);
    });
}

void TEdit::focusInEvent(QFocusEvent* event) {
    runGuarded([this, event] {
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
    });
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    runGuarded([this, event] {
        if (event->button() == Qt::LeftButton) m_leftPressed = true;
        QLineEdit::mousePressEvent(event);
    });
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    runGuarded([this, event] {
        QLineEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton) return;
        const bool clicked = m_leftPressed && rect().contains(event->position().toPoint());
        m_leftPressed = false;
        if (clicked) emit Click();
    });
}
