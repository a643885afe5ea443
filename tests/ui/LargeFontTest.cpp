#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include "ShownForm.h"
#include "TComboBox.h"
#include "TButton.h"
#include "TEdit.h"
#include "WindowTestMain.h"

namespace {

// Dark pixels inside a box's frame, if it has one: the text, and the caret where it has the focus.
int InkInside(const QLineEdit& edit) {
    const QImage image = const_cast<QLineEdit&>(edit).grab().toImage();
    const int inset = edit.hasFrame() ? 3 : 0;
    int ink = 0;
    for (int y = inset; y < image.height() - inset; ++y)
        for (int x = inset + 1; x < image.width() - inset - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
}

}  // namespace

// CTest runs this with Qt's font density at 144 dpi: the boxes take the height their font needs,
// so no glyph is cut.
class LargeFontTest : public QObject {
    Q_OBJECT

private slots:
    void boxesAreTallEnoughForTheirFont() {
        auto form = ShownForm();
        QVERIFY(form);
        QVERIFY2(form->textHeight() > 13, "the font is not larger; the test would prove nothing");
        form->Button2->setFocus();  // no caret blinking in the boxes compared
        const QList<QLineEdit*> boxes{form->Edit1, form->Edit2, form->Edit3, form->ComboBox1->lineEdit()};
        for (QLineEdit* edit : boxes) {
            edit->setText(QStringLiteral("Дуй"));
            edit->setCursorPosition(0);
            // Qt's own least height for a box that shows its font uncut (the diameter box's edit
            // line has no frame of its own; the box is checked below).
            if (edit->hasFrame())
                QVERIFY2(edit->height() >= edit->minimumSizeHint().height(),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(edit->objectName()).arg(edit->height())
                                        .arg(edit->minimumSizeHint().height())));
            // The same text in a box with room to spare: as much ink inside the frame means
            // nothing was cut.
            QLineEdit roomy(edit->text());
            roomy.setFont(edit->font());
            roomy.setFrame(edit->hasFrame());
            roomy.setAlignment(edit->alignment());
            roomy.setCursorPosition(0);
            roomy.resize(edit->width(), edit->height() + 20);
            QVERIFY2(InkInside(roomy) == InkInside(*edit),
                     qPrintable(edit->objectName()));
        }
        QVERIFY(form->ComboBox1->height() >= form->ComboBox1->minimumSizeHint().height());
    }
};

WINDOW_TEST_MAIN(LargeFontTest)

#include "LargeFontTest.moc"
