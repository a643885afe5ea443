// Prints the window's description and the worked example of the shared scenarios as JSON, for the
// tests written in Python (the accessibility test and the screen-reader test), so that they compare
// the running program with the same description the program is built from.
#include <cstdio>
#include <string>
#include <string_view>

#include "Json.h"
#include "Scenarios.h"
#include "form/Window.h"

using scenarios::Quoted;

int main() {
    std::string json = "{\n  \"clientWidth\": " + std::to_string(form::Window().clientWidth) + ",\n";
    json += "  \"massPerMetre\": " + Quoted(form::kMassPerMetreName) + ",\n";
    json += "  \"diameterBox\": " + Quoted(form::kDiameterBoxName) + ",\n";
    json += "  \"diameterTextLimit\": " + std::to_string(form::kDiameterTextLimit) + ",\n  \"controls\": [\n";
    for (const form::Control& control : form::Controls()) {
        const form::Rect& r = control.rect;
        json += "    {\"name\": " + Quoted(control.name) + ", \"kind\": " + Quoted(form::KindName(control.kind)) +
                ", \"rect\": [" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
                std::to_string(r.width) + ", " + std::to_string(r.height) + "], \"text\": " + Quoted(control.text) + "},\n";
    }
    json.erase(json.size() - 2, 1);
    json += "  ],\n  \"tabOrder\": [";
    for (const std::string_view name : form::TabOrder()) json += Quoted(name) + ", ";
    json.erase(json.size() - 2);
    json += "],\n  \"inputCaptions\": [\n";
    for (const form::InputCaptions& input : form::InputCaptionList()) {
        const form::Captioned& captioned = *form::FindCaptioned(input.input);
        json += "    {\"input\": " + Quoted(input.input) + ", \"caption\": " + Quoted(input.caption) +
                ", \"unit\": " + Quoted(input.unit) + ", \"name\": " + Quoted(captioned.name) +
                ", \"description\": " + Quoted(captioned.description) + "},\n";
    }
    json.erase(json.size() - 2, 1);
    json += "  ],\n  \"results\": [\n";
    for (int slot = 1; slot <= form::kResultSlots; ++slot)
        json += "    {\"label\": " + Quoted(form::ResultLabelName(slot)) + ", \"description\": " +
                Quoted(form::FindCaptioned(form::ResultLabelName(slot))->description) + "},\n";
    json.erase(json.size() - 2, 1);

    // The worked example: the lengths typed, the row picked, and what the window then shows.
    const scenarios::Scenario& worked = scenarios::All().front();
    json += "  ],\n  \"worked\": {\n    \"lengths\": [";
    std::string row;
    for (const scenarios::Step& step : worked.steps) {
        if (step.action == scenarios::Action::Enter)
            json += "[" + Quoted(step.control) + ", " + Quoted(step.text) + "], ";
        if (step.action == scenarios::Action::Pick) row = step.text;
    }
    json.erase(json.size() - 2);
    json += "],\n    \"row\": " + Quoted(row) + ",\n    \"results\": [";
    for (const std::string_view result : worked.results) json += Quoted(result) + ", ";
    json.erase(json.size() - 2);
    json += "],\n    \"massPerMetre\": " + Quoted(worked.massPerMetre) + "\n  }\n}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
