#include <QAbstractItemView>
#include <QApplication>
#include <QLocale>
#include <QTest>

#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "WindowTestMain.h"
#include "calc/number_text.h"

// CTest runs this class with LC_ALL=ru_RU.UTF-8, whose decimal separator is a comma.
class CommaLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void separatorIsReadAtStart() {
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        QCOMPARE(calc::DecimalSeparator(), U',');
    }

    void resultsUseTheComma() {
        auto form = ShownForm();
        QVERIFY(form);
        ClickAndType(form->Edit1, QStringLiteral("6000"));
        ClickAndType(form->Edit2, QStringLiteral("3000"));
        ClickAndType(form->Edit3, QStringLiteral("200"));
        form->ComboBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->ComboBox1, Qt::Key_Down, Qt::AltModifier);  // open the list
        QTRY_VERIFY(form->ComboBox1->view()->isVisible());
        QTest::keyClick(form->ComboBox1->view(), Qt::Key_Home);
        for (int i = 0; i < 3; ++i) QTest::keyClick(form->ComboBox1->view(), Qt::Key_Down);
        QTest::keyClick(form->ComboBox1->view(), Qt::Key_Return);
        QTRY_VERIFY(!form->ComboBox1->view()->isVisible());
        QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("12"));
        QCOMPARE(form->StaticText21->text(), QStringLiteral("0,888"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Label3->text(), QStringLiteral("5,328"));
        QCOMPARE(form->Label8->text(), QStringLiteral("79,92"));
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
