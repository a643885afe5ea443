#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The main window as designed, free of any toolkit: its own settings and its 44 controls in
// creation order, in the pixels of a 96-dpi screen where "0" is 13 pixels high (see Density.h
// for other screens). Names are the ones the handlers and the tests use (Edit1, Label8, ...).
namespace form {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kMediumGrey{160, 160, 164};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

struct Font {
    std::string_view name{};
    // Character height in pixels at 96 dpi (a Win32 LOGFONT height of minus this), 8 points.
    int pixels = 0;
};

struct WindowSettings {
    std::string_view name{};  // "Form1"; its caption is the application title, kTitle
    // The designed position on the screen, in screen pixels.
    int left = 0;
    int top = 0;
    // The client area; the controls reach exactly to it.
    int clientWidth = 0;
    int clientHeight = 0;
    // Texts read right to left where the system's locale does; positions are never mirrored.
    bool rightToLeftReading = true;
    Font font{};
    // The screen the layout was drawn for.
    int designDpi = 0;
    int designTextHeight = 0;
};

enum class ControlKind {
    Label,       // painted text, not focusable, sizes itself to its text unless autoSize is off
    Shape,       // painted rectangle: brush fill, pen outline
    StaticText,  // text with a window of its own, not focusable
    Edit,        // single-line text box
    Button,      // push button
    ComboBox,    // editable drop-down list with completion
};

// The kind's name as the design names it ("Label", "ComboBox"), for what describes the window to
// programs outside C++ (the page's script, the tests' JSON).
std::string_view KindName(ControlKind kind);

enum class PenStyle { Solid, Clear };

struct Pen {
    PenStyle style = PenStyle::Solid;
    Rgb colour = kBlack;
    int width = 1;
};

// Every control draws its text in the window's font (WindowSettings::font); none has its own.
struct Control {
    std::string_view name{};
    ControlKind kind = ControlKind::Label;
    Rect rect{};
    std::string_view text{};
    // Position in the keyboard focus order; -1 for controls that never take the focus.
    int tabOrder = -1;
    // Labels and static texts: sizes itself to its text; when off, a longer text is cut.
    bool autoSize = true;
    // Static texts: a thin single-line border.
    bool singleBorder = false;
    // Shapes only.
    Rgb brush = kWhite;
    Pen pen{};
    // The hand-pointer mouse cursor instead of the arrow.
    bool handCursor = false;
    // The result slot (1 to 8) this label shows; 0 for every other control.
    int resultSlot = 0;
    // Text boxes and the diameter box keep the height their font gives them on every screen.
    constexpr bool keepsOwnHeight() const { return kind == ControlKind::Edit || kind == ControlKind::ComboBox; }
    constexpr bool focusable() const { return tabOrder >= 0; }
};

inline constexpr int kControlCount = 44;
inline constexpr int kResultSlots = 8;
// The box beside "Вес 1 п.м." that shows the chosen diameter's mass per metre.
inline constexpr std::string_view kMassPerMetreName = "StaticText21";
inline constexpr std::string_view kDiameterBoxName = "ComboBox1";
// The maximum number of rows the diameter list shows when dropped down.
inline constexpr int kDiameterListRows = 8;
// The most characters the diameter box takes from typing or a paste; the rest of a longer paste is
// left out. A diameter is two digits, and the box is the platform's own: on Windows its edit line
// lays out its whole text on every change, under Wine in time growing with the square of a run of
// digits, so a megabyte pasted there would stall the window for half an hour.
inline constexpr int kDiameterTextLimit = 1000;

// The most characters `control` takes from typing or a paste, the rest of a longer paste left out:
// kDiameterTextLimit for the diameter box; none (nullopt) for a text box, which keeps whatever it is
// given, whole, as a box that cut a long paste silently would have the failure box quote a text the
// user never typed; none for a control that takes no text.
std::optional<int> TextLimit(const Control& control);

const WindowSettings& Window();

// Whether the window's texts read right to left, given whether the system's locale reads so:
// where it does and the window's rightToLeftReading allows it.
bool TextsReadRightToLeft(bool localeReadsRightToLeft);

// Every control in creation order, which is also the order painted controls are drawn in.
std::span<const Control> Controls();

// The control of that name, or nullptr.
const Control* FindControl(std::string_view name);

// What is seen where two controls overlap. Painted controls (labels, shapes) lie beneath every
// control with a window of its own. Of those, the ones a user works (text boxes, the diameter box,
// buttons) lie above every text, and the value shown in a text (the mass per metre) above the
// captions and units around it: a caption or unit that reaches over a box never hides the box's
// border or the start of its value. Within one layer the later control in creation order lies above.
enum class Layer { Painted, Caption, Value, Input };

constexpr Layer LayerOf(const Control& control) {
    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::Shape:
        return Layer::Painted;
    case ControlKind::StaticText:
        return control.name == kMassPerMetreName ? Layer::Value : Layer::Caption;
    case ControlKind::Edit:
    case ControlKind::Button:
    case ControlKind::ComboBox:
        break;
    }
    return Layer::Input;
}

