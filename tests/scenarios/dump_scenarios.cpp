// Prints the whole table of shared scenarios as JSON, for the runner that plays them in a browser
// (tests/web/), so that the page runs the very rows every other window runs.
#include <cstdio>
#include <string>
#include <string_view>

#include "Json.h"
#include "Scenarios.h"
#include "form/Window.h"

using scenarios::Quoted;

namespace {

std::string_view ActionName(scenarios::Action action) {
    using A = scenarios::Action;
    // There is no default case, so a compiler that checks switches over enums can point out an
    // Action added without a name here.
    switch (action) {
    case A::Enter: return "Enter";
    case A::Click: return "Click";
    case A::Press: return "Press";
    case A::Pick: return "Pick";
    case A::FocusDiameter: return "FocusDiameter";
    case A::SelectAll: return "SelectAll";
    case A::End: return "End";
    case A::TypeDiameter: return "TypeDiameter";
    case A::Backspace: return "Backspace";
    case A::OpenList: return "OpenList";
    case A::CloseList: return "CloseList";
    case A::OpenListAltDown: return "OpenListAltDown";
    case A::ListDown: return "ListDown";
    case A::CloseListAltUp: return "CloseListAltUp";
    case A::CloseListEscape: return "CloseListEscape";
    }
    // Reached only by a value outside the cases above; it gives the function a result on that path
    // too.
    return "";
}

template <typename Range, typename Each>
std::string List(const Range& range, Each each) {
    // A size above 1 means that something follows the bracket, so a comma is due. This relies on
    // `each` never returning an empty text for the first item; Quoted() gives at least its two
    // quotes. An empty range yields "[]".
    std::string list = "[";
    for (const auto& item : range) list += (list.size() > 1 ? ", " : "") + each(item);
    return list + "]";
}

std::string Step(const scenarios::Step& step) {
    std::string json = "{\"action\": " + Quoted(ActionName(step.action)) + ", \"control\": " + Quoted(step.control) +
                       ", \"text\": " + Quoted(step.text);
    // Without an expectation the "then" key is left out, not written as null, so a reader must
    // test for its presence.
    if (step.then) {
        const scenarios::Diameter& d = *step.then;
        // The row is written as it stands, with the flag beside it: kAnyRow gives "row": -2 and
        // "anyRow": true, while -1, no row selected, gives false. A selectionStart of -1 likewise
        // passes through and still means unchecked.
        json += ", \"then\": {\"text\": " + Quoted(d.text) + ", \"row\": " + std::to_string(d.row) +
                ", \"anyRow\": " + (d.row == scenarios::kAnyRow ? "true" : "false") +
                ", \"massPerMetre\": " + Quoted(d.massPerMetre) +
                ", \"selectionStart\": " + std::to_string(d.selectionStart) +
                ", \"selectionLength\": " + std::to_string(d.selectionLength) + "}";
    }
    return json + "}";
}

}  // namespace

int main() {
    // Generic because the lists differ in element type: a scenario's results are string views, its
    // failures are strings.
    const auto quoted = [](const auto& text) { return Quoted(text); };
    std::string json = "{\n  \"rows\": " + List(form::DiameterRows(), quoted) + ",\n";
    json += "  \"tabOrder\": " + List(form::TabOrder(), quoted) + ",\n  \"scenarios\": [\n";
    bool first = true;
    for (const scenarios::Scenario& s : scenarios::All()) {
        // The comma goes before each row but the first, so there is no trailing one to erase
        // afterwards.
        json += first ? "" : ",\n";
        first = false;
        json += "    {\"name\": " + Quoted(s.name) + ",\n     \"steps\": " + List(s.steps, Step) +
                ",\n     \"results\": " + List(s.results, quoted) + ", \"massPerMetre\": " + Quoted(s.massPerMetre) +
                ",\n     \"failures\": " + List(s.failures, quoted) + ", \"message\": " + Quoted(s.message) +
                ", \"copied\": " + Quoted(s.copied) + "}";
    }
    json += "\n  ]\n}\n";
    // fputs stops at the first NUL; Quoted() writes control characters as escapes, so no text from
    // the table can cut the output short.
    std::fputs(json.c_str(), stdout);
    return 0;
}
