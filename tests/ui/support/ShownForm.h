#pragma once

#include <memory>

#include "Unit1.h"

// A main window shown and active, as the program starts it; null when the X server never
// activated it, which the caller reports as a failure.
std::unique_ptr<TForm1> ShownForm();
