#pragma once

#include <QAccessible>
#include <QString>

// One answer to a screen reader's question "the text before / at / after this offset, by this unit",
// for any single text. Every question is answered at once, whatever the offset: -1 stands for the
// end of the text, and an offset outside the text gets an empty answer with both ends at -1.
enum class TextPlace { Before, At, After };
QString TextAround(const QString& text, int offset, QAccessible::TextBoundaryType unit, TextPlace place,
                   int* start, int* end);
