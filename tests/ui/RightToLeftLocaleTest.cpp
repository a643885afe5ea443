#include <QImage>
#include <QLocale>
#include <QTest>

#include "DesignedLayout.h"
#include "ModalWatcher.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "WindowTestMain.h"

// CTest runs this class with LC_ALL=he_IL.UTF-8, a locale that reads right to left.
class RightToLeftLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QLocale::system().textDirection(), Qt::RightToLeft); }

    // Texts read right to left, but no control moves: self-sizing ones keep their right edge.
    void positionsAreNotMirrored() {
        auto form = ShownForm();
        QVERIFY(form);
        QCOMPARE(form->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(form->pos(), QPoint(218, 102));
        for (const uitest::DesignedControl& designed : uitest::Designed()) {
            auto* control = form->findChild<QWidget*>(designed.name, Qt::FindDirectChildrenOnly);
            QVERIFY(control);
            QCOMPARE(control->layoutDirection(), Qt::RightToLeft);
            if (designed.autoSize) {
                QCOMPARE(control->geometry().right(), designed.box.right());
                QCOMPARE(control->y(), designed.box.y());
            } else {
                QCOMPARE(control->geometry(), designed.box);
            }
        }
    }

    // A result grows leftwards from its right edge while it fits there; the captions lie to the
    // left of the values, so a longer one slides right just far enough to clear its caption.
    void resultLabelsGrowLeftUntilTheirCaption() {
        auto form = ShownForm();
        QVERIFY(form);
        EnterWorkedExample(*form);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // Two digits fit beside Label5's right edge, as drawn.
        QCOMPARE(form->Label5->text(), QStringLiteral("14"));
        QCOMPARE(form->Label5->shownText(), QStringLiteral("14"));
        QCOMPARE(form->Label5->geometry().right(), 493);

        ClickAndType(form->Edit2, QStringLiteral("2000000000"));
        ClickAndType(form->Edit3, QStringLiteral("3"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // «Дк/Шаг» ends at 259 and the grey rule stands at 384; a value that moves keeps two pixels
        // clear of its caption.
        QCOMPARE(form->Label1->text(), QStringLiteral("666666666.6667"));
        QCOMPARE(form->Label1->shownText(), form->Label1->text());
        QCOMPARE(form->Label1->x(), 262);
        QVERIFY(form->Label1->geometry().right() < 384);
        // The fixed label: the rule at 561 on its left, the red frame at 632 on its right.
        QCOMPARE(form->Label7->text(), QStringLiteral("666666667"));
        QCOMPARE(form->Label7->shownText(), form->Label7->text());
        QCOMPARE(form->Label7->x(), 564);
        QVERIFY(form->Label7->geometry().right() < 632);

        // "0" in a 41-pixel label sits at its right end.
        const QImage label8 = form->Label8->grab().toImage();
        const auto inkInColumns = [](const QImage& image, int from, int to) {
            for (int x = from; x < to; ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (qGray(image.pixel(x, y)) < 128) return true;
            return false;
        };
        QCOMPARE(form->Label8->text(), QStringLiteral("0"));
        QVERIFY(inkInColumns(label8, label8.width() - 8, label8.width()));
        QVERIFY(!inkInColumns(label8, 0, label8.width() - 8));
    }

    // Numbers in the boxes, and the mass per metre beside them, sit where a right-to-left reader
    // starts: at the right.
    void boxTextsAlignRight() {
        auto form = ShownForm();
        QVERIFY(form);
        ClickAndType(form->Edit1, QStringLiteral("6000"));
        form->ComboBox1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form->ComboBox1, QStringLiteral("12"));
        QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("12"));
        QCOMPARE(form->StaticText21->text(), QStringLiteral("0.888"));
        for (QWidget* box : {static_cast<QWidget*>(form->Edit1), static_cast<QWidget*>(form->ComboBox1->lineEdit()),
                             static_cast<QWidget*>(form->StaticText21)}) {
            const QImage image = box->grab().toImage();
            int left = image.width();
            int right = -1;
            for (int y = 3; y < image.height() - 3; ++y)
                for (int x = 3; x < image.width() - 3; ++x)
                    if (qGray(image.pixel(x, y)) < 100) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
            QVERIFY2(right >= 0, box->objectName().toLatin1());
            QVERIFY2(left > image.width() / 2 && right >= image.width() - 12,
                     qPrintable(QStringLiteral("%1: ink %2..%3 of %4")
                                    .arg(box->objectName()).arg(left).arg(right).arg(image.width())));
        }
    }

    void failureBoxReadsLeftToRight() {
        auto form = ShownForm();
        QVERIFY(form);
        ModalWatcher watcher;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text, NotAnIntegerBoxText(QStringLiteral("Длина арм.")));
        QVERIFY(watcher.seen[0].leftToRight);
    }

    void aboutDialogReadsLeftToRight() {
        auto form = ShownForm();
        QVERIFY(form);
        ModalWatcher watcher([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(watcher.seen[0].leftToRight);
    }
};

WINDOW_TEST_MAIN(RightToLeftLocaleTest)

#include "RightToLeftLocaleTest.moc"
