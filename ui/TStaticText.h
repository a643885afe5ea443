#pragma once

#include "TCustomLabel.h"

// A static text with a window of its own, lying above the painted labels. Self-sizing keeps the
// designed box and only widens it (or lets it grow downwards) when the running font needs more
// room, so a caption is never cut. A single border is a thin plain line.
class TStaticText : public TCustomLabel {
    Q_OBJECT

public:
    explicit TStaticText(QWidget* parent = nullptr);

    void setSingleBorder(bool single);

    void Fit() override;
};
