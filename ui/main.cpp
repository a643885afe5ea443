#include <QApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef REBARCALC_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "Application.h"
#include "Unit1.h"

namespace {

// The exit code for "no window can be shown", the same as `make run` gives without a graphical
// session.
constexpr int kNoWindowExitCode = 3;

QByteArray Variable(const char* name) {
    const QByteArray value = qgetenv(name);
    return name + (value.isEmpty() ? QByteArrayLiteral(" not set") : "=" + value);
}

// Qt reports a display it cannot open, or a platform plugin it cannot find or load, by aborting
// after a page of advice about reinstalling that does not help the user. While the toolkit starts,
// its messages are held back; if it gives up, the program says in one line what is wrong, as the
// held messages tell it, and exits with its own code.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> g_held;

bool Held(const QString& fragment) {
    for (const HeldMessage& message : std::as_const(g_held))
        if (message.text.contains(fragment, Qt::CaseInsensitive)) return true;
    return false;
}

// The first quoted name in the held message that contains `fragment`: the plugin it is about.
QByteArray QuotedIn(const QString& fragment) {
    for (const HeldMessage& message : std::as_const(g_held)) {
        if (!message.text.contains(fragment, Qt::CaseInsensitive)) continue;
        const QString name = message.text.section(u'"', 1, 1);
        if (!name.isEmpty()) return name.toLocal8Bit();
    }
    return "?";
}

// What went wrong, in one line without the program's name; the display is the usual cause, and
// what is said when the messages name nothing else. The fragments are Qt 6's own log texts, which
// are never translated (no translation is loaded before the toolkit starts).
QByteArray WhyNoWindow(const QString& fatal) {
    const QString available = fatal.section(QStringLiteral("Available platform plugins are: "), 1, 1)
                                  .section(u'\n', 0, 0)
                                  .trimmed();
    const QByteArray installed =
        available.isEmpty() ? QByteArrayLiteral("none") : available.chopped(available.endsWith(u'.') ? 1 : 0).toLocal8Bit();
    if (Held(QStringLiteral("Could not find the Qt platform plugin")))
        return "the platform plugin \"" + QuotedIn(QStringLiteral("Could not find the Qt platform plugin")) +
               "\" is not installed (installed: " + installed + ")";
    const bool displayFailed = Held(QStringLiteral("could not connect to display")) ||
                               Held(QStringLiteral("Failed to create wl_display"));
    if (!displayFailed && Held(QStringLiteral("even though it was found")))
        return "the platform plugin \"" + QuotedIn(QStringLiteral("even though it was found")) +
               "\" is installed but could not be loaded (a library it needs may be missing)";
    QByteArray why = Variable("DISPLAY") + ", " + Variable("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) why += ", " + Variable("QT_QPA_PLATFORM");
    return "no graphical display could be opened (" + why + ")";
}

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "rebarcalc: %s\n", WhyNoWindow(text).constData());
        std::_Exit(kNoWindowExitCode);
    }
    g_held.append({type, context.category, text});
}

void ReleaseHeldMessages() {
    qInstallMessageHandler(nullptr);
    for (const HeldMessage& message : std::as_const(g_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    g_held.clear();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef REBARCALC_FONTCONFIG
    // Reading the font configuration is the largest single cost of start-up, and the window cannot
    // be laid out before its font is measured. Nothing in the toolkit's own start needs fonts, so
    // the configuration is read on the second core meanwhile; the join comes before the first use.
    std::thread fontConfiguration([] { FcInit(); });
#endif

    // The program reads no command line, so the toolkit gets none either (an option such as
    // -reverse would otherwise change the window).
    int toolkitArgc = argc > 0 ? 1 : 0;
    qInstallMessageHandler(HoldOrGiveUp);
    QApplication app(toolkitArgc, argv);
    ReleaseHeldMessages();
    Application::Initialize(app);

#ifdef REBARCALC_FONTCONFIG
    fontConfiguration.join();
#endif
    TForm1 form;
    form.show();
    // Without a window manager (a bare X server) nothing would activate the window and give Edit1
    // the focus; with one, this is the usual request.
    form.activateWindow();
    // Closing the window ends the loop (it is the last window), with exit code 0.
    return QApplication::exec();
}
