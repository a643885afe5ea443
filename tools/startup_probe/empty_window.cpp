// The yardstick for the start-up benchmark: the least a Qt Widgets program does to show a window.
// Anything the calculator takes beyond this is its own cost.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    return app.exec();
}
