#include "AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

#include "TCustomLabel.h"
#include "TShape.h"

// Exported by QtDBus for its own tools, though not declared in its public headers: `hook` sees every
// method call the program receives, on the main thread, before the call is handled.
void qDBusAddSpyHook(void (*hook)(const QDBusMessage&));

namespace {

// Where the pieces of `text` begin, for one unit of reading. The pieces cover the whole text without
// gaps, so every offset belongs to exactly one of them. Words run from one word's start to the next
// one's (the spaces and punctuation after a word belong to it), as readers moving by word expect.
// Each finder is walked forwards only and each step must advance: Qt 6.4's own boundary queries loop
// for ever at the end of a text, which froze the window under a screen reader.
QList<int> PieceStarts(const QString& text, QAccessible::TextBoundaryType unit) {
    QList<int> starts{0};
    const int length = int(text.size());
    const auto walk = [&](QTextBoundaryFinder::BoundaryType type, bool wordStartsOnly) {
        QTextBoundaryFinder finder(type, text);
        for (int last = 0;;) {
            const int position = int(finder.toNextBoundary());
            if (position <= last || position >= length) break;
            last = position;
            if (!wordStartsOnly || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
                starts.append(position);
        }
    };
    switch (unit) {
    case QAccessible::CharBoundary: walk(QTextBoundaryFinder::Grapheme, false); break;
    case QAccessible::WordBoundary: walk(QTextBoundaryFinder::Word, true); break;
    case QAccessible::SentenceBoundary: walk(QTextBoundaryFinder::Sentence, false); break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        // One line of a box or a caption is one paragraph; a line break, should a text hold one,
        // ends its line and belongs to it.
        for (int i = 0; i + 1 < length; ++i) {
            if (text.at(i) == QLatin1Char('\n') || text.at(i) == QChar::ParagraphSeparator) starts.append(i + 1);
        }
        break;
    case QAccessible::NoBoundary: break;
    }
    return starts;
}

// Which objects caption which, both ways; filled by RelateCaption, emptied as the widgets go.
QHash<const QObject*, QList<QPointer<QWidget>>>& CaptionTargets() {
    static QHash<const QObject*, QList<QPointer<QWidget>>> targets;
    return targets;
}
QHash<const QObject*, QList<QPointer<QWidget>>>& CaptionsOf() {
    static QHash<const QObject*, QList<QPointer<QWidget>>> captions;
    return captions;
}

// The registered relations of `object`, added to what Qt already found (a label's buddy, a box's
// labels), each once.
void AddRelations(const QObject* object, QAccessible::Relation match,
                  QList<QPair<QAccessibleInterface*, QAccessible::Relation>>& found) {
    const auto add = [&found](const QList<QPointer<QWidget>>& widgets, QAccessible::RelationFlag relation) {
        for (const QPointer<QWidget>& widget : widgets) {
            if (!widget) continue;
            QAccessibleInterface* other = QAccessible::queryAccessibleInterface(widget.data());
            const bool known = std::any_of(found.cbegin(), found.cend(), [other, relation](const auto& pair) {
                return pair.first == other && pair.second == relation;
            });
            if (other && !known) found.append({other, relation});
        }
    };
    // In Qt's terms the other object of a pair is the "Labelled" one when this object is its caption.
    if (match & QAccessible::Labelled) add(CaptionTargets().value(object), QAccessible::Labelled);
    if (match & QAccessible::Label) add(CaptionsOf().value(object), QAccessible::Label);
}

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
        AddRelations(object(), match, found);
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
        AddRelations(object(), match, found);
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

// The accessibility registry, on taking the program in, sets the program's id with a D-Bus property
// call and waits for the answer. Qt 6.4's bridge stores the id and never answers, and the registry
// stands still until the call times out (18 s measured, up to 25 s): the screen reader, which asks
// the registry for much, falls silent, and every key the program reports to it meanwhile times out
// (QSpiApplication::keyEventError ... NoReply). The answer is given here; Qt still stores the id.
void AnswerRegistryIdCall(const QDBusMessage& call) {
    if (call.type() != QDBusMessage::MethodCallMessage || call.member() != QLatin1String("Set") ||
        call.interface() != QLatin1String("org.freedesktop.DBus.Properties") ||
        call.path() != QLatin1String("/org/a11y/atspi/accessible/root"))
        return;
    const QList<QVariant> arguments = call.arguments();
    if (arguments.size() != 3 || arguments.at(0).toString() != QLatin1String("org.a11y.atspi.Application") ||
        arguments.at(1).toString() != QLatin1String("Id"))
        return;
    QDBusConnection(QStringLiteral("a11y")).send(call.createReply());
}

}  // namespace

QString TextAround(const QString& text, int offset, QAccessible::TextBoundaryType unit, TextPlace place, int* start,
                   int* end) {
    const int length = int(text.size());
    if (offset == -1) offset = length;
    if (offset < 0 || offset > length) {
        *start = *end = -1;
        return QString();
    }
    const auto nothing = [start, end](int at) {
        *start = *end = at;
        return QString();
    };
    if (unit == QAccessible::NoBoundary) {
        if (place != TextPlace::At) return nothing(place == TextPlace::Before ? 0 : length);
        *start = 0;
        *end = length;
        return text;
    }
    if (length == 0) return nothing(0);

    const QList<int> starts = PieceStarts(text, unit);
    const int pieces = int(starts.size());
    // The end of the text belongs to the last piece (a reader at the end of a box asks for the word
    // it has just passed), except for characters: there is none at the end.
    int index = int(std::upper_bound(starts.cbegin(), starts.cend(), offset) - starts.cbegin()) - 1;
    if (offset == length && unit == QAccessible::CharBoundary) index = pieces;
    const int wanted = index + (place == TextPlace::Before ? -1 : place == TextPlace::After ? 1 : 0);
    if (wanted < 0) return nothing(0);
    if (wanted >= pieces) return nothing(length);
    *start = starts.at(wanted);
    *end = wanted + 1 < pieces ? starts.at(wanted + 1) : length;
    return text.mid(*start, *end - *start);
}

void RelateCaption(QWidget* caption, std::initializer_list<QWidget*> targets) {
    const auto forget = [](QObject* gone) {
        CaptionTargets().remove(gone);
        CaptionsOf().remove(gone);
    };
    QObject::connect(caption, &QObject::destroyed, forget);
    for (QWidget* target : targets) {
        CaptionTargets()[caption].append(target);
        CaptionsOf()[target].append(caption);
        QObject::connect(target, &QObject::destroyed, forget);
    }
}

void AnnounceThroughFocus(const QString& text) {
    if (text.isEmpty()) return;
    QWidget* focused = QApplication::focusWidget();
    QAccessibleInterface* target = focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
    // Readers follow the object Qt reports as focused, which for the diameter box is its edit line.
    for (int depth = 0; target && depth < 8; ++depth) {
        QAccessibleInterface* inner = target->focusChild();
        if (!inner || inner == target) break;
        target = inner;
    }
    // The bridge's connection to the accessibility bus exists only while a screen reader may listen.
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!target || !bus.isConnected()) return;
    // Readers present a change of the focused object's description at once, with the new text the
    // event carries. Qt 6.4's bridge sends such an event with the object in place of the text, which
    // the reader cannot speak, so the event is sent here as the bridge would name the object
    // (its unique id under the bridge's path) and with the text; the control itself is left as it
    // is, so that nothing said here is read again later with the control.
    QDBusMessage event = QDBusMessage::createSignal(
        QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(target)),
        QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    event << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
          << QVariantMap();
    bus.send(event);
}

void SetWindowClass(const QMetaObject& windowClass) { g_windowClass = &windowClass; }

void InstallAccessibleRoles() {
    QAccessible::installFactory(Role);
    g_nextHandler = QAccessible::installUpdateHandler(PassOnUnlessEarly);
    qDBusAddSpyHook(AnswerRegistryIdCall);
}
