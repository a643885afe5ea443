#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>

#include <initializer_list>

class QAccessibleInterface;
class QObject;
class QWidget;

// Tells screen readers that `caption` is the caption of each of `targets`: the caption says whom it
// labels, and each target by whom it is labelled. A reader then counts the caption as part of what
// it labels rather than reading it out on its own, for instance as the window's description.
void RelateCaption(QWidget* caption, std::initializer_list<QWidget*> targets);

// The relations RelateCaption registered for `object`, added to what Qt already found (a label's
// buddy, a box's labels), each once.
void AddCaptionRelations(const QObject* object, QAccessible::Relation match,
                         QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& found);
