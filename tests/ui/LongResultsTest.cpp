/*
 * Types sets of inputs into a real window, clicks Button1 and examines how the result labels cope
 * with numbers of very different lengths. A data-driven test takes each label in both layout
 * directions and compares its full text with what it shows and where its pixels land. The other
 * tests pin down one label's growth, the tooltip of a cut result and the pixels of the captions
 * beside a result. Each case opens its own window, so no input or result carries over from one to
 * the next.
 */
#include <QAccessible>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "ModalWatcher.h"
#include "ResultInk.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "WindowTestMain.h"

namespace {

// Fills the boxes in the order of the parameters and clicks last, so the click finds all four
// values in place. A failed QCOMPARE in here leaves only this helper, before the click; the
// calling test runs on.
void Calculate(TForm1& form, const QString& bar, const QString& masonry, const QString& spacing,
               const QString& diameter) {
    ClickAndType(form.Edit1, bar);
    ClickAndType(form.Edit2, masonry);
    ClickAndType(form.Edit3, spacing);
    // The focus comes as if by Tab because keyboard focus selects the whole text, so the typed
    // diameter replaces the old one instead of joining it. The comparison below confirms that
    // before the click.
    form.ComboBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.ComboBox1, diameter);
    QCOMPARE(form.ComboBox1->currentText(), diameter);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

}  // namespace

