#pragma once

#include <QTest>

#include <memory>

#include "Unit1.h"

// A main window shown and active, as the program starts it; null when the X server never
// activated it, which the caller reports as a failure.
inline std::unique_ptr<TForm1> ShownForm() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) return nullptr;
    return form;
}
