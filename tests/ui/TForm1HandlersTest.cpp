#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <array>
#include <memory>

#include "ModalWatcher.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "Unit1.h"
#include "calc/number_text.h"
#include "ShownForm.h"
#include "WindowTestMain.h"

namespace {

// A number as the window shows it: written with "." here, shown with the locale's separator.
QString Shown(const char* number) {
    return QString::fromUtf8(number).replace(u'.', QString::fromUcs4(std::u32string(1, calc::DecimalSeparator()).data(), 1));
}

}  // namespace

// The window's handlers driven as a user drives them: mouse clicks into the boxes, typed digits,
// the diameter picked from its drop-down list, the buttons pressed.
class TForm1HandlersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

    QStringList Labels() const { return ResultTexts(*m_form); }
    void PickRow(const QString& row) { ::PickRow(*m_form, row); }
    void EnterWorkedExample() { ::EnterWorkedExample(*m_form); }

    const QStringList kWorkedResults{Shown("15"), Shown("16"), Shown("5.328"), Shown("85.248"),
                                     Shown("14"), Shown("74.592"), Shown("15"), Shown("79.92")};
    const QStringList kZeros = QStringList(8, QStringLiteral("0"));

private slots:
    // CTest runs this class a second time under a locale whose separator is a comma, and says which
    // separator to expect: without the check, a run that never read the locale would pass as well.
    void initTestCase() {
        const QByteArray expected = qgetenv("EXPECTED_DECIMAL_SEPARATOR");
        if (!expected.isEmpty()) QCOMPARE(Shown("0.5"), QStringLiteral("0") + QString::fromUtf8(expected) + QStringLiteral("5"));
    }

    void init() {
        m_form = ShownForm();
        QVERIFY(m_form);
    }

    void cleanup() { m_form.reset(); }

    void workedExample() {
        ModalWatcher watcher;  // none expected; would dismiss one rather than hang
        EnterWorkedExample();
        PickRow(QStringLiteral("12"));
        QCOMPARE(m_form->ComboBox1->currentIndex(), 3);
        QCOMPARE(m_form->StaticText21->text(), Shown("0.888"));
        QCOMPARE(Labels(), kZeros);
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(Labels(), kWorkedResults);
        QCOMPARE(watcher.seen.size(), 0);
    }

    void clickEmptiesTheBoxEveryTimeButKeyboardFocusDoesNot() {
        QTest::mouseClick(m_form->Edit1, Qt::LeftButton);
        QCOMPARE(m_form->Edit1->text(), QString());
        QTest::keyClicks(m_form->Edit1, QStringLiteral("6000"));
        QTest::mouseClick(m_form->Edit1, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_form->Edit1->text(), QString());
        // Tab into Edit2: its text stays, selected whole.
        QTest::keyClick(m_form->Edit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->Edit2));
        QCOMPARE(m_form->Edit2->text(), QStringLiteral("Длина кладк."));
        QCOMPARE(m_form->Edit2->selectedText(), QStringLiteral("Длина кладк."));
        // A press that is released outside the box is no click.
        QTest::mousePress(m_form->Edit3, Qt::LeftButton);
        QTest::mouseRelease(m_form->Edit3, Qt::LeftButton, {}, QPoint(m_form->Edit3->width() + 20, 5));
        QCOMPARE(m_form->Edit3->text(), QStringLiteral("Шаг"));
        // The right button does not empty it either.
        QTest::mouseClick(m_form->Edit3, Qt::RightButton);
        if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Escape);
        QCOMPARE(m_form->Edit3->text(), QStringLiteral("Шаг"));
    }

    void failuresAreShownAndLeaveTheLabels_data() {
        QTest::addColumn<QStringList>("typed");  // null: the box is left as it is
        QTest::addColumn<bool>("calculateFirst");
        QTest::addColumn<QString>("message");
        QTest::newRow("placeholders, first box reported")
            << QStringList{QString(), QString(), QString()} << false << "'Длина арм.' is not a valid integer value.";
        QTest::newRow("placeholders, boxes tried in order")
            << QStringList{"6000", QString(), QString()} << false << "'Длина кладк.' is not a valid integer value.";
        QTest::newRow("spacing placeholder") << QStringList{"6000", "3000", QString()} << false
                                             << "'Шаг' is not a valid integer value.";
        QTest::newRow("emptied by a click") << QStringList{"", QString(), QString()} << true
                                            << "'' is not a valid integer value.";
        QTest::newRow("not a number") << QStringList{"1..2", QString(), QString()} << true
                                      << "'1..2' is not a valid integer value.";
        QTest::newRow("spacing 0") << QStringList{QString(), QString(), "0"} << true
                                   << "Floating point division by zero.";
        QTest::newRow("0 over 0") << QStringList{QString(), "0", "0"} << true << "Invalid floating point operation.";
    }

    void failuresAreShownAndLeaveTheLabels() {
        QFETCH(QStringList, typed);
        QFETCH(bool, calculateFirst);
        QFETCH(QString, message);
        ModalWatcher watcher;
        QStringList before = kZeros;
        if (calculateFirst) {
            EnterWorkedExample();
            PickRow(QStringLiteral("12"));
            QTest::mouseClick(m_form->Button1, Qt::LeftButton);
            before = kWorkedResults;
            QCOMPARE(Labels(), before);
        }
        const std::array<TEdit*, 3> boxes{m_form->Edit1, m_form->Edit2, m_form->Edit3};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (!typed[qsizetype(i)].isNull()) ClickAndType(boxes[i], typed[qsizetype(i)]);
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text, message);
        QCOMPARE(watcher.seen[0].title, QStringLiteral("Расчет арматуры"));
        QCOMPARE(watcher.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(Labels(), before);
        // The window goes on: a good calculation afterwards fills the labels.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        for (TEdit* box : boxes) box->setText(QString());
        EnterWorkedExample();
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(Labels()[0], Shown("15"));
    }

    void noDiameterGivesZeroWeights() {
        EnterWorkedExample();
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(Labels(), (QStringList{"15", "16", "0", "0", "14", "0", "15", "0"}));
        QCOMPARE(m_form->StaticText21->text(), QString());
    }

    // Enter clicks the focused button, and only that: neither button is the window's default.
    void enterClicksOnlyTheFocusedButton() {
        EnterWorkedExample();
        QTest::keyClick(m_form->Edit3, Qt::Key_Return);
        QTest::keyClick(m_form->Edit3, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Labels(), kZeros);
        // Shift+Tab from Edit3 reaches Button1.
        QTest::keyClick(m_form->Edit3, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_form->Button1));
        QTest::keyClick(m_form->Button1, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(m_form->Button1, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(m_form->Button1, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(Labels(), kZeros);
        QTest::keyClick(m_form->Button1, Qt::Key_Return);
        QCOMPARE(Labels(), (QStringList{"15", "16", "0", "0", "14", "0", "15", "0"}));
    }

    void enterOnTheAboutButtonOpensTheDialog() {
        ModalWatcher watcher([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        m_form->Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_form->Button2, Qt::Key_Return);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].className, QStringLiteral("MessageDialog"));
    }

    void pickingADiameterShowsItsMassPerMetre() {
        PickRow(QStringLiteral("6"));
        QCOMPARE(m_form->StaticText21->text(), Shown("0.222"));
        PickRow(QStringLiteral("20"));
        QCOMPARE(m_form->StaticText21->text(), Shown("2.466"));
        // The last row lies below the eight the list shows: opened from the keyboard, End, Enter.
        m_form->ComboBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_form->ComboBox1, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = m_form->ComboBox1->view();
        QTRY_VERIFY(view->isVisible());
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(m_form->ComboBox1->currentIndex(), 13);
        QCOMPARE(m_form->ComboBox1->currentText(), QStringLiteral("40"));
        QCOMPARE(m_form->StaticText21->text(), Shown("9.865"));
    }

    // Each box feeds its own input: the three lengths differ, so reading one from another's box
    // would change the results.
    void eachBoxFeedsItsOwnInput() {
        ClickAndType(m_form->Edit1, QStringLiteral("5000"));
        ClickAndType(m_form->Edit2, QStringLiteral("2400"));
        ClickAndType(m_form->Edit3, QStringLiteral("300"));
        PickRow(QStringLiteral("10"));
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QCOMPARE(m_form->StaticText21->text(), Shown("0.617"));
        QCOMPARE(Labels(), (QStringList{Shown("8"), Shown("9"), Shown("3.085"), Shown("27.765"), Shown("7"),
                                        Shown("21.595"), Shown("8"), Shown("24.68")}));
    }
};

WINDOW_TEST_MAIN(TForm1HandlersTest)

#include "TForm1HandlersTest.moc"
