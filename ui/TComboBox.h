#pragma once

#include <QComboBox>

// The diameter box: an editable drop-down list whose typing completes to the first row that begins
// with the typed text. Qt's own completer differs in when a change is raised and what is selected,
// so the rules are implemented here.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    // The selected row, -1 when none.
    int ItemIndex() const { return currentIndex(); }

signals:
    // Raised for a picked row, a completed or typed character, Backspace and any other edit.
    void Change();
};
