#pragma once

#include <QSize>
#include <QString>

class QFont;

// The texts of the program's dialog boxes: as they are shown, which must fit on the screen however
// long the user's input made them, and as Ctrl+C copies them.
namespace DialogText {

// `text` broken into lines no wider than `room.width()` in `font` and, when there are more lines
// than `room.height()` holds, its first and last lines with a line of "…" between them, by form's
// rules (form/Dialog.h). Line breaks in the result are "\n".
QString Fit(const QString& text, const QFont& font, QSize room);

// What Ctrl+C copies from a box: caption, text and button caption between divider lines, each
// line ended by "\r\n", as desktop message boxes do.
QString ClipboardText(const QString& caption, const QString& text, const QString& button);

}  // namespace DialogText
