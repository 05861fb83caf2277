/*
 * Gives back what the test last wrote to its public fields; no time passes by itself.
 */
#pragma once

#include <memory>

#include "game/core/time/draw_timer.h"

namespace test {

/// A draw clock that stands where the test puts it.
struct ManualDrawTimer final : Game::IDrawTimer {
    struct Range final : Game::IDrawRange {
        Game::DrawRange value;
        Game::DrawRange GetRange() const override { return value; }
    };

    float time = 0;
    // Shared with whoever called GetDrawRange, so write to `range->value`: a new pointer here
    // would not reach those who hold the old one.
    std::shared_ptr<Range> range = std::make_shared<Range>();
    Game::DrawSyncStatistics statistics;

    std::shared_ptr<Game::IGameTimer> GetGameTimer() const override { return nullptr; }
    std::shared_ptr<Game::IDrawRange> GetDrawRange() const override { return range; }
    float GetTime() const override { return time; }
    const Game::DrawSyncStatistics& GetSyncStatistics() const override { return statistics; }
    // The calculator is dropped, so it has no influence on `time`.
    void SetDrawTimingCalculator(std::shared_ptr<const Game::DrawTimingCalculator>) override {}
};

}  // namespace test
