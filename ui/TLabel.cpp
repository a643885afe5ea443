#include "TLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "Application.h"

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    FitToText();
    update();
}

void TLabel::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    FitToText();
}

void TLabel::FitToText() {
    if (!m_autoSize) return;
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(m_text), metrics.height());
    if (size == this->size()) return;
    QRect box = geometry();
    const int right = box.right();
    box.setSize(size);
    if (layoutDirection() == Qt::RightToLeft) box.moveRight(right);
    setGeometry(box);
}

void TLabel::paintEvent(QPaintEvent*) {
    guarded([this] {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setClipRect(rect());
        const QFontMetrics metrics(font());
        const int x = layoutDirection() == Qt::RightToLeft ? width() - metrics.horizontalAdvance(m_text) : 0;
        painter.drawText(x, metrics.ascent(), m_text);
    })();
}

void TLabel::changeEvent(QEvent* event) {
    guarded([this, event] {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) FitToText();
        QWidget::changeEvent(event);
    })();
}
