#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "ModalWatcher.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "WindowTestMain.h"
#include "form/Window.h"
#include "FormText.h"
#include "form/Texts.h"

// What the text boxes offer every user: Qt's own texts in Russian, whatever the system's language
// (CTest runs this under C.UTF-8), and input kept whole however long it is.
class InputBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void contextMenuIsRussian() {
        auto form = ShownForm();
        QVERIFY(form);
        QStringList entries;
        QTimer reader;  // the menu runs its own event loop
        connect(&reader, &QTimer::timeout, this, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !entries.isEmpty()) return;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator()) entries << action->text();
            menu->close();
        });
        reader.start(10);
        // What the platform sends for a right click or the menu key.
        QContextMenuEvent request(QContextMenuEvent::Mouse, form->Edit1->rect().center(),
                                  form->Edit1->mapToGlobal(form->Edit1->rect().center()));
        QApplication::sendEvent(form->Edit1, &request);
        QTRY_VERIFY(!entries.isEmpty());
        // "В&ставить\tCtrl+V" reads "Вставить": the accelerator marks and shortcuts are not the text.
        QStringList texts;
        for (const QString& entry : std::as_const(entries)) texts << entry.section(u'\t', 0, 0).remove(u'&');
        for (const char* english : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
            QVERIFY2(!texts.contains(QLatin1String(english)), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Вставить")) && texts.contains(QStringLiteral("Копировать")),
                 qPrintable(texts.join(u'|')));
    }

    // The box's selection is the user's once they have made it: the focus going away and coming back
    // with the window's activation, or from the box's own context menu, leaves it as it was. Only
    // the window's first activation and the keyboard select the whole text.
    void focusComingBackKeepsTheSelection_data() {
        QTest::addColumn<bool>("byContextMenu");
        QTest::newRow("window activated again") << false;
        QTest::newRow("context menu closed") << true;
    }

    void focusComingBackKeepsTheSelection() {
        QFETCH(bool, byContextMenu);
        auto form = ShownForm();
        QVERIFY(form);
        TEdit* edit = form->Edit1;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QCOMPARE(edit->selectedText(), edit->text());
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        const QString selected = edit->selectedText();
        QCOMPARE(selected.size(), 3);

        if (byContextMenu) {
            bool closed = false;
            QTimer closer;  // the menu runs its own event loop
            connect(&closer, &QTimer::timeout, this, [&closed] {
                if (QWidget* menu = QApplication::activePopupWidget()) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                    closed = true;
                }
            });
            closer.start(10);
            QContextMenuEvent request(QContextMenuEvent::Keyboard, edit->rect().center(),
                                      edit->mapToGlobal(edit->rect().center()));
            QApplication::sendEvent(edit, &request);
            QTRY_VERIFY(closed);
        } else {
            QWidget other;
            other.resize(200, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QVERIFY(!edit->hasFocus());
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), selected);
        QCOMPARE(edit->cursorPosition(), 3);
    }

    // A paste of 100,000 digits is kept whole; the failure box quoting it fits on the screen, keeps
    // its button "OK", and Ctrl+C in it copies the whole message.
    void longPasteIsKeptAndReportedWithinTheScreen() {
        auto form = ShownForm();
        QVERIFY(form);
        const QString digits(100000, u'7');
        QGuiApplication::clipboard()->setText(digits);
        QTest::mouseClick(form->Edit1, Qt::LeftButton);
        QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->Edit1->text().size(), digits.size());

        QRect frame;
        QString button;
        ModalWatcher watcher([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            frame = box->frameGeometry();
            button = box->button(QMessageBox::Ok)->text();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        const QString message = NotAnIntegerBoxText(digits);
        QVERIFY(watcher.seen[0].text.contains(QStringLiteral("…")));
        QVERIFY(form->screen()->availableGeometry().contains(frame));
        QCOMPARE(button, QStringLiteral("OK"));
        const QString divider(27, u'-');
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 divider + "\r\n" + FormText(form::kTitle) + "\r\n" + divider + "\r\n" + message + "\r\n" + divider +
                     "\r\nOK   \r\n" + divider + "\r\n");
    }

    // The diameter box takes a paste up to its limit, as on Windows, where its edit line is the
    // platform's own; the rest is left out, and the window goes on answering.
    void longPasteIntoTheDiameterBoxStopsAtItsLimit() {
        auto form = ShownForm();
        QVERIFY(form);
        const QString digits(100000, u'7');
        QGuiApplication::clipboard()->setText(digits);
        QLineEdit* edit = form->ComboBox1->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->ComboBox1->currentText(), digits.left(form::kDiameterTextLimit));
    }
};

WINDOW_TEST_MAIN(InputBoxesTest)

#include "InputBoxesTest.moc"
