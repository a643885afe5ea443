// The window's frame on a Wayland compositor that leaves it to the client. Qt's own frame there
// always shows minimise and maximise boxes, whatever the window asks for; this one is the dialog
// border the window has everywhere else: its title and a close box only. A compositor that draws
// frames itself is not asked to use it: Qt then draws none.

#include <QImage>
#include <QPainter>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <utility>

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

#include "TitleBar.h"

namespace {

using QtWaylandClient::QWaylandAbstractDecoration;
using QtWaylandClient::QWaylandInputDevice;

class DialogFrame : public QWaylandAbstractDecoration {
public:
    QMargins margins(MarginsType type) const override {
        return type == ShadowsOnly ? QMargins() : TitleBar::Margins() * Scale();
    }

protected:
    void paint(QPaintDevice* device) override {
        QPainter painter(device);
        painter.scale(Scale(), Scale());
        // The platform window's own state: the application learns of an activation only after
        // the frame has been asked to repaint for it.
        TitleBar::Paint(painter, Surface(), window()->title(), window()->handle()->isActive());
    }

    bool handleMouse(QWaylandInputDevice* input, const QPointF& local, const QPointF&, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers) override {
        const TitleBar::Area area = TitleBar::AreaAt(local / Scale(), Surface());
        const bool handled = area != TitleBar::Area::Client;
        if (area == TitleBar::Area::CloseBox) {
            // Closed on release over the box, as a button is pressed.
            if (isLeftClicked(buttons)) m_pressedOnClose = true;
            if (isLeftReleased(buttons) && std::exchange(m_pressedOnClose, false)) CloseLater();
        } else {
            if (isLeftReleased(buttons)) m_pressedOnClose = false;
            if (area == TitleBar::Area::Caption && isLeftClicked(buttons)) startMove(input, buttons);
        }
        setMouseButtons(buttons);
        return handled;
    }

    bool handleTouch(QWaylandInputDevice* input, const QPointF& local, const QPointF&, QEventPoint::State state,
                     Qt::KeyboardModifiers) override {
        if (state != QEventPoint::Pressed) return false;
        switch (TitleBar::AreaAt(local / Scale(), Surface())) {
        case TitleBar::Area::CloseBox:
            CloseLater();
            return true;
        case TitleBar::Area::Caption:
            startMove(input, Qt::LeftButton);
            return true;
        case TitleBar::Area::Border:
            return true;
        case TitleBar::Area::Client:
            break;
        }
        return false;
    }

private:
    // Closing the window destroys this frame, so it is done once the event is handled, as the
    // compositor's own close request is.
    void CloseLater() {
        QWindow* const frameOf = window();
        QMetaObject::invokeMethod(frameOf, [frameOf] { frameOf->close(); }, Qt::QueuedConnection);
    }

    // Qt draws the frame, and reports the pointer on it, in the surface's own pixels, which leave
    // out the scale the application draws its window at (QT_SCALE_FACTOR). The frame takes that
    // scale too, so that it stays in proportion to the window it frames.
    qreal Scale() const {
        const QPlatformWindow* platform = window() ? window()->handle() : nullptr;
        return platform ? window()->devicePixelRatio() / platform->devicePixelRatio() : 1.0;
    }

    // The whole surface in the frame's unscaled pixels: the window and the frame around it (there
    // are no shadows).
    QSize Surface() const { return window()->size().grownBy(TitleBar::Margins()); }

    bool m_pressedOnClose = false;
};

class DialogFramePlugin : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "rebarcalc-decoration.json")

public:
    QWaylandAbstractDecoration* create(const QString&, const QStringList&) override { return new DialogFrame; }
};

}  // namespace

#include "Decoration.moc"
