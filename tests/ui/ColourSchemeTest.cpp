// The window read as a user with low vision reads it: on the screen the X server shows, every
// caption, unit and result reaches a text contrast against the window's ground, and every rule and
// the frame a graphic one, in an ordinary light palette, a dark one, and high-contrast ones; and a
// palette switched while the program runs is taken at once.

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>

#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TShape.h"
#include "TStaticText.h"
#include "WindowTestMain.h"
#include "form/Colours.h"
#include "form/Window.h"
#include "x11_windows.h"

namespace {

form::Rgb RgbOf(QRgb pixel) { return {std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel))}; }

// The window's client area as the X server shows it on its screen.
QImage OnScreen(TForm1& form) {
    const x11::DisplayPtr display = x11::OpenDisplay();
    const std::optional<x11::Picture> picture = display ? x11::Grab(display.get()) : std::nullopt;
    if (!picture) return {};
    return QImage(reinterpret_cast<const uchar*>(picture->pixels.data()), picture->width, picture->height,
                  QImage::Format_RGB32)
        .copy(QRect(form.mapToGlobal(QPoint(0, 0)), form.size()));
}

// The commonest colour of `box` (its ground) and the one that stands out most against it (its
// text's ink, which antialiasing only lightens at the edges).
std::pair<QRgb, QRgb> GroundAndInk(const QImage& image, const QRect& box) {
    std::map<QRgb, int> seen;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) ++seen[image.pixel(x, y)];
    QRgb ground = 0;
    int most = -1;
    for (const auto& [colour, count] : seen)
        if (count > most) ground = colour, most = count;
    QRgb ink = ground;
    for (const auto& [colour, count] : seen)
        if (form::Contrast(RgbOf(colour), RgbOf(ground)) > form::Contrast(RgbOf(ink), RgbOf(ground))) ink = colour;
    return {ground, ink};
}

QPalette Palette(QRgb window, QRgb text, QRgb base, QRgb baseText, QRgb light) {
    QPalette palette = QApplication::style()->standardPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, baseText);
        palette.setColor(group, QPalette::Light, light);
    }
    return palette;
}

}  // namespace

class ColourSchemeTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetPalette(QApplication::style()->standardPalette()); }
    void cleanup() { SetPalette(QApplication::style()->standardPalette()); }

    void readableWhenStartedInPalette_data() { Palettes(); }
    void readableWhenStartedInPalette() {
        QFETCH(QPalette, palette);
        SetPalette(palette);
        auto form = ShownForm();
        QVERIFY(form);
        CheckReadable(*form, palette);
    }

    void followsAPaletteSwitchedWhileRunning_data() { Palettes(); }
    void followsAPaletteSwitchedWhileRunning() {
        QFETCH(QPalette, palette);
        auto form = ShownForm();
        QVERIFY(form);
        SetPalette(palette);
        CheckReadable(*form, palette);
    }

private:
    static void Palettes() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("the style's own") << QApplication::style()->standardPalette();
        // White text on a grey light: the dark palette's button highlight.
        QTest::newRow("dark") << Palette(0xff353535, 0xffffffff, 0xff2a2a2a, 0xffffffff, 0xff979797);
        // High contrast, white on black, whose light is white too.
        QTest::newRow("high contrast black") << Palette(0xff000000, 0xffffffff, 0xff000000, 0xffffffff, 0xffffffff);
        QTest::newRow("high contrast white") << Palette(0xffffffff, 0xff000000, 0xffffffff, 0xff000000, 0xffffffff);
    }

    // The system's palette changed, as a user switches a scheme. Qt tells the widgets of a new
    // palette only from within the program's event loop, as it runs in the program (left by exit(),
    // which unlike quit() closes no window).
    static void SetPalette(const QPalette& palette) {
        QTimer::singleShot(0, [&palette] {
            QApplication::setPalette(palette);
            QApplication::exit();
        });
        QApplication::exec();
    }

    // After the worked example, read from the screen: every caption, unit and result, and the mass
    // per metre, against its ground; each rule and the frame against the window's ground.
    static void CheckReadable(TForm1& form, const QPalette& palette) {
        EnterWorkedExample(form);
        PickRow(form, QStringLiteral("12"));
        form.Button1->click();
        QCOMPARE(ResultTexts(form).front(), QStringLiteral("15"));
        form.Button2->setFocus();
        // The window's ground, beside the first caption, once the screen shows the palette's.
        const QPoint groundAt = form.StaticText2->geometry().topLeft() - QPoint(2, 2);
        const form::WindowColours expected = form::ColoursFor(form::SystemColours{
            RgbOf(palette.color(QPalette::Base).rgb()), RgbOf(palette.color(QPalette::Text).rgb()),
            RgbOf(palette.color(QPalette::Window).rgb()), RgbOf(palette.color(QPalette::WindowText).rgb()),
            RgbOf(palette.color(QPalette::Light).rgb()), {}, {}, {}, false});
        // Qt paints on its own time: the screen is read once it shows the palette's ground and has
        // stopped changing (waited for, not required: what it then shows is what is judged below).
        QImage screen, before;
        (void)QTest::qWaitFor([&] {
            before = screen;
            QCoreApplication::processEvents();
            screen = OnScreen(form);
            return !screen.isNull() && screen == before && RgbOf(screen.pixel(groundAt)) == expected.ground;
        });
        QVERIFY(!screen.isNull());
        // The window wears the scheme it is in now: a palette switched while it runs is taken.
        QVERIFY2(RgbOf(screen.pixel(groundAt)) == expected.ground, "the window's ground is not the palette's");
        screen.save(QStringLiteral("%1/colours-%2.png").arg(qEnvironmentVariable("ARTIFACTS_DIR", QStringLiteral(".")),
                                                            QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));

        for (QWidget* text : form.findChildren<QWidget*>()) {
            if (!qobject_cast<TStaticText*>(text) && !qobject_cast<TLabel*>(text)) continue;
            const auto [ground, ink] = GroundAndInk(screen, text->geometry().adjusted(1, 1, -1, -1));
            const double contrast = form::Contrast(RgbOf(ground), RgbOf(ink));
            QVERIFY2(contrast >= form::kTextContrast,
                     qPrintable(QStringLiteral("%1: contrast %2").arg(text->objectName()).arg(contrast)));
        }
        const QRgb ground = screen.pixel(groundAt);
        for (TShape* shape : form.findChildren<TShape*>()) {
            const double contrast = form::Contrast(RgbOf(screen.pixel(shape->geometry().center())), RgbOf(ground));
            QVERIFY2(contrast >= form::kGraphicContrast,
                     qPrintable(QStringLiteral("%1: contrast %2").arg(shape->objectName()).arg(contrast)));
        }
    }
};

WINDOW_TEST_MAIN(ColourSchemeTest)

#include "ColourSchemeTest.moc"
