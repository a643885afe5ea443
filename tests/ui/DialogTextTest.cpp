#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "DialogText.h"
#include "WindowTestMain.h"

// How a long text is shortened to the room a dialog has for it: every line while they fit, else
// the first lines, a line of "…" and the last lines, never fewer than three in all.
class DialogTextTest : public QObject {
    Q_OBJECT

private slots:
    void fitKeepsHeadAndTail_data() {
        QTest::addColumn<int>("lines");          // in the text, each far narrower than the room
        QTest::addColumn<double>("roomLines");   // the room's height, in lines of the font
        QTest::addColumn<QStringList>("shown");  // line numbers, "…" for the ellipsis
        QTest::newRow("fewer than the room") << 5 << 10.0 << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("exactly the room") << 5 << 5.0 << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("one more than the room") << 6 << 5.0 << QStringList{"1", "2", "…", "5", "6"};
        QTest::newRow("even room: the tail gets the odd line") << 10 << 4.0 << QStringList{"1", "…", "9", "10"};
        QTest::newRow("part of a line counts for none") << 10 << 4.9 << QStringList{"1", "…", "9", "10"};
        QTest::newRow("room for one line still shows both ends") << 10 << 1.0 << QStringList{"1", "…", "10"};
        QTest::newRow("no room at all") << 10 << 0.0 << QStringList{"1", "…", "10"};
        QTest::newRow("three lines in a tiny room") << 3 << 1.0 << QStringList{"1", "2", "3"};
        QTest::newRow("a thousand lines") << 1000 << 7.0 << QStringList{"1", "2", "3", "…", "998", "999", "1000"};
    }

    void fitKeepsHeadAndTail() {
        QFETCH(int, lines);
        QFETCH(double, roomLines);
        QFETCH(QStringList, shown);
        const QFont font = QApplication::font();
        QStringList text;
        for (int i = 1; i <= lines; ++i) text << QString::number(i);
        const QSize room(1000, int(roomLines * QFontMetrics(font).lineSpacing()));
        QCOMPARE(DialogText::Fit(text.join(u'\n'), font, room).split(u'\n'), shown);
    }
};

WINDOW_TEST_MAIN(DialogTextTest)

#include "DialogTextTest.moc"
