/*
 * Finds the step that a scenario line means and converts its words for the steps. BindStep holds
 * the line against each form, table by table, and takes the first that Match accepts, with the
 * arguments gathered on the way; if none fits, the error lists the forms with the same first word.
 */
#include "tools/drive/steps.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/scene_registry.h"
#include "platform/text/strings.h"

namespace drive {
namespace {

using Words = std::span<const std::string>;

// The order here decides between fitting forms of different tables.
constexpr std::span<const Step> (*kStepTables[])() = {FlowSteps,    InputSteps,   CheckSteps,  PlaySteps,
                                                      MegamixSteps, PrinterSteps, PlayerSteps, SoakSteps};

bool Match(Words form, Words words, Arguments& arguments) {
    if (form.empty() || words.empty())
        return form.empty() && words.empty();
    if (!std::isupper(form.front().front()))
        return form.front() == words.front() && Match(form.subspan(1), words.subspan(1), arguments);

    std::string argument;
    // SCENE takes as few words as it can and grows while the rest does not fit. For "wait scene
    // SCENE pressing BUTTON" and "wait scene A B pressing C", "A" fails as "B" is not "pressing";
    // "A B" fits.
    for (std::size_t taken = 1; taken <= (form.front() == "SCENE" ? words.size() : 1); ++taken) {
        argument += (taken > 1 ? " " : "") + words[taken - 1];
        if (Match(form.subspan(1), words.subspan(taken), arguments)) {
            // Added only once the whole rest has matched, so failed tries leave nothing behind;
            // inserting at the front restores the form's order.
            arguments.insert(arguments.begin(), argument);
            return true;
        }
    }
    return false;
}

}  // namespace

BoundStep BindStep(const ScenarioLine& line) {
    std::string similarForms;
    for (const auto table : kStepTables) {
        for (const Step& step : table()) {
            // Forms go through the scenario parser, so each must hold a step line: an empty one,
            // or one starting with "options", would leave no front.
            const std::vector<std::string> form = ParseScenario(step.form).steps.front().words;
            if (Arguments arguments; Match(form, line.words, arguments))
                return {&step, std::move(arguments)};
            if (form.front() == line.words.front())
                similarForms += "\n    " + std::string(step.form);
        }
    }
    throw StepFailure("unknown step" + (similarForms.empty() ? "" : "; there are" + similarForms));
}

int ToInt(const std::string& word) {
    if (const auto number = platform::ParseInt(word))
        return *number;
    throw StepFailure(word + " is not a number");
}

bool ToSwitch(const std::string& onOrOff) {
    if (onOrOff != "on" && onOrOff != "off")
        throw StepFailure(onOrOff + " is neither on nor off");
    return onOrOff == "on";
}

framework::SceneId ToSceneId(const std::string& name) {
    const auto rows = app::GetSceneRegistry();
    // A name with spaces is written with underscores.
    const auto row = std::ranges::find_if(rows, [&](const framework::ProcessRow& candidate) {
        std::string written(candidate.name);
        std::ranges::replace(written, ' ', '_');
        return candidate.name == name || written == name;
    });
    if (row == rows.end())
        throw StepFailure("the registry has no scene " + name);
    return row->id;
}

}  // namespace drive