// Whether `upper` is the one seen where it and `lower` (both of Controls()) overlap.
bool LiesAbove(const Control& upper, const Control& lower);

// The name of the label that shows result slot `slot` (1 to 8): "Label1" to "Label8", the labels
// whose resultSlot it is. Throws std::out_of_range for any other slot.
std::string_view ResultLabelName(int slot);

// The focusable controls' names in focus order (each one's tabOrder): Edit1, Edit2, Button1, Edit3,
// ComboBox1, Button2.
std::span<const std::string_view> TabOrder();

// The control that takes the keyboard focus when the window is first activated: the first of the
// focus order, a text box, with its whole text selected so that typing replaces it. Later
// activations give the focus back where the user left it.
std::string_view FirstFocus();

// Every control's name once, in the order the window is read in: each input between its caption and
// its unit, in the focus order; then the mass per metre and the results, each after the captions a
// sighted user reads first (a result's column heading and row caption) and before its unit; the last
// control of the focus order («О программе», apart at the top right) closes it; the shapes come last.
// A view that creates its controls in it lets a reader name each box after the caption just before
// it; a page reads, tabs and stacks in one column in it.
std::span<const std::string_view> ReadingOrder();

// How a screen reader is told what a captioned control is.
enum class Reading {
    ByCaption,  // named by its caption, its text read as its value: the text boxes, the diameter box
    ByText,     // read by its own text, which its captions then describe: the mass per metre, a result
};

// An input and the captions that say what it is: its caption on its left and its unit on its right
// (empty where it has none). The mass per metre, which nobody types into, is a value like a result:
// read by its text, described by its caption. The diameter box's caption is the bar class "AIII",
// which alone would never tell a listener that the box is the diameter: `holds` says what the box
// holds, in the program's words (the box's own placeholder), and leads its name.
struct InputCaptions {
    std::string_view input;
    std::string_view caption;
    std::string_view unit;
    Reading reading = Reading::ByCaption;
    std::string_view holds{};
};

std::span<const InputCaptions> InputCaptionList();

// The captions a sighted reader finds around a result: the column heading above (empty for the
// ratio, which stands in no column), the row caption on its left and the unit on its right (empty
// where there is none).
struct ResultCaptions {
    std::string_view column;
    std::string_view row;
    std::string_view unit;
};

// In slot order: element n - 1 describes slot n.
std::span<const ResultCaptions> ResultCaptionList();

// A control that captions say something of, as a screen reader is to meet it. Every front end maps
// these and decides nothing of its own: it names a control read by its caption, describes one read by
// its text, and relates every caption around a control to it (so that a reader counts the caption as
// part of that control instead of reading it out on its own, say as the window's description).
struct Captioned {
    std::string_view control;
    Reading reading = Reading::ByCaption;
    // ByCaption: what a reader calls the control. Empty for one read by its text.
    std::string name;
    // ByText: the captions said before the value (its column heading and row caption, or its
    // caption) and the unit said right after it, so that a number is heard before its unit.
    std::string lead;
    std::string unit;
    // ByText: what a reader says after the control's own text, where the platform reads the text
    // first and a description after it: the unit, then the lead ("кг, Арматура +1, Вес 1 прута").
    std::string description;
    // Every caption around it: first the one that labels it (an input's caption, a result's row),
    // then the others (a result's column heading, a unit).
    std::vector<std::string_view> captions;
};

// The inputs in InputCaptionList's order, then the results in slot order.
std::span<const Captioned> CaptionedControls();

// The entry of `control`; nullptr for a control that no caption says anything of.
const Captioned* FindCaptioned(std::string_view control);

// What a screen reader calls the input `input` (one read by its caption): its Captioned name.
// Throws std::out_of_range for any other control.
std::string_view InputName(std::string_view input);

// What a screen reader says of `control` showing `text` in one breath: the name it reads a value by
// where the platform has no separate description to put the captions in, and what an announcement
// says of it. A value (a result, the mass per metre) between its captions and its unit ("Арматура
// +1, Вес 1 прута 5.328 кг", "Вес 1 п.м. 0.888"), an input by its name then its text. Throws
// std::out_of_range for a control that no caption says anything of.
std::string Spoken(std::string_view control, std::string_view text);

// The diameter list's rows in list order, "6" to "40"; a row index is an index of the
// calculation's diameter table.
std::span<const std::string_view> DiameterRows();

}  // namespace form
