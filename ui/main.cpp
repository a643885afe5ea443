#include <QApplication>

#include <thread>

#ifdef REBARCALC_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "Application.h"
#include "Unit1.h"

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
    QApplication app(toolkitArgc, argv);
    Application::Initialize(app);

#ifdef REBARCALC_FONTCONFIG
    fontConfiguration.join();
#endif
    TForm1 form;
    Form1 = &form;
    form.show();
    // Without a window manager (a bare X server) nothing would activate the window and give Edit1
    // the focus; with one, this is the usual request.
    form.activateWindow();
    // Closing the window ends the loop (it is the last window), with exit code 0.
    const int code = QApplication::exec();
    Form1 = nullptr;
    return code;
}
