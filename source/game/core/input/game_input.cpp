#include "game/core/input/game_input.h"

#include <algorithm>
#include <utility>

#include "chart/model/fumen_records.h"
#include "game/core/time/judge_timer.h"
#include "game/core/time/seconds.h"
#include "qzio/api/sample_history.h"
#include "qzio/clock.h"

namespace Game {
namespace {

using qzio::api::SampleHistory;

// A lane has the number of its button.
static_assert(qzio::Button{kLaneBtA} == qzio::Button::BtA && qzio::Button{kLaneFxR} == qzio::Button::FxR);

}  // namespace

GameInput::GameInput(std::shared_ptr<const IJudgeTimer> clock, PanelSource panel)
    : m_clock(std::move(clock)), m_panel(std::move(panel)), m_nextTick(qzio::native::GetTimeMs64()) {
    for (Lane& lane : m_lanes)
        lane.presses.reserve(kRoomForFrameInputs);
}

void GameInput::Update() {
    const std::uint64_t now = qzio::native::GetTimeMs64();
    for (Lane& lane : m_lanes) {
        lane.active = false;
        lane.presses.clear();
    }

    const SampleHistory& history = m_panel();
    const std::uint64_t start = std::max(m_nextTick, history.end - std::min(history.end, SampleHistory::kLength));
    // All that came since the last frame, however long it was: a press left over for a later frame would reach the
    // referee only after its note's window had closed, on a machine whose frames keep running long.
    for (std::uint64_t tick = start; tick < history.end; ++tick) {
        const std::uint32_t buttons = history.At(tick).buttons;
        for (std::uint32_t number = kLaneBtA; number <= kLaneFxR; ++number) {
            const std::uint32_t bit = qzio::ButtonBit(qzio::Button{number});
            if ((buttons & bit) == 0)
                continue;
            m_lanes[number].active = true;
            if ((m_lastButtons & bit) == 0) {
                const auto ageMs = static_cast<float>(static_cast<std::int64_t>(now - tick));
                m_lanes[number].presses.push_back(m_clock->GetTime() - ageMs * kSecondsPerMs);
            }
        }
        m_lastButtons = buttons;
        m_nextTick = tick + 1;
    }
}

const GameInput::Lane& GameInput::GetLane(std::int32_t lane) const {
    return m_lanes[lane >= kLaneBtA && lane <= kLaneFxR ? lane : 0];
}

}  // namespace Game
