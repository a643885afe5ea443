#pragma once

#include <QString>
#include <QWidget>

// Text painted on the window's surface: no focus, no mouse, no frame. Self-sizing (the default) makes
// it exactly as wide as its text and as high as the font; with self-sizing off it keeps its width and
// cuts what does not fit. Under right-to-left reading a self-sizing label keeps its right edge and a
// fixed one aligns its text right, cutting on the left.
class TLabel : public QWidget {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitToText();

    QString m_text;
    bool m_autoSize = true;
};
