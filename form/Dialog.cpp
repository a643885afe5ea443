#include "form/Dialog.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "form/Texts.h"

namespace form {

namespace {

bool IsBreakSpace(char16_t unit) { return unit == u' ' || unit == u'\t'; }
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Scripts written without spaces between words, where a line may end after any character (as
// between any two ideographs), and pictographs (emoji), which stand as words of their own.
bool WrittenWithoutSpaces(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) ||    // CJK radicals, punctuation, kana, ideographs
           (code >= 0xF900 && code <= 0xFAFF) ||    // compatibility ideographs
           (code >= 0xFF00 && code <= 0xFFEF) ||    // full-width forms
           (code >= 0x20000 && code <= 0x3FFFF) ||  // ideographs beyond the Basic Multilingual Plane
           (code >= 0x2600 && code <= 0x27BF) ||    // symbols and dingbats
           (code >= 0x1F000 && code <= 0x1FAFF);    // emoji and pictographs
}

// What belongs to the character before it and never starts a line: combining marks, variation
// selectors, the zero-width joiner and emoji skin tones.
bool Joins(char32_t code) {
    return (code >= 0x0300 && code <= 0x036F) || (code >= 0x1AB0 && code <= 0x1AFF) ||
           (code >= 0x1DC0 && code <= 0x1DFF) || (code >= 0x20D0 && code <= 0x20FF) ||
           (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xFE20 && code <= 0xFE2F) || code == 0x200D ||
           (code >= 0x3099 && code <= 0x309A) || (code >= 0x1F3FB && code <= 0x1F3FF) ||
           (code >= 0xE0100 && code <= 0xE01EF);
}

// Breaks a text a line at a time. A character here is what stays together on a line: a code point
// (a surrogate pair is one) with the marks, selectors and skin tones that join it, and what a
// zero-width joiner joins to it.
class Breaker {
public:
    Breaker(std::u16string_view text, double width, const TextMeasure& measure)
        : m_text(text), m_width(width), m_measure(measure) {}

    std::vector<LineSpan> Lines() {
        for (std::size_t start = 0;;) {
            const std::size_t newline = m_text.find(u'\n', start);
            std::size_t end = newline == m_text.npos ? m_text.size() : newline;
            if (end > start && m_text[end - 1] == u'\r') --end;
            Paragraph(start, end);
            if (newline == m_text.npos) break;
            start = newline + 1;
        }
        return std::move(m_lines);
    }

private:
    std::size_t CodeLength(std::size_t at) const {
        return at + 1 < m_text.size() && IsHighSurrogate(m_text[at]) && IsLowSurrogate(m_text[at + 1]) ? 2 : 1;
    }

    char32_t CodeAt(std::size_t at) const {
        return CodeLength(at) == 2 ? 0x10000 + ((char32_t(m_text[at]) - 0xD800) << 10) + (char32_t(m_text[at + 1]) - 0xDC00)
                                   : char32_t(m_text[at]);
    }

    // The character boundary after the one at `at`, never past `to`.
    std::size_t After(std::size_t at, std::size_t to) const {
        std::size_t next = at + CodeLength(at);
        while (next < to) {
            const char32_t code = CodeAt(next);
            if (!Joins(code)) break;
            next += CodeLength(next);
            if (code == 0x200D && next < to) next += CodeLength(next);
        }
        return std::min(next, to);
    }

    // Whether a character starts at `at` in the paragraph from `from` to `to` (at either end, one does).
    bool IsBoundary(std::size_t from, std::size_t at, std::size_t to) const {
        if (at <= from || at >= to) return true;
        if (IsLowSurrogate(m_text[at]) && IsHighSurrogate(m_text[at - 1])) return false;
        if (Joins(CodeAt(at)) || m_text[at - 1] == 0x200D) return false;
        return true;
    }

    // A long text repeats its characters, so each is measured once.
    double CharacterWidth(std::size_t at, std::size_t next) {
        const std::u16string_view character = m_text.substr(at, next - at);
        const auto known = m_widths.find(std::u16string(character));
        if (known != m_widths.end()) return known->second;
        const double width = m_measure(character);
        m_widths.emplace(character, width);
        return width;
    }

    std::size_t Trimmed(std::size_t from, std::size_t to) const {
        while (to > from && IsBreakSpace(m_text[to - 1])) --to;
        return to;
    }

    // Whether the line from `from` to `to`, less the spaces it ends in, fits measured whole.
    bool Fits(std::size_t from, std::size_t to) const {
        const std::size_t last = Trimmed(from, to);
        return last == from || m_measure(m_text.substr(from, last - from)) <= m_width;
    }

