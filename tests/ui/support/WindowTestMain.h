#pragma once

#include <QApplication>
#include <QTest>

#include "Application.h"

namespace uitest {

// A window test program's start: the program's own start-up settings (title, display name, decimal
// separator) before the test object exists, since a test's members may already read them.
template <typename TestClass>
int RunWindowTest(int argc, char** argv) {
    QApplication app(argc, argv);
    Application::Initialize(app);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace uitest

// Ends each window test file in place of QTEST_MAIN, which knows nothing of the program's start.
#define WINDOW_TEST_MAIN(TestClass) \
    int main(int argc, char** argv) { return uitest::RunWindowTest<TestClass>(argc, argv); }
