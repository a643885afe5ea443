#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <memory>

#include "ModalWatcher.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "Unit1.h"
#include "calc/rebar_calc.h"
#include "FormText.h"
#include "form/Window.h"
#include "ShownForm.h"
#include "WindowTestMain.h"

// The window's handlers driven as a user drives them, where the keyboard and the mouse do more than
// the shared scenarios (ScenarioTest) show: what a click is, Enter on the buttons, the list worked
// from the keyboard.
class TForm1HandlersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

    QStringList Labels() const { return ResultTexts(*m_form); }
    void EnterWorkedExample() { ::EnterWorkedExample(*m_form); }

    const QStringList kZeros = QStringList(8, QStringLiteral("0"));

private slots:
    void init() {
        m_form = ShownForm();
        QVERIFY(m_form);
    }

    void cleanup() { m_form.reset(); }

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
        QCOMPARE(Labels()[0], QStringLiteral("15"));
    }

    void enterOnTheAboutButtonOpensTheDialog() {
        ModalWatcher watcher([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        m_form->Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_form->Button2, Qt::Key_Return);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].className, QStringLiteral("MessageDialog"));
    }

    // The last row lies below the eight the list shows: opened from the keyboard, End, Enter.
    void theLastRowPickedFromTheKeyboardShowsItsMassPerMetre() {
        m_form->ComboBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_form->ComboBox1, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = m_form->ComboBox1->view();
        QTRY_VERIFY(view->isVisible());
        // A user presses the key a moment later, once the window system has moved the focus to the list.
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        const int last = int(form::DiameterRows().size()) - 1;
        QCOMPARE(m_form->ComboBox1->currentIndex(), last);
        QCOMPARE(m_form->ComboBox1->currentText(), FormText(form::DiameterRows().back()));
        QCOMPARE(m_form->StaticText21->text(), FormText(calc::TRebarCalc().SelectDiameter(last)));
    }
};

WINDOW_TEST_MAIN(TForm1HandlersTest)

#include "TForm1HandlersTest.moc"
