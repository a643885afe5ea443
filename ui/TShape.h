#pragma once

#include <QBrush>
#include <QPen>
#include <QWidget>

// A painted rectangle: the brush fills it and the pen draws its outline inside its edges. With a
// clear pen (Qt::NoPen) the brush fills the whole rectangle. Brush white and pen black 1 px unless
// set otherwise.
class TShape : public QWidget {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);

    void setBrush(const QBrush& brush);
    void setPen(const QPen& pen);
    QBrush brush() const { return m_brush; }
    QPen pen() const { return m_pen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_brush{Qt::white};
    QPen m_pen{Qt::black, 1};
};
