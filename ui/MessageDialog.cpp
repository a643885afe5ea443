#include "MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Application.h"
#include "ScreenText.h"

namespace {

const QString kOk = QStringLiteral("OK");

QScreen* ScreenForDialogs() {
    if (QWidget* active = QApplication::activeWindow()) return active->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

MessageDialog::MessageDialog(const QString& text, QWidget* parent) : QDialog(parent), m_text(text) {
    setWindowTitle(Application::kTitle);
    setObjectName(QStringLiteral("MessageDialog"));
    setLayoutDirection(Qt::LeftToRight);
    setFont(QApplication::font("QMessageBox"));
    // No window icon of its own beyond what the window manager adds, and no help or minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    QScreen* screen = ScreenForDialogs();
    setScreen(screen);

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Each line gets the width it needs, and only one wider than half the screen is broken; a wrapping
    // label left to itself picks a narrow, tall shape and breaks even short lines.
    const QRect available = screen->availableGeometry();
    const QString lines = ScreenText::Fit(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                          label->font(),
                                          QSize(available.width() / 2, available.height() / 2));
    label->setText(lines);
    int widest = 0;
    for (const QString& line : lines.split(u'\n'))
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
    label->setFixedWidth(qMin(widest + 1, available.width() / 2));

    auto* ok = new QPushButton(kOk, this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);  // Enter; Esc closes every QDialog, which makes it the cancel button too
    connect(ok, &QPushButton::clicked, this, guarded([this] { accept(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    adjustSize();
    move(screen->availableGeometry().center() - rect().center());
}

QString MessageDialog::ClipboardText() const {
    return ScreenText::ClipboardText(windowTitle(), m_text, kOk);
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    runGuarded([this, event] {
        const Qt::KeyboardModifiers modifiers =
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (event->key() == Qt::Key_C && modifiers == Qt::ControlModifier) {
            QApplication::beep();
            QGuiApplication::clipboard()->setText(ClipboardText());
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    });
}

void ShowMessageDialog(const QString& text) {
    MessageDialog dialog(text);  // destroyed as soon as it closes
    dialog.exec();
}
