#include "TLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include "Guard.h"

namespace {

// What a result that had to move keeps clear of the control beside it: under right-to-left
// reading a caption's text ends at its box's edge, and a number touching it would read as one word.
constexpr int kClearance = 2;

// The room a text needs: its advance, or more where the last glyph's ink reaches past it (Qt
// rounds the advance, and a digit can end a fraction of a pixel further), so no pixel is clipped.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    return qMax(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right() + 1);
}

}  // namespace

TLabel::TLabel(QWidget* parent) : TCustomLabel(parent) {}

void TLabel::setBounds(int left, int right) {
    m_boundLeft = left;
    m_boundRight = right;
    Fit();
}

std::pair<int, int> TLabel::room() const {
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
        // A control that begins before the label is on its left, however far a wide font stretched
        // it (a caption can reach over the whole designed label); any other is on its right.
        if (box.left() < designed.left())
            left = qMax(left, box.right() + 1 + kClearance);
        else
            right = qMin(right, box.left() - kClearance);
    }
    return {left, right};
}

void TLabel::Fit() {
    const QRect designed = DesignedGeometry();
    if (designed.isNull()) return;
    const QString text = this->text();
    const QFontMetrics metrics(font());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const auto [roomLeft, roomRight] = room();

    // The designed edge stays while the text fits beside it; otherwise the label slides into the
    // free part of its row just far enough, and only a text longer than the whole free part is cut.
    const int needed = TextWidth(metrics, text);
    const int width = autoSize() ? needed : qMax(designed.width(), needed);
    int left = rightToLeft ? designed.right() + 1 - width : designed.left();
    left = qMax(roomLeft, qMin(left, roomRight - width));
    QRect box(left, designed.top(), width, autoSize() ? metrics.height() : designed.height());
    QString shown = text;
    if (width > roomRight - roomLeft) {
        box.setLeft(roomLeft);
        box.setRight(roomRight - 1);
        shown = metrics.elidedText(text, rightToLeft ? Qt::ElideLeft : Qt::ElideRight, box.width());
        // The cut text's own ink may still reach a pixel further; cut a little more where it does.
        for (int limit = box.width() - 1; limit > 0 && TextWidth(metrics, shown) > box.width(); --limit)
            shown = metrics.elidedText(text, rightToLeft ? Qt::ElideLeft : Qt::ElideRight, limit);
    }
    if (box != geometry()) setGeometry(box);
    setToolTip(text);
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
