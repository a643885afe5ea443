#include <QImage>
#include <QPainter>
#include <QTest>

#include "TitleBar.h"
#include "Unit1.h"
#include "WindowTestMain.h"

// The frame the program draws for itself on Wayland: a dialog border with the title and a close
// box, and nothing that minimises, maximises or resizes the window.
class TitleBarTest : public QObject {
    Q_OBJECT

    // The window's size as designed, plus the frame.
    QSize m_surface;

    // The frame painted over a client area of one colour that the frame never uses.
    static QImage Painted(QSize surface, const QString& title, bool active) {
        QImage image(surface, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(0, 200, 0));
        QPainter painter(&image);
        TitleBar::Paint(painter, surface, title, active);
        return image;
    }

    // Whether anything other than the bar's background was drawn in `area`.
    static bool Inked(const QImage& image, const QRect& area) {
        const QRgb background = image.pixel(area.topLeft());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != background) return true;
        return false;
    }

private slots:
    void initTestCase() {
        const TForm1 form;
        m_surface = form.size().grownBy(TitleBar::Margins());
    }

    void areas_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<TitleBar::Area>("area");
        const QMargins frame = TitleBar::Margins();
        const QRect box = TitleBar::CloseBox(m_surface);
        QTest::newRow("close box centre") << QPointF(box.center()) << TitleBar::Area::CloseBox;
        QTest::newRow("close box corner") << QPointF(box.topLeft()) << TitleBar::Area::CloseBox;
        QTest::newRow("just left of the close box") << QPointF(box.left() - 1, box.center().y()) << TitleBar::Area::Caption;
        // Where other frames put maximise and minimise: only the caption, to drag the window by.
        QTest::newRow("one box to the left") << QPointF(box.center().x() - 23, box.center().y()) << TitleBar::Area::Caption;
        QTest::newRow("two boxes to the left") << QPointF(box.center().x() - 46, box.center().y()) << TitleBar::Area::Caption;
        QTest::newRow("title") << QPointF(40, frame.top() / 2) << TitleBar::Area::Caption;
        QTest::newRow("top edge") << QPointF(m_surface.width() / 2, 0) << TitleBar::Area::Border;
        QTest::newRow("top-left corner") << QPointF(0, 0) << TitleBar::Area::Border;
        QTest::newRow("left edge") << QPointF(1, m_surface.height() / 2) << TitleBar::Area::Border;
        QTest::newRow("bottom-right corner") << QPointF(m_surface.width() - 1, m_surface.height() - 1) << TitleBar::Area::Border;
        QTest::newRow("client's first pixel") << QPointF(frame.left(), frame.top()) << TitleBar::Area::Client;
        QTest::newRow("client's middle") << QPointF(m_surface.width() / 2, m_surface.height() / 2) << TitleBar::Area::Client;
    }

    void areas() {
        QFETCH(QPointF, point);
        QFETCH(TitleBar::Area, area);
        QCOMPARE(TitleBar::AreaAt(point, m_surface), area);
    }

    void paintsTitleAndCloseBoxOnly_data() {
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << true;
        QTest::newRow("inactive") << false;
    }

    void paintsTitleAndCloseBoxOnly() {
        QFETCH(bool, active);
        const QMargins frame = TitleBar::Margins();
        const QImage image = Painted(m_surface, QStringLiteral("Расчет арматуры"), active);
        const QRect box = TitleBar::CloseBox(m_surface);

        QVERIFY2(Inked(image, box), "the close box shows its cross");
        QVERIFY2(Inked(image, QRect(frame.left() + 2, frame.left() + 2, 60, frame.top() - frame.left() - 4)),
                 "the title is shown at the left");
        // Between the title and the close box, where minimise and maximise would be, the bar is empty.
        const QRect between(m_surface.width() / 2, frame.left() + 1, box.left() - 1 - m_surface.width() / 2,
                            frame.top() - frame.left() - 2);
        QVERIFY2(!Inked(image, between), "nothing between the title and the close box");
        // The window's own content is left as it is.
        const QRect client = QRect(QPoint(0, 0), m_surface).marginsRemoved(frame);
        QCOMPARE(image.copy(client).pixel(0, 0), QColor(0, 200, 0).rgb());
        QCOMPARE(image.copy(client).pixel(client.width() - 1, client.height() - 1), QColor(0, 200, 0).rgb());
    }

    void longTitleStopsBeforeTheCloseBox() {
        const QRect box = TitleBar::CloseBox(m_surface);
        const QImage image = Painted(m_surface, QString(400, u'Ж'), true);
        const QRect gap(box.left() - 3, box.top(), 3, box.height());
        QVERIFY2(!Inked(image, gap), "an elided title leaves the close box clear");
        QVERIFY(Inked(image, QRect(box.left() - 60, box.top(), 50, box.height())));
    }

    void inactiveIsGreyed() {
        const QRect box = TitleBar::CloseBox(m_surface);
        const QImage active = Painted(m_surface, QStringLiteral("Расчет арматуры"), true);
        const QImage inactive = Painted(m_surface, QStringLiteral("Расчет арматуры"), false);
        QVERIFY(active.copy(box) != inactive.copy(box));
    }
};

WINDOW_TEST_MAIN(TitleBarTest)

#include "TitleBarTest.moc"
