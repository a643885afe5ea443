#include <QApplication>

#include "Application.h"
#include "Unit1.h"

// No command-line arguments are read: QApplication takes only the toolkit's own.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Application::Initialize(app);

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
