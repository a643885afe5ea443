#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>

#include "WindowTestMain.h"
#include "x11_windows.h"
#include "FormText.h"
#include "form/Texts.h"

// The program that ships, started as a user starts it and closed the way a window manager
// closes a window.
class ProgramExitTest : public QObject {
    Q_OBJECT

    // A picture of the same size in the colour of `image`'s corner alone.
    static QImage Uniform(const QImage& image) {
        QImage uniform(image.size(), image.format());
        uniform.fill(image.pixel(0, 0));
        return uniform;
    }

    // Starts the program with `arguments`, waits for its window to be drawn, takes its picture and
    // closes it; fails the running test when no window appears.
    static QImage ShownWindow(const QStringList& arguments) {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(REBARCALC_PATH), arguments);
        [&] { QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString())); }();
        const x11::DisplayPtr display = x11::OpenDisplay();
        x11::WindowId window = 0;
        const QDeadlineTimer deadline(20000);
        while (display && !window && !deadline.hasExpired() && program.state() == QProcess::Running) {
            QTest::qWait(50);
            window = x11::FindProgramWindow(display.get(), long(program.processId()));
        }
        QImage image;
        if (window) {
            // Drawn once two pictures in a row agree and the window shows more than its background.
            QImage previous;
            while (!deadline.hasExpired()) {
                QTest::qWait(100);
                image = QGuiApplication::primaryScreen()->grabWindow(WId(window)).toImage();
                if (!image.isNull() && image == previous && image != Uniform(image)) break;
                previous = image;
            }
            x11::RequestClose(display.get(), window);
        }
        [&] { QVERIFY2(window, "the program's window never appeared"); }();
        if (!program.waitForFinished(10000)) program.kill();
        program.waitForFinished();
        return image;
    }

    // A style sheet that, were it applied, would leave no control looking as it does.
    QTemporaryFile m_blueStyle;

private slots:
    void initTestCase() {
        QVERIFY(m_blueStyle.open());
        m_blueStyle.write("* { background: #0000ff; color: #ffff00; }");
        m_blueStyle.flush();
    }

    void closingTheWindowExitsWithCodeZero() {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(REBARCALC_PATH), QStringList{});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));

        const x11::DisplayPtr display = x11::OpenDisplay();
        QVERIFY2(display, "cannot open the X display");
        x11::WindowId window = 0;
        const QDeadlineTimer deadline(20000);
        while (!window && !deadline.hasExpired() && program.state() == QProcess::Running) {
            QTest::qWait(50);
            window = x11::FindProgramWindow(display.get(), long(program.processId()));
        }
        QVERIFY2(window, "the program's window never appeared");
        // Every caption is exactly the title: Qt adds nothing to it in the real program either.
        QCOMPARE(QString::fromStdString(x11::WindowName(display.get(), window)), FormText(form::kTitle));

        QVERIFY(x11::RequestClose(display.get(), window));
        QVERIFY2(program.waitForFinished(10000), "the program did not end after its window was closed");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // The program takes no command line, and the toolkit's own options do not get in either: under
    // each, the window looks as it does when started plainly. -platform would move the window to
    // another window system (offscreen: no window at all); -stylesheet would paint every control
    // blue. (-reverse would mirror only the popups, as the window takes its reading order from the
    // locale; the same single argument count that stops these stops it.)
    void toolkitOptionsAreIgnored_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"};
        QTest::newRow("-stylesheet") << QStringList{"-stylesheet", m_blueStyle.fileName()};
    }

    void toolkitOptionsAreIgnored() {
        QFETCH(QStringList, arguments);
        const QImage plain = ShownWindow({});
        QVERIFY(!QTest::currentTestFailed());
        const QImage given = ShownWindow(arguments);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(given.size(), plain.size());
        // The caret may blink between the two pictures; a mirrored window differs almost everywhere.
        qsizetype differing = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) differing += plain.pixel(x, y) != given.pixel(x, y);
        QVERIFY2(differing * 200 < qsizetype(plain.width()) * plain.height(),
                 qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
    }

    // When no window can be shown the program says why in one line and exits with its own code,
    // not with the toolkit's abort and its advice to reinstall. A missing display and a missing
    // platform plugin are told apart.
    void startFailureIsReportedInOneLine_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("named");
        const QString noDisplay = QStringLiteral("no graphical display could be opened");
        QTest::newRow("no such X server") << ":4711" << QString() << noDisplay << "DISPLAY=:4711";
        QTest::newRow("DISPLAY empty") << QString() << QString() << noDisplay << "DISPLAY not set";
        QTest::newRow("platform plugin missing")
            << qEnvironmentVariable("DISPLAY") << "nosuch"
            << "the platform plugin \"nosuch\" is not installed" << "xcb";
    }

    void startFailureIsReportedInOneLine() {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QFETCH(QString, said);
        QFETCH(QString, named);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (platform.isEmpty()) environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        else environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(REBARCALC_PATH), QStringList{});
        QVERIFY2(program.waitForFinished(20000), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 3);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines[0].startsWith(QStringLiteral("rebarcalc: ") + said) && lines[0].contains(named),
                 qPrintable(lines[0]));
    }
};

WINDOW_TEST_MAIN(ProgramExitTest)

#include "ProgramExitTest.moc"
