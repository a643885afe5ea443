#include "CaptionRelations.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// Which objects caption which, both ways; filled by RelateCaption, emptied as the widgets go.
QHash<const QObject*, QList<QPointer<QWidget>>>& CaptionTargets() {
    static QHash<const QObject*, QList<QPointer<QWidget>>> targets;
    return targets;
}
QHash<const QObject*, QList<QPointer<QWidget>>>& CaptionsOf() {
    static QHash<const QObject*, QList<QPointer<QWidget>>> captions;
    return captions;
}

}  // namespace

void AddCaptionRelations(const QObject* object, QAccessible::Relation match,
                         QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& found) {
    const auto add = [&found](const QList<QPointer<QWidget>>& widgets, QAccessible::RelationFlag relation) {
        for (const QPointer<QWidget>& widget : widgets) {
            if (!widget) continue;
            QAccessibleInterface* other = QAccessible::queryAccessibleInterface(widget.data());
            const bool known = std::any_of(found.cbegin(), found.cend(), [other, relation](const auto& pair) {
                return pair.first == other && pair.second == relation;
            });
            if (other && !known) found.append({other, relation});
        }
    };
    // In Qt's terms the other object of a pair is the "Labelled" one when this object is its caption.
    if (match & QAccessible::Labelled) add(CaptionTargets().value(object), QAccessible::Labelled);
    if (match & QAccessible::Label) add(CaptionsOf().value(object), QAccessible::Label);
}

void RelateCaption(QWidget* caption, std::initializer_list<QWidget*> targets) {
    const auto forget = [](QObject* gone) {
        CaptionTargets().remove(gone);
        CaptionsOf().remove(gone);
    };
    QObject::connect(caption, &QObject::destroyed, forget);
    for (QWidget* target : targets) {
        CaptionTargets()[caption].append(target);
        CaptionsOf()[target].append(caption);
        QObject::connect(target, &QObject::destroyed, forget);
    }
}
