#include "ReadingOrder.h"

#include <QLineEdit>

#include <limits>

void ApplyBoxSettings(QLineEdit& edit) {
    // Qt's default of 32767 characters would cut a long paste silently, and the failure box would
    // then quote a text the user never typed.
    edit.setMaxLength(std::numeric_limits<int>::max());
    FollowReadingOrder(edit);
}

void FollowReadingOrder(QLineEdit& edit) {
    edit.setAlignment(ReadingOrderStart(edit.layoutDirection()) | Qt::AlignVCenter);
}
