// The window's frame on a compositor that leaves frames to the client (Weston): the program's own
// dialog border with its title and a close box only, and that close box closing the window. Weston
// runs in a window of a virtual X server here, so its screen can be read back and its pointer
// driven through X.

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <optional>

#include "TitleBar.h"
#include "Unit1.h"
#include "WindowTestMain.h"
#include "x11_windows.h"

namespace {

// Weston's screen as the X server it runs on shows it.
QImage ScreenOf(x11::Display* display) {
    const std::optional<x11::Picture> picture = x11::Grab(display);
    if (!picture) return {};
    return QImage(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width, picture->height,
                  QImage::Format_RGB32)
        .copy();
}

// Where `bar` appears in `screen` pixel for pixel, if it does.
std::optional<QPoint> Find(const QImage& screen, const QImage& bar) {
    for (int top = 0; top + bar.height() <= screen.height(); ++top) {
        for (int left = 0; left + bar.width() <= screen.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < bar.height(); ++y)
                for (int x = 0; same && x < bar.width(); ++x) same = screen.pixel(left + x, top + y) == bar.pixel(x, y);
            if (same) return QPoint(left, top);
        }
    }
    return std::nullopt;
}

// The title bar as the frame paints it for a window of this size, active or not, in the screen's
// pixels: the frame takes the scale the application draws at.
QImage BarOf(const QWindow& window, bool active) {
    const QSize surface = window.size().grownBy(TitleBar::Margins());
    const qreal scale = window.devicePixelRatio();
    QImage whole(surface * scale, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    QPainter painter(&whole);
    painter.scale(scale, scale);
    TitleBar::Paint(painter, surface, window.title(), active);
    painter.end();
    return whole.copy(0, 0, whole.width(), qRound(TitleBar::Margins().top() * scale)).convertToFormat(QImage::Format_RGB32);
}

// Runs xdotool on Weston's X server; true when it did what it was asked.
bool XDoTool(const QByteArray& xDisplay, const QStringList& arguments) {
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(xDisplay));
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Puts Weston's pointer at `point` of its screen: Weston's X11 seat takes an absolute position only
// as the pointer enters its window, so the pointer leaves the window first.
bool PointAt(const QByteArray& xDisplay, QPoint point) {
    const QStringList outside = QString::fromLocal8Bit(qgetenv("WESTON_X11_OUTSIDE")).split(u' ');
    return outside.size() == 2 && XDoTool(xDisplay, {QStringLiteral("mousemove"), outside[0], outside[1]}) &&
           XDoTool(xDisplay, {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

}  // namespace

class WaylandFrameTest : public QObject {
    Q_OBJECT

private slots:
    void frameHasTitleAndCloseBoxOnly() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        const QByteArray xDisplay = qgetenv("WESTON_X11_DISPLAY");
        QVERIFY2(!xDisplay.isEmpty(), "run through run_in_weston.sh --x11");
        const x11::DisplayPtr display = x11::OpenDisplay(xDisplay.constData());
        QVERIFY(display);

        // Weston draws its pointer on its screen, so it is parked on the panel, where no window is
        // placed, before the bar is looked for pixel for pixel.
        QVERIFY(PointAt(xDisplay, QPoint(ScreenOf(display.get()).width() / 2, 8)));

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The frame in use is the program's: Qt's own has other margins.
        QCOMPARE(form.windowHandle()->frameMargins(), TitleBar::Margins());

        // On the screen, pixel for pixel, the bar the frame paints: the title and a close box.
        const QImage active = BarOf(*form.windowHandle(), true);
        const QImage inactive = BarOf(*form.windowHandle(), false);
        std::optional<QPoint> at;
        QImage screen;
        const bool shown = QTest::qWaitFor([&] {
            screen = ScreenOf(display.get());
            at = Find(screen, active);
            if (!at) at = Find(screen, inactive);
            return at.has_value();
        }, 10000);
        if (!shown) screen.save(QStringLiteral("wayland_frame_screen.png"));
        QVERIFY2(shown, "the frame's title bar is not on the screen (see wayland_frame_screen.png)");

        // The click waits until the screen shows the pointer's sprite over the close box: a click sent
        // before Weston has the pointer there lands wherever its own pointer happens to be.
        const QRect box0 = TitleBar::CloseBox(form.windowHandle()->size().grownBy(TitleBar::Margins()));
        const QPoint box = *at + (QPointF(box0.center()) * form.windowHandle()->devicePixelRatio()).toPoint();
        QVERIFY(PointAt(xDisplay, box));
        const QImage bar = screen.copy(QRect(*at, active.size()));
        const QRect sprite(box, QSize(4, 4));
        const bool pointed = QTest::qWaitFor([&] {
            screen = ScreenOf(display.get());
            return screen.copy(sprite) != bar.copy(sprite.translated(-*at));
        }, 10000);
        if (!pointed) screen.save(QStringLiteral("wayland_frame_screen.png"));
        QVERIFY2(pointed, "the pointer is not on the close box (see wayland_frame_screen.png)");
        QVERIFY(XDoTool(xDisplay, {QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
    }
};

WINDOW_TEST_MAIN(WaylandFrameTest)

#include "wayland_frame.moc"
