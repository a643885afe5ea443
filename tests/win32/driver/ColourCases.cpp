// The window read as a user with low vision reads it, from the screen: after the worked example,
// every caption, unit and result, and the mass per metre, reaches a text contrast against its
// ground, and each rule, the frame and the mass per metre's border a graphic one; the text boxes
// keep the system's window colours. First in the scheme the session starts in, then in another
// one switched while the program runs, then back.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Cases.h"
#include "Driver.h"
#include "SchemeSwitch.h"
#include "WideText.h"
#include "form/Colours.h"
#include "form/Density.h"
#include "form/Window.h"

namespace driver {
namespace {

// The roles the window's colours come from, in the order a scheme lists them.
constexpr int kRoles[] = {COLOR_WINDOW,    COLOR_WINDOWTEXT, COLOR_BTNFACE,       COLOR_BTNTEXT,
                          COLOR_BTNHIGHLIGHT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT};

struct Scheme {
    const char* name;
    COLORREF colours[std::size(kRoles)];
    bool highContrast;
    // The window's surface in it: the design's white on a light scheme, the system's window colour
    // in a high-contrast one.
    COLORREF ground;
    COLORREF window() const { return colours[0]; }
};

// Wine's own light scheme, which a fresh prefix starts in.
constexpr Scheme kDefault{"default",
                          {RGB(255, 255, 255), RGB(0, 0, 0), RGB(245, 245, 245), RGB(0, 0, 0), RGB(255, 255, 255),
                           RGB(48, 150, 250), RGB(255, 255, 255), RGB(166, 166, 166)},
                          false,
                          RGB(255, 255, 255)};
// Windows' High Contrast Black, as tests/win32/high-contrast-black.reg imports it for a start in it.
constexpr Scheme kHighContrastBlack{"high-contrast-black",
                                    {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255),
                                     RGB(255, 255, 255), RGB(26, 235, 255), RGB(0, 0, 0), RGB(63, 242, 63)},
                                    true,
                                    RGB(0, 0, 0)};

// A pixel as Pixels holds it (0x00RRGGBB).
std::uint32_t PixelOf(COLORREF colour) {
    return std::uint32_t(GetRValue(colour)) << 16 | std::uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
}

form::Rgb RgbOf(std::uint32_t pixel) {
    return {std::uint8_t(pixel >> 16 & 0xFF), std::uint8_t(pixel >> 8 & 0xFF), std::uint8_t(pixel & 0xFF)};
}

double Contrast(std::uint32_t a, std::uint32_t b) { return form::Contrast(RgbOf(a), RgbOf(b)); }

std::string Hex(std::uint32_t pixel) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(pixel));
    return text;
}

std::string Figure(double contrast) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", contrast);
    return text;
}

// The scheme the session's registry holds, as this process read it when it started.
const Scheme& SchemeAtStart() {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    return GetRValue(window) + GetGValue(window) + GetBValue(window) < 3 * 128 ? kHighContrastBlack : kDefault;
}

// The height of "0" the window was laid out for, from its client width.
int LaidOutTextHeight(HWND form) {
    RECT client{};
    GetClientRect(form, &client);
    for (int height = 6; height < 80; ++height)
        if (form::ScaledClientWidth(height) == client.right) return height;
    return form::Window().designTextHeight;
}

// Where each of the form's child windows lies in its client area, and which lie above a window.
struct Windows {
    HWND form;
    RECT InClient(HWND window) const {
        RECT box = WindowBox(window);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&box), 2);
        return box;
    }
    std::vector<RECT> Above(HWND window) const {
        std::vector<RECT> above;
        for (HWND other = GetWindow(window, GW_HWNDPREV); other; other = GetWindow(other, GW_HWNDPREV))
            if (IsWindowVisible(other)) above.push_back(InClient(other));
        return above;
    }
    std::vector<RECT> All() const {
        std::vector<RECT> all;
        for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child)) all.push_back(InClient(child));
        return all;
    }
};

// How often each colour shows in `area` of `shot`, where none of `covers` lies over it; with
// `ring`, only the area's outermost pixels.
std::map<std::uint32_t, int> Colours(const Pixels& shot, const RECT& area, const std::vector<RECT>& covers,
                                     bool ring = false) {
    std::map<std::uint32_t, int> seen;
    for (int y = std::max(0, int(area.top)); y < std::min(shot.height, int(area.bottom)); ++y)
        for (int x = std::max(0, int(area.left)); x < std::min(shot.width, int(area.right)); ++x) {
            if (ring && x != area.left && x != area.right - 1 && y != area.top && y != area.bottom - 1) continue;
            const POINT at{x, y};
            if (std::any_of(covers.begin(), covers.end(), [&](const RECT& cover) { return PtInRect(&cover, at); }))
                continue;
            ++seen[shot.values[std::size_t(y) * std::size_t(shot.width) + std::size_t(x)]];
        }
    return seen;
}

