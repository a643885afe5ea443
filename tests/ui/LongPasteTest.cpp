#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <ctime>

#include "ModalWatcher.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TEdit.h"
#include "WindowTestMain.h"

namespace {

// CPU seconds of this process so far: unlike the wall clock, it does not grow when the machine is busy.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace

// A long paste is kept whole and costs about linear time: pasting, painting the box, an idle window
// with the caret in it, and the failure box that quotes it. Each bound is several times what the
// window needs and far below what costs growing with the square of the length reached.
class LongPasteTest : public QObject {
    Q_OBJECT

private slots:
    void costsStayLinear_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("100k") << 100000;
        QTest::newRow("300k") << 300000;
        QTest::newRow("1M") << 1000000;
    }

    void costsStayLinear() {
        QFETCH(int, length);
        auto form = ShownForm();
        QVERIFY(form);
        const int userFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        const QString digits(length, u'7');
        QGuiApplication::clipboard()->setText(digits);
        QTest::mouseClick(form->Edit1, Qt::LeftButton);

        double start = CpuSeconds();
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
        form->Edit1->repaint();
        const double paste = CpuSeconds() - start;
        QCOMPARE(form->Edit1->text(), digits);

        start = CpuSeconds();
        for (int i = 0; i < 10; ++i) form->Edit1->repaint();
        const double repaint = (CpuSeconds() - start) / 10;

        // Idle, a blinking caret would repaint the box at every turn of the caret's timer. The window
        // is left alone until a timer at that rate (the user's, which the long box has stopped) has
        // come round four times, and its share of a core is taken over the time that really took:
        // a busy machine only stretches both.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        int turns = 0;
        QTimer caretRate;
        QObject::connect(&caretRate, &QTimer::timeout, [&turns] { ++turns; });
        caretRate.start(userFlashTime > 0 ? userFlashTime / 2 : 500);
        QElapsedTimer wall;
        wall.start();
        start = CpuSeconds();
        QVERIFY(QTest::qWaitFor([&turns] { return turns >= 4; }, 60000));
        const double idle = (CpuSeconds() - start) / (double(wall.nsecsElapsed()) / 1e9);
        caretRate.stop();

        ModalWatcher watcher;
        start = CpuSeconds();
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        const double failureBox = CpuSeconds() - start;
        QCOMPARE(watcher.seen.size(), 1);

        qInfo("%d characters: paste %.3f s, repaint %.4f s, idle %.1f %% of a core, failure box %.3f s (CPU)", length,
              paste, repaint, idle * 100, failureBox);
        const double millions = length / 1e6;
        QVERIFY2(paste < 0.5 + 4 * millions, qPrintable(QString::number(paste)));
        QVERIFY2(repaint < 0.005 + 0.4 * millions, qPrintable(QString::number(repaint)));
        QVERIFY2(idle < 0.05, qPrintable(QString::number(idle)));
        QVERIFY2(failureBox < 0.5 + 4 * millions, qPrintable(QString::number(failureBox)));

        // The long box kept its caret steady; a short one blinks again as the user set it.
        QTest::mouseClick(form->Edit2, Qt::LeftButton);
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), userFlashTime);
    }
};

WINDOW_TEST_MAIN(LongPasteTest)

#include "LongPasteTest.moc"
