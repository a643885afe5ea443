#include "TComboBox.h"

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
}
