#pragma once

#include <Qt>

// Where a control's text starts under the window's reading order. Qt aligns a text by the
// direction of the text itself, so numbers would sit at the left of a right-to-left box; an
// absolute alignment puts every text where the reading order starts.
inline Qt::Alignment ReadingOrderStart(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft;
}
