/*
 * Opens the About dialog from the main window and checks its layout, the keys that close it and
 * the text it puts on the clipboard. Most tests share one form, made before the first of them and
 * released after the last, and reach the dialog through a helper that clicks the button and hands
 * the open dialog to a callback. The click returns only once the callback has closed the dialog,
 * so results are read after it. The last test builds a dialog directly, without the form.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

#include "MessageDialog.h"
#include "ModalWatcher.h"
#include "TButton.h"
#include "Unit1.h"
#include "ShownForm.h"
#include "WindowTestMain.h"
#include "FormText.h"
#include "form/Texts.h"

namespace {

const QString kDivider(27, u'-');

}  // namespace

// The About dialog, opened with "О программе" on the real window.
class MessageDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

    // Opens the dialog by clicking the button and runs `inside` on it while it is open; `inside`
    // must close it.
    void WithAboutDialog(const std::function<void(MessageDialog*)>& inside) {
        // Turns null when the dialog is deleted, so the check after the click never touches a dead
        // object.
        QPointer<MessageDialog> opened;
        ModalWatcher watcher([&](QWidget* modal) {
            opened = qobject_cast<MessageDialog*>(modal);
            // A failed check here leaves only this lambda, not the test that called the helper.
            QVERIFY(opened);
            inside(opened);
        });
        QTest::mouseClick(m_form->Button2, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].title, FormText(form::kTitle));
        QVERIFY(!opened);  // destroyed when it closed
    }

private slots:
    void initTestCase() {
        m_form = ShownForm();
        QVERIFY(m_form);
    }

    // Widgets must not outlive the QApplication, so the form is released here, not left to the
    // test object's destructor.
    void cleanupTestCase() { m_form.reset(); }

    void showsTheTwoLinesCentredWithOneOkThatIsDefault() {
        // Set on the callback's last line, so it stays false if the callback never ran or a check
        // inside it returned early.
        bool checked = false;
        WithAboutDialog([&](MessageDialog* dialog) {
            auto* message = dialog->findChild<QLabel*>(QStringLiteral("Message"));
            QVERIFY(message);
            QCOMPARE(message->text().split(u'\n'),
                     (QStringList{"Программа для рассчета веса арматуры.", "Автор программы Тулмарен."}));
            QVERIFY(message->width() <= dialog->screen()->availableGeometry().width() / 2);
            // Two short lines stay two lines: neither wraps.
            QCOMPARE(message->height(), message->heightForWidth(message->width()));
            // With a line spacing of 16, two lines take 32 and pass, while a third would reach the
            // limit of 48 and fail.
            QVERIFY(message->heightForWidth(message->width()) < 3 * message->fontMetrics().lineSpacing());
            const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            QCOMPARE(buttons.size(), 1);
            QCOMPARE(buttons[0]->text(), QStringLiteral("OK"));
            QVERIFY(buttons[0]->isDefault());
            // Integer centres round down: an 80 wide button at 110 in a 301 wide dialog has its
            // centre at 149, the dialog at 150.
            QVERIFY(qAbs(buttons[0]->geometry().center().x() - dialog->rect().center().x()) <= 1);
            QVERIFY(dialog->isModal());
            QCOMPARE(dialog->windowTitle(), FormText(form::kTitle));
            QCOMPARE(dialog->font(), QApplication::font("QMessageBox"));
            const QPoint offCentre =
                dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
            QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QString::number(offCentre.manhattanLength())));
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
            checked = true;
        });
        QVERIFY(checked);
    }

    void escapeClosesIt() {
        // Has no check of its own: the helper verifies that the dialog is gone after the key.
        WithAboutDialog([](MessageDialog* dialog) {
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        });
    }

    void ctrlCCopiesTheWholeDialog() {
        // A known text first, so that a copy that does nothing cannot pass on what an earlier test
        // left.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        WithAboutDialog([](MessageDialog* dialog) {
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
            QVERIFY(dialog->isVisible());  // copying does not close it
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        });
        const QString eol = QStringLiteral("\r\n");
        // The label's single line feed between its two lines becomes CR LF in the copy, like the
        // other line ends.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 kDivider + eol + FormText(form::kTitle) + eol + kDivider + eol +
                     QStringLiteral("Программа для рассчета веса арматуры.\r\nАвтор программы Тулмарен.") + eol +
                     kDivider + eol + QStringLiteral("OK   ") + eol + kDivider + eol);
    }

    void ctrlWithShiftOrAltCopiesNothing() {
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        WithAboutDialog([](MessageDialog* dialog) {
            QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
            QTest::keyClick(target, Qt::Key_C);
            QTest::keyClick(target, Qt::Key_Escape);
        });
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    }

    // A long text wraps within half the screen instead of widening the dialog.
    void longTextWrapsAtHalfTheScreen() {
        // Every fourth letter becomes a space, leaving 100 words of three letters, so the text has
        // places to wrap.
        MessageDialog dialog(QString(400, u'ш').replace(QStringLiteral("шшшш"), QStringLiteral("шшш ")));
        auto* message = dialog.findChild<QLabel*>(QStringLiteral("Message"));
        QVERIFY(message->wordWrap());
        QVERIFY(message->width() <= dialog.screen()->availableGeometry().width() / 2);
        QVERIFY(message->height() > 2 * message->fontMetrics().height());
    }
};

WINDOW_TEST_MAIN(MessageDialogTest)

#include "MessageDialogTest.moc"