    // The furthest character boundary up to `to` at which the line from `at` still fits, at least
    // one character: searched from `guess` (what the characters' widths one by one reach), by steps
    // doubling away from it and then halving, so that a good guess costs two measures and a poor
    // one a few more.
    std::size_t Reach(std::size_t at, std::size_t to, std::size_t guess) const {
        std::size_t fits = After(at, to);
        std::size_t wide = to + 1;  // not yet known
        if (guess > fits) {
            if (Fits(at, guess)) fits = guess;
            else wide = guess;
        }
        if (wide > to) {
            for (std::size_t step = 1; fits < to; step *= 2) {
                std::size_t next = std::min(to, fits + step);
                while (!IsBoundary(at, next, to)) ++next;
                if (!Fits(at, next)) {
                    wide = next;
                    break;
                }
                fits = next;
            }
            if (wide > to) return fits;
        }
        for (;;) {
            std::size_t middle = fits + (wide - fits) / 2;
            while (middle > fits && !IsBoundary(at, middle, to)) --middle;
            if (middle <= fits) break;
            if (Fits(at, middle)) fits = middle;
            else wide = middle;
        }
        return fits;
    }

    // Where a line from `from` that may reach at most to `limit` (short of `to`) ends: at the last
    // place up to `limit` where a line may end with something of it before: a space, or between a
    // character of a script written without spaces (or a pictograph) and the next one. Else, a
    // word longer than the line, at `limit`.
    std::size_t EndBefore(std::size_t from, std::size_t limit, std::size_t to) const {
        std::size_t end = m_text.npos;
        bool ink = false;
        bool afterWithoutSpaces = false;
        for (std::size_t i = from; i <= limit; i = i < limit ? After(i, to) : limit + 1) {
            if (IsBreakSpace(m_text[i])) {
                if (ink) end = i;
                afterWithoutSpaces = false;
                continue;
            }
            if (ink && afterWithoutSpaces) end = i;
            ink = true;
            afterWithoutSpaces = WrittenWithoutSpaces(CodeAt(i));
        }
        return end != m_text.npos ? end : limit;
    }

    void Paragraph(std::size_t from, std::size_t to) {
        if (from == to) m_lines.push_back({from, 0});
        for (std::size_t at = from; at < to;) {
            double used = 0;
            std::size_t guess = at;
            while (guess < to) {
                const std::size_t next = After(guess, to);
                const double width = CharacterWidth(guess, next);
                if (used + width > m_width && guess > at) break;
                used += width;
                guess = next;
            }
            // Shaped together, characters can take more or less room than one by one, so the line is
            // measured whole.
            const std::size_t reach = Reach(at, to, guess);
            const std::size_t end = reach == to ? to : EndBefore(at, reach, to);
            m_lines.push_back({at, Trimmed(at, end) - at});
            at = end;
            while (at < to && IsBreakSpace(m_text[at])) ++at;
        }
    }

    std::u16string_view m_text;
    double m_width;
    const TextMeasure& m_measure;
    std::unordered_map<std::u16string, double> m_widths;
    std::vector<LineSpan> m_lines;
};

}  // namespace

DialogRoom DialogTextRoom(int screenWidth, int screenHeight, double lineHeight, int frame) {
    const int half = std::max(0, screenWidth) / 2;
    int width = half;
    if (half < kNarrowDialogWidth) width = std::max(half, std::min(screenWidth - frame, kNarrowDialogWidth));
    const int lines = int(std::floor(std::max(0, screenHeight) / 2.0 / std::max(1.0, lineHeight)));
    return {width, lines};
}

std::vector<LineSpan> BreakLines(std::u16string_view text, double width, const TextMeasure& measure) {
    return Breaker(text, width, measure).Lines();
}

DialogText FitDialogText(std::u16string_view text, const DialogRoom& room, const TextMeasure& measure) {
    const std::vector<LineSpan> spans = BreakLines(text, room.width, measure);
    const ShownLines shown = LinesShown(spans.size(), room.lines);
    DialogText fitted;
    const auto line = [&](const LineSpan& span) { return std::u16string(text.substr(span.start, span.length)); };
    for (std::size_t i = 0; i < shown.head; ++i) fitted.lines.push_back(line(spans[i]));
    if (!shown.leftOut) {
        fitted.read = text;
        return fitted;
    }
    const std::u16string mark = ToUtf16(kLeftOutLines);
    fitted.lines.push_back(mark);
    for (std::size_t i = spans.size() - shown.tail; i < spans.size(); ++i) fitted.lines.push_back(line(spans[i]));
    const LineSpan& lastHead = spans[shown.head - 1];
    fitted.read = std::u16string(text.substr(0, lastHead.start + lastHead.length)) + u"\r\n" + mark + u"\r\n" +
                  std::u16string(text.substr(spans[spans.size() - shown.tail].start));
    return fitted;
}

DialogCopy DialogCopyKey(DialogKind kind, const DialogKeystroke& keystroke) {
    if (!keystroke.ctrl || keystroke.shift || keystroke.alt) return {};
    if (keystroke.key == DialogKey::C) return {true, kind == DialogKind::Message};
    if (keystroke.key == DialogKey::Insert && kind == DialogKind::Failure) return {true, false};
    return {};
}

}  // namespace form
