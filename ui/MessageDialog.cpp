#include "MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Application.h"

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
    const QString lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label->setText(lines);
    // A wrapping label left to itself picks a narrow, tall shape and breaks even short lines; each
    // line gets the width it needs, and only one wider than half the screen wraps.
    const int halfScreen = screen->availableGeometry().width() / 2;
    int widest = 0;
    for (const QString& line : lines.split(u'\n'))
        widest = qMax(widest, label->fontMetrics().horizontalAdvance(line));
    label->setFixedWidth(qMin(widest + 1, halfScreen));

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
    const QString divider(27, u'-');
    const QString eol = QStringLiteral("\r\n");
    return divider + eol + windowTitle() + eol + divider + eol + m_text + eol + divider + eol + kOk +
           QStringLiteral("   ") + eol + divider + eol;
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    guarded([this, event] {
        const Qt::KeyboardModifiers modifiers =
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (event->key() == Qt::Key_C && modifiers == Qt::ControlModifier) {
            QApplication::beep();
            QGuiApplication::clipboard()->setText(ClipboardText());
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    })();
}

void ShowMessageDialog(const QString& text) {
    MessageDialog dialog(text);  // destroyed as soon as it closes
    dialog.exec();
}
