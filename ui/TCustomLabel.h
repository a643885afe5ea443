#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

// What the window's two kinds of caption share: a plain-text QLabel (so screen readers get its
// text, and a change of text is announced) that never takes the focus and is painted opaque on the
// window's background. Where it lies is the window's layout to say.
//
// A result (a TLabel) can be selected with the mouse and copied with Ctrl+C or its context menu's
// «Копировать». That needs the keyboard, so a click gives a result the focus; Tab never does.
class TCustomLabel : public QLabel {
    Q_OBJECT

public:
    explicit TCustomLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText so that every change of text is announced as an edit.
    void setText(const QString& text);

protected:
    // Whether the user can select the text with the mouse and copy it (a result can; a caption not).
    virtual bool selectable() const { return false; }
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FollowReadingOrder();
    void ShowCopyMenu(const QPoint& where);

};
