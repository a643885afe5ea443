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
    // The code units of the character at `at`: a surrogate pair is one character.
    std::size_t Length(std::size_t at) const {
        return at + 1 < m_text.size() && IsHighSurrogate(m_text[at]) && IsLowSurrogate(m_text[at + 1]) ? 2 : 1;
    }

    // A long text repeats its characters, so each is measured once.
    double CharacterWidth(std::size_t at, std::size_t length) {
        const char32_t code = length == 2 ? 0x10000 + ((char32_t(m_text[at]) - 0xD800) << 10) +
                                                (char32_t(m_text[at + 1]) - 0xDC00)
                                          : char32_t(m_text[at]);
        const auto known = m_widths.find(code);
        if (known != m_widths.end()) return known->second;
        const double width = m_measure(m_text.substr(at, length));
        m_widths.emplace(code, width);
        return width;
    }

    std::size_t Trimmed(std::size_t from, std::size_t to) const {
        while (to > from && IsBreakSpace(m_text[to - 1])) --to;
        return to;
    }

    // Where a line from `from` that may reach at most to `limit` (short of `to`) ends: at the space
    // at `limit` or the last one before it that has something of the line before it, else at `limit`.
    std::size_t EndBefore(std::size_t from, std::size_t limit) const {
        std::size_t space = m_text.npos;
        bool ink = false;
        for (std::size_t i = from; i < limit; ++i) {
            if (!IsBreakSpace(m_text[i])) ink = true;
            else if (ink) space = i;
        }
        if (ink && IsBreakSpace(m_text[limit])) return limit;
        return space != m_text.npos ? space : limit;
    }

    void Paragraph(std::size_t from, std::size_t to) {
        if (from == to) m_lines.push_back({from, 0});
        for (std::size_t at = from; at < to;) {
            // As far as the characters' widths one by one reach; at least one character.
            double used = 0;
            std::size_t reach = at;
            while (reach < to) {
                const std::size_t length = Length(reach);
                const double width = CharacterWidth(reach, length);
                if (used + width > m_width && reach > at) break;
                used += width;
                reach += length;
            }
            std::size_t end = reach == to ? to : EndBefore(at, reach);
            std::size_t last = Trimmed(at, end);
            // Shaped together, characters can take more room than one by one: the longest prefix
            // that fits, found by halving, and the line ended in it as above.
            if (last > at + Length(at) && m_measure(m_text.substr(at, last - at)) > m_width) {
                std::size_t fits = at + Length(at);
                std::size_t wide = last;
                while (wide - fits > 1) {
                    std::size_t middle = fits + (wide - fits) / 2;
                    if (IsLowSurrogate(m_text[middle]) && IsHighSurrogate(m_text[middle - 1])) --middle;
                    if (middle <= fits) break;
                    const std::size_t trimmed = Trimmed(at, middle);
                    if (trimmed > at && m_measure(m_text.substr(at, trimmed - at)) > m_width)
                        wide = middle;
                    else
                        fits = middle;
                }
                end = EndBefore(at, fits);
                last = Trimmed(at, end);
            }
            m_lines.push_back({at, last - at});
            at = end;
            while (at < to && IsBreakSpace(m_text[at])) ++at;
        }
    }

    std::u16string_view m_text;
    double m_width;
    const TextMeasure& m_measure;
    std::unordered_map<char32_t, double> m_widths;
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
