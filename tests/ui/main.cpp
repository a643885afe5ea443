#include <QApplication>
#include <QTest>

#include <cstring>
#include <memory>

#include "Application.h"
#include "ui_test_registry.h"

std::vector<uitest::Registration>& uitest::registry() {
    static std::vector<Registration> all;
    return all;
}

// Usage: ui_tests CLASS [QtTest options...] runs one class; with no class it runs them all.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The same start-up settings as the program: title, display name, decimal separator.
    Application::Initialize(app);
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    QStringList args{QString::fromLocal8Bit(argv[0])};
    for (int i = only ? 2 : 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    int failures = 0;
    bool found = false;
    for (const auto& test : uitest::registry()) {
        if (only && std::strcmp(only, test.name) != 0) continue;
        found = true;
        std::unique_ptr<QObject> object(test.create());
        failures += QTest::qExec(object.get(), args);
    }
    return found ? failures : 1;
}
