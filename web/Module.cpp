// The program's WebAssembly module: the presenter, with the page as its view. The page passes an
// object with the View's methods (text, setText, diameterRow, box, textWidth, textHeight,
// rightToLeft, placeResult, announce, showMessage) and calls the handlers of the Window it gets back.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "calc/decimal_separator.h"
#include "form/Presenter.h"
#include "form/Window.h"

namespace {

using emscripten::val;

class PageView final : public form::View {
public:
    explicit PageView(val page) : m_page(std::move(page)) {}

    std::string Text(std::string_view control) const override {
        return m_page.call<std::string>("text", std::string(control));
    }
    void SetText(std::string_view control, std::string_view text) override {
        m_page.call<void>("setText", std::string(control), std::string(text));
    }
    int DiameterRow() const override { return m_page.call<int>("diameterRow"); }
    form::Rect Box(std::string_view control) const override {
        const val box = m_page.call<val>("box", std::string(control));
        return {box["left"].as<int>(), box["top"].as<int>(), box["width"].as<int>(), box["height"].as<int>()};
    }
    int TextWidth(std::string_view text) const override { return m_page.call<int>("textWidth", std::string(text)); }
    int TextHeight() const override { return m_page.call<int>("textHeight"); }
    bool RightToLeft() const override { return m_page.call<bool>("rightToLeft"); }
    void PlaceResult(std::string_view label, const form::Rect& box, std::string_view shown) override {
        val place = val::object();
        place.set("left", box.left);
        place.set("top", box.top);
        place.set("width", box.width);
        place.set("height", box.height);
        m_page.call<void>("placeResult", std::string(label), place, std::string(shown));
    }
    void Announce(std::string_view text) override { m_page.call<void>("announce", std::string(text)); }
    void ShowMessage(std::string_view text) override { m_page.call<void>("showMessage", std::string(text)); }

private:
    val m_page;
};

// The window as the page holds it. Every handler runs under the one failure guard: what escapes it
// is shown in the failure box, and the page goes on.
class Window {
public:
    explicit Window(val page) : m_view(std::move(page)), m_presenter(m_view) {}

    void Edit1Click() { Guarded(&form::Presenter::Edit1Click); }
    void Edit2Click() { Guarded(&form::Presenter::Edit2Click); }
    void Edit3Click() { Guarded(&form::Presenter::Edit3Click); }
    void ComboBox1Change() { Guarded(&form::Presenter::ComboBox1Change); }
    void Button1Click() { Guarded(&form::Presenter::Button1Click); }
    void Button2Click() { Guarded(&form::Presenter::Button2Click); }
    void FitResults() { Guarded(&form::Presenter::FitResults); }

private:
    void Guarded(void (form::Presenter::*handler)()) {
        try {
            (m_presenter.*handler)();
        } catch (const std::exception& failure) {
            m_view.ShowMessage(form::FailureText(failure));
        }
    }

    PageView m_view;
    form::Presenter m_presenter;
};

// The browser's decimal separator, as the page reads it from its language, as one code point.
void SetDecimalSeparator(std::uint32_t codePoint) { calc::SetDecimalSeparator(char32_t(codePoint)); }

}  // namespace

EMSCRIPTEN_BINDINGS(rebarcalc) {
    emscripten::class_<Window>("Window")
        .constructor<val>()
        .function("Edit1Click", &Window::Edit1Click)
        .function("Edit2Click", &Window::Edit2Click)
        .function("Edit3Click", &Window::Edit3Click)
        .function("ComboBox1Change", &Window::ComboBox1Change)
        .function("Button1Click", &Window::Button1Click)
        .function("Button2Click", &Window::Button2Click)
        .function("FitResults", &Window::FitResults);
    emscripten::function("setDecimalSeparator", &SetDecimalSeparator);
}
