#include "TCustomLabel.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPaintEvent>

#include "FormText.h"
#include "Guard.h"
#include "ReadingOrder.h"
#include "form/Texts.h"

TCustomLabel::TCustomLabel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    FollowReadingOrder();
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
}

void TCustomLabel::FollowReadingOrder() {
    setAlignment(ReadingOrderStart(layoutDirection()) | Qt::AlignTop);
}

void TCustomLabel::setText(const QString& text) {
    const QString old = QLabel::text();
    if (text == old) return;
    // QLabel announces the new name; readers that follow the text want the edit itself.
    QLabel::setText(text);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update(this, 0, old, text);
        QAccessible::updateAccessibility(&update);
    }
}

void TCustomLabel::changeEvent(QEvent* event) {
    RunGuarded([this, event] {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange) FollowReadingOrder();
    });
}

bool TCustomLabel::event(QEvent* event) {
    bool handled = false;
    RunGuarded([this, event, &handled] {
        // Only now does the label answer as its own class; the constructor sees a TCustomLabel.
        if (event->type() == QEvent::Polish && selectable())
            setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // A label that paints its own text knows nothing of a selection; while there is one, Qt's
        // label paints the text with it. Only the label with the focus keeps a selection.
        if (event->type() == QEvent::ContextMenu && textInteractionFlags() != Qt::NoTextInteraction) {
            ShowCopyMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            event->accept();
            handled = true;
            return;
        }
        if (event->type() == QEvent::Paint && hasSelectedText()) {
            QLabel::paintEvent(static_cast<QPaintEvent*>(event));
            handled = true;
            return;
        }
        handled = QLabel::event(event);
    });
    return handled;
}

void TCustomLabel::ShowCopyMenu(const QPoint& where) {
    // Qt 6.4's label ignores the menu request here (seen on X11: no menu opens, the request goes
    // on to the window), so the label offers its own. text() is the whole result, however cut it is
    // painted.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(FormText(form::kCopy), this, Guarded([this] {
        const QString whole = text();
        const std::size_t start = hasSelectedText() ? std::size_t(selectionStart()) : 0;
        const form::TextSpan copied =
            form::CopiedByMenu(start, start + std::size_t(selectedText().size()), std::size_t(whole.size()));
        QGuiApplication::clipboard()->setText(whole.mid(qsizetype(copied.start), qsizetype(copied.end - copied.start)));
    }));
    menu->addAction(FormText(form::kSelectAll), this, Guarded([this] { setSelection(0, int(text().size())); }));
    menu->popup(where);
}
