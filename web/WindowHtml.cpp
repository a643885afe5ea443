// Writes the window as the page's first HTML, from form's description and layout, so that the page
// shows the window and takes typing before the module has arrived; the module then attaches to
// these elements. Run at build time under node:
//
//   window_html FONT.ttf FAMILY css    the boxes, colours and font, for a <style> in the page's head
//   window_html FONT.ttf FAMILY html   the controls, in the window's reading order
//
// The boxes are laid out as the module lays them out in FAMILY, the face the page ships (FONT.ttf):
// its "0"'s height and its texts' widths are read from the font file itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "form/Completion.h"
#include "form/Density.h"
#include "form/Layout.h"
#include "form/Texts.h"
#include "form/Window.h"

namespace {

// The horizontal metrics of a TrueType font: enough to measure a line of text as a browser lays it
// out without kerning, which the window's short captions are.
class FontMetrics {
public:
    explicit FontMetrics(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        m_data.assign(std::istreambuf_iterator<char>(in), {});
        if (m_data.size() < 12) throw std::runtime_error("not a font: " + path);
        const std::size_t head = Table("head"), hhea = Table("hhea"), cmap = Table("cmap");
        m_hmtx = Table("hmtx");
        m_unitsPerEm = U16(head + 18);
        m_ascender = S16(hhea + 4);
        m_descender = S16(hhea + 6);
        m_longMetrics = U16(hhea + 34);
        for (std::size_t i = 0, n = U16(cmap + 2); i < n; ++i) {
            const std::size_t record = cmap + 4 + 8 * i;
            const std::size_t subtable = cmap + U32(record + 4);
            if (U16(record) == 3 && U16(record + 2) == 1 && U16(subtable) == 4) m_map = subtable;
        }
        if (!m_map) throw std::runtime_error("no Unicode character map in " + path);
    }

    // The height of a line's ascent and descent at `pixels`, each rounded as the page measures them.
    int ZeroHeight(int pixels) const {
        return int(std::lround(m_ascender * double(pixels) / m_unitsPerEm)) +
               int(std::lround(-m_descender * double(pixels) / m_unitsPerEm));
    }

    int Width(std::string_view utf8, int pixels) const {
        long units = 0;
        for (const char16_t unit : form::ToUtf16(utf8)) units += Advance(Glyph(unit));
        return int(std::ceil(units * double(pixels) / m_unitsPerEm));
    }

private:
    std::uint32_t U8(std::size_t at) const {
        if (at >= m_data.size()) throw std::runtime_error("the font ends early");
        return std::uint8_t(m_data[at]);
    }
    std::uint32_t U16(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::int32_t S16(std::size_t at) const { return std::int16_t(U16(at)); }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }

    std::size_t Table(std::string_view tag) const {
        for (std::size_t i = 0, n = U16(4); i < n; ++i) {
            const std::size_t record = 12 + 16 * i;
            if (std::string_view(m_data.data() + record, 4) == tag) return U32(record + 8);
        }
        throw std::runtime_error("the font has no " + std::string(tag) + " table");
    }

    // Format 4: segments of character codes, each mapped by a delta or through a glyph array.
    std::uint32_t Glyph(char16_t code) const {
        const std::size_t segments = U16(m_map + 6) / 2;
        const std::size_t ends = m_map + 14, starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments; ++s) {
            if (code > U16(ends + 2 * s)) continue;
            if (code < U16(starts + 2 * s)) return 0;
            const std::uint32_t offset = U16(offsets + 2 * s);
            if (!offset) return (code + U16(deltas + 2 * s)) & 0xFFFF;
            const std::uint32_t glyph = U16(offsets + 2 * s + offset + 2 * (code - U16(starts + 2 * s)));
            return glyph ? (glyph + U16(deltas + 2 * s)) & 0xFFFF : 0;
        }
        return 0;
    }

    std::uint32_t Advance(std::uint32_t glyph) const {
        return U16(m_hmtx + 4 * std::min<std::uint32_t>(glyph, m_longMetrics - 1));
    }

