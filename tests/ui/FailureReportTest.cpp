#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include <stdexcept>

#include "Application.h"
#include "Guard.h"
#include "DialogText.h"
#include "FormText.h"
#include "ModalWatcher.h"
#include "calc/failures.h"
#include "form/Texts.h"
#include "WindowTestMain.h"

// A failure thrown from a connected handler reaches the one reporter through the same guard the
// window uses, and a user dismisses the box it shows.
class FailureReportTest : public QObject {
    Q_OBJECT

private:
    QWidget m_window;
    QPushButton* m_button = nullptr;
    std::function<void()> m_failure;
    int m_handled = 0;

private slots:
    void initTestCase() {
        m_window.resize(200, 100);
        m_button = new QPushButton(QStringLiteral("Fail"), &m_window);
        m_button->setGeometry(10, 10, 100, 30);
        QObject::connect(m_button, &QPushButton::clicked, &m_window, Guarded([this] {
                             ++m_handled;
                             m_failure();
                         }));
        m_window.show();
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    // Each case starts from the active window, as a user's click would find it.
    void init() {
        m_window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
    }

    // The box shows the text form gives for the failure (its wording is form's, tested there).
    void boxIsCaptionedCriticalWithOneOkButtonLeftToRight() {
        m_failure = [] { throw calc::EZeroDivide(); };
        m_window.setLayoutDirection(Qt::RightToLeft);  // the box reads left to right regardless
        ModalWatcher watcher;
        QTest::mouseClick(m_button, Qt::LeftButton);
        m_window.setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(watcher.seen.size(), 1);
        const SeenModal& box = watcher.seen[0];
        QCOMPARE(box.className, QStringLiteral("QMessageBox"));
        QCOMPARE(box.title, FormText(form::kTitle));
        QCOMPARE(box.text, FormText(form::FailureText(calc::EZeroDivide())));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.leftToRight);
    }

    // Any failure, not only the calculation's, and whatever its script.
    void otherExceptionsShowTheirOwnText() {
        const std::runtime_error failure("Что-то пошло не так");
        m_failure = [failure] { throw failure; };
        ModalWatcher watcher;
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].text, FormText(form::FailureText(failure)));
    }

    // The program goes on: after a dismissed box the window works, and the next failure shows a
    // second box. Dismissed here with Return, the other way a user closes it.
    void programGoesOnAndASecondFailureShowsASecondBox() {
        m_failure = [] { throw calc::EInvalidOp(); };
        ModalWatcher watcher([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
        const int before = m_handled;
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        // The window that was active is active again, with no box left open.
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
        QVERIFY(!QApplication::activeModalWidget());
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 2);
        QCOMPARE(m_handled, before + 2);
        QCOMPARE(watcher.seen[1].text, FormText(form::FailureText(calc::EInvalidOp())));
    }

    // A handler that captured the mouse and then failed must not leave the capture behind the box.
    void mouseGrabIsReleasedBeforeTheBox() {
        m_failure = [this] {
            m_button->grabMouse();
            throw calc::EOverflow();
        };
        ModalWatcher watcher;
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY(!watcher.seen[0].mouseGrabbed);
        QVERIFY(!QWidget::mouseGrabber());
    }

    // However long the message and whatever its script, the box with its button lies on the screen
    // and shows its lines as fitted: the box's own label breaks none of them again. Words have break
    // points everywhere, CJK between any two ideographs, digits nowhere.
    // A long text is laid out a piece at a time (at once it would cost time growing with the square
    // of its length). The pieces must not show: every character kept, every line within the width,
    // and no more lines than one layout of the whole text gives (a piece's cut end taken as a line
    // would add one line per piece). Where shaping joins neighbours (Arabic, emoji sequences) a
    // line may end a word earlier or later than in one layout, whose own shaping runs are cut too.
    void longTextBreaksAsOneLayoutWould_data() { longMessageFitsTheScreen_data(); }

    void longTextBreaksAsOneLayoutWould() {
        QFETCH(QString, unit);
        QString text;
        while (text.size() < 20000) text += unit;
        const QFont font = QApplication::font("QMessageBox");
        constexpr int kWidth = 400;
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        int atOnce = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++atOnce)
            line.setLineWidth(kWidth);
        layout.endLayout();
        QVERIFY(atOnce > 20);

        const QStringList fitted = DialogText::Fit(text, font, QSize(kWidth, 1 << 30)).split(u'\n');
        QVERIFY2(fitted.size() <= atOnce, qPrintable(QStringLiteral("%1 lines, %2 at once").arg(fitted.size()).arg(atOnce)));
        const QFontMetrics metrics(font);
        for (const QString& line : fitted) QVERIFY2(metrics.horizontalAdvance(line) <= kWidth, qPrintable(line));
        QCOMPARE(fitted.join(QString()).remove(u' '), QString(text).remove(u' '));
    }

    void longMessageFitsTheScreen_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("English words") << QStringLiteral("ordinary words of a message ");
        QTest::newRow("Russian words") << QStringLiteral("обычные слова сообщения ");
        QTest::newRow("CJK") << QStringLiteral("鉄筋の重さを計算する");
        QTest::newRow("Hebrew, right to left") << QStringLiteral("שלום עולם זה טקסט ");
        QTest::newRow("Arabic, right to left") << QStringLiteral("مرحبا بالعالم هذا نص ");
        QTest::newRow("emoji") << QStringLiteral("🧱🔩 🏗️ ");
        QTest::newRow("digits") << QStringLiteral("1234567890");
    }

    void longMessageFitsTheScreen() {
        QFETCH(QString, unit);
        QString message;
        while (message.size() < 4000) message += unit;
        m_failure = [message] { throw std::runtime_error(message.toStdString()); };
        QRect screen;
        QRect frame;
        QRect button;
        QStringList cutLines;
        ModalWatcher watcher([&](QWidget* modal) {
            screen = modal->screen()->availableGeometry();
            frame = modal->frameGeometry();
            auto* ok = qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok);
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            const auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            for (const QString& line : label->text().split(u'\n'))
                if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width()) cutLines << line;
            ModalWatcher::ClickOk(modal);
        });
        QTest::mouseClick(m_button, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                                                       .arg(frame.width()).arg(frame.height())
                                                       .arg(frame.x()).arg(frame.y())));
        QVERIFY(screen.contains(button));
        QVERIFY2(cutLines.isEmpty(), qPrintable(cutLines.value(0)));
    }
};

WINDOW_TEST_MAIN(FailureReportTest)

#include "FailureReportTest.moc"
