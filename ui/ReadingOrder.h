#pragma once

#include <Qt>

class QLineEdit;

// Where a control's text starts under the window's reading order. Qt aligns a text by the
// direction of the text itself, so numbers would sit at the left of a right-to-left box; an
// absolute alignment puts every text where the reading order starts.
inline Qt::Alignment ReadingOrderStart(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft;
}

// What every text box shares, the diameter box's edit line included: its text starts where the
// reading order starts. How much text each takes is form's (form::TextLimit), set by the window.
void ApplyBoxSettings(QLineEdit& edit);

// Aligns the edit's text to the start of its reading order; call again when its direction changes.
void FollowReadingOrder(QLineEdit& edit);
