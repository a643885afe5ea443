/*
 * Shows the main window under a font whose text is not 13 pixels high and checks that each
 * designed control lands where proportional scaling puts it. The slot measures the font first and
 * stores the height, which both Scaled overloads read for every expected value after that. The
 * expected boxes come from the design table, with exceptions for controls that size themselves to
 * their text. A screenshot is saved at the end, before the frame is checked against the window's
 * edges.
 */
#include <QDir>
#include <QFontMetrics>
#include <QScreen>
#include <QTest>

#include "DesignedLayout.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "Unit1.h"
#include "WindowTestMain.h"

// Runs where the designed font and its measured stand-in are both missing (CTest gives this class a
// font configuration with Liberation only), so "0" is not 13 pixels high and the window rescales.
class TForm1DensityTest : public QObject {
    Q_OBJECT

private:
    // At 13 the scaling leaves coordinates unchanged; the slot replaces it before the first call
    // to Scaled.
    int m_height = 13;

    // With a measured height of 15, the width 641 becomes 739.6, rounded to 740, and the height
    // 185 becomes 213.46, rounded to 213.
    int Scaled(int coordinate) const { return qRound(coordinate * m_height / 13.0); }

    // Both edges are scaled and then subtracted, so controls that touch in the design still touch.
    // At height 15, left 10 and width 10 give edges 12 and 23, a width of 11, where scaling the
    // width alone would give 12.
    QRect Scaled(const QRect& box) const {
        const int left = Scaled(box.left());
        const int top = Scaled(box.top());
        return QRect(left, top, Scaled(box.left() + box.width()) - left, Scaled(box.top() + box.height()) - top);
    }

private slots:
    void controlsScaleByTheMeasuredHeight() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        m_height = QFontMetrics(form.font()).height();
        QCOMPARE(form.textHeight(), m_height);
        QVERIFY2(m_height != 13, qPrintable(QStringLiteral("font %1 measures 13; the rescaling is not exercised")
                                                .arg(form.font().family())));

        QCOMPARE(form.size(), QSize(Scaled(641), Scaled(185)));
        for (const uitest::DesignedControl& designed : uitest::Designed()) {
            const QString name = designed.name;
            auto* control = form.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
            QVERIFY2(control, qPrintable(designed.name));
            QRect expected = Scaled(designed.box);
            const QString kind = designed.kind;
            if (kind == QLatin1String("TEdit") || kind == QLatin1String("TComboBox")) {
                // The input boxes keep their own height for the font: 21 for a 13-pixel text.
                expected.setHeight(QFontMetrics(control->font()).height() + 8);
            } else if (designed.autoSize && kind == QLatin1String("TLabel")) {
                const QFontMetrics metrics(control->font());
                expected.setSize(QSize(metrics.horizontalAdvance(designed.text), metrics.height()));
            } else if (designed.autoSize) {
                // Other self-sizing controls grow past their scaled box when the text needs it,
                // but never shrink below it.
                expected.setWidth(qMax(expected.width(), control->sizeHint().width()));
                expected.setHeight(qMax(expected.height(), control->sizeHint().height()));
            }
            QVERIFY2(control->geometry() == expected,
                     qPrintable(QStringLiteral("%1: %2,%3 %4x%5, expected %6,%7 %8x%9")
                                    .arg(name)
                                    .arg(control->x())
                                    .arg(control->y())
                                    .arg(control->width())
                                    .arg(control->height())
                                    .arg(expected.x())
                                    .arg(expected.y())
                                    .arg(expected.width())
                                    .arg(expected.height())));
        }
        const QString dir = qEnvironmentVariable("ARTIFACTS_DIR", QStringLiteral("artifacts"));
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(form.screen()->grabWindow(form.winId()).save(dir + QStringLiteral("/main-window-rescaled.png")));
        // The red frame still closes exactly at the client edges.
        QCOMPARE(form.findChild<QWidget*>(QStringLiteral("Shape4"))->geometry().right(), form.width() - 1);
        QCOMPARE(form.findChild<QWidget*>(QStringLiteral("Shape3"))->geometry().bottom(), form.height() - 1);
    }
};

WINDOW_TEST_MAIN(TForm1DensityTest)

#include "TForm1DensityTest.moc"
