#pragma once

#include "game/core/component.h"
#include "game/world/world_desc.h"

namespace Game {

/// What the player's options ask of a track; None outside premium time.
PremiumOption GetPremiumOptionValue();

/// Follows the two options of premium time. A new challenge is pending until the playback driver commits it.
class PremiumTimeOptionUpdater final : public IGameComponent {
public:
    PremiumTimeOptionUpdater(bool enabled, bool toggle, PremiumOption option)
        : m_enabled(enabled), m_toggle(toggle), m_committed(option) {}

    void Update() override;

    PremiumOption CommitOption() { return m_committed = m_pending; }
    /// Whether a failed track starts again by itself.
    bool IsToggleOn() const { return m_toggle; }
    PremiumOption GetPendingOption() const { return m_pending; }
    PremiumOption GetCommittedOption() const { return m_committed; }

private:
    bool m_enabled;
    bool m_toggle;
    PremiumOption m_pending = PremiumOption::None;
    PremiumOption m_committed;
};

/// Makes it the player's option for the next track.
void StorePremiumOption(PremiumOption option);

}  // namespace Game
