#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "ModalWatcher.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TEdit.h"
#include "WindowTestMain.h"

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
        const QString message = QLatin1Char('\'') + digits + QStringLiteral("' is not a valid integer value.");
        QVERIFY(watcher.seen[0].text.contains(QStringLiteral("…")));
        QVERIFY(form->screen()->availableGeometry().contains(frame));
        QCOMPARE(button, QStringLiteral("OK"));
        const QString divider(27, u'-');
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 divider + "\r\nРасчет арматуры\r\n" + divider + "\r\n" + message + "\r\n" + divider + "\r\nOK   \r\n" +
                     divider + "\r\n");
    }
};

WINDOW_TEST_MAIN(InputBoxesTest)

#include "InputBoxesTest.moc"
