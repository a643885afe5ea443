#include "WindowFont.h"

#include <windows.h>

#include <vector>

#include "WideText.h"
#include "form/Density.h"
#include "form/Window.h"

namespace {

int CALLBACK CollectFamily(const LOGFONTW* face, const TEXTMETRICW*, DWORD, LPARAM families) {
    // "@" names are the same families laid out for vertical text.
    if (face->lfFaceName[0] != L'@') reinterpret_cast<std::vector<std::string>*>(families)->push_back(Narrow(face->lfFaceName));
    return 1;
}

// The height of "0" in `family` at the designed pixel size.
int FamilyZeroHeight(std::string_view family) {
    LOGFONTW face{};
    face.lfHeight = -form::Window().font.pixels;
    face.lfCharSet = DEFAULT_CHARSET;
    Widen(family).copy(face.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectW(&face);
    const int height = ZeroHeight(font);
    DeleteObject(font);
    return height;
}

}  // namespace

std::wstring WindowFontFamily() {
    // Asking for the designed name where it is missing is no test of it: GDI hands out a
    // substitute under that name (Wine its Liberation Sans, whose "0" is 12 pixels high), so the
    // installed families are listed instead.
    const HDC dc = GetDC(nullptr);
    std::vector<std::string> families;
    LOGFONTW all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &all, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
    const std::string chosen =
        form::WindowFontFamily(families, [](std::string_view family) { return FamilyZeroHeight(family); });
    ReleaseDC(nullptr, dc);
    // With no stand-in either, Windows' own substitute for the designed name is the best guess.
    return Widen(chosen.empty() ? form::Window().font.name : chosen);
}

int ZeroHeight(HFONT font) {
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE zero{};
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return int(zero.cy);
}
