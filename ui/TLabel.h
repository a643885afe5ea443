#pragma once

#include <utility>

#include "TCustomLabel.h"

// A result label, painted beneath every control that has a window of its own. Self-sizing (the
// default) makes it exactly as wide as its text and as high as the font; a fixed one keeps its
// width while the text fits. Under right-to-left reading it grows leftwards and aligns right.
//
// A result must never be mistaken for a shorter number, so the label watches what lies above it
// in its row. While the text fits beside the designed edge the label grows from it as drawn;
// where it would run under a caption it slides into the free part of its row just far enough (the
// captions sit to the left of the values, so under right-to-left reading this is what keeps a
// two-digit count readable); a text longer than the whole free part is cut visibly, with "…"
// where it is cut (at the end, or at the start under right-to-left reading). text(), the tooltip
// and the accessible name stay the whole text.
class TLabel : public TCustomLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    // What is painted: the text, or the text cut visibly.
    QString shownText() const { return m_shown; }

    // The span of the row (parent coordinates, right edge exclusive) the label may never leave:
    // the window's inner frame.
    void setBounds(int left, int right);

    void Fit() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // How far the label may reach along its row (right edge exclusive): up to the nearest control
    // above it in the stacking order, and never past its bounds.
    std::pair<int, int> room() const;

    QString m_shown;
    int m_boundLeft = 0;
    int m_boundRight = QWIDGETSIZE_MAX;
};
