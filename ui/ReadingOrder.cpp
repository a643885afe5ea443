#include "ReadingOrder.h"

#include <QLineEdit>

void ApplyBoxSettings(QLineEdit& edit) { FollowReadingOrder(edit); }

void FollowReadingOrder(QLineEdit& edit) {
    edit.setAlignment(ReadingOrderStart(edit.layoutDirection()) | Qt::AlignVCenter);
}
