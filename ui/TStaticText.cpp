/*
 * Switches a caption's plain one-pixel frame on or off through QFrame.
 */
#include "TStaticText.h"

TStaticText::TStaticText(QWidget* parent) : TCustomLabel(parent) {}

void TStaticText::setSingleBorder(bool single) {
    setFrameStyle(single ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}