// A result is shown whole, or cut where the cut can be seen; never as a shorter number, and never
// drawn over a caption or under one.
class LongResultsTest : public QObject {
    Q_OBJECT

private slots:
    void resultsAreWholeOrVisiblyCut_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QStringList>("inputs");
        // Each list holds bar, masonry, spacing and diameter, in the order Calculate takes them.
        // 2147483647 and -2147483648 are the ends of the 32-bit signed range.
        const QList<QPair<const char*, QStringList>> inputs{
            {"worked example", {"6000", "3000", "200", "12"}},
            {"40 mm over 100 m", {"11700", "100000", "150", "40"}},
            {"40 mm over 96.3 m", {"11700", "96300", "150", "40"}},
            {"longest bar, spacing 1", {"2147483647", "100000", "1", "40"}},
            {"ratio of nine digits", {"6000", "2000000000", "3", "6"}},
            {"negative lengths", {"-2147483648", "100000", "-1", "40"}},
        };
        // Six input sets in two directions make twelve rows; the direction is part of the row's
        // name so that a failure tells which one broke.
        for (const auto& [name, values] : inputs) {
            QTest::addRow("%s, left to right", name) << Qt::LeftToRight << values;
            QTest::addRow("%s, right to left", name) << Qt::RightToLeft << values;
        }
    }

    void resultsAreWholeOrVisiblyCut() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QStringList, inputs);
        auto form = ShownForm();
        QVERIFY(form);
        form->setLayoutDirection(direction);
        // Must exist before the click: a failure box is modal, and the watcher records it. An
        // input set that raises one would leave no results worth measuring, so the test stops
        // there with the box's text.
        ModalWatcher failures;
        Calculate(*form, inputs[0], inputs[1], inputs[2], inputs[3]);
        QVERIFY2(failures.seen.isEmpty(), qPrintable(failures.seen.value(0).text));

        for (TLabel* label : form->resultLabels()) {
            const QString text = label->text();
            const QString shown = label->shownText();
            const QString name = label->objectName();
            // Tooltip and accessible name must carry the full text for every result, cut or not,
            // so the shortened form exists only on the screen.
            QCOMPARE(label->toolTip(), text);
            QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), text);
            if (shown != text) {
                // The ellipsis stands at the end where the text was cut: the right when reading
                // left to right, the left otherwise. For "74100.282", "74100…" passes because
                // "74100" begins the full text, and "…0.282" passes right to left because "0.282"
                // ends it. A bare "74100.2" fails, as it reads like a complete number.
                const bool cut = direction == Qt::LeftToRight
                                     ? shown.endsWith(u'…') && text.startsWith(shown.chopped(1))
                                     : shown.startsWith(u'…') && text.endsWith(shown.mid(1));
                QVERIFY2(cut, qPrintable(QStringLiteral("%1 shows \"%2\" for \"%3\"").arg(name, shown, text)));
            }
            // The ink lies within the label (nothing clipped) and within the window's red frame,
            // and nothing drawn above the label (everything created after it but the other
            // labels) covers it.
            const QRect ink = uitest::InkOf(*label);
            const auto where = [&](const QRect& r) {
                return QStringLiteral("%1..%2").arg(r.left()).arg(r.right());
            };
            // Both limits hold at once. A label at x = 568 may have ink from 568, not from 9, and
            // no further than 631 however wide it is, which leaves 64 pixels.
            QVERIFY2(ink.left() >= qMax(9, label->x()) && ink.right() <= qMin(631, label->geometry().right()),
                     qPrintable(QStringLiteral("%1 \"%2\": ink %3").arg(name, shown, where(ink))));
            // Qt keeps children in stacking order, so whatever follows the label in the list is
            // drawn over it. The flag turns true at the label itself, which the next condition
            // then skips along with children that are not widgets.
            bool above = false;
            for (QObject* child : form->children()) {
                above = above || child == label;
                auto* sibling = qobject_cast<QWidget*>(child);
                if (!above || !sibling || sibling == label || qobject_cast<TLabel*>(sibling)) continue;
                // The sibling's whole rectangle counts, not just its painted part, so an opaque
                // background is caught even where it has no text.
                QVERIFY2(!sibling->geometry().intersects(ink),
                         qPrintable(QStringLiteral("%1 (\"%2\", ink %3) lies under %4 (%5)")
                                        .arg(name, shown, where(ink), sibling->objectName(), where(sibling->geometry()))));
            }
        }
    }

    // The total of the last column, 74100.282, was once shown as "74100.2" in its 41 pixels.
    void fixedLabelGrowsToItsText() {
        auto form = ShownForm();
        QVERIFY(form);
        Calculate(*form, QStringLiteral("11700"), QStringLiteral("96300"), QStringLiteral("150"), QStringLiteral("40"));
        QCOMPARE(form->Label8->text(), QStringLiteral("74100.282"));
        QCOMPARE(form->Label8->shownText(), QStringLiteral("74100.282"));
        // The left edge must stay put: the label may gain width only to the right.
        QCOMPARE(form->Label8->x(), 568);
        QVERIFY(form->Label8->width() >= QFontMetrics(form->font()).horizontalAdvance(QStringLiteral("74100.282")));
    }

    // A cut result shows its whole text when the pointer rests on it.
    void cutResultShowsItsWholeTextOnHover() {
        auto form = ShownForm();
        QVERIFY(form);
        Calculate(*form, QStringLiteral("2147483647"), QStringLiteral("100000"), QStringLiteral("1"), QStringLiteral("40"));
        // A precondition: were the result shown whole, the hover below would say nothing about cut
        // ones.
        QVERIFY2(form->Label8->shownText().endsWith(u'…'), qPrintable(form->Label8->shownText()));
        QTest::mouseMove(form.get(), form->Label8->geometry().center());
        // Tooltips appear only after a delay, hence the retrying check.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), form->Label8->text());
    }

    // The captions are opaque and lie above the results: a long result leaves their pixels as they
    // were.
    void captionsKeepTheirPixels() {
        auto form = ShownForm();
        QVERIFY(form);
        // Reads the pixels from the screen, not with QWidget::grab(), which would render the
        // caption by itself and never show a label painted over it.
        const auto grab = [&form](const QWidget* control) {
            const QRect box = control->geometry();
            return form->screen()->grabWindow(form->winId(), box.x(), box.y(), box.width(), box.height()).toImage();
        };
        const QList<TStaticText*> captions{form->StaticText6, form->StaticText16, form->StaticText14,
                                           form->StaticText13, form->StaticText15};
        QList<QImage> before;
        for (TStaticText* caption : captions) before << grab(caption);
        // Serves as the sign that the new result has reached the screen. Without waiting for this
        // area to change, the captions might be compared before anything was repainted, and would
        // match whatever the result does to them.
        const QImage resultBefore = grab(form->Label6);

        Calculate(*form, QStringLiteral("11700"), QStringLiteral("100000"), QStringLiteral("150"), QStringLiteral("40"));
        QCOMPARE(form->Label6->text(), QStringLiteral("76870.386"));
        // Once the result has been painted, the captions beside it are as they were.
        QTRY_VERIFY(grab(form->Label6) != resultBefore);
        for (qsizetype i = 0; i < captions.size(); ++i)
            QVERIFY2(grab(captions[i]) == before[i], qPrintable(captions[i]->objectName()));
    }
};

WINDOW_TEST_MAIN(LongResultsTest)

#include "LongResultsTest.moc"
