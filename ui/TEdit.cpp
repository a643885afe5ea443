#include "TEdit.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include "Guard.h"
#include "ReadingOrder.h"

#include "form/Focus.h"

namespace {

// Qt lays out and draws a box's whole text whenever any of it is painted, so a box holding a long
// paste (a megabyte costs about a tenth of a second) would repaint it twice a second for the caret
// to blink. From this length on, the box with the focus keeps its caret on instead, and an idle
// window stays idle. The blink is an application setting; only the box with the focus has a caret,
// so changing it for that box's time changes nothing elsewhere.
constexpr qsizetype kSteadyCaretLength = 10000;

// The blink period the user had before a long box took the focus.
int g_userFlashTime = 0;

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    ApplyBoxSettings(*this);
    connect(this, &QLineEdit::textChanged, this, Guarded([this] { FollowTextLength(); }));
}

TEdit::~TEdit() {
    if (m_steadyCaret) QGuiApplication::styleHints()->setCursorFlashTime(g_userFlashTime);
}

void TEdit::FollowTextLength() {
    const bool steady = hasFocus() && text().size() >= kSteadyCaretLength;
    if (steady == m_steadyCaret) return;
    m_steadyCaret = steady;
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady) {
        g_userFlashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else {
        hints->setCursorFlashTime(g_userFlashTime);
    }
}

void TEdit::changeEvent(QEvent* event) {
    RunGuarded([this, event] {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange) FollowReadingOrder(*this);
    });
}

void TEdit::focusInEvent(QFocusEvent* event) {
    RunGuarded([this, event] {
        QLineEdit::focusInEvent(event);
        FollowTextLength();
        // Whether typing replaces the text is form's rule; Qt tells the cause of the focus.
        form::FocusCause cause = form::FocusCause::Keyboard;
        switch (event->reason()) {
        case Qt::MouseFocusReason: cause = form::FocusCause::Mouse; break;
        case Qt::PopupFocusReason: cause = form::FocusCause::Popup; break;
        case Qt::ActiveWindowFocusReason: cause = form::FocusCause::WindowActivated; break;
        default: break;
        }
        const bool hadFocus = m_hadFocus;
        m_hadFocus = true;
        if (form::SelectsAllOnFocus(cause, hadFocus)) selectAll();
    });
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    RunGuarded([this, event] {
        QLineEdit::focusOutEvent(event);
        FollowTextLength();
    });
}

void TEdit::mousePressEvent(QMouseEvent* event) {
    RunGuarded([this, event] {
        if (event->button() == Qt::LeftButton) m_leftPressed = true;
        QLineEdit::mousePressEvent(event);
    });
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    RunGuarded([this, event] {
        QLineEdit::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton) return;
        const bool clicked = m_leftPressed && rect().contains(event->position().toPoint());
        m_leftPressed = false;
        if (clicked) emit Click();
    });
}
