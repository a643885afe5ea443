#include "Application.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTranslator>

#include "AccessibleRoles.h"
#include "Guard.h"
#include "MessageDialog.h"
#include "TitleBar.h"

#include "calc/decimal_separator.h"
#include "form/Texts.h"

namespace {

// Re-reads the decimal separator whenever Qt reports a change of the system locale. The event is
// delivered to every widget, so it is watched at the application level, where it is seen first.
class LocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange) RunGuarded([] { Application::ReadDecimalSeparator(); });
        return QObject::eventFilter(watched, event);
    }
};

// The reverse-domain name of the desktop entry, the icons and the software centre's metadata.
const QString kApplicationId = QStringLiteral(REBARCALC_APP_ID);

// The installed copies of the icon (the hicolor theme, where the package puts it) at the sizes a
// task switcher shows; where the program runs uninstalled, the compiled-in one. The files are
// looked up directly: Qt's theme lookup walks every folder of the user's theme and of the themes
// it inherits, which costs more than the rest of the start-up settings together.
QIcon WindowIcon() {
    QIcon installed;
    for (const int size : {16, 32, 48, 64}) {
        const QString file = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation,
            QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kApplicationId));
        if (!file.isEmpty()) installed.addFile(file, QSize(size, size));
    }
    if (!installed.isNull()) return installed;
    // Known to be a PNG: naming the format spares loading every image plugin to ask.
    QImageReader reader(QStringLiteral(":/rebarcalc.png"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Qt's own frame on Wayland offers minimise and maximise whatever the window asks for; the
// program's frame plugin draws the dialog border with a close box only. It is asked for by name
// unless the user named another, and only where it is there, so that a build without it runs
// on Qt's frame without a warning. Nothing of this is looked at on other platforms.
void UseOwnWaylandFrame() {
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return;
    const QDir plugins(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(REBARCALC_PLUGINS_FROM_BINARY)));
    if (!plugins.exists(QStringLiteral("wayland-decoration-client"))) return;
    QCoreApplication::addLibraryPath(plugins.absolutePath());
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION")) qputenv("QT_WAYLAND_DECORATION", TitleBar::kPluginKey);
}

}  // namespace

namespace Application {

void Initialize(QApplication& app) {
    // Qt appends " — <display name>" to every window caption whose text differs from the display
    // name; with the two equal, each caption is exactly the title.
    QGuiApplication::setApplicationDisplayName(kTitle);
    // The desktop entry's name: a Wayland shell matches the window to its entry and icon by it.
    QGuiApplication::setDesktopFileName(kApplicationId);
    QApplication::setWindowIcon(WindowIcon());
    // The interface is Russian whatever the system's language, Qt's own texts (the text boxes'
    // context menu) included.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    UseOwnWaylandFrame();
    InstallAccessibleRoles();
    ReadDecimalSeparator();
    app.installEventFilter(new LocaleWatcher(&app));
}

void ReadDecimalSeparator() {
    calc::SetDecimalSeparator(form::DecimalSeparatorFrom(QLocale::system().decimalPoint().toStdU16String()));
}

void ReportFailure(const std::exception& failure) {
    // A grab or an open popup would keep swallowing the mouse behind the box.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // Popups stack (a submenu over its menu) and each close reveals the next one; the bound keeps a
    // popup that refuses to close from holding the report up for ever. This program never stacks
    // more than one (the diameter list, or a text box's context menu), so eight is ample.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();

    QPointer<QWidget> active = QApplication::activeWindow();
    ShowFailureBox(FormText(form::FailureText(failure)));
    if (active) active->activateWindow();
}

}  // namespace Application
