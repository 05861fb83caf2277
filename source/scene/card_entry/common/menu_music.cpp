/*
 * Picks one piece of menu music and starts it in a loop; the piece that is already set is loaded
 * and played again without being stopped first.
 */
#include "scene/card_entry/common/menu_music.h"

#include "assets/sound/sound_control.h"
#include "gamedata/credit_state.h"
#include "gamedata/customize/custom_bgm.h"
#include "gamedata/switches/event_params.h"

namespace {

constexpr int kNewYearMusic = 81;
constexpr int kNewYearMusicBit = 1 << 0;

}  // namespace

namespace scene {

void RestartMenuMusic() {
    // Only bit 0 of the event's value counts: 3 brings the new year's piece, 2 leaves the player's
    // own choice.
    const bool newYear = (GetEventParam(EventSwitchId::NEW_YEAR_2022, 0) & kNewYearMusicBit) != 0 &&
                         gamedata::GetCreditState().continueCount == 0;
    const int piece = newYear ? kNewYearMusic : GetSelectedCustomBgm();
    CtrlSound::BgmPlayer& player = CtrlSound::GetInstance().GetBgmPlayer();
    if (player.GetCustomMusicNumber() != piece)
        player.Stop();
    player.LoadCustomMusic(piece);
    player.PlayLoop();
}

}  // namespace scene
