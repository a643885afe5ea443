#pragma once

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

// The frame the window wears where the program draws its own (a Wayland compositor that leaves
// decorations to the client): a dialog border, the title, and a close box and nothing else, as on
// the other platforms. Sizes are in the window's logical pixels; `surface` is the whole frame, the
// window's client area plus the margins.
namespace TitleBar {

// Around the client area: a thin border on three sides, the title bar on top.
QMargins Margins();

enum class Area {
    Client,    // the window's own content
    Border,    // the thin frame: the window is not resizable, so it does nothing
    Caption,   // the title bar outside the close box: drags the window
    CloseBox,  // closes the window
};

QRect CloseBox(QSize surface);
Area AreaAt(QPointF point, QSize surface);

// The frame, its title (elided where the bar is too short) and the close box, in the palette's
// window colours; the title and cross are greyed when the window is not active.
void Paint(QPainter& painter, QSize surface, const QString& title, bool active);

// The name under which the program asks Qt's Wayland client for this frame.
inline constexpr char kPluginKey[] = "rebarcalc";

}  // namespace TitleBar
