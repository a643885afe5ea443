/*
 * Wraps a message to a given room and builds the clipboard copy of a box. Fit splits the text at
 * "\n", AppendWrapped breaks each paragraph to the width, and surplus lines are then cut from the
 * middle.
 */
#include "ScreenText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

namespace ScreenText {

namespace {

void AppendWrapped(QStringList& lines, const QString& paragraph, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    // An empty paragraph is kept as an empty line, so blank lines in the text survive.
    if (paragraph.isEmpty() || metrics.horizontalAdvance(paragraph) <= width) {
        lines << paragraph;
        return;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set first: it decides how much text the line takes, which textLength
        // then reports.
        line.setLineWidth(width);
        lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
}

}  // namespace

QString Fit(const QString& text, const QFont& font, QSize room) {
    const QFontMetrics metrics(font);
    const int width = qMax(1, room.width());
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) AppendWrapped(lines, paragraph, font, width);

    // Never below three, so a line from each end stays around the "…". Room for six gives head 2,
    // tail 3 and the mark.
    const int fitting = qMax(3, room.height() / qMax(1, metrics.lineSpacing()));
    if (lines.size() > fitting) {
        const int head = (fitting - 1) / 2;
        const int tail = fitting - 1 - head;
        lines = lines.mid(0, head) + QStringList{QStringLiteral("…")} + lines.mid(lines.size() - tail);
    }
    return lines.join(u'\n');
}

QString ClipboardText(const QString& caption, const QString& text, const QString& button) {
    const QString divider(27, u'-');
    const QString eol = QStringLiteral("\r\n");
    return divider + eol + caption + eol + divider + eol + text + eol + divider + eol + button +
           QStringLiteral("   ") + eol + divider + eol;
}

}  // namespace ScreenText
