#include "TStaticText.h"

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
}

void TStaticText::setSingleBorder(bool single) {
    setFrameStyle(single ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}

void TStaticText::FitToText() {
    if (!m_autoSize) return;
    const QSize needed = sizeHint();
    QRect box = geometry();
    const int right = box.right();
    box.setWidth(qMax(box.width(), needed.width()));
    box.setHeight(qMax(box.height(), needed.height()));
    if (layoutDirection() == Qt::RightToLeft) box.moveRight(right);
    setGeometry(box);
}