    std::vector<char> m_data;
    std::size_t m_hmtx = 0, m_map = 0;
    std::uint32_t m_unitsPerEm = 2048, m_longMetrics = 1;
    std::int32_t m_ascender = 0, m_descender = 0;
};

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Px(int value) { return std::to_string(value) + "px"; }

std::string Css(const form::Rgb& rgb) {
    return "rgb(" + std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," + std::to_string(rgb.blue) + ")";
}

// A shape is painted as one border over its whole box: a forced-colours mode keeps borders (in the
// system's text colour) where it drops backgrounds and shadows, and a 1-pixel inset shadow is not
// painted by every engine. Its colour is a custom property the script sets from form's colour rule,
// falling back to the designed one until it does: the frame's red, or the rule's outline, which
// covers a rule as thin as its pen.
std::string ShapeColour(const form::Control& c) {
    const bool outlined = c.pen.style != form::PenStyle::Clear && c.pen.width > 0;
    if (c.brush == form::kRed && !outlined) return "var(--frame," + Css(c.brush) + ")";
    const int thinnest = std::min(c.rect.width, c.rect.height);
    if (outlined && thinnest <= 2 * c.pen.width) return "var(--rule," + Css(c.pen.colour) + ")";
    throw std::runtime_error("shape " + std::string(c.name) + " is neither the frame nor a rule");
}

bool IsValue(const form::Control& c) { return c.resultSlot > 0 || c.name == form::kMassPerMetreName; }

struct Window {
    int textHeight = 13;
    form::Layout layout;
};

Window LaidOut(const FontMetrics& font) {
    const int pixels = form::Window().font.pixels;
    Window window;
    window.textHeight = font.ZeroHeight(pixels);
    form::Drawing drawing;
    drawing.dpi = form::Window().designDpi;
    drawing.textHeight = window.textHeight;
    drawing.textWidth = [&font, pixels](std::string_view text) { return font.Width(text, pixels); };
    window.layout = form::LayOut(drawing, {});
    return window;
}

void WriteCss(const Window& window, std::string_view family) {
    const form::Layout& layout = window.layout;
    const std::string fontCss = Px(form::Window().font.pixels) + " \"" + std::string(family) + "\", sans-serif";
    std::cout << "#Form1{--window-font:" << fontCss << ";--text-height:" << Px(window.textHeight)
              << ";width:" << Px(layout.clientWidth) << ";height:" << Px(layout.clientHeight) << "}\n";
    const auto controls = form::Controls();
    std::vector<int> layers(controls.size());
    for (std::size_t at = 0; at < layout.stacking.size(); ++at) layers[layout.stacking[at]] = int(at) + 1;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const form::Control& c = controls[i];
        const form::Rect& r = layout.boxes[i];
        const std::string id = std::string(c.name) + (c.kind == form::ControlKind::ComboBox ? "-box" : "");
        std::cout << "#" << id << "{left:" << Px(r.left) << ";top:" << Px(r.top) << ";width:" << Px(r.width)
                  << ";height:" << Px(r.height) << ";z-index:" << layers[i];
        if (c.kind == form::ControlKind::Shape) std::cout << ";border-top:" << Px(r.height) << " solid " << ShapeColour(c);
        std::cout << "}\n";
    }
}

// The attributes that keep a phone's keyboard and the browser from changing what is typed.
constexpr std::string_view kPlainText =
    R"( type="text" autocomplete="off" spellcheck="false" autocapitalize="off" autocorrect="off")";

std::string Classes(const form::Control& c, std::string_view extra = {}) {
    std::string classes(extra);
    classes += (classes.empty() ? "" : " ") + std::string("control ") + std::string(form::KindName(c.kind));
    if (c.singleBorder) classes += " bordered";
    if (c.handCursor) classes += " hand";
    return classes;
}

