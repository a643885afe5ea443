/*
 * Plays every row of the shared scenario table against the real window and checks what a user
 * would see. Act turns one step into mouse clicks or key presses on the form, and scenarios() then
 * compares the diameter box with the state the step expects, if it gives one. A callback reads and
 * dismisses modal windows as they appear, gathering their texts for comparison after the last
 * step, together with the result labels. All of it works on one form held by the class, which has
 * to be shown before Act is called.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "MessageDialog.h"
#include "ModalWatcher.h"
#include "Scenarios.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TStaticText.h"
#include "WindowTestMain.h"

namespace {

// The length comes from the view, so the text needs no terminating zero.
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

}  // namespace

// Every scenario of the shared table on the real Qt window, with mouse clicks and key presses.
class ScenarioTest : public QObject {
    Q_OBJECT

private:
    // Filled at the start of each table row; Act and DiameterKeys use it without a null check.
    std::unique_ptr<TForm1> m_form;

    // Where a key in the diameter box goes: the open list has the keyboard, else the box's text.
    QWidget* DiameterKeys() const {
        TComboBox* box = m_form->ComboBox1;
        return box->view()->isVisible() ? static_cast<QWidget*>(box->view()) : box->lineEdit();
    }

    // A QTRY_VERIFY that fails in here returns from Act alone, so the caller has to ask whether
    // the test has failed before it goes on.
    void Act(const scenarios::Step& step) {
        using scenarios::Action;
        switch (step.action) {
        case Action::Enter:
            ClickAndType(m_form->findChild<TEdit*>(Q(step.control)), Q(step.text));
            break;
        case Action::Click:
            QTest::mouseClick(m_form->findChild<TEdit*>(Q(step.control)), Qt::LeftButton);
            break;
        case Action::Press:
            QTest::mouseClick(m_form->findChild<TButton*>(Q(step.control)), Qt::LeftButton);
            break;
        case Action::Pick:
            PickRow(*m_form, Q(step.text));
            WaitPastDoubleClick();
            break;
        case Action::FocusDiameter:
            QTest::mouseClick(m_form->ComboBox1->lineEdit(), Qt::LeftButton);
            break;
        case Action::SelectAll:
            // In the line edit, Home drops any selection and Shift+End extends a new one from the
            // start, which leaves the caret behind the last character.
            QTest::keyClick(DiameterKeys(), Qt::Key_Home);
            QTest::keyClick(DiameterKeys(), Qt::Key_End, Qt::ShiftModifier);
            break;
        case Action::End:
            QTest::keyClick(DiameterKeys(), Qt::Key_End);
            break;
        case Action::TypeDiameter:
            QTest::keyClicks(DiameterKeys(), Q(step.text));
            break;
        case Action::Backspace:
            QTest::keyClick(DiameterKeys(), Qt::Key_Backspace);
            break;
        case Action::OpenList:
            QTest::keyClick(DiameterKeys(), Qt::Key_F4);
            QTRY_VERIFY(m_form->ComboBox1->view()->isVisible());
            // A user types a moment later, once the window system has moved the focus to the list.
            QTRY_VERIFY(m_form->ComboBox1->view()->hasFocus());
            break;
        case Action::CloseList:
            QTest::keyClick(m_form->ComboBox1->view(), Qt::Key_Return);
            // The next step has to wait for this: DiameterKeys chooses its target by whether the
            // list is visible, and would send keys to a list that is still closing.
            QTRY_VERIFY(!m_form->ComboBox1->view()->isVisible());
            break;
        case Action::OpenListAltDown:
            QTest::keyClick(DiameterKeys(), Qt::Key_Down, Qt::AltModifier);
            QTRY_VERIFY(m_form->ComboBox1->view()->isVisible());
            QTRY_VERIFY(m_form->ComboBox1->view()->hasFocus());
            break;
        case Action::ListDown:
            QTest::keyClick(m_form->ComboBox1->view(), Qt::Key_Down);
            break;
        case Action::CloseListAltUp:
            QTest::keyClick(m_form->ComboBox1->view(), Qt::Key_Up, Qt::AltModifier);
            QTRY_VERIFY(!m_form->ComboBox1->view()->isVisible());
            break;
        case Action::CloseListEscape:
            QTest::keyClick(m_form->ComboBox1->view(), Qt::Key_Escape);
            QTRY_VERIFY(!m_form->ComboBox1->view()->isVisible());
            break;
        }
    }

private slots:
    // CTest runs this class a second time under a locale whose separator is a comma, and says which
    // separator to expect: without the check, a run that never read the locale would pass as well.
    void initTestCase() {
        const QByteArray expected = qgetenv("EXPECTED_DECIMAL_SEPARATOR");
        // With the variable set to a comma, "0.5" must come out as "0,5"; unset or empty, nothing
        // is checked.
        if (!expected.isEmpty()) QCOMPARE(Q(scenarios::Localized("0.5")), QStringLiteral("0") + QString::fromUtf8(expected) + QStringLiteral("5"));
    }

    // Each data row carries only the scenario's index; the scenario's name labels it in the test
    // output.
    void scenarios_data() {
        QTest::addColumn<int>("index");
        const auto table = scenarios::All();
        for (std::size_t i = 0; i < table.size(); ++i)
            QTest::newRow(std::string(table[i].name).c_str()) << int(i);
    }

    void scenarios() {
        QFETCH(int, index);
        const scenarios::Scenario& scenario = scenarios::All()[std::size_t(index)];
        m_form = ShownForm();
        QVERIFY(m_form);

        // Declared before the watcher because its callback holds references to them: locals are
        // destroyed in reverse order, so the lists outlive it.
        QStringList failures;
        QStringList messages;
        QStringList copied;
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) failures << box->text();
            if (auto* dialog = qobject_cast<MessageDialog*>(modal)) {
                messages << dialog->findChild<QLabel*>(QStringLiteral("Message"))->text();
                // Cleared first, so that a Ctrl+C that copies nothing gives an empty text and not
                // what an earlier copy left behind.
                QApplication::clipboard()->clear();
                QTest::keyClick(dialog, Qt::Key_C, Qt::ControlModifier);
                copied << QApplication::clipboard()->text();
            }
            // Sent to every modal window, of either kind or neither, once its text has been read.
            QTest::keyClick(modal, Qt::Key_Return);
        });

        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            const scenarios::Step& step = scenario.steps[i];
            Act(step);
            if (QTest::currentTestFailed()) return;
            if (!step.then) continue;
            const scenarios::Diameter& then = *step.then;
            const QString where = QStringLiteral("after step %1").arg(i + 1);
            QLineEdit* text = m_form->ComboBox1->lineEdit();
            QVERIFY2(text->text() == Q(then.text), qPrintable(where + ": \"" + text->text() + "\""));
            // kAnyRow leaves the row unchecked for this step.
            if (then.row != scenarios::kAnyRow)
                QVERIFY2(m_form->ComboBox1->currentIndex() == then.row,
                         qPrintable(where + QStringLiteral(": row %1").arg(m_form->ComboBox1->currentIndex())));
            QVERIFY2(m_form->StaticText21->text() == Q(scenarios::Localized(then.massPerMetre)),
                     qPrintable(where + ": mass " + m_form->StaticText21->text()));
            if (then.selectionStart >= 0) {
                // QLineEdit gives -1 as the selection start when nothing is selected, so the caret
                // stands in for it. "20" with its "0" selected reads as 1+1; "25" with the caret
                // at its end reads as 2+0.
                const int start = text->hasSelectedText() ? text->selectionStart() : text->cursorPosition();
                const int length = int(text->selectedText().size());
                QVERIFY2(start == then.selectionStart && length == then.selectionLength,
                         qPrintable(where + QStringLiteral(": selection %1+%2").arg(start).arg(length)));
            }
        }

        QStringList results;
        QStringList expected;
        for (int slot = 1; slot <= form::kResultSlots; ++slot) {
            // Slots count from 1, the lists from 0.
            results << ResultTexts(*m_form).at(slot - 1);
            expected << Q(scenarios::Localized(scenario.results[std::size_t(slot - 1)]));
        }
        QCOMPARE(results, expected);
        QCOMPARE(m_form->StaticText21->text(), Q(scenarios::Localized(scenario.massPerMetre)));
        QStringList expectedFailures;
        for (const std::string& failure : scenario.failures) expectedFailures << Q(failure);
        // Compares number and order too, so a scenario that lists no failures also fails if a box
        // appears.
        QCOMPARE(failures, expectedFailures);
        // An empty message means that no message dialog may appear, otherwise exactly one must.
        // Line ends are reduced to "\n" for the label's text only; the copied text below is
        // compared as the table has it.
        const QStringList expectedMessages =
            scenario.message.empty() ? QStringList() : QStringList{Q(scenario.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))};
        QCOMPARE(messages, expectedMessages);
        QCOMPARE(copied, scenario.copied.empty() ? QStringList() : QStringList{Q(scenario.copied)});
        m_form.reset();
    }

    // Qt Test runs this after each data row, even one that a failed check left early, so no window
    // stays open into the next.
    void cleanup() { m_form.reset(); }
};

WINDOW_TEST_MAIN(ScenarioTest)

#include "ScenarioTest.moc"
