/*
 * Fits a caption by handing its designed box and sizeHint() to form::CaptionRect, moving the
 * widget only if the result differs.
 */
#include "TStaticText.h"

#include "form/Density.h"

TStaticText::TStaticText(QWidget* parent) : TCustomLabel(parent) {}

void TStaticText::setSingleBorder(bool single) {
    setFrameStyle(single ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}

void TStaticText::Fit() {
    const QRect designed = DesignedGeometry();
    // Null means zero width and height, as before setDesignedGeometry, when a new text or font can
    // already call Fit.
    if (designed.isNull()) return;
    const QSize needed = sizeHint();
    const form::Rect box = form::CaptionRect({designed.x(), designed.y(), designed.width(), designed.height()},
                                             autoSize(), needed.width(), needed.height(),
                                             layoutDirection() == Qt::RightToLeft);
    const QRect fitted(box.left, box.top, box.width, box.height);
    if (fitted != geometry()) setGeometry(fitted);
}
