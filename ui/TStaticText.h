#pragma once

#include <QLabel>

// A static text with a window of its own; never takes the focus. Self-sizing keeps the designed box
// and only widens it when the running font needs more room, so the text is never cut. A single
// border is a thin plain line.
class TStaticText : public QLabel {
    Q_OBJECT

public:
    explicit TStaticText(QWidget* parent = nullptr);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize) { m_autoSize = autoSize; }
    void setSingleBorder(bool single);

    // Widens the box when the text needs more than it has (and grows it downwards if the font is
    // taller); under right-to-left reading the right edge stays.
    void FitToText();

private:
    bool m_autoSize = true;
};
