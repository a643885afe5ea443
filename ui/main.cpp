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

// The exit code for "no display", the same as `make run` gives without a graphical session.
constexpr int kNoDisplayExitCode = 3;

QByteArray Variable(const char* name) {
    const QByteArray value = qgetenv(name);
    return name + (value.isEmpty() ? QByteArrayLiteral(" not set") : "=" + value);
}

// Qt reports a display it cannot open by aborting, after a page of advice about reinstalling
// plugins that does not help the user. While the toolkit starts, its messages are held back; if
// it gives up, the program says in one line what is wrong and exits with its own code.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> g_held;

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        QByteArray why = Variable("DISPLAY") + ", " + Variable("WAYLAND_DISPLAY");
        if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) why += ", " + Variable("QT_QPA_PLATFORM");
        std::fprintf(stderr, "rebarcalc: no graphical display could be opened (%s)\n", why.constData());
        std::_Exit(kNoDisplayExitCode);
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
