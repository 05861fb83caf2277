/*
 * Turns a batch of chart events into state, in order: hit slams add to a running counter, and
 * auto-play events overwrite a shared flag, so the last one in a batch stands.
 */
#include "game/core/context.h"

#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"

namespace Game {
namespace {

std::uint32_t GetSpinTenths(std::int32_t spinType) {
    constexpr std::int32_t kNoSpin = 0;
    constexpr std::int32_t kTripleSpin = 4;
    constexpr std::int32_t kSwing = 5;
    constexpr std::int32_t kShortSwing = 7;

    switch (spinType) {
        case kNoSpin: return 0;
        case kTripleSpin: return 30;
        case kSwing:
        case kShortSwing: return 5;
        // Any other value, even an unknown one, counts as one whole turn.
        default: return 10;
    }
}

}  // namespace

void GameContext::Process(const std::vector<FumenEvent>& events) {
    for (const FumenEvent& event : events) {
        // A missed slam fails both tests and adds nothing.
        if (const auto* slam = event.As<Event::SlamJudged>(); slam && slam->hit)
            m_slamCounter += GetSpinTenths(slam->spinType);
        else if (const auto* autoPlay = event.As<Event::AutoPlay>())
            m_flags->autoPlay = autoPlay->enabled;
    }
}

}  // namespace Game
