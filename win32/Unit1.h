#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "form/Colours.h"
#include "form/Presenter.h"
#include "form/Window.h"

#include "Accessible.h"
#include "TComboBox.h"

// The program's one window, made of the platform's own controls: EDIT boxes, the drop-down
// COMBOBOX, BUTTONs, STATIC texts and the results as read-only EDITs (ResultBox.h), with the
// red frame and the rules painted beneath them. What its handlers do is decided by form's presenter;
// the window only shows it on Windows' controls.
class TForm1 final : private form::View {
public:
    // Registers the window class; creates the window and its controls hidden.
    static TForm1* Create(HINSTANCE instance);

    HWND Handle() const { return m_window; }
    // Keyboard navigation (Tab, arrows) and Enter on a focused button; true when the message was
    // handled and must not be dispatched.
    bool PreTranslate(MSG& message);

    // Control handles by their designed name ("Edit1"); each control's id is ControlId(name).
    HWND Edit1 = nullptr;
    HWND Edit2 = nullptr;
    HWND Edit3 = nullptr;
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    HWND ComboBox1 = nullptr;

private:
    // The dialog frame: a caption with the close box only; no sizing border, no minimise or maximise.
    static constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    static constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

    explicit TForm1(HINSTANCE instance) : m_instance(instance) {}


    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    // The mass per metre's border, in the rules' colour.
    static LRESULT CALLBACK BorderProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void Command(int id, int code);
    void Paint();
    void Activate(bool active);
    // What the window paints with, from the system's colours and whether it asks for high contrast.
    void ReadColours();
    // The scheme may have changed while the program runs: the colours read again, and the whole
    // window painted again where they did change.
    void Recolour();

    // Font and every rectangle for `dpi`: the font height scales with the density, then every edge
    // with the measured height of "0" over the designed 13.
    void Layout(UINT dpi);
    // Puts the window's frame at `topLeft`, or as near it as keeps the whole frame on the work area
    // of the monitor it would be on.
    void Place(POINT topLeft);
    std::size_t IndexOf(std::string_view name) const;
    int MeasuredWidth(const std::wstring& text) const;
    // Cuts the control's window to what the layout says controls lying above it cover.
    void Uncover(std::size_t index);
    // Results paint what the presenter fitted into their box; their window text stays whole, for
    // screen readers and for reading back.
    void DrawResult(HWND result, HDC dc, RECT box) const;
    // What a screen reader is told of `control` beyond what Windows sees in it.
    Accessible::Texts AccessibleTexts(HWND control) const;

    // form::View, on Windows' controls.
    std::string Text(std::string_view control) const override;
    void SetText(std::string_view control, std::string_view text) override;
    int DiameterRow() const override;
    void PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) override;
    void Announce(std::string_view text) override;
    void ShowMessage(std::string_view text) override;

    HINSTANCE m_instance;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    form::WindowColours m_colours{};
    HBRUSH m_ground = nullptr;  // in m_colours.ground
    std::wstring m_fontFamily;
    int m_textHeight = 13;
    bool m_rightToLeft = false;
    HWND m_lastFocus = nullptr;
    std::vector<HWND> m_controls;       // in designed order, nullptr for the painted shapes
    std::vector<RECT> m_boxes;          // where each control lies now, in designed order
    std::vector<std::wstring> m_shown;  // what each result label paints, in designed order
    TComboBox m_diameters;
    form::Presenter m_presenter{*this};
};
