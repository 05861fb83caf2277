/*
 * Maps the stored challenge and target settings to a single premium option and back, and polls
 * that option while enabled. The update refreshes only the pending value; the committed one
 * changes when CommitOption is called.
 */
#include "game/world/options/premium_time.h"

#include "game/world/options/play_keys.h"
#include "game/world/options/target_score.h"
#include "gamedata/rules/player_options.h"
#include "qzio/records.h"

namespace Game {

PremiumOption GetPremiumOptionValue() {
    using enum PremiumOption;
    // Indexed by TargetScoreSetting, so the order must follow that enum. Unknown settings arrive
    // as None, which keeps the index within 0 to 4.
    constexpr PremiumOption kByTarget[] = {None, PersonalBest, GradeS, GradeAAAPlus, GradeAAA};
    if (CurrentGameMode() != gamedata::GameMode::PremiumTime)
        return None;
    switch (GetPremiumChallengeOption()) {
        case gamedata::PremiumChallenge::UltimateChain: return UltimateChain;
        case gamedata::PremiumChallenge::Perfect: return Perfect;
        case gamedata::PremiumChallenge::Target: return kByTarget[static_cast<int>(GetTargetScoreSetting())];
        default: return None;
    }
}

void StorePremiumOption(PremiumOption option) {
    switch (option) {
        case PremiumOption::None: return SetPremiumChallengeOption(gamedata::PremiumChallenge::Off);
        case PremiumOption::UltimateChain: return SetPremiumChallengeOption(gamedata::PremiumChallenge::UltimateChain);
        case PremiumOption::Perfect: return SetPremiumChallengeOption(gamedata::PremiumChallenge::Perfect);
        // Options based on a score share one stored challenge. Which target was meant is not
        // written here.
        default: return SetPremiumChallengeOption(gamedata::PremiumChallenge::Target);
    }
}

void PremiumTimeOptionUpdater::Update() {
    if (!m_enabled)
        return;
    if (IsPlayKeyTriggered(qzio::kTenKeyDoubleZero)) {
        m_toggle = !m_toggle;
        gamedata::SetStoredQuickRetry(m_toggle);
    }
    m_pending = GetPremiumOptionValue();
}

}  // namespace Game
