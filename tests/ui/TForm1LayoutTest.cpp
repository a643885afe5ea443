/*
 * Shows the main window once and checks it against the designed layout, the form's text constants
 * and the calculation table, first through Qt's own state, then through what the X server holds
 * and what is on the screen. One window serves the whole run, so whatever a test does to the focus
 * or the texts is still there for the next. TextOf and FocusedControl hide the differences between
 * control classes, so that one data-driven test can cover the designed controls and the focus
 * tests can compare direct children of the form.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <memory>

#include "TButton.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TShape.h"
#include "TStaticText.h"
#include "Unit1.h"
#include "calc/rebar_calc.h"
#include "DesignedLayout.h"
#include "FormText.h"
#include "ShownForm.h"
#include "WindowTestMain.h"
#include "form/Texts.h"

namespace {

using uitest::DesignedControl;

// The classes share no text accessor, so each is tried in turn. A control of another class gives a
// null string, which compares equal to an empty designed text.
QString TextOf(QWidget* control) {
    if (auto* label = qobject_cast<TLabel*>(control)) return label->text();
    if (auto* staticText = qobject_cast<TStaticText*>(control)) return staticText->text();
    if (auto* edit = qobject_cast<TEdit*>(control)) return edit->text();
    if (auto* button = qobject_cast<TButton*>(control)) return button->text();
    if (auto* comboBox = qobject_cast<TComboBox*>(control)) return comboBox->currentText();
    return QString();
}

// Climbs from the widget that has the keyboard to its ancestor directly on the form, so a focused
// inner part counts as the control that holds it.
QWidget* FocusedControl(TForm1& form) {
    // The diameter box's inner line edit proxies its focus to the box itself.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (widget->parentWidget() == &form) return widget;
    // Reached when nothing has the focus, when the form itself has it, or when it lies in another
    // window.
    return nullptr;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and the focus checks depend on that: a
// new test that clicks, types or sets the focus belongs after the first-activation check.
class TForm1LayoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> m_form;

private slots:
    void initTestCase() {
        m_form = ShownForm();
        // A failure here makes Qt Test skip the test functions, so they use m_form without
        // checking it for null.
        QVERIFY(m_form);
    }

    void cleanupTestCase() { m_form.reset(); }

    // At 96 dpi the chosen font measures as the one the window was drawn for, so nothing is rescaled.
    void fontMeasuresAsDesigned() {
        const QFontMetrics metrics(m_form->font());
        // pixelSize() is -1 for a font set in points, so this also requires a size given in
        // pixels.
        QCOMPARE(m_form->font().pixelSize(), 11);
        QCOMPARE(metrics.height(), 13);
        QCOMPARE(m_form->textHeight(), 13);
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("0")), 6);
    }

    // Stacking follows creation order: nothing overlaps, so no control needs raising.
    void controlsAreCreatedInOrder() {
        QStringList names;
        // Qt keeps children in creation order until one is raised or lowered, which moves it in
        // this list; the comparison therefore catches a restacked control as well as one created
        // out of turn.
        for (QObject* child : m_form->children())
            if (child->isWidgetType()) names << child->objectName();
        QStringList designed;
        for (const DesignedControl& control : uitest::Designed()) designed << control.name;
        QCOMPARE(names, designed);
        // Guards against a control disappearing from the form and from the designed list together,
        // which the comparison above would let pass.
        QCOMPARE(names.size(), 44);
    }

    void controls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("focusable");
        QTest::addColumn<bool>("autoSize");
        // The row's tag is the control's object name; controls() looks the widget up by it, so the
        // names must stay unique.
        for (const DesignedControl& control : uitest::Designed())
            QTest::newRow(qPrintable(control.name)) << control.kind << control.box
                                        << control.text << control.focusable << control.autoSize;
    }

    void controls() {
        QFETCH(QString, kind);
        QFETCH(QRect, box);
        QFETCH(QString, text);
        QFETCH(bool, focusable);
        QFETCH(bool, autoSize);
        auto* control = m_form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()),
                                                    Qt::FindDirectChildrenOnly);
        QVERIFY(control);
        // The meta-object gives the exact class, so a subclass with its own Q_OBJECT would not
        // pass for the designed kind.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        QCOMPARE(TextOf(control), text);
        // A result takes the focus when clicked, to copy a selection, but Tab never does.
        QCOMPARE((control->focusPolicy() & Qt::TabFocus) != 0, focusable);
        QVERIFY(control->isVisible());
        if (autoSize && kind == QLatin1String("TLabel")) {
            // A self-sizing label is exactly as large as its text.
            const QFontMetrics metrics(control->font());
            // The left edge is fixed only when the text reads left to right; in a right-to-left
            // locale self-sizing controls keep their right edge instead.
            QCOMPARE(control->pos(), box.topLeft());
            QCOMPARE(control->size(), QSize(metrics.horizontalAdvance(text), metrics.height()));
        } else if (autoSize) {
            // A self-sizing static text keeps its box unless its text needs more room.
            QCOMPARE(control->pos(), box.topLeft());
            QCOMPARE(control->height(), box.height());
            // For example, a box 41 wide stays 41 when the text needs 35 and becomes 50 when it
            // needs 50.
            QCOMPARE(control->width(), qMax(box.width(), control->sizeHint().width()));
        }
        else {
            QCOMPARE(control->geometry(), box);
        }
        // This covers fixed-size static texts too: their geometry can match the design while the
        // text is too wide for it.
        if (qobject_cast<TStaticText*>(control)) QVERIFY(control->sizeHint().width() <= control->width());
    }

    void windowSettings() {
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(m_form->windowTitle(), FormText(form::kTitle));
        QCOMPARE(m_form->windowHandle()->title(), FormText(form::kTitle));
        QCOMPARE(m_form->size(), QSize(641, 185));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(m_form->minimumSize(), QSize(641, 185));
        QCOMPARE(m_form->maximumSize(), QSize(641, 185));
        QCOMPARE(m_form->pos(), QPoint(218, 102));
        const Qt::WindowFlags flags = m_form->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_form->palette().color(QPalette::Window), m_form->palette().color(QPalette::Light));
        QCOMPARE(m_form->Button1->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!m_form->windowIcon().isNull());
        // Either property could let a dialog press the button on an Enter typed elsewhere.
        QVERIFY(!m_form->Button1->isDefault() && !m_form->Button1->autoDefault());
        QVERIFY(!m_form->Button2->isDefault() && !m_form->Button2->autoDefault());
    }

    // The caption the window manager shows is the title alone: Qt appends the display name to a
    // title that differs from it, so this reads the X property, not Qt's own copy.
    void captionOnTheServerIsExactlyTheTitle() {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(m_form->winId()),
                                               QStringLiteral("_NET_WM_NAME")});
        // Also false when xprop cannot be started, so the test needs that program installed.
        QVERIFY(xprop.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
                 QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"") + FormText(form::kTitle) + u'"');
    }

    // What the window manager is told to draw and offer: a close box, and neither minimise nor
    // maximise (Motif hints: flags, functions, decorations, as xprop prints them).
    void titleBarOffersOnlyClose() {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(m_form->winId()),
                                               QStringLiteral("_MOTIF_WM_HINTS")});
        QVERIFY(xprop.waitForFinished(10000));
        const QString output = QString::fromUtf8(xprop.readAllStandardOutput());
        // From "... = 0x3, 0x24, 0x1a, 0x0, 0x0" this takes the part after the equals sign, so
        // fields[1] is 0x24 and fields[2] is 0x1a. If the property is not set there is no equals
        // sign, a single empty field results, and the size check fails.
        const QStringList fields = output.section(u'=', 1).split(u',');
        QVERIFY2(fields.size() >= 3, qPrintable(output));
        bool ok = true;
        const uint functions = fields[1].trimmed().toUInt(&ok, 16);
        QVERIFY2(ok, qPrintable(output));
        const uint decorations = fields[2].trimmed().toUInt(&ok, 16);
        // A failed conversion yields 0, which would pass the decoration check below.
        QVERIFY2(ok, qPrintable(output));
        // In Motif hints the "all" bit inverts the rest: the other bits then name what is left
        // out. It must be clear for them to be read directly. With 0x24, close (0x20) is set and
        // 0x24 & 0x19 is 0, so the function checks pass.
        constexpr uint kAll = 0x1, kFunctionMinimize = 0x8, kFunctionMaximize = 0x10, kFunctionClose = 0x20;
        constexpr uint kDecorationMinimize = 0x20, kDecorationMaximize = 0x40;
        QVERIFY2(functions & kFunctionClose, qPrintable(output));
        QVERIFY2(!(functions & (kAll | kFunctionMinimize | kFunctionMaximize)), qPrintable(output));
        QVERIFY2(!(decorations & (kAll | kDecorationMinimize | kDecorationMaximize)), qPrintable(output));
    }

    // A click empties a text box, so its own text cannot be relied on to tell a screen reader what
    // it is for.
    void accessibleNamesAreTheCaptionsBeside() {
        QCOMPARE(m_form->Edit1->accessibleName(), QStringLiteral("Длина арматуры"));
        QCOMPARE(m_form->Edit2->accessibleName(), QStringLiteral("Длина кладки"));
        QCOMPARE(m_form->Edit3->accessibleName(), QStringLiteral("Шаг арматуры"));
        // Its caption is the steel class; its name says first that it is the diameter.
        QCOMPARE(m_form->ComboBox1->accessibleName(), QStringLiteral("Диаметр арм. AIII"));
        QCOMPARE(m_form->Button1->accessibleName(), QStringLiteral("Посчитать"));
        QCOMPARE(m_form->Button2->accessibleName(), QStringLiteral("О программе"));
    }

    void diameterListOffersTheTableWithNoRowSelected() {
        TComboBox* list = m_form->ComboBox1;
        QCOMPARE(list->count(), int(calc::RebarMassTable.size()));
        for (int row = 0; row < list->count(); ++row) {
            const std::string_view diameter = calc::RebarMassTable[std::size_t(row)].diameter;
            // A string_view need not end in a null character, so the length is passed along.
            QCOMPARE(list->itemText(row), QString::fromUtf8(diameter.data(), qsizetype(diameter.size())));
        }
        QCOMPARE(list->itemText(0), QStringLiteral("6"));
        QCOMPARE(list->itemText(13), QStringLiteral("40"));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->currentText(), QStringLiteral("Диаметр арм."));
        QCOMPARE(list->maxVisibleItems(), 8);
        // Qt's default policy would add typed text to the list as a new row on Enter.
        QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);
        QVERIFY(list->isEditable());
        // Qt gives an editable combo box a completer of its own, which would compete with the
        // completion TComboBox does itself.
        QVERIFY(!list->completer());
        QCOMPARE(list->height(), 21);
    }

    // Runs first among the focus checks: the window's first activation put the focus here.
    void firstActivationFocusesTheFirstFocusWithItsTextSelected() {
        // The name comes from the form's description, but the lookup accepts only a TEdit; another
        // kind of control as first focus would give null here.
        auto* first = m_form->findChild<TEdit*>(FormText(form::FirstFocus()));
        QVERIFY(first);
        QCOMPARE(FocusedControl(*m_form), static_cast<QWidget*>(first));
        QCOMPARE(first->selectedText(), FormText(form::FindControl(form::FirstFocus())->text));
    }

    void tabVisitsTheInputsInOrder() {
        // Six stops and then Edit2 again: the seventh Tab shows that the order wraps with nothing
        // between Edit1 and Edit2.
        const QStringList expected{"Edit2", "Button1", "Edit3", "ComboBox1", "Button2", "Edit1", "Edit2"};
        // A fixed starting point makes the result independent of where earlier tests left the
        // focus.
        m_form->Edit1->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = FocusedControl(*m_form);
            visited << (focused ? focused->objectName() : QStringLiteral("(none)"));
        }
        QCOMPARE(visited, expected);
        // Entering a text box by keyboard selects its whole text.
        QCOMPARE(m_form->Edit2->selectedText(), QStringLiteral("Длина кладк."));
        QStringList backwards;
        for (int i = 0; i < 2; ++i) {
            // Starting from Edit2, the second step goes from Edit1 back to Button2, so wrapping is
            // checked backwards too.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backwards << FocusedControl(*m_form)->objectName();
        }
        QCOMPARE(backwards, (QStringList{"Edit1", "Button2"}));
    }

    // Red frame, black rules and the window colour where nothing is drawn, read back from the screen.
    void paintedFrameAndRules() {
        // This reads the screen itself, so a window lying over the form would show up in the
        // picture.
        const QImage shot = m_form->screen()->grabWindow(m_form->winId()).toImage();
        // The image is measured in device pixels, so this holds only at a scale factor of 1.
        QCOMPARE(shot.size(), QSize(641, 185));
        const QColor red(255, 0, 0);
        // The points include both extreme corners, (0, 0) and (640, 184). With (8, 8) red here and
        // (9, 9) in the window colour below, the frame's inner corner is pinned to the pixel.
        for (QPoint point : {QPoint(0, 0), QPoint(8, 8), QPoint(320, 4), QPoint(4, 100), QPoint(640, 184),
                             QPoint(636, 90), QPoint(320, 180)})
            QCOMPARE(shot.pixelColor(point), red);
        for (QPoint point : {QPoint(384, 56), QPoint(384, 168), QPoint(561, 100), QPoint(224, 72), QPoint(624, 72)})
            QCOMPARE(shot.pixelColor(point), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(9, 9), m_form->palette().color(QPalette::Window));
        // One pixel right of the rule at 384, so a thicker rule would fail.
        QCOMPARE(shot.pixelColor(385, 100), m_form->palette().color(QPalette::Window));
    }

};

// The class is defined in a .cpp file, so its moc output has to be included after it.
WINDOW_TEST_MAIN(TForm1LayoutTest)

#include "TForm1LayoutTest.moc"
