/*
 * Tells whether a set of panel buttons is held together and for how long. Both answers are worked
 * out once in Update, so the getters return the same values until the next one.
 */
#include "game/core/input/force_track_crash.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/frame_time.h"
#include "game/core/time/seconds.h"

namespace Game {
namespace {

constexpr std::array kCombination = {qzio::Button::Start, qzio::Button::FxL, qzio::Button::FxR};

class GameInputCheckRequestForceTrackCrash final : public IGameInputCheckRequestForceTrackCrash {
public:
    explicit GameInputCheckRequestForceTrackCrash(PanelSource panel) : m_panel(std::move(panel)) {}

    void Update() override {
        m_requested = std::ranges::all_of(
            kCombination, [&](qzio::Button button) { return GetButtonHoldCount(m_panel(), button) != 0; });
        // The frame that first sees all three buttons already counts in full: three frames of
        // 0.016 s give 0.048. One update with a button up starts again from 0.
        m_holdTime = m_requested ? m_holdTime + ToSeconds(framework::GetMeasuredFrameDelta()) : 0.0f;
    }

    bool IsRequested() const override { return m_requested; }
    float GetHoldTime() const override { return m_holdTime; }

private:
    PanelSource m_panel;
    bool m_requested = false;
    float m_holdTime = 0.0f;
};

}  // namespace

std::shared_ptr<IGameInputCheckRequestForceTrackCrash> MakeGameInputCheckRequestForceTrackCrash(PanelSource panel) {
    return std::make_shared<GameInputCheckRequestForceTrackCrash>(std::move(panel));
}

}  // namespace Game
