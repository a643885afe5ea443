#include "TextAround.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>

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
