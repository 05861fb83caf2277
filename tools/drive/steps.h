#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene_id.h"
#include "tools/drive/scenario.h"

namespace drive {

class Session;

/// What stood in a line for the capital words of its step's form, in order.
using Arguments = std::vector<std::string>;

/// A step runs as many frames as it needs, and throws StepFailure when it does not hold.
struct Step {
    /// As in "wait scene SCENE pressing BUTTON". A word in capitals takes any one word, and SCENE one or more.
    std::string_view form;
    void (*run)(Session& session, const Arguments& arguments);
    /// Whether it looks at what the game has logged: only then does the session keep the lines.
    bool readsLog = false;
};

// One table per file of steps/. Of two forms that fit a line, the earlier holds.
std::span<const Step> FlowSteps();
std::span<const Step> InputSteps();
std::span<const Step> CheckSteps();
std::span<const Step> PlaySteps();
std::span<const Step> MegamixSteps();
std::span<const Step> PrinterSteps();
std::span<const Step> PlayerSteps();
std::span<const Step> SoakSteps();

struct BoundStep {
    const Step* step;
    Arguments arguments;
};

/// Throws StepFailure when no form fits.
BoundStep BindStep(const ScenarioLine& line);

// For the steps. Each throws StepFailure for a bad word.
int ToInt(const std::string& word);
bool ToSwitch(const std::string& onOrOff);
framework::SceneId ToSceneId(const std::string& name);

}  // namespace drive
