#include "TextBox.h"

#include <usp10.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TextBox {

namespace {

constexpr UINT kDefaultLimit = 30000;       // an edit control's until told otherwise
constexpr UINT kLargestLimit = 0x7FFFFFFE;  // what a limit of 0 means
constexpr int kScrollFraction = 3;          // a scroll brings the caret a third of the box in

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSpace(wchar_t c) { return std::iswspace(c) != 0; }

enum Command : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };

// One laid-out stretch of the text: the characters from `from`, shaped as they are drawn. Never
// more than a box's width in characters, so that laying it out costs the same whatever the whole
// text's length.
class Layout {
public:
    Layout() = default;
    Layout(HDC dc, std::wstring_view text, DWORD readingOrder) : m_length(int(text.size())) {
        if (text.empty()) return;
        const int glyphs = int(text.size()) * 3 / 2 + 16;
        if (FAILED(ScriptStringAnalyse(dc, text.data(), int(text.size()), glyphs, -1,
                                       SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | readingOrder, 0, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, &m_analysis)))
            m_analysis = nullptr;
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    Layout(Layout&& other) noexcept { *this = std::move(other); }
    Layout& operator=(Layout&& other) noexcept {
        std::swap(m_analysis, other.m_analysis);
        std::swap(m_length, other.m_length);
        return *this;
    }
    ~Layout() {
        if (m_analysis) ScriptStringFree(&m_analysis);
    }

    int Length() const { return m_length; }
    int Width() const {
        if (!m_analysis) return 0;
        const SIZE* size = ScriptString_pSize(m_analysis);
        return size ? int(size->cx) : 0;
    }
    // Where the caret stands before character `index` (after the last one for Length()).
    int X(int index) const {
        if (!m_analysis || m_length == 0) return 0;
        int x = 0;
        if (index >= m_length)
            ScriptStringCPtoX(m_analysis, m_length - 1, TRUE, &x);
        else
            ScriptStringCPtoX(m_analysis, std::max(index, 0), FALSE, &x);
        return x;
    }
    // The caret position nearest to `x`.
    int At(int x) const {
        if (!m_analysis || m_length == 0) return 0;
        int index = 0;
        int trailing = 0;
        if (FAILED(ScriptStringXtoCP(m_analysis, x, &index, &trailing))) return 0;
        return std::clamp(index + trailing, 0, m_length);
    }
    // The advance of each character in logical order.
    std::vector<int> Advances() const {
        std::vector<int> advances(std::size_t(m_length), 0);
        if (m_analysis) ScriptStringGetLogicalWidths(m_analysis, advances.data());
        return advances;
    }
    void Draw(int x, int y, const RECT& clip, int selectionStart, int selectionEnd) const {
        if (m_analysis) ScriptStringOut(m_analysis, x, y, ETO_CLIPPED, &clip, selectionStart, selectionEnd, FALSE);
    }

private:
    SCRIPT_STRING_ANALYSIS m_analysis = nullptr;
    int m_length = 0;
};

class Box {
public:
    explicit Box(HWND window) : m_window(window) {
        m_measure = CreateCompatibleDC(nullptr);
        ReadFont();
    }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;
    ~Box() {
        if (m_theme) CloseThemeData(m_theme);
        if (m_measure) DeleteDC(m_measure);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The text the box is made with, set as it is created, before anyone is told of changes.
    void Start(std::wstring_view text) { m_text.assign(text); }

private:
    std::size_t Length() const { return m_text.size(); }
    std::size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    std::size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    bool HasSelection() const { return m_anchor != m_caret; }
    bool Focused() const { return GetFocus() == m_window; }
    bool RightToLeft() const { return (GetWindowLongPtrW(m_window, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0; }
    bool AlignedRight() const {
        return (GetWindowLongPtrW(m_window, GWL_STYLE) & ES_RIGHT) ||
               (GetWindowLongPtrW(m_window, GWL_EXSTYLE) & WS_EX_RIGHT);
    }

    // Where text is drawn: the client area within the border's inner pixel and the margins.
    RECT FormatRect() const;
    int FormatWidth() const {
        const RECT format = FormatRect();
        return std::max(0, int(format.right - format.left));
    }
    // The most characters a box's width can show, with some to spare for narrow glyphs.
    std::size_t SpanLimit() const { return std::size_t(FormatWidth()) * 2 + 16; }

    Layout LayOut(HDC dc, std::size_t from, std::size_t to) const;
    // The shown stretch, laid out for measuring; made again only after a change.
    const Layout& Shown() const;
    // The x of the caret position `index` from the left of the format rectangle, or INT_MAX beyond
    // the shown stretch.
    int XOf(std::size_t index) const;
    int AlignOffset() const;
    std::size_t PositionAt(int x) const;

    void Forget() {
        m_shown.reset();
        m_shownFirst = SIZE_MAX;
    }
    void ScrollToCaret();
    void KeepEndInView();
    // The first character from which the text up to `end` takes no more than `room` pixels, looked
    // for no further back than a box's span.
    std::size_t FirstFitting(std::size_t end, int room) const;
    std::size_t KeepWhole(std::size_t index) const {
        if (index > 0 && index < Length() && IsLowSurrogate(m_text[index]) && IsHighSurrogate(m_text[index - 1]))
            return index - 1;
        return index;
    }
    std::size_t Next(std::size_t index) const {
        if (index >= Length()) return Length();
        return KeepWhole(index + 1) == index ? index + 2 : index + 1;
    }
    std::size_t Previous(std::size_t index) const { return index == 0 ? 0 : KeepWhole(index - 1); }
    std::size_t NextWord(std::size_t index) const;
    std::size_t PreviousWord(std::size_t index) const;

    // Caret and selection moved; the text is the same.
    void Select(std::size_t anchor, std::size_t caret, bool scroll = true);
    // Replaces the selection with `inserted`, as typed or pasted when `byUser` (within the limit,
    // undoable), or as set by the program.
    void Replace(std::wstring_view inserted, bool byUser);
    void SetText(std::wstring_view text);
    void Undo();
    void EmptyUndo() {
        m_undoText.clear();
        m_undoPosition = 0;
        m_undoInserted = 0;
    }
    bool CanUndo() const { return m_undoInserted > 0 || !m_undoText.empty(); }

    void Copy() const;
    void Cut() {
        if (!HasSelection()) return;
        Copy();
        Replace({}, true);
    }
    void Paste();
    void Clear() {
        if (HasSelection()) Replace({}, true);
    }
    void Run(UINT command);
    void ContextMenu(LPARAM at);

    void Notify(WORD code) const {
        const HWND parent = GetParent(m_window);
        if (parent)
            SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), code), reinterpret_cast<LPARAM>(m_window));
    }
    void PlaceCaret() const;
    // Into `dc`: the window's own painting, or a picture of it asked for with WM_PRINTCLIENT.
    void Paint(HDC dc);
    // The sunken border, drawn as the visual style draws an edit control's where one is in use.
    LRESULT PaintFrame(HRGN region);
    void OpenTheme() {
        if (m_theme) CloseThemeData(m_theme);
        m_theme = OpenThemeData(m_window, L"Edit");
    }
    void KeyDown(WPARAM key);
    void Char(wchar_t character);
    void ReadFont();
    void SetMargins(WORD which, WORD left, WORD right);

