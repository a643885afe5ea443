#include <QScreen>
#include <QTest>

#include "ShownForm.h"
#include "TButton.h"
#include "WindowTestMain.h"

// CTest runs this with Qt's scale factor at 2 on a 1280 x 1024 screen: the window, 641 pixels wide
// in its own units, is wider than the 640 the screen holds in them.
class ScaledScreenTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndAboutButtonStayOnTheWorkArea() {
        auto form = ShownForm();
        QVERIFY(form);
        const QRect work = form->screen()->availableGeometry();
        QVERIFY2(work.width() < 641 + 218, "the screen holds the window at its designed place; nothing is tested");
        const QRect frame = form->frameGeometry();
        const auto described = [](const QRect& box) {
            return QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        };
        // Wider than the work area: it starts at the work area's left edge, at the designed top.
        QVERIFY2(frame.left() == work.left() && frame.top() == 102,
                 qPrintable(QStringLiteral("frame %1 on work area %2").arg(described(frame), described(work))));
        const QRect about(form->Button2->mapToGlobal(QPoint(0, 0)), form->Button2->size());
        QVERIFY2(work.contains(about),
                 qPrintable(QStringLiteral("«О программе» at %1 on work area %2").arg(described(about), described(work))));
    }
};

WINDOW_TEST_MAIN(ScaledScreenTest)
#include "ScaledScreenTest.moc"
