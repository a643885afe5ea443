#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include "WindowTestMain.h"
#include "x11_windows.h"

// The program that ships, started as a user starts it and closed the way a window manager
// closes a window.
class ProgramExitTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(QString::fromStdString(x11::WindowName(display.get(), window)), QStringLiteral("Расчет арматуры"));

        QVERIFY(x11::RequestClose(display.get(), window));
        QVERIFY2(program.waitForFinished(10000), "the program did not end after its window was closed");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // Without a usable display the program says so in one line and exits with its own code, not
    // with the toolkit's abort and its advice to reinstall.
    void noDisplayIsReportedInOneLine_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("named");
        QTest::newRow("no such X server") << QStringLiteral(":4711") << QStringLiteral("DISPLAY=:4711");
        QTest::newRow("DISPLAY empty") << QString() << QStringLiteral("DISPLAY not set");
    }

    void noDisplayIsReportedInOneLine() {
        QFETCH(QString, display);
        QFETCH(QString, named);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(REBARCALC_PATH), QStringList{});
        QVERIFY2(program.waitForFinished(20000), "the program did not end without a display");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 3);
        const QStringList lines = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 1, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines[0].startsWith(QStringLiteral("rebarcalc: no graphical display could be opened")) &&
                     lines[0].contains(named),
                 qPrintable(lines[0]));
    }
};

WINDOW_TEST_MAIN(ProgramExitTest)

#include "ProgramExitTest.moc"
