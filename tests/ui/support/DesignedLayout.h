#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include "form/Window.h"

// The window as its description has it, in the terms the window tests compare widgets with: each
// control in creation order with Qt's class name for its kind, its box in client pixels at a text
// height of 13, its text, whether it takes the focus and whether it sizes itself to its text.
namespace uitest {

struct DesignedControl {
    QString name;
    QString kind;
    QRect box;
    QString text;
    bool focusable;
    bool autoSize;
};

inline QList<DesignedControl> Designed() {
    const auto kindName = [](form::ControlKind kind) {
        switch (kind) {
        case form::ControlKind::Label: return QStringLiteral("TLabel");
        case form::ControlKind::Shape: return QStringLiteral("TShape");
        case form::ControlKind::StaticText: return QStringLiteral("TStaticText");
        case form::ControlKind::Edit: return QStringLiteral("TEdit");
        case form::ControlKind::Button: return QStringLiteral("TButton");
        case form::ControlKind::ComboBox: return QStringLiteral("TComboBox");
        }
        return QString();
    };
    const auto text = [](std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); };
    QList<DesignedControl> designed;
    for (const form::Control& control : form::Controls()) {
        const bool sizesItself = control.kind == form::ControlKind::Label || control.kind == form::ControlKind::StaticText;
        designed.append({text(control.name), kindName(control.kind),
                         QRect(control.rect.left, control.rect.top, control.rect.width, control.rect.height),
                         text(control.text), control.focusable(), sizesItself && control.autoSize});
    }
    return designed;
}

}  // namespace uitest
