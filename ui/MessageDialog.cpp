#include "MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "DialogText.h"
#include "FormText.h"
#include "Guard.h"

#include "form/Texts.h"

namespace {

// The one button of both dialogs reads "OK" whatever Qt's translation calls it.
const QString kOk = FormText(form::kOk);

// Both dialogs open on the screen of the window the user was working in.
QScreen* ScreenForDialogs() {
    if (QWidget* active = QApplication::activeWindow()) return active->screen();
    return QGuiApplication::primaryScreen();
}

// Puts `text` into `label` broken into lines no wider than half the screen and no more of them than
// half its height holds, and makes the label exactly as wide as its widest line. A wrapping label
// left to choose its own width breaks the lines again: the dialog's picks a narrow, tall shape, the
// message box's is narrower than half the screen, and either way the line count doubles and the
// button can end up below the screen.
void FitLabel(QLabel& label, const QString& text, const QScreen& screen) {
    const QRect available = screen.availableGeometry();
    const QString lines = DialogText::Fit(text, label.font(), QSize(available.width() / 2, available.height() / 2));
    label.setText(lines);
    int widest = 0;
    for (const QString& line : lines.split(u'\n'))
        widest = qMax(widest, label.fontMetrics().horizontalAdvance(line));
    label.setFixedWidth(widest + 1);
}

void CentreOnScreen(QWidget& dialog) {
    dialog.move(dialog.screen()->availableGeometry().center() - dialog.rect().center());
}

// Which keys copy a dialog; the one difference between the two, and a deliberate one. The About
// dialog is the program's own: it copies on Ctrl+C exactly (not with Shift or Alt) and sounds the
// system beep. The failure box stands for the system's message box, which copies on the platform's
// copy keys (Ctrl+C, and Ctrl+Insert where that is the custom) without a sound.
enum class CopyKeys { ExactCtrlCWithBeep, PlatformCopy };

// Copies the dialog as text when `event` is one of `keys`; true when it did.
bool CopyOnKey(QKeyEvent& event, CopyKeys keys, const QString& caption, const QString& text) {
    bool copy = false;
    if (keys == CopyKeys::PlatformCopy) {
        copy = event.matches(QKeySequence::Copy);
    } else {
        const Qt::KeyboardModifiers modifiers =
            event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        copy = event.key() == Qt::Key_C && modifiers == Qt::ControlModifier;
        if (copy) QApplication::beep();
    }
    if (!copy) return false;
    QGuiApplication::clipboard()->setText(DialogText::ClipboardText(caption, text, kOk));
    event.accept();
    return true;
}

// The system's message box, fitted to the screen and copying its whole text, not the part shown.
class FailureBox : public QMessageBox {
public:
    FailureBox(const QString& text, QScreen* screen) : m_text(text) {
        setIcon(QMessageBox::Critical);
        setWindowTitle(FormText(form::kTitle));
        setStandardButtons(QMessageBox::Ok);
        button(QMessageBox::Ok)->setText(kOk);
        setTextFormat(Qt::PlainText);
        setLayoutDirection(Qt::LeftToRight);  // also where the main window reads right to left
        setWindowModality(Qt::ApplicationModal);
        setScreen(screen);
        setText(text);
        // The label Qt names so in every release; without it the box keeps Qt's own wrapping.
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) FitLabel(*label, text, *screen);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        RunGuarded([this, event] {
            if (!CopyOnKey(*event, CopyKeys::PlatformCopy, windowTitle(), m_text)) QMessageBox::keyPressEvent(event);
        });
    }

    void showEvent(QShowEvent* event) override {
        RunGuarded([this, event] {
            // The box sizes itself only now, and caps its width (at 1000 pixels, or less on some
            // screens) below what the fitted lines may need; it is widened back to its layout.
            QMessageBox::showEvent(event);
            layout()->activate();
            const int needed = layout()->totalMinimumSize().width();
            if (needed > width())
                setFixedSize(needed, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(needed)
                                                                   : layout()->totalMinimumSize().height());
            CentreOnScreen(*this);
        });
    }

private:
    QString m_text;
};

}  // namespace

MessageDialog::MessageDialog(const QString& text, QWidget* parent) : QDialog(parent), m_text(text) {
    setWindowTitle(FormText(form::kTitle));
    setObjectName(QStringLiteral("MessageDialog"));
    setLayoutDirection(Qt::LeftToRight);
    setFont(QApplication::font("QMessageBox"));
    // No window icon of its own beyond what the window manager adds, and no help or minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setScreen(ScreenForDialogs());

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    FitLabel(*label, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), *screen());

    auto* ok = new QPushButton(kOk, this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);  // Enter; Esc closes every QDialog, which makes it the cancel button too
    connect(ok, &QPushButton::clicked, this, Guarded([this] { accept(); }));

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    adjustSize();
}

QString MessageDialog::ClipboardText() const {
    return DialogText::ClipboardText(windowTitle(), m_text, kOk);
}

void MessageDialog::keyPressEvent(QKeyEvent* event) {
    RunGuarded([this, event] {
        if (!CopyOnKey(*event, CopyKeys::ExactCtrlCWithBeep, windowTitle(), m_text)) QDialog::keyPressEvent(event);
    });
}

void MessageDialog::showEvent(QShowEvent* event) {
    RunGuarded([this, event] {
        QDialog::showEvent(event);
        CentreOnScreen(*this);
    });
}

void ShowMessageDialog(const QString& text) {
    MessageDialog dialog(text);  // destroyed as soon as it closes
    dialog.exec();
}

void ShowFailureBox(const QString& text) {
    FailureBox box(text, ScreenForDialogs());
    box.exec();
}
