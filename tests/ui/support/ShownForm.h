#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "Unit1.h"

// A main window shown and active, as the program starts it; null when the X server never
// activated it, which the caller reports as a failure.
std::unique_ptr<TForm1> ShownForm();

class TEdit;

// Types into a text box as a user does: a click first, which empties the box; each character by its
// key, or as a keyboard layout sends one that Qt's test keyboard lacks.
void ClickAndType(TEdit* edit, const QString& text);

// Types the worked example's lengths (6000, 3000 and 200) into the three boxes; the diameter is
// left to the caller.
void EnterWorkedExample(TForm1& form);

// The eight results as the labels hold them.
QStringList ResultTexts(const TForm1& form);

// Waits until the next mouse press cannot be taken for the second half of a double click: Qt's
// drop-down list ignores a release that follows the click that opened it within that interval.
void WaitPastDoubleClick();

// Opens the diameter list with its arrow, scrolls to `row` and clicks it, as with the mouse; fails
// the running test when the list does not open, lacks the row or stays open.
void PickRow(TForm1& form, const QString& row);

// What the failure box says for a box holding `text`, as the calculation words it.
QString NotAnIntegerBoxText(const QString& text);
