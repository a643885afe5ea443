#include "Application.h"

#include <QApplication>
#include <QImageReader>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include "calc/failures.h"
#include "calc/number_text.h"

namespace {

// Re-reads the decimal separator whenever Qt reports a change of the system locale. The event is
// delivered to every widget, so it is watched at the application level, where it is seen first.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange) guarded([] { Application::ReadDecimalSeparator(); })();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

namespace Application {

void Initialize(QApplication& app) {
    // Qt appends " — <display name>" to every window caption whose text differs from the display
    // name; with the two equal, each caption is exactly the title.
    QGuiApplication::setApplicationDisplayName(kTitle);
    // The icon is known to be a PNG: naming the format spares loading every image plugin to ask.
    QImageReader icon(QStringLiteral(":/rebarcalc.png"), "png");
    icon.setAutoDetectImageFormat(false);
    if (const QImage image = icon.read(); !image.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    ReadDecimalSeparator();
    app.installEventFilter(new LocaleWatcher(&app));
}

void ReadDecimalSeparator() {
    const QList<uint> point = QLocale::system().decimalPoint().toUcs4();
    calc::SetDecimalSeparator(point.size() == 1 ? char32_t(point.front()) : U'.');
}

QString WithFullStop(const QString& text) {
    if (!text.isEmpty() && text.back().unicode() > u'.') return text + u'.';
    return text;
}

void ReportFailure(const std::exception& failure) {
    // A grab or an open popup would keep swallowing the mouse behind the box.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();

    const auto* calcFailure = dynamic_cast<const calc::Exception*>(&failure);
    const QString text = calcFailure ? QString::fromStdString(calcFailure->Message())
                                     : QString::fromUtf8(failure.what());

    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, kTitle, WithFullStop(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::LeftToRight);  // also where the main window reads right to left
    box.setWindowModality(Qt::ApplicationModal);
    if (active) {
        box.setScreen(active->screen());
        box.adjustSize();
        box.move(active->screen()->availableGeometry().center() - box.rect().center());
    }
    box.exec();
    if (active) active->activateWindow();
}

}  // namespace Application
