#include "ReaderBus.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QWidget>

// Exported by QtDBus for its own tools, though not declared in its public headers: `hook` sees every
// method call the program receives, on the main thread, before the call is handled.
void qDBusAddSpyHook(void (*hook)(const QDBusMessage&));

namespace {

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

void AnswerRegistryIdCalls() { qDBusAddSpyHook(AnswerRegistryIdCall); }
