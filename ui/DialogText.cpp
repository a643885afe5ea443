#include "DialogText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>

#include <utility>

#include "form/Texts.h"

namespace DialogText {

namespace {

// How much of a paragraph is laid out at once. Qt's line breaker looks ahead to the next break
// point for every line, which in a text without one (a long number) is the end of the text, so a
// whole megabyte laid out at once costs time growing with the square of its length.
constexpr qsizetype kChunk = 4096;

// The lines of `text` at `width`, each a [start, end) span of the text, the last one ending at its end.
QList<std::pair<qsizetype, qsizetype>> LineSpans(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<qsizetype, qsizetype>> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textStart() + line.textLength()});
    }
    layout.endLayout();
    return spans;
}

// Appends `paragraph` broken into lines no wider than `width`, laying it out a chunk at a time. The
// last line of a chunk may end where the chunk was cut rather than where the text breaks, so it is
// laid out again at the start of the next chunk; every other line is the one the whole paragraph
// laid out at once would give.
void AppendWrapped(QStringList& lines, const QString& paragraph, const QFont& font, int width) {
    if (paragraph.size() <= kChunk && QFontMetrics(font).horizontalAdvance(paragraph) <= width) {
        lines << paragraph;
        return;
    }
    qsizetype start = 0;
    while (start < paragraph.size()) {
        qsizetype end = qMin(paragraph.size(), start + kChunk);
        // Never between the two halves of a character outside the Basic Multilingual Plane (emoji).
        if (end < paragraph.size() && paragraph.at(end).isLowSurrogate()) --end;
        const QString chunk = paragraph.mid(start, end - start);
        QList<std::pair<qsizetype, qsizetype>> spans = LineSpans(chunk, font, width);
        const bool last = end == paragraph.size();
        // A chunk that is a single line (characters of no width) is taken as it is, so the loop advances.
        if (!last && spans.size() > 1) spans.removeLast();
        for (const auto& [from, to] : std::as_const(spans)) lines << chunk.mid(from, to - from).trimmed();
        if (spans.isEmpty()) break;
        start += spans.back().second;
    }
}

}  // namespace

QString Fit(const QString& text, const QFont& font, QSize room) {
    const QFontMetrics metrics(font);
    const int width = qMax(1, room.width());
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) AppendWrapped(lines, paragraph, font, width);

    const form::ShownLines shown = form::LinesShown(std::size_t(lines.size()), room.height() / qMax(1, metrics.lineSpacing()));
    if (shown.leftOut)
        lines = lines.mid(0, qsizetype(shown.head)) + QStringList{QString::fromUtf8(form::kLeftOutLines)} +
                lines.mid(lines.size() - qsizetype(shown.tail));
    return lines.join(u'\n');
}

QString ClipboardText(const QString& caption, const QString& text, const QString& button) {
    return QString::fromStdU16String(
        form::ClipboardText(caption.toStdU16String(), text.toStdU16String(), button.toStdU16String()));
}

}  // namespace DialogText
