/*
 * Decides which scene of card entry follows the one that has just returned, from its result, the
 * flags in CCardEntryWork and the conditions passed in. It changes nothing itself, so the caller
 * has to update the work's flags between calls. The usual path runs from join through login,
 * information and mode select to the room, the caution and the end, with registration, name entry
 * and check-in put in when the flags ask for them.
 */
#include "scene/card_entry/card_entry_chain.h"

#include "scene/card_entry/work/card_entry_work.h"

namespace {

constexpr std::int64_t kGoOn = 0;
constexpr std::int64_t kFailed = 1;

/// Only the low 32 bits of a child's result count: 1 is a failure that the child has shown, any other value but 0
/// ends card entry at once.
framework::SceneId ByResult(std::int64_t result, framework::SceneId onSuccess) {
    // A result of 0x100000000 has low bits 0 and goes on, while 0x100000001 has low bits 1 and
    // leads to the error end.
    const auto low = static_cast<std::uint32_t>(result);
    if (low == kFailed)
        return framework::SceneId::CardEntryErrorEnd;
    return low == kGoOn ? onSuccess : framework::SceneId::None;
}

framework::SceneId AfterLogin(const CCardEntryWork& work, const scene::CardEntryConditions& conditions) {
    // The name entry leads back to the login, which comes through here again. CCardEntryScene sets
    // nameEntryDone in between; without that flag the two scenes would follow each other forever.
    if (work.needsNameEntry && !work.nameEntryDone)
        return framework::SceneId::NameEntry;
    return conditions.checkinPossible && !conditions.continuePlay ? framework::SceneId::CardEntryCheckin
                                                                  : framework::SceneId::CardEntryInformation;
}

}  // namespace

namespace scene {

framework::SceneId GetNextCardEntryChild(framework::SceneId returned, std::int64_t result, const CCardEntryWork& work,
                                         const CardEntryConditions& conditions) {
    using enum framework::SceneId;
    switch (returned) {
        case CardEntryJoin: {
            framework::SceneId next = CardEntryAuth;
            // Without a confirmed card there is nothing to log in, so the login is skipped, except
            // in a continued play.
            if (!work.cardConfirmed && !conditions.continuePlay)
                next = CardEntryInformation;
            else if (work.unregisteredCard)
                next = CardEntryNewOrbPass;
            return ByResult(result, next);
        }
        // The result is not looked at here: the choice that the scene left in the work decides.
        case CardEntryNewOrbPass: return work.registrationChosen ? CardEntryRegist : CardEntryErrorEnd;
        case CardEntryRegist:
        case CardEntryAuth: return ByResult(result, AfterLogin(work, conditions));
        case NameEntry: return ByResult(result, CardEntryAuth);
        case CardEntryCheckin: return CardEntryInformation;
        case CardEntryInformation: return CardEntryModeSelect;
        case CardEntryModeSelect: return ByResult(result, MyRoom);
        case MyRoom: return Caution;
        case Caution: return CardEntryEnd;
        default: return None;
    }
}

}  // namespace scene
