#pragma once

#include <QFontMetrics>

#include "TCustomLabel.h"

// A result label, painted beneath every control that has a window of its own. Where it goes and
// what of its text is painted is the window's to decide (a result may have to slide or be cut
// visibly, depending on what lies around it): the label shows what it is given. Its text(), the
// tooltip and the accessible name stay the whole text. Under right-to-left reading the painted text
// aligns right.
class TLabel : public TCustomLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    // What is painted: the text, or the text cut visibly.
    QString shownText() const { return m_shown; }

    // Puts the label at `box` (parent coordinates) and paints `shown` there.
    void place(const QRect& box, const QString& shown);

    // The room `text` needs: its advance, or more where the last glyph's ink reaches past it (Qt
    // rounds the advance, and a digit can end a fraction of a pixel further), so no pixel is clipped.
    static int TextWidth(const QFontMetrics& metrics, const QString& text);

protected:
    bool selectable() const override { return true; }
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_shown;
};
