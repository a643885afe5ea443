#include "MessageDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "DialogText.h"
#include "FormText.h"
#include "Guard.h"

#include "form/Dialog.h"
#include "form/Texts.h"

namespace {

// The one button of both dialogs reads "OK" whatever Qt's translation calls it.
const QString kOk = FormText(form::kOk);

// Both dialogs open on the screen of the window the user was working in.
QScreen* ScreenForDialogs() {
    if (QWidget* active = QApplication::activeWindow()) return active->screen();
    return QGuiApplication::primaryScreen();
}

// Puts `text` into `label` broken into lines as form's dialog rules fit it to the screen, `beside`
// being what the dialog takes beside its text, and makes the label exactly as wide as its widest
// line. A wrapping label left to choose its own width breaks the lines again: the dialog's picks a
// narrow, tall shape, the message box's is narrower than half the screen, and either way the line
// count doubles and the button can end up below the screen.
void FitLabel(QLabel& label, const QString& text, const QScreen& screen, int beside) {
    const QRect available = screen.availableGeometry();
    const int lineSpacing = label.fontMetrics().lineSpacing();
    const form::DialogRoom room = form::DialogTextRoom(available.width(), available.height(), lineSpacing, beside);
    const QString lines = DialogText::Fit(text, label.font(), QSize(room.width, room.lines * lineSpacing));
    label.setText(lines);
    int widest = 0;
    for (const QString& line : lines.split(u'\n'))
        widest = qMax(widest, label.fontMetrics().horizontalAdvance(line));
    label.setFixedWidth(widest + 1);
}

// What a dialog's layout takes beside its text: its margins, and the icon with its spacing.
int BesideText(const QWidget& dialog, bool icon) {
    const QStyle* style = dialog.style();
    int beside = style->pixelMetric(QStyle::PM_LayoutLeftMargin) + style->pixelMetric(QStyle::PM_LayoutRightMargin);
    if (icon)
        beside += style->pixelMetric(QStyle::PM_MessageBoxIconSize) + style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    return beside;
}

void CentreOnScreen(QWidget& dialog) {
    dialog.move(dialog.screen()->availableGeometry().center() - dialog.rect().center());
}

// Copies the dialog as text when form's rules say `event` copies a dialog of `kind`; true when it did.
bool CopyOnKey(QKeyEvent& event, form::DialogKind kind, const QString& caption, const QString& text) {
    form::DialogKeystroke keystroke;
    if (event.key() == Qt::Key_C) keystroke.key = form::DialogKey::C;
    if (event.key() == Qt::Key_Insert) keystroke.key = form::DialogKey::Insert;
    keystroke.ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    keystroke.shift = event.modifiers().testFlag(Qt::ShiftModifier);
    keystroke.alt = event.modifiers().testFlag(Qt::AltModifier);
    const form::DialogCopy copy = form::DialogCopyKey(kind, keystroke);
    if (!copy.copies) return false;
    if (copy.beeps) QApplication::beep();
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
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            FitLabel(*label, text, *screen, BesideText(*this, true));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        RunGuarded([this, event] {
            if (!CopyOnKey(*event, form::DialogKind::Failure, windowTitle(), m_text)) QMessageBox::keyPressEvent(event);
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
    FitLabel(*label, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), *screen(), BesideText(*this, false));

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
        if (!CopyOnKey(*event, form::DialogKind::Message, windowTitle(), m_text)) QDialog::keyPressEvent(event);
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
