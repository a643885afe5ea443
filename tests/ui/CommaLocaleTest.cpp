#include <QApplication>
#include <QLocale>
#include <QTest>

#include "WindowTestMain.h"
#include "calc/number_text.h"

// CTest runs this class with LC_ALL=ru_RU.UTF-8, whose decimal separator is a comma. The window's
// results under that locale are checked by the handlers test, which CTest runs under it as well.
class CommaLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void separatorIsReadAtStart() {
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        QCOMPARE(calc::DecimalSeparator(), U',');
    }

    // A locale change reported by Qt makes the program read the separator again.
    void separatorIsReadAgainOnALocaleChange() {
        calc::SetDecimalSeparator(U'.');
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(calc::DecimalSeparator(), U',');
    }
};

WINDOW_TEST_MAIN(CommaLocaleTest)

#include "CommaLocaleTest.moc"
