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
};

WINDOW_TEST_MAIN(ProgramExitTest)

#include "ProgramExitTest.moc"
