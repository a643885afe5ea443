#include "AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

#include "CaptionRelations.h"
#include "ReaderBus.h"
#include "TCustomLabel.h"
#include "TShape.h"
#include "TextAround.h"

namespace {

// A caption or a result as a screen reader expects a static text: its name and its text are what
// it shows, and it says which controls it labels. Qt's own interface for a QLabel gives the name
// only, without the text that readers' review commands read.
class AccessibleCaption : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleCaption(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return label()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            found.append({QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        AddCaptionRelations(object(), match, found);
        return found;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Read-only text: no caret, no selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return label()->text().mid(start, end - start); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return TextAround(label()->text(), offset, unit, TextPlace::Before, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return TextAround(label()->text(), offset, unit, TextPlace::At, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return TextAround(label()->text(), offset, unit, TextPlace::After, start, end);
    }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// A single-line box (the three text boxes and the diameter box's edit line), presented as Qt presents
// a QLineEdit, except that every question about the text is answered at once and correctly, and
// the whole text is one run of attributes. Qt 6.4 answers an attribute question with an empty run at
// the offset asked; a reader that splits the text by runs then drops its last character.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override {
        QString text;
        if (kind == QAccessible::Value) text = Shown();
        if (text.isEmpty()) text = QAccessibleWidget::text(kind);
        if (text.isEmpty() && kind == QAccessible::Description) text = edit()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        SetWhole(text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        AddCaptionRelations(object(), match, found);
        return found;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Text.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !edit()->hasSelectedText()) return;
        *start = int(edit()->selectionStart());
        *end = int(edit()->selectionEnd());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) edit()->deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return start > end ? QString() : Shown().mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return TextAround(Shown(), offset, unit, TextPlace::Before, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return TextAround(Shown(), offset, unit, TextPlace::At, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType unit, int* start, int* end) const override {
        return TextAround(Shown(), offset, unit, TextPlace::After, start, end);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    QRect characterRect(int offset) const override {
        // Measured from the caret, whose place Qt gives after its scrolling of long texts.
        const QString shown = Shown();
        if (offset < 0 || offset >= shown.size()) return QRect();
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int cursor = edit()->cursorPosition();
        const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(cursor));
        const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
        if (width <= 0) return QRect();
        return QRect(edit()->mapToGlobal(QPoint(x, caret.y())), QSize(width, caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        // A box has no formatting: one run covers the whole text.
        const int length = characterCount();
        if (offset < -1 || offset > length) {
            *start = *end = -1;
            return QString();
        }
        *start = 0;
        *end = length;
        return QString();
    }

    // Editable text.
    void deleteText(int start, int end) override { SetWhole(edit()->text().remove(start, end - start)); }
    void insertText(int offset, const QString& text) override { SetWhole(edit()->text().insert(offset, text)); }
    void replaceText(int start, int end, const QString& text) override {
        SetWhole(edit()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // What the box shows, which for a hidden entry is not its text.
    QString Shown() const {
        switch (edit()->echoMode()) {
        case QLineEdit::Normal: return edit()->text();
        case QLineEdit::NoEcho: return QString();
        default: return QString(edit()->text().size(), QLatin1Char('*'));
        }
    }

    void SetWhole(QString text) {
        if (const QValidator* validator = edit()->validator()) {
            int position = 0;
            if (validator->validate(text, position) != QValidator::Acceptable) return;
        }
        edit()->setText(text);
    }
};

// The main window is announced as the dialog it looks like (Qt makes a plain QWidget a filler,
// which readers pass over), and its painted rectangles are left out: they are decoration, and a
// reader reviewing the window line by line would otherwise say "separator" between the results.
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Dialog) {}

    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(Children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Children() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !qobject_cast<TShape*>(child)) children.append(child);
        }
        return children;
    }
};

// The program's window class, as the window itself names it (SetWindowClass).
const QMetaObject* g_windowClass = nullptr;

// Whether Qt is asking about exactly the class `meta` describes. Matching by meta-object rather than
// by a spelled-out name makes a renamed class fail to compile instead of silently losing its role.
bool IsClass(const QString& className, const QMetaObject& meta) {
    return className == QLatin1String(meta.className());
}

// Qt calls the factory once per class up the object's hierarchy, most derived first, with that
// class's name, and keeps the first interface returned. So each role is given for one exact class
// and reaches its subclasses through the later calls: a TLabel, say, is first asked about as
// "TLabel" (no role here) and then as "TCustomLabel".
QAccessibleInterface* Role(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (g_windowClass && IsClass(className, *g_windowClass)) return new AccessibleWindow(widget);
    if (IsClass(className, TCustomLabel::staticMetaObject))
        return new AccessibleCaption(static_cast<QLabel*>(widget));
    // Every line edit, the diameter box's included: Qt's own interface can freeze the program.
    if (IsClass(className, QLineEdit::staticMetaObject))
        return new AccessibleLineEdit(static_cast<QLineEdit*>(widget));
    // Reached only by pointing at one; it is not among the window's children.
    if (IsClass(className, TShape::staticMetaObject)) return new QAccessibleWidget(widget, QAccessible::Separator);
    return nullptr;
}

// The control the screen reader was last told has the focus. Qt tells it only after the control
// has handled its focus-in, where a text box selects its text: a reader would read the box once for
// that selection and again for the focus. And a box that loses the focus drops its selection, which
// a reader would announce while the user is already in the next control. So only the selection
// changes of the control the reader knows to be focused are passed on; the focus reading includes
// the selection.
QPointer<QObject> g_announcedFocus;
QAccessible::UpdateHandler g_nextHandler = nullptr;

void PassOnUnlessEarly(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (event->type() == QAccessible::Focus) g_announcedFocus = object;
    if (event->type() == QAccessible::TextSelectionChanged && object && object->isWidgetType()) {
        const bool known = static_cast<QWidget*>(object)->hasFocus() &&
                           QApplication::focusWidget() == g_announcedFocus.data();
        if (!known) return;
    }
    if (g_nextHandler) {
        g_nextHandler(event);
        return;
    }
    // Without a handler Qt gives the event to the platform's bridge: step aside for that one event.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessEarly);
}

}  // namespace

void SetWindowClass(const QMetaObject& windowClass) { g_windowClass = &windowClass; }

void InstallAccessibleRoles() {
    QAccessible::installFactory(Role);
    g_nextHandler = QAccessible::installUpdateHandler(PassOnUnlessEarly);
    AnswerRegistryIdCalls();
}
