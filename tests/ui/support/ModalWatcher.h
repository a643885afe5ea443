#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// What a test saw of one modal window before it dismissed it.
struct SeenModal {
    QString className;
    QString title;
    QString text;  // a message box's text; empty for other windows
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttonCount = 0;
    bool leftToRight = false;
    bool mouseGrabbed = false;  // whether any widget still held the mouse while it was shown
};

// Finds each modal window as it opens (a modal box runs its own event loop, so a timer is the way
// in), records it and lets `act` dismiss it the way a user would. By default a message box is
// dismissed with a mouse click on its OK button. The timer dies with the watcher, so it never fires
// into the next test.
//
// With more than one attempt, a window still open at a later poll gets `act` again (an action that
// may or may not close it, such as a random key), and one that outlasts every attempt is a hang: it
// is recorded in `stuck` and closed, so the test can report it instead of stalling.
class ModalWatcher : public QObject {
public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalWatcher(Action act = {}, int attempts = 1);

    QList<SeenModal> seen;
    QStringList stuck;

    static void ClickOk(QWidget* modal);

private:
    void Poll();
    void Act(QWidget* modal);

    Action m_act;
    int m_maxAttempts;
    int m_attempts = 0;  // on the window last handled
    QTimer m_timer;
    QPointer<QWidget> m_handled;
};
