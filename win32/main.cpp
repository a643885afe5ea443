// Stand-in for the native front end: shows the worked example (6000, 3000, 200 mm, diameter 12)
// as the calculation delivers it, in one static text.
#include <windows.h>

#include <cstdint>
#include <string>

#include "calc/rebar_calc.h"

namespace {

std::wstring Widen(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::wstring WorkedExample()
{
    std::int32_t row = 0;
    while (calc::RebarMassTable[static_cast<std::size_t>(row)].diameter != "12")
        ++row;
    calc::TRebarCalc state;
    std::string text = "6000 / 3000 / 200, d12: " + state.SelectDiameter(row) + " kg/m;";
    state.Calculate("6000", "3000", "200", [&text](int, const std::string& slot) { text += ' ' + slot; });
    return Widen(text);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"TForm1";
    RegisterClassW(&windowClass);

    HWND window = CreateWindowExW(0, L"TForm1", L"Расчет арматуры", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 520, 120, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, L"STATIC", WorkedExample().c_str(), WS_CHILD | WS_VISIBLE, 12, 12, 480, 40, window,
                    nullptr, instance, nullptr);
    ShowWindow(window, show);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
