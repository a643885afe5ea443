#include <QFontInfo>
#include <QTest>

#include "ModalWatcher.h"
#include "ResultInk.h"
#include "ShownForm.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TStaticText.h"
#include "WindowTestMain.h"

// Runs with a monospace font as the only font (CTest gives this class such a font configuration).
// Its "0" is as high as the designed font's, so nothing rescales, but every caption is wider than
// drawn and reaches into the results beside it: a result must then move clear of it, and be cut
// (visibly) only where its row leaves it no room.
class MonospaceFontTest : public QObject {
    Q_OBJECT

private slots:
    void captionsNeverCoverAResult_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("slot");
        const QList<QPair<const char*, QStringList>> inputs{
            {"worked example", {"6000", "3000", "200", "12"}},
            {"40 mm over 100 m", {"11700", "100000", "150", "40"}},
        };
        for (const auto& [name, values] : inputs)
            for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
                for (int slot = 1; slot <= form::kResultSlots; ++slot)
                    QTest::addRow("Label%d, %s, %s", slot, name, direction == Qt::LeftToRight ? "ltr" : "rtl")
                        << direction << values << slot;
    }

    void captionsNeverCoverAResult() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QStringList, inputs);
        QFETCH(int, slot);
        auto form = ShownForm();
        QVERIFY(form);
        QVERIFY2(QFontInfo(form->font()).fixedPitch(),
                 qPrintable(QStringLiteral("font %1 is not monospace; the case is not exercised")
                                .arg(QFontInfo(form->font()).family())));
        form->setLayoutDirection(direction);

        ModalWatcher failures;
        ClickAndType(form->Edit1, inputs[0]);
        ClickAndType(form->Edit2, inputs[1]);
        ClickAndType(form->Edit3, inputs[2]);
        QTest::mouseClick(form->ComboBox1->lineEdit(), Qt::LeftButton);
        QTest::keyClick(form->ComboBox1->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->ComboBox1->lineEdit(), inputs[3]);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QVERIFY2(failures.seen.isEmpty(), qPrintable(failures.seen.value(0).text));

        const auto* label = form->findChild<TLabel*>(QStringLiteral("Label%1").arg(slot));
        QVERIFY(label);
        const QString text = label->text();
        const QString shown = label->shownText();
        QVERIFY(text != QLatin1String("0"));
        const QRect ink = uitest::InkOf(*label);
        const auto span = [](const QRect& r) { return QStringLiteral("%1..%2").arg(r.left()).arg(r.right()); };
        QVERIFY2(ink.left() >= qMax(9, label->x()) && ink.right() <= qMin(631, label->geometry().right()),
                 qPrintable(QStringLiteral("\"%1\": ink %2, label %3").arg(shown, span(ink), span(label->geometry()))));

        // Nothing drawn above the result (every control created after it but the other results)
        // lies over its ink; and a cut result had controls, or the frame, close on both sides.
        bool above = false;
        bool hemmedLeft = label->x() <= 9 + 2;
        bool hemmedRight = label->geometry().right() >= 631 - 2;
        const QRect reach = label->geometry().adjusted(-3, 0, 3, 0);
        for (QObject* child : form->children()) {
            above = above || child == label;
            auto* sibling = qobject_cast<QWidget*>(child);
            if (!above || !sibling || sibling == label || qobject_cast<TLabel*>(sibling) || sibling->isHidden()) continue;
            QVERIFY2(!sibling->geometry().intersects(ink),
                     qPrintable(QStringLiteral("\"%1\" (ink %2) lies under %3 (%4)")
                                    .arg(shown, span(ink), sibling->objectName(), span(sibling->geometry()))));
            if (!sibling->geometry().intersects(reach)) continue;
            hemmedLeft = hemmedLeft || sibling->geometry().left() < label->x();
            hemmedRight = hemmedRight || sibling->geometry().left() > label->x();
        }
        if (shown != text) {
            const bool cut = direction == Qt::LeftToRight ? shown.endsWith(u'…') && text.startsWith(shown.chopped(1))
                                                          : shown.startsWith(u'…') && text.endsWith(shown.mid(1));
            QVERIFY2(cut, qPrintable(QStringLiteral("shows \"%1\" for \"%2\"").arg(shown, text)));
            QVERIFY2(hemmedLeft && hemmedRight,
                     qPrintable(QStringLiteral("\"%1\" cut to \"%2\" at %3 with room beside it")
                                    .arg(text, shown, span(label->geometry()))));
        }
        QCOMPARE(label->toolTip(), text);
    }

    // The mass per metre is a value too: a caption stretched towards its box neither hides its start
    // nor is hidden by it. Nothing lies over it, nor under it.
    void massPerMetreIsNotCovered() {
        auto form = ShownForm();
        QVERIFY(form);
        QTest::mouseClick(form->ComboBox1->lineEdit(), Qt::LeftButton);
        QTest::keyClick(form->ComboBox1->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form->ComboBox1->lineEdit(), QStringLiteral("12"));
        QCOMPARE(form->StaticText21->text(), QStringLiteral("0.888"));
        for (QObject* child : form->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            if (sibling && sibling != form->StaticText21 && !sibling->isHidden())
                QVERIFY2(!sibling->geometry().intersects(form->StaticText21->geometry()),
                         qPrintable(sibling->objectName() + QStringLiteral(" overlaps the mass per metre")));
        }
        QVERIFY2(form->StaticText22->geometry().right() < form->StaticText21->x(),
                 "the mass per metre lies right of its caption");
    }
};

WINDOW_TEST_MAIN(MonospaceFontTest)

#include "MonospaceFontTest.moc"
