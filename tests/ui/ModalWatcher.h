#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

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
class ModalWatcher : public QObject {
public:
    using Action = std::function<void(QWidget*)>;

    explicit ModalWatcher(Action act = {}) : m_act(std::move(act)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(10);
    }

    QList<SeenModal> seen;

    static void ClickOk(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_handled.data()) return;
        if (!modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed()) return;
        m_handled = modal;
        SeenModal record;
        record.className = QString::fromLatin1(modal->metaObject()->className());
        record.title = modal->windowHandle()->title();
        record.leftToRight = modal->layoutDirection() == Qt::LeftToRight;
        record.mouseGrabbed = QWidget::mouseGrabber() != nullptr;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            record.text = box->text();
            record.icon = box->icon();
            record.buttonCount = box->buttons().size();
        }
        seen.append(record);
        QPointer<QWidget> shown(modal);
        if (m_act) m_act(modal);
        else ClickOk(modal);
        // A check that failed inside the action returns early and leaves the window open; closing it
        // lets the test report the failure at once instead of waiting for the watchdog.
        if (shown && shown->isVisible() && QTest::currentTestFailed()) shown->close();
    }

    Action m_act;
    QTimer m_timer;
    QPointer<QWidget> m_handled;
};
