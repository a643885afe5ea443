/*
 * Paints the string handed to place(), kept apart from text(), which goes whole into the tooltip;
 * an unchanged string asks for no repaint.
 */
#include "TLabel.h"

#include <QPainter>

#include "Guard.h"

TLabel::TLabel(QWidget* parent) : TCustomLabel(parent) {}

int TLabel::TextWidth(const QFontMetrics& metrics, const QString& text) {
    // right() is the last inked column, so ink ending at 40 needs 41 pixels even if the advance is
    // 40.
    return qMax(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right() + 1);
}

void TLabel::place(const QRect& box, const QString& shown) {
    if (box != geometry()) setGeometry(box);
    setToolTip(text());
    if (shown != m_shown) {
        m_shown = shown;
        update();
    }
}

void TLabel::paintEvent(QPaintEvent*) {
    RunGuarded([this] {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setClipRect(rect());
        const QFontMetrics metrics(font());
        const int x = layoutDirection() == Qt::RightToLeft ? width() - TextWidth(metrics, m_shown) : 0;
        painter.drawText(x, metrics.ascent(), m_shown);
    });
}