    HWND m_window;
    HTHEME m_theme = nullptr;
    HDC m_measure = nullptr;
    HFONT m_font = nullptr;
    int m_lineHeight = 13;
    int m_leftMargin = 0;
    int m_rightMargin = 0;

    std::wstring m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    std::size_t m_first = 0;  // the first character shown
    UINT m_limit = kDefaultLimit;
    bool m_modified = false;
    bool m_dragging = false;

    // One step of undo, as the edit control keeps it: the text a change removed, where, and how
    // much it inserted; typing on at the same place extends it.
    std::wstring m_undoText;
    std::size_t m_undoPosition = 0;
    std::size_t m_undoInserted = 0;

    mutable std::optional<Layout> m_shown;
    mutable std::size_t m_shownFirst = SIZE_MAX;
};

RECT Box::FormatRect() const {
    RECT format{};
    GetClientRect(m_window, &format);
    // The edit control leaves a pixel inside a sunken border wherever a line still fits.
    if ((GetWindowLongPtrW(m_window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) &&
        m_lineHeight + 2 <= format.bottom - format.top)
        InflateRect(&format, -1, -1);
    format.left += m_leftMargin;
    format.right -= m_rightMargin;
    format.bottom = format.top + m_lineHeight;
    return format;
}

Layout Box::LayOut(HDC dc, std::size_t from, std::size_t to) const {
    const HGDIOBJ old = SelectObject(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    Layout layout(dc, std::wstring_view(m_text).substr(from, to - from), RightToLeft() ? SSA_RTL : 0);
    SelectObject(dc, old);
    return layout;
}

const Layout& Box::Shown() const {
    if (!m_shown || m_shownFirst != m_first) {
        const std::size_t end = KeepWhole(std::min(Length(), m_first + SpanLimit()));
        m_shown.emplace(LayOut(m_measure, m_first, end));
        m_shownFirst = m_first;
    }
    return *m_shown;
}

int Box::AlignOffset() const {
    if (!AlignedRight() || m_first != 0) return 0;
    const Layout& shown = Shown();
    if (std::size_t(shown.Length()) < Length()) return 0;
    return std::max(0, FormatWidth() - shown.Width());
}

int Box::XOf(std::size_t index) const {
    if (index < m_first) return INT_MIN;
    const Layout& shown = Shown();
    if (index - m_first > std::size_t(shown.Length())) return INT_MAX;
    return AlignOffset() + shown.X(int(index - m_first));
}

std::size_t Box::PositionAt(int x) const {
    return KeepWhole(m_first + std::size_t(Shown().At(x - AlignOffset())));
}

void Box::ScrollToCaret() {
    const int width = FormatWidth();
    const std::size_t before = m_first;
    if (m_caret < m_first) {
        // Back until a third of the box shows before the caret, or to the start.
        const std::size_t from = m_caret > SpanLimit() ? m_caret - SpanLimit() : 0;
        const std::vector<int> advances = LayOut(m_measure, from, m_caret).Advances();
        std::size_t first = m_caret;
        int shown = 0;
        while (first > from && shown < width / kScrollFraction) shown += advances[--first - from];
        m_first = KeepWhole(first);
    } else if (XOf(m_caret) > width) {
        // On until the caret is a third of the box in from the right, or the text's end shows.
        m_first = std::max(m_first, FirstFitting(m_caret, width - width / kScrollFraction));
        KeepEndInView();
    }
    if (m_first != before) InvalidateRect(m_window, nullptr, TRUE);
}

void Box::KeepEndInView() {
    // A box scrolled on shows no empty room after the text's end while there is text before it.
    // More than a span after the first shown character cannot fit in the box anyway.
    if (m_first == 0 || Length() - m_first > SpanLimit()) return;
    const std::size_t first = FirstFitting(Length(), FormatWidth());
    if (first < m_first) {
        m_first = first;
        InvalidateRect(m_window, nullptr, TRUE);
    }
}

std::size_t Box::FirstFitting(std::size_t end, int room) const {
    const std::size_t from = end > SpanLimit() ? end - SpanLimit() : 0;
    const std::vector<int> advances = LayOut(m_measure, from, end).Advances();
    std::size_t first = end;
    int shown = 0;
    while (first > from && shown + advances[first - 1 - from] <= room) shown += advances[--first - from];
    return KeepWhole(first);
}

std::size_t Box::NextWord(std::size_t index) const {
    const std::size_t length = Length();
    while (index < length && !IsSpace(m_text[index])) ++index;
    while (index < length && IsSpace(m_text[index])) ++index;
    return index;
}

std::size_t Box::PreviousWord(std::size_t index) const {
    while (index > 0 && IsSpace(m_text[index - 1])) --index;
    while (index > 0 && !IsSpace(m_text[index - 1])) --index;
    return index;
}

void Box::PlaceCaret() const {
    if (!Focused()) return;
    const RECT format = FormatRect();
    const int x = XOf(m_caret);
    SetCaretPos(format.left + std::clamp(x, -1, FormatWidth() + 1), format.top);
}

void Box::Select(std::size_t anchor, std::size_t caret, bool scroll) {
    anchor = KeepWhole(std::min(anchor, Length()));
    caret = KeepWhole(std::min(caret, Length()));
    const bool changed = anchor != m_anchor || caret != m_caret;
    m_anchor = anchor;
    m_caret = caret;
    if (scroll) ScrollToCaret();
    PlaceCaret();
    if (changed) {
        InvalidateRect(m_window, nullptr, TRUE);
        NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, m_window, OBJID_CLIENT, CHILDID_SELF);
    }
}

void Box::Replace(std::wstring_view inserted, bool byUser) {
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    bool cut = false;
    if (byUser) {
        const std::size_t room = m_limit > Length() - (end - start) ? m_limit - (Length() - (end - start)) : 0;
        if (inserted.size() > room) {
            std::size_t kept = room;
            if (kept > 0 && IsHighSurrogate(inserted[kept - 1])) --kept;
            inserted = inserted.substr(0, kept);
            cut = true;
        }
        if (inserted.empty() && start == end) {
            if (cut) Notify(EN_MAXTEXT);
            return;
        }
    }
    if (byUser) {
        if (end > start) {
            const std::wstring_view removed = std::wstring_view(m_text).substr(start, end - start);
            if (m_undoInserted == 0 && !m_undoText.empty() && start == m_undoPosition) {
                m_undoText.append(removed);  // Delete, again and again
            } else if (m_undoInserted == 0 && !m_undoText.empty() && end == m_undoPosition) {
                m_undoText.insert(0, removed);  // Backspace, again and again
                m_undoPosition = start;
            } else {
                m_undoText.assign(removed);
                m_undoPosition = start;
            }
            m_undoInserted = 0;
        }
        if (!inserted.empty()) {
            if (start == m_undoPosition || (m_undoInserted > 0 && start == m_undoPosition + m_undoInserted)) {
                m_undoInserted += inserted.size();
            } else {
                m_undoPosition = start;
                m_undoInserted = inserted.size();
                m_undoText.clear();
            }
        }
    } else {
        EmptyUndo();
    }
    m_text.replace(start, end - start, inserted);
    m_anchor = m_caret = start + inserted.size();
    m_modified = true;
    Forget();
    m_first = KeepWhole(std::min(m_first, Length()));
    ScrollToCaret();
    KeepEndInView();
    PlaceCaret();
    InvalidateRect(m_window, nullptr, TRUE);
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_window, OBJID_CLIENT, CHILDID_SELF);
    if (cut) Notify(EN_MAXTEXT);
    Notify(EN_UPDATE);
    Notify(EN_CHANGE);
}

void Box::SetText(std::wstring_view text) {
    m_anchor = 0;
    m_caret = Length();
    m_first = 0;
    Replace(text, false);
    m_modified = false;
    m_first = 0;
    Select(0, 0);
}

void Box::Undo() {
    if (!CanUndo()) return;
    const std::wstring restored = m_undoText;
    const std::size_t position = m_undoPosition;
    const std::size_t inserted = m_undoInserted;
    EmptyUndo();
    m_anchor = position;
    m_caret = position + inserted;
    // The undo is itself a change that one more undo takes back.
    Replace(restored, true);
    Select(position, position + restored.size());
}

void Box::Copy() const {
    if (!HasSelection() || !OpenClipboard(m_window)) return;
    EmptyClipboard();
    const std::wstring_view copied = std::wstring_view(m_text).substr(SelectionStart(), SelectionEnd() - SelectionStart());
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (copied.size() + 1) * sizeof(wchar_t))) {
        if (auto* target = static_cast<wchar_t*>(GlobalLock(memory))) {
            std::copy(copied.begin(), copied.end(), target);
            target[copied.size()] = L'\0';
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void Box::Paste() {
    if (!OpenClipboard(m_window)) return;
    std::wstring pasted;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // A single line takes the clipboard's first line only.
            const std::size_t size = GlobalSize(data) / sizeof(wchar_t);
            const wchar_t* end = std::find(chars, chars + size, L'\0');
            end = std::find_if(chars, end, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
            pasted.assign(chars, end);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!pasted.empty()) Replace(pasted, true);
}

void Box::Run(UINT command) {
    switch (command) {
    case kUndo: Undo(); break;
    case kCut: Cut(); break;
    case kCopy: Copy(); break;
    case kPaste: Paste(); break;
    case kDelete: Clear(); break;
    case kSelectAll: Select(0, Length()); break;
    default: break;
    }
}

void Box::ContextMenu(LPARAM at) {
    if (!Focused()) SetFocus(m_window);
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: at the caret.
        const RECT format = FormatRect();
        point = {format.left + std::clamp(XOf(m_caret), 0, FormatWidth()), format.bottom};
        ClientToScreen(m_window, &point);
    }
    const HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const bool clipboardText = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    const auto item = [&](UINT command, const wchar_t* text, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
    };
    item(kUndo, L"&Отменить", CanUndo());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(kCut, L"Вы&резать", HasSelection());
    item(kCopy, L"&Копировать", HasSelection());
    item(kPaste, L"Вст&авить", clipboardText);
    item(kDelete, L"&Удалить", HasSelection());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    item(kSelectAll, L"Выделить в&се", SelectionStart() != 0 || SelectionEnd() != Length());
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                            point.x, point.y, 0, m_window, nullptr));
    DestroyMenu(menu);
    if (chosen) Run(chosen);
}