std::uint32_t Commonest(const std::map<std::uint32_t, int>& seen) {
    std::uint32_t commonest = 0;
    int most = -1;
    for (const auto& [colour, count] : seen)
        if (count > most) commonest = colour, most = count;
    return commonest;
}

// The contrast of a text: its ink, the colour that stands out most against the commonest one
// (antialiasing only lightens a glyph's edges), against that ground. 1 where nothing is drawn.
double TextContrast(const std::map<std::uint32_t, int>& seen) {
    const std::uint32_t ground = Commonest(seen);
    double best = 1.0;
    for (const auto& [colour, count] : seen) best = std::max(best, Contrast(colour, ground));
    return best;
}

// Waits for the screen to show the window in `scheme` and to stop changing, then checks it as
// described at the top; `what` names the moment. Saves the picture as NAME.bmp in `pictures`.
void CheckReadable(const Program& program, const Scheme& scheme, const std::string& what,
                   const std::wstring& pictures) {
    const Windows windows{program.Form()};
    RECT client{};
    GetClientRect(program.Form(), &client);
    MapWindowPoints(program.Form(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The window's ground, beside the first caption.
    const RECT first = windows.InClient(program["StaticText2"]);
    const std::size_t groundAt = std::size_t(first.top - 2) * std::size_t(client.right - client.left) +
                                 std::size_t(first.left - 2);
    Pixels shot;
    // Waited for, not required: what the screen then shows is what is judged below.
    (void)WaitFor([&] {
        const Pixels before = GrabScreen(client);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shot = GrabScreen(client);
        return shot.values == before.values && shot.values[groundAt] == PixelOf(scheme.ground);
    });
    const std::uint32_t ground = shot.values[groundAt];
    Check(ground == PixelOf(scheme.ground), what + ": the window's ground is the scheme's",
          Hex(ground) + ", the scheme's " + Hex(PixelOf(scheme.ground)));
    if (!pictures.empty()) SaveBmp(shot, pictures + L"\\" + Widen(scheme.name) + L".bmp");

    std::string failed;
    double lowest = 21.0;
    int texts = 0;
    for (const form::Control& control : form::Controls()) {
        if (control.kind != form::ControlKind::StaticText && control.kind != form::ControlKind::Label) continue;
        const HWND text = program[control.name];
        if (!IsWindowVisible(text)) continue;
        RECT inside = windows.InClient(text);
        // Off the border a caption may have.
        InflateRect(&inside, -1, -1);
        const double contrast = TextContrast(Colours(shot, inside, windows.Above(text)));
        ++texts;
        lowest = std::min(lowest, contrast);
        if (contrast < form::kTextContrast) failed += " " + std::string(control.name) + " " + Figure(contrast);
    }
    Check(texts > 0 && failed.empty(),
          what + ": every caption, unit and result and the mass per metre reads against its ground (4.5)",
          std::to_string(texts) + " texts, lowest " + Figure(lowest) + (failed.empty() ? "" : "; below:" + failed));

    failed.clear();
    lowest = 21.0;
    const int textHeight = LaidOutTextHeight(program.Form());
    const std::vector<RECT> children = windows.All();
    auto graphic = [&](std::string_view name, const std::map<std::uint32_t, int>& seen) {
        const double contrast = seen.empty() ? 1.0 : Contrast(Commonest(seen), ground);
        lowest = std::min(lowest, contrast);
        if (contrast < form::kGraphicContrast) failed += " " + std::string(name) + " " + Figure(contrast);
    };
    for (const form::Control& control : form::Controls()) {
        if (control.kind != form::ControlKind::Shape) continue;
        const form::Rect box = form::ScaledRect(control.rect, textHeight);
        graphic(control.name, Colours(shot, {box.left, box.top, box.right(), box.bottom()}, children));
    }
    const HWND massPerMetre = program[form::kMassPerMetreName];
    graphic("the mass per metre's border",
            Colours(shot, windows.InClient(massPerMetre), windows.Above(massPerMetre), true));
    Check(failed.empty(), what + ": each rule, the frame and the mass per metre's border stand out from the ground (3)",
          "lowest " + Figure(lowest) + (failed.empty() ? "" : "; below:" + failed));

    // The text boxes, and the diameter box's edit line, wear the system's window colour.
    std::string boxes;
    for (const HWND box : {program["Edit1"], program["Edit2"], program["Edit3"], program.ComboEdit()}) {
        RECT inside{};
        GetClientRect(box, &inside);
        MapWindowPoints(box, program.Form(), reinterpret_cast<POINT*>(&inside), 2);
        const std::uint32_t commonest = Commonest(Colours(shot, inside, {}));
        if (commonest != PixelOf(scheme.window())) boxes += " " + program.NameOf(box) + " " + Hex(commonest);
    }
    Check(boxes.empty(), what + ": the text boxes keep the system's window colour",
          boxes.empty() ? Hex(PixelOf(scheme.window())) : "the scheme's " + Hex(PixelOf(scheme.window())) + ";" + boxes);
}

// Switches the system's scheme while the program runs, from inside its process (SchemeSwitch.cpp).
bool SwitchTo(const Program& program, const Scheme& scheme) {
    const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SchemeSwitch),
                                              kSchemeSwitchMapping);
    auto* request = mapping ? static_cast<SchemeSwitch*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0,
                                                                       sizeof(SchemeSwitch)))
                            : nullptr;
    if (!request) {
        Check(false, std::string("the scheme switches to ") + scheme.name, "no shared memory");
        if (mapping) CloseHandle(mapping);
        return false;
    }
    request->count = int(std::size(kRoles));
    for (std::size_t i = 0; i < std::size(kRoles); ++i) {
        request->elements[i] = kRoles[i];
        request->values[i] = scheme.colours[i];
    }
    request->highContrast = scheme.highContrast;
    InterlockedExchange(&request->done, 0);

    wchar_t here[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, here, MAX_PATH);
    std::wstring library = here;
    library = library.substr(0, library.find_last_of(L"\\/") + 1) + L"scheme_switch.dll";
    const std::size_t bytes = (library.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(program.Process(), nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    bool loaded = false;
    if (remote && WriteProcessMemory(program.Process(), remote, library.c_str(), bytes, nullptr)) {
        // kernel32 lies at the same address in every process of the session.
        const auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        if (const HANDLE thread = CreateRemoteThread(program.Process(), nullptr, 0, load, remote, 0, nullptr)) {
            DWORD module = 0;
            loaded = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0 && GetExitCodeThread(thread, &module) &&
                     module != 0;
            CloseHandle(thread);
        }
    }
    if (remote) VirtualFreeEx(program.Process(), remote, 0, MEM_RELEASE);
    const bool done = loaded && WaitFor([&] { return request->done != 0; });
    const bool switched = done && request->coloursSet;
    Check(switched, std::string("the scheme switches to ") + scheme.name + " while the program runs",
          loaded ? "" : "scheme_switch.dll did not load into the program");
    if (done && !request->contrastSet)
        Note(std::string("the system did not take high contrast ") + (scheme.highContrast ? "on" : "off") +
             " (SPI_SETHIGHCONTRAST failed); only the colours switched");
    UnmapViewOfFile(request);
    CloseHandle(mapping);
    return switched;
}

// The About box, a dialog of the program's own painting, reads in the scheme as it is now.
void AboutReadable(const Program& program, const std::string& what) {
    Click(program["Button2"]);
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = program.Popup()) != nullptr; });
    Check(dialog != nullptr, what + ": О программе opens the message dialog");
    if (!dialog) return;
    // Painted a moment after it is shown.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string failed;
    int texts = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) != L"Static" || TextOf(child).empty() || !IsWindowVisible(child)) continue;
        const double contrast = TextContrast(Colours(GrabScreen(WindowBox(child)), {0, 0, 1 << 20, 1 << 20}, {}));
        ++texts;
        if (contrast < form::kTextContrast) failed += " " + Figure(contrast);
    }
    Check(texts > 0 && failed.empty(), what + ": the About text reads against its ground (4.5)",
          std::to_string(texts) + " texts" + (failed.empty() ? "" : "; below:" + failed));
    program.WaitForFocusIn(dialog);
    Press(VK_ESCAPE);
    WaitFor([&] { return !IsWindow(dialog); });
    WaitFor([&] { return IsWindowEnabled(program.Form()) != FALSE; });
}

}  // namespace

int ColourSchemes(const std::wstring& path, const std::wstring& pictures) {
    const Scheme& started = SchemeAtStart();
    const Scheme& other = &started == &kDefault ? kHighContrastBlack : kDefault;
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0);
    Note(std::string("started in the ") + started.name + " scheme; the system reports high contrast " +
         ((contrast.dwFlags & HCF_HIGHCONTRASTON) ? "on" : "off"));
    {
        Program program(path);
        Check(program.Started(), "the window is shown");
        if (!program.Started()) return 1;
        program.Activate();
        WorkedExample(program);
        CheckReadable(program, started, std::string("started in ") + started.name, pictures);
        if (SwitchTo(program, other)) {
            CheckReadable(program, other, std::string("switched to ") + other.name, pictures);
            AboutReadable(program, std::string("switched to ") + other.name);
        }
        if (SwitchTo(program, started))
            CheckReadable(program, started, std::string("switched back to ") + started.name, {});
    }
    std::printf("%d checks, %d failed\n", g_checks, g_failures);
    return g_failures == 0 ? 0 : 1;
}

}  // namespace driver
