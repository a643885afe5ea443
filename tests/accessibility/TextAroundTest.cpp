// The answers to screen readers' text questions, for the units and texts that AT-SPI cannot ask
// about (paragraphs, the whole text) and the edges that froze Qt's own answers: the end of the
// text, -1, offsets outside it, characters made of several code units, an empty text.
#include <QAccessible>
#include <QTest>

#include "TextAround.h"

class TextAroundTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

void TextAroundTest::answers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    const QString box = QStringLiteral("Длина арм.");
    const int before = int(TextPlace::Before), at = int(TextPlace::At), after = int(TextPlace::After);
    const int character = QAccessible::CharBoundary, word = QAccessible::WordBoundary;
    const auto row = [](const char* name, const QString& text, int unit, int place, int offset, const QString& expected,
                        int start, int end) {
        QTest::newRow(name) << text << unit << place << offset << expected << start << end;
    };
    // A word keeps the spaces after it; the end of the text belongs to the last word.
    row("word at start", box, word, at, 0, QStringLiteral("Длина "), 0, 6);
    row("word at end", box, word, at, 10, QStringLiteral("арм."), 6, 10);
    row("word at -1 is at end", box, word, at, -1, QStringLiteral("арм."), 6, 10);
    row("word before end", box, word, before, 10, QStringLiteral("Длина "), 0, 6);
    row("word after first", box, word, after, 3, QStringLiteral("арм."), 6, 10);
    row("no word after last", box, word, after, 6, QString(), 10, 10);
    row("no word before first", box, word, before, 2, QString(), 0, 0);
    row("leading spaces are a piece", QStringLiteral("  6000"), word, at, 1, QStringLiteral("  "), 0, 2);
    // There is no character at the end, but there is one before it.
    row("no character at end", box, character, at, 10, QString(), 10, 10);
    row("character before end", box, character, before, -1, QStringLiteral("."), 9, 10);
    row("offset past the end", box, character, at, 11, QString(), -1, -1);
    row("offset before -1", box, word, at, -2, QString(), -1, -1);
    // A character is what the user sees as one, whatever the code units.
    row("combining accent", QStringLiteral("e\u0301x"), character, at, 1, QStringLiteral("e\u0301"), 0, 2);
    row("after combining accent", QStringLiteral("e\u0301x"), character, after, 0, QStringLiteral("x"), 2, 3);
    row("emoji with skin tone", QStringLiteral("👍🏽!"), character, at, 2, QStringLiteral("👍🏽"), 0, 4);
    row("sentence", QStringLiteral("Один. Два."), QAccessible::SentenceBoundary, at, 7, QStringLiteral("Два."), 6, 10);
    row("sentence before", QStringLiteral("Один. Два."), QAccessible::SentenceBoundary, before, 7,
        QStringLiteral("Один. "), 0, 6);
    // A line keeps its line break; a single line is the whole text, as is a paragraph.
    row("line with its break", QStringLiteral("a\nb"), QAccessible::LineBoundary, at, 0, QStringLiteral("a\n"), 0, 2);
    row("line before", QStringLiteral("a\nb"), QAccessible::LineBoundary, before, 2, QStringLiteral("a\n"), 0, 2);
    row("paragraph after", QStringLiteral("a\nb"), QAccessible::ParagraphBoundary, after, 0, QStringLiteral("b"), 2,
        3);
    row("one-line paragraph at end", box, QAccessible::ParagraphBoundary, at, 10, box, 0, 10);
    row("whole text", box, QAccessible::NoBoundary, at, 4, box, 0, 10);
    row("nothing before the whole text", box, QAccessible::NoBoundary, before, 4, QString(), 0, 0);
    row("nothing after the whole text", box, QAccessible::NoBoundary, after, 4, QString(), 10, 10);
    row("empty text", QString(), word, at, 0, QString(), 0, 0);
    row("empty text at -1", QString(), QAccessible::SentenceBoundary, after, -1, QString(), 0, 0);
    row("empty text past the end", QString(), character, at, 1, QString(), -1, -1);
}

void TextAroundTest::answers() {
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(int, place);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);
    int gotStart = -7, gotEnd = -7;
    const QString got =
        TextAround(text, offset, QAccessible::TextBoundaryType(unit), TextPlace(place), &gotStart, &gotEnd);
    QCOMPARE(got, expected);
    QCOMPARE(gotStart, start);
    QCOMPARE(gotEnd, end);
}

QTEST_APPLESS_MAIN(TextAroundTest)
#include "TextAroundTest.moc"
