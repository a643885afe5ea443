#pragma once

#include <QAccessible>
#include <QString>

#include <initializer_list>

class QObject;
class QWidget;
struct QMetaObject;

// How the window's own controls present themselves to screen readers, where Qt's defaults would
// hide them or stall the reader: call once after the application object exists.
void InstallAccessibleRoles();

// Names the class of the program's window, which screen readers meet as a window holding its
// controls (the painted shapes left out): the window calls it as it is made, before it is shown.
void SetWindowClass(const QMetaObject& windowClass);

// Tells screen readers that `caption` is the caption of each of `targets`: the caption says whom it
// labels, and each target by whom it is labelled. A reader then counts the caption as part of what
// it labels rather than reading it out on its own, for instance as the window's description.
void RelateCaption(QWidget* caption, std::initializer_list<QWidget*> targets);

// Has screen readers say `text` now, through the control that has the keyboard focus: readers present
// a change of the focused control's description at once, in their ordinary focus mode. Nothing is
// kept: the control is read as before when it is next focused. Does nothing when no reader listens.
void AnnounceThroughFocus(const QString& text);

// One answer to a screen reader's question "the text before / at / after this offset, by this unit",
// for any single text. Every question is answered at once, whatever the offset: -1 stands for the
// end of the text, and an offset outside the text gets an empty answer with both ends at -1.
enum class TextPlace { Before, At, After };
QString TextAround(const QString& text, int offset, QAccessible::TextBoundaryType unit, TextPlace place,
                   int* start, int* end);
