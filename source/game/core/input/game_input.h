#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/component.h"
#include "game/core/fwd.h"
#include "game/core/input/panel.h"

namespace Game {

/// More presses of a lane, or samples of a knob on its laser, than one frame brings: the room that their lists keep,
/// so that none grows during a track.
inline constexpr std::size_t kRoomForFrameInputs = 16;
/// The samples of a knob on its laser that a frame brings, one every 2 ms, with room for a frame that the real clock
/// stretches to a second: drawn in software on a busy machine, frames of the newer cabinet took over a quarter. A
/// longer frame keeps fewer of them.
inline constexpr std::size_t kRoomForKnobSamples = 512;

/// The six lanes' buttons as of this frame's update. Any other lane is never pressed.
class IGameInput : public IGameComponent {
public:
    /// Whether the button was down at any moment of the frame.
    virtual bool IsButtonActive(std::int32_t lane) const = 0;
    /// When it went down, on the judge clock, oldest first.
    virtual const std::vector<float>& GetPressTimes(std::int32_t lane) const = 0;
};

/// Finds the presses in the cabinet's input history and dates each to its own millisecond.
class GameInput final : public IGameInput {
public:
    /// Nothing that was pressed before now is reported.
    explicit GameInput(std::shared_ptr<const IJudgeTimer> clock, PanelSource panel = GetPanelHistory);

    void Update() override;
    bool IsButtonActive(std::int32_t lane) const override { return GetLane(lane).active; }
    const std::vector<float>& GetPressTimes(std::int32_t lane) const override { return GetLane(lane).presses; }

private:
    struct Lane {
        bool active = false;
        std::vector<float> presses;
    };

    const Lane& GetLane(std::int32_t lane) const;

    std::shared_ptr<const IJudgeTimer> m_clock;
    PanelSource m_panel;
    std::array<Lane, qzio::kButtonCount> m_lanes;
    std::uint32_t m_lastButtons = 0;
    std::uint64_t m_nextTick;
};

}  // namespace Game
