#pragma once

#include <QFontMetrics>
#include <QRect>

#include "TLabel.h"

namespace uitest {

// Where a result's painted text has ink, in the window's coordinates: from the label's left edge,
// or under right-to-left reading flush with its right edge.
inline QRect InkOf(const TLabel& label) {
    const QFontMetrics metrics(label.font());
    const QString shown = label.shownText();
    const QRect ink = metrics.tightBoundingRect(shown);
    const int origin = label.layoutDirection() == Qt::RightToLeft
                           ? label.width() - qMax(metrics.horizontalAdvance(shown), ink.right() + 1)
                           : 0;
    return ink.translated(label.x() + origin, label.y() + metrics.ascent());
}

}  // namespace uitest
