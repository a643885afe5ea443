// The window's colours on Windows: the system's, through form's colour rule, read again whenever the
// system's scheme changes, and the painted controls (the shapes, a result, the mass per metre's
// border) drawn in them.
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>

#include "Geometry.h"
#include "Guard.h"
#include "form/Colours.h"

namespace {

form::Rgb FromColour(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The system's colours as they are now; a scheme switched while the program runs changes them.
form::SystemColours SystemColours() {
    form::SystemColours system{FromColour(GetSysColor(COLOR_WINDOW)),     FromColour(GetSysColor(COLOR_WINDOWTEXT)),
                               FromColour(GetSysColor(COLOR_BTNFACE)),    FromColour(GetSysColor(COLOR_BTNTEXT)),
                               FromColour(GetSysColor(COLOR_BTNHIGHLIGHT)), FromColour(GetSysColor(COLOR_HIGHLIGHT)),
                               FromColour(GetSysColor(COLOR_HIGHLIGHTTEXT)), FromColour(GetSysColor(COLOR_GRAYTEXT))};
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    system.highContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                          (contrast.dwFlags & HCF_HIGHCONTRASTON);
    return system;
}

}  // namespace

void TForm1::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_window, &paint);
    const auto controls = form::Controls();
    // In designed order, one over the other, all beneath the controls' own windows.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const form::Control& shape = controls[i];
        if (shape.kind != form::ControlKind::Shape) continue;
        const RECT box = m_boxes[i];
        const form::ShapePaint paint = form::PaintOf(shape, m_colours);
        const HBRUSH brush = CreateSolidBrush(ToColour(paint.brush));
        if (paint.pen.style == form::PenStyle::Clear) {
            FillRect(dc, &box, brush);
        } else {
            const HPEN pen = CreatePen(PS_INSIDEFRAME, std::max(1, paint.pen.width), ToColour(paint.pen.colour));
            const HGDIOBJ oldBrush = SelectObject(dc, brush);
            const HGDIOBJ oldPen = SelectObject(dc, pen);
            Rectangle(dc, box.left, box.top, box.right, box.bottom);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
        }
        DeleteObject(brush);
    }
    EndPaint(m_window, &paint);
}

void TForm1::ReadColours() {
    m_colours = form::ColoursFor(SystemColours());
    const HBRUSH previous = m_ground;
    m_ground = CreateSolidBrush(ToColour(m_colours.ground));
    if (previous) DeleteObject(previous);
}

void TForm1::Recolour() {
    const form::WindowColours before = m_colours;
    ReadColours();
    // Windows leaves it to a top-level window to tell its common controls of new system colours.
    for (const HWND child : m_controls)
        if (child) SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    if (m_colours == before) return;
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT CALLBACK TForm1::BorderProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR self) {
    return RunGuarded([&]() -> LRESULT {
        if (message == WM_NCDESTROY) RemoveWindowSubclass(control, BorderProc, 0);
        if (message != WM_NCPAINT) return DefSubclassProc(control, message, wParam, lParam);
        // The thin border in the rules' colour: the system draws it in the window-frame colour,
        // which need not read on the ground the window takes.
        const auto* form = reinterpret_cast<const TForm1*>(self);
        RECT frame{};
        GetWindowRect(control, &frame);
        OffsetRect(&frame, -frame.left, -frame.top);
        const HDC dc = GetWindowDC(control);
        const HBRUSH rule = CreateSolidBrush(ToColour(form->m_colours.rule));
        FrameRect(dc, &frame, rule);
        DeleteObject(rule);
        ReleaseDC(control, dc);
        return 0;
    });
}

void TForm1::DrawResult(HWND result, HDC dc, RECT box) const {
    const auto found = std::find(m_controls.begin(), m_controls.end(), result);
    if (found == m_controls.end()) return;
    const std::wstring& shown = m_shown[std::size_t(found - m_controls.begin())];
    FillRect(dc, &box, m_ground);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColour(m_colours.text));
    const HGDIOBJ old = SelectObject(dc, m_font);
    // A result is a number, which reads left to right on every locale: read right to left, the mark
    // of a cut start would go to the number's right end.
    const UINT reading = m_rightToLeft ? DT_RIGHT : DT_LEFT;
    DrawTextW(dc, shown.c_str(), int(shown.size()), &box, DT_SINGLELINE | DT_NOPREFIX | reading);
    SelectObject(dc, old);
}
