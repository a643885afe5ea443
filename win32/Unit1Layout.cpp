// The window's layout on Windows: form lays the controls out in the window's font at the screen's
// density; here each control is put where it says, the window placed on the screen, and each
// control's window cut to the part no other control covers.
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>

#include "Dpi.h"
#include "Geometry.h"
#include "WideText.h"
#include "WindowFont.h"
#include "form/Density.h"
#include "form/Layout.h"

int TForm1::MeasuredWidth(const std::wstring& text) const {
    // Measured as the controls draw their text, with two pixels (at 96 dpi) for glyphs that run past
    // their measured advance once hinted: Wine's stand-in for MS Sans Serif draws "Длина арматуры"
    // two pixels wider than it measures it, and the static cuts it there.
    const HDC dc = GetDC(m_window);
    const HGDIOBJ old = SelectObject(dc, m_font);
    RECT box{};
    DrawTextW(dc, text.c_str(), int(text.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(m_window, dc);
    return box.right + MulDiv(2, int(Dpi::OfWindow(m_window)), form::Window().designDpi);
}

void TForm1::Layout(UINT dpi) {
    const form::WindowSettings& settings = form::Window();
    LOGFONTW face{};
    face.lfHeight = -form::ScaledFontPixels(dpi);
    face.lfCharSet = DEFAULT_CHARSET;
    if (m_fontFamily.empty()) m_fontFamily = WindowFontFamily();
    m_fontFamily.copy(face.lfFaceName, LF_FACESIZE - 1);
    const HFONT previous = m_font;
    m_font = CreateFontIndirectW(&face);
    const int zero = ZeroHeight(m_font);
    m_textHeight = zero > 0 ? zero : settings.designTextHeight;

    const auto controls = form::Controls();
    form::Drawing drawing;
    drawing.dpi = dpi;
    drawing.textHeight = m_textHeight;
    drawing.rightToLeft = m_rightToLeft;
    drawing.textWidth = [this](std::string_view text) { return MeasuredWidth(Widen(text)); };
    int listHeight = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const HWND child = m_controls[i];
        if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        if (controls[i].kind != form::ControlKind::ComboBox) continue;
        // The box sets its own height from its font; the height it is given is the open list's.
        RECT field{};
        GetWindowRect(child, &field);
        drawing.diameterBoxHeight = Height(field);
        const int row = int(SendMessageW(child, CB_GETITEMHEIGHT, 0, 0));
        listHeight = form::kDiameterListRows * row + 2;
    }
    // The control takes its margins from the font just given it.
    const DWORD margins = DWORD(SendMessageW(Edit1, EM_GETMARGINS, 0, 0));
    const RECT edge = Dpi::WindowRectFor({0, 0, 0, 0}, WS_CHILD | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, dpi);
    drawing.textBoxChrome = LOWORD(margins) + HIWORD(margins) + Width(edge);
    const form::Layout& layout = m_presenter.LayOut(std::move(drawing));
    m_boxes.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const form::Control& control = controls[i];
        m_boxes[i] = ToRect(layout.boxes[i]);
        if (control.resultSlot > 0) m_shown[i] = Widen(layout.results.at(std::size_t(control.resultSlot - 1)).shown);
        const HWND child = m_controls[i];
        if (!child) continue;
        const RECT box = m_boxes[i];
        const int dropped = control.kind == form::ControlKind::ComboBox ? listHeight : 0;
        SetWindowPos(child, nullptr, box.left, box.top, Width(box), Height(box) + dropped,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        Uncover(i);
        if (control.resultSlot > 0) InvalidateRect(child, nullptr, TRUE);
    }
    if (previous) DeleteObject(previous);

    const RECT client{0, 0, layout.clientWidth, layout.clientHeight};
    const RECT window = Dpi::WindowRectFor(client, kStyle, kExStyle, dpi);
    SetWindowPos(m_window, nullptr, 0, 0, Width(window), Height(window), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_window, nullptr, TRUE);
}

void TForm1::Place(POINT topLeft) {
    RECT frame{};
    GetWindowRect(m_window, &frame);
    const form::Rect wanted{topLeft.x, topLeft.y, Width(frame), Height(frame)};
    const RECT there = ToRect(wanted);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    form::Rect placed = wanted;
    if (GetMonitorInfoW(MonitorFromRect(&there, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        placed = form::PlacedFrame(wanted, {work.left, work.top, Width(work), Height(work)});
    }
    SetWindowPos(m_window, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::Uncover(std::size_t index) {
    // The z-order alone cannot say which control is seen: it is the reading order, a caption right
    // before the box it names (and so above it), that box above its unit. So each window is also
    // cut to what no control lying above it covers. (Wine clips a child's painting to its siblings
    // above it, but not to its own region: there the z-order is what keeps each box whole.)
    const RECT own = m_boxes[index];
    const HRGN visible = CreateRectRgn(0, 0, Width(own), Height(own));
    bool covered = false;
    const auto& layout = m_presenter.CurrentLayout();
    for (std::size_t other = 0; other < layout.covered[index].size(); ++other) {
        RECT overlap = ToRect(layout.covered[index][other]);
        OffsetRect(&overlap, -own.left, -own.top);
        const HRGN above = CreateRectRgnIndirect(&overlap);
        CombineRgn(visible, visible, above, RGN_DIFF);
        DeleteObject(above);
        covered = true;
    }
    // The window owns a region it is given.
    SetWindowRgn(m_controls[index], covered ? visible : nullptr, TRUE);
    if (!covered) DeleteObject(visible);
}
