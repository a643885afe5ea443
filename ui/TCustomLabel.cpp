#include "TCustomLabel.h"

#include <QAccessible>
#include <QEvent>

#include "Application.h"
#include "ReadingOrder.h"

TCustomLabel::TCustomLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    FollowReadingOrder();
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
}

void TCustomLabel::FollowReadingOrder() {
    setAlignment(ReadingOrderStart(layoutDirection()) | Qt::AlignTop);
}

void TCustomLabel::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    Fit();
}

void TCustomLabel::setDesignedGeometry(const QRect& box) {
    m_designed = box;
    setGeometry(box);
    Fit();
}

void TCustomLabel::setText(const QString& text) {
    const QString old = QLabel::text();
    if (text == old) return;
    // QLabel announces the new name; readers that follow the text want the edit itself.
    QLabel::setText(text);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update(this, 0, old, text);
        QAccessible::updateAccessibility(&update);
    }
    Fit();
}

void TCustomLabel::Resize(int width, int height) {
    QRect box = m_designed;
    box.setSize(QSize(width, height));
    if (layoutDirection() == Qt::RightToLeft) box.moveRight(m_designed.right());
    if (box != geometry()) setGeometry(box);
}

void TCustomLabel::changeEvent(QEvent* event) {
    runGuarded([this, event] {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange) FollowReadingOrder();
        if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) Fit();
    });
}
