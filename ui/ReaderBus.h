#pragma once

#include <QString>

// What the program says to screen readers on the accessibility bus itself, where Qt 6.4's bridge
// falls short.

// Has screen readers say `text` now, through the control that has the keyboard focus: readers present
// a change of the focused control's description at once, in their ordinary focus mode. Nothing is
// kept: the control is read as before when it is next focused. Does nothing when no reader listens.
void AnnounceThroughFocus(const QString& text);

// Answers the registry's call that gives the program its id, which the bridge leaves unanswered:
// call once after the application object exists.
void AnswerRegistryIdCalls();