// What a screen reader is told of an input: its name and the unit that describes it.
std::string Naming(std::string_view control) {
    const form::Captioned* captioned = form::FindCaptioned(control);
    if (!captioned || captioned->reading != form::Reading::ByCaption) return {};
    std::string attributes = " aria-label=\"" + Escaped(captioned->name) + "\"";
    for (const form::InputCaptions& input : form::InputCaptionList())
        if (input.input == control && !input.unit.empty())
            attributes += " aria-describedby=\"" + Escaped(input.unit) + "\"";
    return attributes;
}

void WriteHtml(const Window& window) {
    const form::Layout& layout = window.layout;
    // A value is read by its own text, then described by the captions around it.
    for (const form::Captioned& captioned : form::CaptionedControls())
        if (captioned.reading == form::Reading::ByText)
            std::cout << "<span id=\"" << captioned.control << "-description\" hidden>"
                      << Escaped(captioned.description) << "</span>\n";
    for (const std::string_view name : form::ReadingOrder()) {
        const form::Control& c = *form::FindControl(name);
        const std::string id(name);
        const bool first = name == form::FirstFocus();
        switch (c.kind) {
        case form::ControlKind::Edit:
            std::cout << "<input id=\"" << id << "\" class=\"" << Classes(c) << "\"" << kPlainText << " value=\""
                      << Escaped(c.text) << "\"" << Naming(name) << (first ? " autofocus" : "") << ">\n";
            break;
        case form::ControlKind::Button:
            std::cout << "<button type=\"button\" id=\"" << id << "\" class=\"" << Classes(c) << "\">"
                      << Escaped(c.text) << "</button>\n";
            break;
        case form::ControlKind::ComboBox: {
            std::cout << "<div id=\"" << id << "-box\" class=\"" << Classes(c, "combo") << "\">"
                      << "<input id=\"" << id << "\"" << kPlainText << " value=\"" << Escaped(c.text)
                      << "\" maxlength=\"" << form::kDiameterTextLimit
                      << "\" role=\"combobox\" aria-autocomplete=\"inline\" aria-expanded=\"false\" aria-controls=\""
                      << id << "-list\"" << Naming(name) << (first ? " autofocus" : "") << ">"
                      << "<button type=\"button\" class=\"arrow\" tabindex=\"-1\" aria-hidden=\"true\"></button>"
                      << "<ul id=\"" << id << "-list\" role=\"listbox\" hidden aria-labelledby=\"\">";
            int row = 0;
            for (const std::string_view text : form::DiameterRows()) {
                std::cout << "<li role=\"option\" id=\"" << id << "-row-" << row << "\" data-row=\"" << row
                          << "\" aria-selected=\"false\">" << Escaped(text) << "</li>";
                ++row;
            }
            std::cout << "</ul></div>\n";
            break;
        }
        case form::ControlKind::Shape:
            std::cout << "<div id=\"" << id << "\" class=\"" << Classes(c) << "\"></div>\n";
            break;
        default: {
            // Results and the mass per metre are values: <output>, read by its captions, not a live
            // region of its own (the announcement says it once).
            const bool value = IsValue(c);
            const form::Captioned* captioned = form::FindCaptioned(name);
            const bool readByText = captioned && captioned->reading == form::Reading::ByText;
            std::string text(c.text);
            if (c.resultSlot > 0) text = layout.results.at(std::size_t(c.resultSlot - 1)).shown;
            const std::string_view tag = value ? "output" : "span";
            const std::string described = readByText ? " aria-describedby=\"" + id + "-description\"" : "";
            std::cout << "<" << tag << " id=\"" << id << "\" class=\"" << Classes(c) << "\""
                      << (value ? " aria-live=\"off\"" : "") << described << ">" << Escaped(text) << "</" << tag
                      << ">\n";
        }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: window_html FONT.ttf FAMILY css|html\n";
        return 2;
    }
    try {
        const FontMetrics font(argv[1]);
        const Window window = LaidOut(font);
        const std::string_view mode = argv[3];
        if (mode == "css") WriteCss(window, argv[2]);
        else if (mode == "html") WriteHtml(window);
        else throw std::runtime_error("neither css nor html: " + std::string(mode));
    } catch (const std::exception& failure) {
        std::cerr << "window_html: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
