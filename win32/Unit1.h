#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "calc/rebar_calc.h"
#include "form/Window.h"

#include "TComboBox.h"

// The program's one window, made of the platform's own controls: EDIT boxes, the drop-down
// COMBOBOX, BUTTONs and STATIC texts (the results too, so that screen readers read them), with the
// red frame and the rules painted beneath them. Handlers only move texts between the controls and
// the calculation.
class TForm1 {
public:
    // Registers the window class; creates the window and its controls hidden.
    static TForm1* Create(HINSTANCE instance);

    HWND Handle() const { return m_window; }
    // Keyboard navigation (Tab, arrows) and Enter on a focused button; true when the message was
    // handled and must not be dispatched.
    bool PreTranslate(MSG& message);

    // Control handles by their designed name ("Edit1"); the id of each control is its designed
    // creation number plus kFirstId.
    static constexpr int kFirstId = 1000;

    HWND Edit1 = nullptr;
    HWND Edit2 = nullptr;
    HWND Edit3 = nullptr;
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    HWND ComboBox1 = nullptr;
    HWND StaticText21 = nullptr;
    std::array<HWND, 8> Labels{};  // Label1 to Label8, result slots 1 to 8

private:
    explicit TForm1(HINSTANCE instance) : m_instance(instance) {}

    void Edit1Click();
    void Edit2Click();
    void Edit3Click();
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void Command(int id, int code);
    void Paint();
    void Activate(bool active);

    // Font and every rectangle for `dpi`: the font height scales with the density, then every edge
    // with the measured height of "0" over the designed 13.
    void Layout(UINT dpi);
    RECT Scaled(const form::Rect& designed) const;
    std::size_t IndexOf(HWND control) const;
    int TextWidth(HWND control) const;
    // A result label as wide as its text from its designed left edge; where that would run under a
    // neighbour it slides into the free part of its row, and only a text longer than the whole free
    // part is cut, visibly, with an ellipsis. The control's text stays whole.
    void FitResult(std::size_t index);
    void FitStatic(std::size_t index);
    void AnnounceResults();

    HINSTANCE m_instance;
    HWND m_window = nullptr;
    HFONT m_font = nullptr;
    int m_textHeight = 13;
    bool m_rightToLeft = false;
    HWND m_lastFocus = nullptr;
    std::vector<HWND> m_controls;  // in designed order, nullptr for the painted shapes
    std::vector<RECT> m_boxes;     // scaled designed boxes, in designed order
    TComboBox m_diameters;
    calc::TRebarCalc m_calc;
};
