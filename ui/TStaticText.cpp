#include "TStaticText.h"

TStaticText::TStaticText(QWidget* parent) : TCustomLabel(parent) {}

void TStaticText::setSingleBorder(bool single) {
    setFrameStyle(single ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}

void TStaticText::Fit() {
    if (!autoSize() || DesignedGeometry().isNull()) return;
    const QSize needed = sizeHint();
    Resize(qMax(DesignedGeometry().width(), needed.width()), qMax(DesignedGeometry().height(), needed.height()));
}
