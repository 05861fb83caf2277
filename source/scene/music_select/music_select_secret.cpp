/*
 * Lets a word entered in the sub monitor's music search flip one named flag of the player, and
 * draws the names of the flags that are on over the scene. The two methods meet only in the
 * player's namedFlags, and each returns early unless its own condition holds.
 */
#include <string>
#include <string_view>

#include "framework/sub_monitor.h"
#include "gamedata/player/player_info.h"
#include "gamedata/switches/event_params.h"
#include "platform/text/sjis.h"
#include "qz2d/text/font_ex.h"
#include "scene/music_select/music_select_scene.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

/// A cheat that the service switches on, not a secret: its word is printed on the event's poster.
constexpr std::string_view kAccessWord = "TーMOL"_sjis;
constexpr int kToggleSound = 82;

constexpr const char* kHeading =
    "[sz:24][ol:5][olc:000][c:00DD00,0000FF,99CCCC,00FFFF]<<SecretCommand Active>>\n[c:FFFFFF]";
constexpr float kHeadingY = 130;
constexpr QZ2D::Priority kHeadingPriority = 33;

}  // namespace

void CMusicSelectScene::CheckSearchWord() {
    if (!IsEventEnabled(EventSwitchId::APRIL_RAINBOW_LINE_ACTIVE))
        return;
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    if (!subMonitor)
        return;
    framework::ISubMonitorMusicSearchPage& search = subMonitor->GetMusicSearchPage();
    // The whole search text has to equal the word; a longer text that contains it does not count.
    if (search.GetSearchText() != kAccessWord)
        return;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    // Entering the word again turns the flag off, but its entry stays in the map with the value
    // false.
    player.namedFlags[std::string(kCyclingLasersFlag)] = !HasNamedFlag(player, kCyclingLasersFlag);
    CtrlSound::Play(Sound::Bank::System, kToggleSound);
    // With the word left in place, the next call would find it again and flip the flag back.
    search.Clear();
    search.ReopenKeyboard();
}

void CMusicSelectScene::DrawSecretCommands() const {
    if (!m_secretCommandsShown)
        return;
    std::string names;
    for (const auto& [name, on] : gamedata::GetPlayerInfo().namedFlags) {
        // Entries that were switched off are still in the map and must not be listed.
        if (on)
            names += name + '\n';
    }
    if (names.empty())
        return;
    FontEx::GetStaticFontSet().DrawText(0, kHeadingY, kHeadingPriority, kHeading + names);
}
