#pragma once

#include <string>
#include <variant>

#include "game/core/judge/judge_point.h"

namespace Game {
namespace Event {

struct TutorialPage {
    std::string symbol;
};

struct TutorialNavigator {
    bool comesIn = false;
};

struct TutorialJudgement {
    JudgePointKind kind = JudgePointKind::None;
    JudgeType type = JudgeType::None;
};

}  // namespace Event

struct TutorialEvent {
    float time = 0.0f;  ///< when it is due on the game clock; 0 for one that is sent at once
    std::variant<std::monostate, Event::TutorialPage, Event::TutorialNavigator, Event::TutorialJudgement> payload;

    /// Null for an event of another kind.
    template <class Payload>
    const Payload* As() const {
        return std::get_if<Payload>(&payload);
    }
};

}  // namespace Game
