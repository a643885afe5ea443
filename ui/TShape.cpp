#include "TShape.h"

#include <QPainter>

#include "Guard.h"

TShape::TShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TShape::setBrush(const QBrush& brush) {
    m_brush = brush;
    update();
}

void TShape::setPen(const QPen& pen) {
    m_pen = pen;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    RunGuarded([this] {
        QPainter painter(this);
        painter.fillRect(rect(), m_brush);
        if (m_pen.style() == Qt::NoPen) return;
        // The outline lies inside the rectangle, one pixel per unit of pen width (a width of 0 still
        // draws one). Filled edge strips give exact pixels, so a 1-pixel-wide shape is a solid line.
        const int thickness = qMax(1, m_pen.width());
        for (int i = 0; i < thickness; ++i) {
            const QRect ring = rect().adjusted(i, i, -i, -i);
            if (ring.isEmpty()) break;
            painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), m_pen.color());
            painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), m_pen.color());
            painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), m_pen.color());
            painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), m_pen.color());
        }
    });
}
