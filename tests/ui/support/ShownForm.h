#pragma once

#include <QString>

#include <memory>

#include "Unit1.h"

// A main window shown and active, as the program starts it; null when the X server never
// activated it, which the caller reports as a failure.
std::unique_ptr<TForm1> ShownForm();

class TEdit;

// Types into a text box as a user does: a click first, which empties the box.
void ClickAndType(TEdit* edit, const QString& text);
