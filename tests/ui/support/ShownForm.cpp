#include "ShownForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "TComboBox.h"
#include "TEdit.h"
#include "TLabel.h"
#include "calc/number_text.h"
#include "form/Texts.h"

std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    // Returning null also destroys the form built above.
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
}

void ClickAndType(TEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        // A character no key of Qt's test keyboard carries comes as a keyboard layout or an input
        // method sends it: a key event with its text and no key of its own.
        if (character.size() == 1 && character.at(0).unicode() < 0x80)
            QTest::keyClicks(edit, character);
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

void EnterWorkedExample(TForm1& form) {
    ClickAndType(form.Edit1, QStringLiteral("6000"));
    ClickAndType(form.Edit2, QStringLiteral("3000"));
    ClickAndType(form.Edit3, QStringLiteral("200"));
}

QStringList ResultTexts(const TForm1& form) {
    QStringList texts;
    for (const TLabel* label : form.resultLabels()) texts << label->text();
    return texts;
}

void WaitPastDoubleClick() {
    QTest::qWait(QApplication::doubleClickInterval() + 50);
}

void PickRow(TForm1& form, const QString& row) {
    TComboBox* list = form.ComboBox1;
    // Six pixels in from the right edge: a list 100 wide and 24 high is clicked at (94, 12).
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 6, list->height() / 2));
    QAbstractItemView* view = list->view();
    // On failure these macros return from PickRow alone, with the test marked failed; the caller
    // runs on.
    QTRY_VERIFY(view->isVisible());
    WaitPastDoubleClick();
    // findText gives -1 for a missing row, which makes the index invalid.
    const QModelIndex index = view->model()->index(list->findText(row), 0);
    QVERIFY(index.isValid());
    // A row below the ones the list shows is scrolled to first, as with the wheel.
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QVERIFY(view->viewport()->rect().contains(centre));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentText(), row);
}

QString NotAnIntegerBoxText(const QString& text) {
    return QString::fromStdString(form::WithFullStop(calc::NotAnIntegerMessage(text.toStdString())));
}
