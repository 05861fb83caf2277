#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game {

enum class CrewReaction { In, Idle, Ok, Out, Good, Bad, VeryGood };

struct CrewPlacement {
    float scale = 1.0f;
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const CrewPlacement&) const = default;
};

/// What a chart asks of a crew display. The view applies the fields that are set, in this order.
struct CrewAction {
    std::optional<bool> visible{};
    std::optional<CrewReaction> reaction{};
    bool stopBlinking = false;
    std::optional<float> scaleX{};       ///< with a vertical scale of 1; negative mirrors the character
    std::vector<std::string> motions{};  ///< played one after another
    bool loop = false;                   ///< the last motion keeps repeating
    std::optional<CrewPlacement> placement{};
    std::optional<int32_t> drawPriority{};

    bool operator==(const CrewAction&) const = default;
};

struct CrewMotionEvent {
    float time = 0.0f;
    uint32_t crewIndex = 0;
    std::optional<CrewAction> action;  ///< empty for an unknown motion, which the view skips
};

/// The action of a motion number (0 to 68). Only the priority change reads `priority`.
std::optional<CrewAction> GetCrewAction(int32_t motion, int32_t priority);

}  // namespace Game
