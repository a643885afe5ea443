#include "TLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "Application.h"

TLabel::TLabel(QWidget* parent) : TCustomLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLabel::setBounds(int left, int right) {
    m_boundLeft = left;
    m_boundRight = right;
    Fit();
}

std::pair<int, int> TLabel::Room() const {
    int left = m_boundLeft;
    int right = m_boundRight;
    const QWidget* window = parentWidget();
    if (!window) return {left, right};
    const QRect designed = DesignedGeometry();
    const int top = designed.top();
    const int bottom = designed.top() + height() - 1;
    // Children are stacked in creation order, so only those after this label are drawn over it.
    // Other labels never overlap a label's row, and hidden controls hide nothing.
    bool above = false;
    for (const QObject* child : window->children()) {
        if (child == this) {
            above = true;
            continue;
        }
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (!above || !sibling || qobject_cast<const TLabel*>(sibling) || sibling->isHidden()) continue;
        const QRect box = sibling->geometry();
        if (box.bottom() < top || box.top() > bottom) continue;
        if (box.right() < designed.right()) left = qMax(left, box.right() + 1);
        if (box.left() > designed.left()) right = qMin(right, box.left());
    }
    return {left, right};
}

void TLabel::Fit() {
    const QRect designed = DesignedGeometry();
    if (designed.isNull()) return;
    const QString text = this->text();
    const QFontMetrics metrics(font());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const auto [roomLeft, roomRight] = Room();
    const int room = rightToLeft ? designed.right() + 1 - roomLeft : roomRight - designed.left();

    const int needed = metrics.horizontalAdvance(text);
    // The side bearing on the side that grows is blank, so it may lie under a neighbour; this
    // keeps "15" whole where its room is one pixel short of its advance.
    int bearing = 0;
    if (!text.isEmpty()) bearing = rightToLeft ? metrics.leftBearing(text.front()) : metrics.rightBearing(text.back());
    const bool whole = needed - qMax(0, bearing) <= room;

    int width = AutoSize() ? needed : qMax(designed.width(), needed);
    QString shown = text;
    if (!whole) {
        width = AutoSize() ? qMax(0, room) : qMax(designed.width(), room);
        shown = metrics.elidedText(text, rightToLeft ? Qt::ElideLeft : Qt::ElideRight, qMax(0, room));
    }
    Resize(width, AutoSize() ? metrics.height() : designed.height());
    setToolTip(text);
    if (shown != m_shown) {
        m_shown = shown;
        update();
    }
}

void TLabel::paintEvent(QPaintEvent*) {
    runGuarded([this] {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setClipRect(rect());
        const QFontMetrics metrics(font());
        const int x = layoutDirection() == Qt::RightToLeft ? width() - metrics.horizontalAdvance(m_shown) : 0;
        painter.drawText(x, metrics.ascent(), m_shown);
    });
}
