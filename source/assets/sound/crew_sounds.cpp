/*
 * Maps a crew and an event to a sound in that crew's own bank; for other crews the calls play
 * nothing, so callers need not check the crew first.
 */
#include "assets/sound/crew_sounds.h"

#include <array>

#include "platform/math/random.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kSituationSoundCrew = 39;
constexpr int kAdventureSoundCrew = 84;
constexpr int kCueFrame = 211;
constexpr int kCueSound = 3;

constexpr std::array kSoundOfSituation = {1, 0, 2, 3, 4, 5};
constexpr int kOtherSituationSound = 2;

// Situation 0 gives sound 1 and 1 gives sound 0, while 6, negative numbers and those above 9 give
// 2. In the draw for 9, sound 4 fills three of the four places.
int ChooseSituationSound(int situation) {
    static constexpr int kDrawnFor7[] = {0, 1, 2, 4};
    static constexpr int kDrawnFor8[] = {3, 0, 5};
    static constexpr int kDrawnFor9[] = {4, 4, 4, 5};
    switch (situation) {
        case 7: return GetRandomEngine().Pick(kDrawnFor7);
        case 8: return GetRandomEngine().Pick(kDrawnFor8);
        case 9: return GetRandomEngine().Pick(kDrawnFor9);
        default:
            return situation >= 0 && situation < std::ssize(kSoundOfSituation) ? kSoundOfSituation[situation]
                                                                               : kOtherSituationSound;
    }
}

}  // namespace

bool PlayCrewSituationSound(int situation, int crewId) {
    if (crewId != kSituationSoundCrew)
        return false;
    CtrlSound::Play(Sound::Bank::SpecialNavigator, ChooseSituationSound(situation));
    return true;
}

bool PlaySpecialCrewSound(int index, int crewId) {
    return crewId == kAdventureSoundCrew && CtrlSound::Play(Sound::Bank::AdventureNavigator, index);
}

namespace assets {

// No earlier cue is remembered: each call with frame 211 asks for the sound again.
void PlaySpecialCrewCue(int crewFrame, int crewId) {
    if (crewFrame == kCueFrame)
        PlaySpecialCrewSound(kCueSound, crewId);
}

}  // namespace assets
