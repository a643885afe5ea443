#pragma once

#include "TCustomLabel.h"

// A static text with a window of its own, lying above the painted labels. A single border is a thin
// plain line.
class TStaticText : public TCustomLabel {
    Q_OBJECT

public:
    explicit TStaticText(QWidget* parent = nullptr);

    void setSingleBorder(bool single);
};
