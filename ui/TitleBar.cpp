/*
 * Draws a window's frame and tells which part of it a point lies in. Margins() and CloseBox()
 * supply the geometry to both AreaAt() and Paint(), so what is drawn and what is hit stay in step.
 * Nothing is stored: each call works from the surface size given to it.
 */
#include "TitleBar.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>

namespace {

constexpr int kBorder = 4;
constexpr int kBarHeight = 26;
constexpr int kBoxSize = 18;
constexpr int kBoxGap = 4;  // between the close box and the right border
constexpr int kTitleIndent = 6;
constexpr int kTitlePixels = 12;

}  // namespace

namespace TitleBar {

QMargins Margins() { return {kBorder, kBarHeight, kBorder, kBorder}; }

// On a surface 300 wide the box starts at x = 300 - 4 - 4 - 18 = 274 and y = (26 - 18) / 2 = 4.
QRect CloseBox(QSize surface) {
    return {surface.width() - kBorder - kBoxGap - kBoxSize, (kBarHeight - kBoxSize) / 2, kBoxSize, kBoxSize};
}

Area AreaAt(QPointF point, QSize surface) {
    const QRectF client = QRectF(QPointF(0, 0), QSizeF(surface)).marginsRemoved(Margins().toMarginsF());
    if (client.contains(point)) return Area::Client;
    if (QRectF(CloseBox(surface)).contains(point)) return Area::CloseBox;
    // The close box lies within the bar, hence its earlier test. The bar's top 4 pixels resize as
    // Border: y = 3 is Border, y = 4 Caption.
    const bool inBar = point.y() >= kBorder && point.y() < kBarHeight && point.x() >= kBorder &&
                       point.x() < surface.width() - kBorder;
    return inBar ? Area::Caption : Area::Border;
}

void Paint(QPainter& painter, QSize surface, const QString& title, bool active) {
    const QPalette palette = QGuiApplication::palette();
    const QColor ink = palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const QRect whole(QPoint(0, 0), surface);
    const QRect client = whole.marginsRemoved(Margins());

    painter.save();
    // Only the frame is painted: the client area is the window's own.
    const QRegion frame = QRegion(whole).subtracted(QRegion(client));
    painter.setClipRegion(frame);
    painter.fillRect(whole, palette.color(QPalette::Active, QPalette::Window));
    painter.setPen(palette.color(QPalette::Active, QPalette::Shadow));
    // With a one-pixel pen drawRect reaches one pixel past the width and height, so this outline
    // is shrunk to stay on the surface, and the next one lands just outside the client, where the
    // clip lets it show.
    painter.drawRect(whole.adjusted(0, 0, -1, -1));
    painter.setPen(palette.color(QPalette::Active, QPalette::Mid));
    painter.drawRect(client.adjusted(-1, -1, 0, 0));

    const QRect box = CloseBox(surface);
    QFont font = QGuiApplication::font();
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    // At 300 wide the title gets 274 - 4 - 4 - 6 = 260 pixels from x = 10, ending 4 short of the
    // close box.
    const QRect titleRect(kBorder + kTitleIndent, kBorder, box.left() - kBoxGap - kBorder - kTitleIndent,
                          kBarHeight - kBorder);
    const QString shown = QFontMetrics(font).elidedText(title, Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    // The close box: a cross, as the platform dialogs draw it.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen cross(ink, 2);
    cross.setCapStyle(Qt::FlatCap);
    painter.setPen(cross);
    const QRectF arms = QRectF(box).adjusted(5, 5, -5, -5);
    painter.drawLine(arms.topLeft(), arms.bottomRight());
    painter.drawLine(arms.bottomLeft(), arms.topRight());
    painter.restore();
}

}  // namespace TitleBar
