#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "ShownForm.h"
#include "TButton.h"
#include "TEdit.h"
#include "TLabel.h"
#include "WindowTestMain.h"

// A result's text is the user's to copy: selected with the mouse, copied with Ctrl+C or the context
// menu's «Копировать», while Tab still walks the input controls and buttons only.
class CopyResultsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

    TLabel* Result(const QString& name) const { return m_form->findChild<TLabel*>(name); }

    // Drags across the whole label with the left button, as a user selects a text.
    static void SelectAll(TLabel* label) {
        const int y = label->height() / 2;
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, y));
        QTest::mouseMove(label, QPoint(label->width() / 2, y));
        QTest::mouseMove(label, QPoint(label->width() - 1, y));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() - 1, y));
    }

private slots:
    void init() {
        m_form = ShownForm();
        QVERIFY(m_form);
        EnterWorkedExample(*m_form);
        QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void cleanup() { m_form.reset(); }

    void copies_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("select");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("copied");
        // Label1 and Label5 size themselves to their text; Label7 has a fixed width.
        QTest::newRow("ratio, Ctrl+C") << "Label1" << true << false << "15";
        QTest::newRow("count, Ctrl+C") << "Label5" << true << false << "14";
        QTest::newRow("fixed-width count, Ctrl+C") << "Label7" << true << false << "15";
        QTest::newRow("ratio, context menu") << "Label1" << true << true << "15";
        QTest::newRow("fixed-width count, context menu") << "Label7" << true << true << "15";
        // A right click alone copies the whole result.
        QTest::newRow("count, context menu, nothing selected") << "Label5" << false << true << "14";
    }

    void copies() {
        QFETCH(QString, label);
        QFETCH(bool, select);
        QFETCH(bool, byMenu);
        QFETCH(QString, copied);
        TLabel* result = Result(label);
        QVERIFY(result);
        if (select) {
            SelectAll(result);
            QCOMPARE(result->selectedText(), copied);
            QCOMPARE(QApplication::focusWidget(), result);
        }
        if (!byMenu) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        } else {
            // What the platform sends for a right click or the menu key; Qt Test's clicks make none.
            QContextMenuEvent request(QContextMenuEvent::Mouse, result->rect().center(),
                                      result->mapToGlobal(result->rect().center()));
            QApplication::sendEvent(result, &request);
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
            QAction* copy = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().section(u'\t', 0, 0).remove(u'&') == QStringLiteral("Копировать")) copy = action;
            QVERIFY(copy);
            QVERIFY(copy->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Results are not in the Tab order: Tab from a clicked result and then round the window
    // meets only the input controls and buttons, and leaving a result clears its selection.
    void tabSkipsResults() {
        TLabel* result = Result(QStringLiteral("Label1"));
        SelectAll(result);
        QCOMPARE(QApplication::focusWidget(), result);
        QWidgetList visited;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        for (QWidget* control : std::as_const(visited))
            QVERIFY2(!qobject_cast<TLabel*>(control), qPrintable(control->objectName()));
        QVERIFY(!result->hasSelectedText());
    }
};

WINDOW_TEST_MAIN(CopyResultsTest)

#include "CopyResultsTest.moc"
