/*
 * Finds where a note's end is drawn by running its scripts on the position, converted to steps and
 * back.
 */
#include "game/core/notes/note_placement.h"

namespace Game {
namespace {

// Scripts count in steps of ten scroll positions.
constexpr float kStepsPerPosition = 0.1f;
constexpr float kPositionsPerStep = 10.0f;

}  // namespace

NotePlacement::Spot NotePlacement::Locate(float position, const DrawRange& range) const {
    if (m_scripts.empty())
        return {position};
    NylScript::ScriptParams params{.targetStep = position * kStepsPerPosition,
                                   .currentStep = range.current * kStepsPerPosition};
    // The results come back in params: position 250 goes in as step 25, and step 26 would come out
    // as 260.
    NylScript::RunScripts(m_scripts, params);
    return {params.targetStep * kPositionsPerStep, params.offsetX, params.offsetY};
}

}  // namespace Game
