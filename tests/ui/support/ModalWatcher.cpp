/*
 * A 10 ms timer drives Poll, which records the active modal window in seen on first sight and
 * hands it to Act. Later polls use the remembered window and its attempt count to choose between
 * acting again, giving up and leaving it alone.
 */
#include "ModalWatcher.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

ModalWatcher::ModalWatcher(Action act, int attempts) : m_act(std::move(act)), m_maxAttempts(attempts) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start(10);
}

void ModalWatcher::ClickOk(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
}

void ModalWatcher::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed()) return;
    // The QPointer turns null once its window is destroyed, so a new window at the same address
    // still counts as new.
    if (modal == m_handled.data()) {
        // With three attempts, first sight makes one, two later polls make the others, and the
        // next poll records and closes the window; with one, it is left open.
        if (m_attempts < m_maxAttempts) {
            ++m_attempts;
            Act(modal);
        } else if (m_maxAttempts > 1) {
            stuck << QStringLiteral("%1 stayed open after %2 attempts to dismiss it")
                         .arg(QString::fromLatin1(modal->metaObject()->className()))
                         .arg(m_attempts);
            modal->close();
        }
        return;
    }
    m_handled = modal;
    m_attempts = 1;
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
    Act(modal);
}

void ModalWatcher::Act(QWidget* modal) {
    // The action may delete the window, hence a pointer that turns null with it.
    QPointer<QWidget> shown(modal);
    if (m_act) m_act(modal);
    else ClickOk(modal);
    // A check that failed inside the action returns early and leaves the window open; closing it
    // lets the test report the failure at once instead of waiting for the watchdog.
    if (shown && shown->isVisible() && QTest::currentTestFailed()) shown->close();
}