void Box::Paint(HDC dc) {
    RECT client{};
    GetClientRect(m_window, &client);
    const HWND parent = GetParent(m_window);
    const bool enabled = IsWindowEnabled(m_window) != FALSE;
    // The parent chooses the colours, as for an edit control; a disabled box is coloured as a static.
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    auto brush = HBRUSH(parent ? SendMessageW(parent, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                                              reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_window))
                               : 0);
    if (!brush) brush = GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    FillRect(dc, &client, brush);
    const RECT format = FormatRect();
    const std::size_t end = KeepWhole(std::min(Length(), m_first + SpanLimit()));
    if (end > m_first) {
        const Layout drawn = LayOut(dc, m_first, end);
        // The selection shows only while the box has the focus.
        int selectionStart = 0;
        int selectionEnd = 0;
        if (Focused() && HasSelection()) {
            selectionStart = int(std::clamp(SelectionStart(), m_first, end) - m_first);
            selectionEnd = int(std::clamp(SelectionEnd(), m_first, end) - m_first);
        }
        const HGDIOBJ old = SelectObject(dc, m_font ? m_font : GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        drawn.Draw(format.left + AlignOffset(), format.top, format, selectionStart, selectionEnd);
        SelectObject(dc, old);
    }
}

LRESULT Box::PaintFrame(HRGN region) {
    if (!m_theme || !(GetWindowLongPtrW(m_window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        return DefWindowProcW(m_window, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    const LONG_PTR style = GetWindowLongPtrW(m_window, GWL_STYLE);
    const int state = (style & WS_DISABLED) ? ETS_DISABLED
                      : (style & ES_READONLY) ? ETS_READONLY
                      : Focused()             ? ETS_FOCUSED
                                              : ETS_NORMAL;
    RECT frame{};
    GetWindowRect(m_window, &frame);
    // What lies inside the border is left to Windows (scroll bars, were there any).
    const int edgeX = GetSystemMetrics(SM_CXEDGE);
    const int edgeY = GetSystemMetrics(SM_CYEDGE);
    HRGN inside = CreateRectRgn(frame.left + edgeX, frame.top + edgeY, frame.right - edgeX, frame.bottom - edgeY);
    if (inside && region != reinterpret_cast<HRGN>(1)) CombineRgn(inside, inside, region, RGN_AND);
    OffsetRect(&frame, -frame.left, -frame.top);
    if (const HDC dc = GetWindowDC(m_window)) {
        if (IsThemeBackgroundPartiallyTransparent(m_theme, EP_EDITTEXT, state))
            DrawThemeParentBackground(m_window, dc, &frame);
        DrawThemeBackground(m_theme, dc, EP_EDITTEXT, state, &frame, nullptr);
        ReleaseDC(m_window, dc);
    }
    DefWindowProcW(m_window, WM_NCPAINT, reinterpret_cast<WPARAM>(inside ? inside : region), 0);
    if (inside) DeleteObject(inside);
    return 0;
}

void Box::KeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    const bool control = GetKeyState(VK_CONTROL) & 0x8000;
    // Moving without Shift drops the selection and moves from the caret, as the edit control does.
    const auto moveTo = [&](std::size_t caret) { Select(shift ? m_anchor : caret, caret); };
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        moveTo(control ? PreviousWord(m_caret) : Previous(m_caret));
        break;
    case VK_RIGHT:
    case VK_DOWN:
        moveTo(control ? NextWord(m_caret) : Next(m_caret));
        break;
    case VK_HOME:
        moveTo(0);
        break;
    case VK_END:
        moveTo(Length());
        break;
    case VK_DELETE:
        if (shift && control) break;
        if (HasSelection()) {
            if (shift)
                Cut();
            else
                Clear();
        } else {
            // Shift+Delete takes the character before the caret, Ctrl+Delete the word after it.
            const std::size_t to = shift ? Previous(m_caret) : control ? NextWord(m_caret) : Next(m_caret);
            Select(m_caret, to, false);
            Clear();
        }
        break;
    case VK_INSERT:
        if (shift && !control) Paste();
        if (control && !shift) Copy();
        break;
    default:
        break;
    }
}

void Box::Char(wchar_t character) {
    const bool control = GetKeyState(VK_CONTROL) & 0x8000;
    switch (character) {
    case 0x01:  // Ctrl+A
        Select(0, Length());
        return;
    case 0x03:  // Ctrl+C
        Copy();
        return;
    case 0x16:  // Ctrl+V
        Paste();
        return;
    case 0x18:  // Ctrl+X
        Cut();
        return;
    case 0x1A:  // Ctrl+Z
        Undo();
        return;
    case 0x7F:  // Ctrl+Backspace, where the keyboard gives it as a character of its own
    case VK_BACK:
        // With Ctrl, the word before the caret, as Ctrl+Delete takes the word after it.
        if (!HasSelection()) Select(m_caret, control || character == 0x7F ? PreviousWord(m_caret) : Previous(m_caret), false);
        Clear();
        return;
    default:
        break;
    }
    // Enter, Tab, Escape and the other control characters are the dialog's keys, not text.
    if (character < 0x20) return;
    Replace(std::wstring_view(&character, 1), true);
}

void Box::ReadFont() {
    const HGDIOBJ old = SelectObject(m_measure, m_font ? m_font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_measure, &metrics);
    SelectObject(m_measure, old);
    m_lineHeight = std::max(1, int(metrics.tmHeight));
    SetMargins(EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO, EC_USEFONTINFO);
}

void Box::SetMargins(WORD which, WORD left, WORD right) {
    int fontLeft = m_leftMargin;
    int fontRight = m_rightMargin;
    if (left == EC_USEFONTINFO || right == EC_USEFONTINFO) {
        // A TrueType font gets half its average character width on either side, as the edit control
        // gives it, unless the box is too narrow to spare that; a bitmap font none.
        const HGDIOBJ old = SelectObject(m_measure, m_font ? m_font : GetStockObject(SYSTEM_FONT));
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_measure, &metrics);
        static constexpr wchar_t kAlphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        SIZE alphabet{};
        GetTextExtentPoint32W(m_measure, kAlphabet, 52, &alphabet);
        SelectObject(m_measure, old);
        const int average = (int(alphabet.cx) / 26 + 1) / 2;
        if (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) {
            RECT client{};
            GetClientRect(m_window, &client);
            // A box not yet given its size counts as 80 pixels wide.
            const int width = IsRectEmpty(&client) ? 80 : int(client.right - client.left);
            if (width >= average / 2 * 2 + average * 2) fontLeft = fontRight = average / 2;
        } else {
            fontLeft = fontRight = 0;
        }
    }
    if (which & EC_LEFTMARGIN) m_leftMargin = left == EC_USEFONTINFO ? fontLeft : int(left);
    if (which & EC_RIGHTMARGIN) m_rightMargin = right == EC_USEFONTINFO ? fontRight : int(right);
    Forget();
}

LRESULT Box::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_GETTEXTLENGTH:
        return LRESULT(Length());
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        if (!buffer || wParam == 0) return 0;
        const std::size_t copied = std::min(Length(), std::size_t(wParam) - 1);
        std::copy_n(m_text.data(), copied, buffer);
        buffer[copied] = L'\0';
        return LRESULT(copied);
    }
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        SetText(text ? std::wstring_view(text) : std::wstring_view());
        return TRUE;
    }
    case EM_GETSEL: {
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(SelectionStart());
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(SelectionEnd());
        // Past 65535 the two words cannot hold the ends, and the answer says so.
        if (SelectionEnd() > 0xFFFF) return -1;
        return MAKELRESULT(WORD(SelectionStart()), WORD(SelectionEnd()));
    }
    case EM_SETSEL: {
        // -1 as the start drops the selection, keeping the caret; ends past the text mean its end.
        const auto index = [&](WPARAM value) {
            return INT(value) < 0 ? Length() : std::min(std::size_t(UINT(value)), Length());
        };
        if (INT(wParam) == -1)
            Select(m_caret, m_caret);
        else
            Select(index(wParam), index(WPARAM(lParam)));
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        Replace(text ? std::wstring_view(text) : std::wstring_view(), true);
        if (!wParam) EmptyUndo();
        return 0;
    }
    case EM_SETLIMITTEXT:
        m_limit = wParam == 0 ? kLargestLimit : std::min(UINT(wParam), kLargestLimit);
        return 0;
    case EM_GETLIMITTEXT:
        return m_limit;
    case EM_CANUNDO:
        return CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        Undo();
        return TRUE;
    case EM_EMPTYUNDOBUFFER:
        EmptyUndo();
        return 0;
    case EM_GETMODIFY:
        return m_modified;
    case EM_SETMODIFY:
        m_modified = wParam != 0;
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(m_leftMargin, m_rightMargin);
    case EM_SETMARGINS:
        SetMargins(WORD(wParam), LOWORD(lParam), HIWORD(lParam));
        ScrollToCaret();
        PlaceCaret();
        InvalidateRect(m_window, nullptr, TRUE);
        return 0;
    case EM_GETRECT:
        if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect();
        return 0;
    case EM_POSFROMCHAR: {
        if (wParam >= Length()) return -1;
        const RECT format = FormatRect();
        int x = XOf(std::size_t(wParam));
        if (x == INT_MIN || x == INT_MAX) {
            // Out of sight: measured plainly, which is near enough for a place nobody sees.
            const bool before = x == INT_MIN;
            const std::size_t from = before ? std::size_t(wParam) : m_first;
            const std::size_t to = before ? m_first : std::size_t(wParam);
            const std::size_t span = std::min<std::size_t>(to - from, 0x8000);
            SIZE size{};
            const HGDIOBJ old = SelectObject(m_measure, m_font ? m_font : GetStockObject(SYSTEM_FONT));
            GetTextExtentPoint32W(m_measure, m_text.data() + (before ? to - span : from), int(span), &size);
            SelectObject(m_measure, old);
            x = before ? -int(size.cx) : int(size.cx);
        }
        x = std::clamp(int(format.left) + x, -32768, 32767);
        return MAKELRESULT(WORD(short(x)), WORD(short(format.top)));
    }
    case EM_CHARFROMPOS: {
        const RECT format = FormatRect();
        const std::size_t index = PositionAt(GET_X_LPARAM(lParam) - format.left);
        return MAKELRESULT(WORD(std::min<std::size_t>(index, 0xFFFF)), 0);
    }
    case EM_GETFIRSTVISIBLELINE:
        // For a single line, the first character shown.
        return LRESULT(m_first);
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINEINDEX:
        return INT(wParam) <= 0 ? 0 : -1;
    case EM_LINELENGTH:
        return LRESULT(Length());
    case EM_GETLINE: {
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        if (wParam != 0 || !buffer) return 0;
        const std::size_t room = *reinterpret_cast<const WORD*>(buffer);
        const std::size_t copied = std::min(Length(), room);
        std::copy_n(m_text.data(), copied, buffer);
        return LRESULT(copied);
    }
    case EM_SCROLLCARET:
        ScrollToCaret();
        PlaceCaret();
        return TRUE;
    case WM_CUT:
        Cut();
        return 0;
    case WM_COPY:
        Copy();
        return 0;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CLEAR:
        Clear();
        return 0;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        ReadFont();
        if (Focused()) {
            DestroyCaret();
            CreateCaret(m_window, nullptr, 1, m_lineHeight);
            ShowCaret(m_window);
        }
        ScrollToCaret();
        PlaceCaret();
        if (LOWORD(lParam)) InvalidateRect(m_window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_SIZE:
    case WM_STYLECHANGED:
        Forget();
        ScrollToCaret();
        KeepEndInView();
        PlaceCaret();
        InvalidateRect(m_window, nullptr, TRUE);
        break;
    case WM_ENABLE:
        RedrawWindow(m_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return 0;
    case WM_SETFOCUS: {
        DWORD width = 1;
        SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
        CreateCaret(m_window, nullptr, int(std::max<DWORD>(width, 1)), m_lineHeight);
        PlaceCaret();
        ShowCaret(m_window);
        RedrawWindow(m_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        Notify(EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        m_dragging = false;
        DestroyCaret();
        RedrawWindow(m_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        Notify(EN_KILLFOCUS);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        Paint(BeginPaint(m_window, &paint));
        EndPaint(m_window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_NCPAINT:
        return PaintFrame(reinterpret_cast<HRGN>(wParam));
    case WM_CREATE:
        OpenTheme();
        return 0;
    case WM_THEMECHANGED:
        OpenTheme();
        RedrawWindow(m_window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // painted whole in WM_PAINT
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        Char(wchar_t(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Backspace undoes.
        if (wParam == VK_BACK && (lParam & (1 << 29))) {
            Undo();
            return 0;
        }
        break;
    case WM_SYSCHAR:
        if (wParam == VK_BACK) return 0;
        break;
    case WM_LBUTTONDOWN: {
        if (!Focused()) SetFocus(m_window);
        SetCapture(m_window);
        m_dragging = true;
        const std::size_t at = PositionAt(GET_X_LPARAM(lParam) - FormatRect().left);
        Select((wParam & MK_SHIFT) ? m_anchor : at, at);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (m_dragging) {
            const RECT format = FormatRect();
            const int x = GET_X_LPARAM(lParam);
            std::size_t at = PositionAt(x - format.left);
            // Dragged past an edge: on over the hidden text, a character at a time.
            if (x < format.left) at = Previous(std::min(at, m_caret));
            if (x >= format.right) at = Next(std::max(at, m_caret));
            Select(m_anchor, at);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_dragging) {
            m_dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        m_dragging = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The word under the pointer with the spaces after it, or the run of spaces.
        const std::size_t at = PositionAt(GET_X_LPARAM(lParam) - FormatRect().left);
        const bool space = at < Length() && IsSpace(m_text[at]);
        std::size_t start = at;
        std::size_t end = at;
        while (start > 0 && IsSpace(m_text[start - 1]) == space) --start;
        while (end < Length() && IsSpace(m_text[end]) == space) ++end;
        if (!space)
            while (end < Length() && IsSpace(m_text[end])) ++end;
        Select(start, end);
        return 0;
    }
    case WM_CONTEXTMENU:
        ContextMenu(lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrW(window, 0));
    if (message == WM_NCCREATE) {
        try {
            box = new Box(window);
        } catch (const std::exception&) {
            return FALSE;
        }
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(box));
        const auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The name it was made with is its first text; the window keeps no title of its own.
        try {
            if (created->lpszName && !IS_INTRESOURCE(created->lpszName)) box->Start(created->lpszName);
        } catch (const std::exception&) {
            return FALSE;  // Windows then sends WM_NCDESTROY
        }
        return TRUE;
    }
    if (!box) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, 0, 0);
        delete box;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing may unwind into Windows: a text too long for memory is left as it was.
    try {
        return box->OnMessage(message, wParam, lParam);
    } catch (const std::exception&) {
        if (message == WM_SETTEXT) return FALSE;
        return 0;
    }
}

}  // namespace

bool Register(HINSTANCE instance) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(instance, kClassName, &existing)) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = Proc;
    windowClass.cbWndExtra = sizeof(Box*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
}

}  // namespace TextBox
