#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

// What the window's two kinds of caption share: a plain-text QLabel (so screen readers get its
// text, and a change of text is announced) that never takes the focus, is painted opaque on the
// window's background, and refits itself whenever its text, font or reading direction changes (a
// result excepted: the window fits those, as only it knows what lies around them).
// Positions are never mirrored: under right-to-left reading a box that changes width keeps its
// right edge, otherwise its left edge.
//
// A result (a TLabel) can be selected with the mouse and copied with Ctrl+C or its context menu's
// «Копировать». That needs the keyboard, so a click gives a result the focus; Tab never does.
class TCustomLabel : public QLabel {
    Q_OBJECT

public:
    explicit TCustomLabel(QWidget* parent = nullptr);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // The box as laid out; the fitted box grows or shrinks from it.
    void setDesignedGeometry(const QRect& box);
    QRect DesignedGeometry() const { return m_designed; }

    // Hides QLabel::setText so that every change of text refits the box.
    void setText(const QString& text);

    // Fits the box to the text, on every change of text, font or direction.
    virtual void Fit() = 0;

protected:
    // Whether the user can select the text with the mouse and copy it (a result can; a caption not).
    virtual bool selectable() const { return false; }
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FollowReadingOrder();
    void ShowCopyMenu(const QPoint& where);

    QRect m_designed;
    bool m_autoSize = true;
};
