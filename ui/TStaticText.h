#pragma once

#include "TCustomLabel.h"

// A static text with a window of its own, lying above the painted labels. It sizes itself as form's
// CaptionRect says, from the room its text needs in the running font. A single border is a thin
// plain line.
class TStaticText : public TCustomLabel {
    Q_OBJECT

public:
    explicit TStaticText(QWidget* parent = nullptr);

    void setSingleBorder(bool single);

    void Fit() override;
};
