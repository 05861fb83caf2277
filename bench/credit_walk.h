#pragma once

// A credit walked through its scenes by a player's hands, from the title on, for the benchmarks of those scenes.

#include <chrono>
#include <limits>

#include "bench/auto_play.h"
#include "bench/perfect_track.h"
#include "bench/start_scene.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "host/cabinet/key_map.h"
#include "tests/support/game_run.h"

namespace bench {

/// How long a finger stays on a button, and off it afterwards.
inline constexpr std::chrono::milliseconds kTapTime{50};
/// What a scene takes to come in before it heeds the buttons.
inline constexpr std::chrono::milliseconds kSceneInTime{2500};
inline constexpr int kListMusic = kAutoPlayTrack.musicId;
inline constexpr std::uint32_t kMemberBlocks = 5000;

inline void RunFor(CApp& app, cabinet::Duration duration) {
    const cabinet::Time end = cabinet::Now() + duration;
    test::RunUntil(app, [end] { return cabinet::Now() >= end; });
}

inline void Press(CApp& app, cabinet::Button button) {
    cabinet::SetButton(button, true);
    cabinet::SetButton(button, false, cabinet::Now() + kTapTime);
    RunFor(app, 2 * kTapTime);
}

/// Fine steps of the knob, as its keys turn it, until the game's menus have counted them.
inline void Turn(CApp& app, cabinet::Knob knob, int steps) {
    constexpr std::chrono::milliseconds kRest{300};
    const int units = steps * cabinet::kKnobStepUnits + cabinet::kKnobTapUnits - cabinet::kKnobStepUnits;
    RunFor(app, cabinet::TurnKnobByKeys(knob, units) - cabinet::Now() + kRest);
}

/// A guest's card entry, waiting for a card: the main flow calls it as the title does once the credits for a start
/// are in.
inline void StartCardEntry(CApp& app) {
    constexpr int kCoins = 2;
    constexpr std::chrono::milliseconds kTimeBetweenCoins{250};
    for (int coin = 0; coin < kCoins; ++coin) {
        cabinet::InsertCoin();
        RunFor(app, kTimeBetweenCoins);
    }
    StartScene(app, framework::SceneId::CardEntry);
    test::RunUntilScene(app, framework::SceneId::CardEntryJoin);
}

/// The guest goes on without a card.
inline void StartModeSelect(CApp& app) {
    StartCardEntry(app);
    RunFor(app, kSceneInTime);
    Press(app, cabinet::Button::Start);
    test::RunUntilScene(app, framework::SceneId::CardEntryModeSelect);
}

/// The guest takes the first mode and a light start, and my room greets them with its appeal card; once it has been
/// passed, the room itself.
inline void StartMyRoom(CApp& app) {
    constexpr int kLightStartSteps = 2;
    StartModeSelect(app);
    RunFor(app, kSceneInTime);
    Press(app, cabinet::Button::Start);
    RunFor(app, kSceneInTime);
    Turn(app, cabinet::Knob::Right, kLightStartSteps);
    Press(app, cabinet::Button::Start);
    test::RunUntilScene(app, framework::SceneId::MyRoom);
    RunFor(app, kSceneInTime);
    Press(app, cabinet::Button::Start);
}

/// A guest's music select, with the list open on a music that has a jacket and a preview.
inline void StartGuestMusicSelect(CApp& app) {
    StartScene(app, framework::SceneId::MusicSelect, [] {
        gamedata::GetPlayerSettings().lastMusicId = kListMusic;
        return framework::SceneValue();
    });
}

/// The same for a member who has played before: the list opens on their folders, and they open the first, where the
/// rows show their records and which musics they have yet to unlock.
inline void StartMemberMusicSelect(CApp& app) {
    StartScene(app, framework::SceneId::MusicSelect, [] {
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.hasCard = true;
        player.playCount = 1;
        player.gamecoinBlock = kMemberBlocks;
        gamedata::GetPlayerSettings().lastMusicId = kListMusic;
        gamedata::SetPlayerParam(gamedata::Param::NewestSeenWeeklyChallenge, std::numeric_limits<std::int32_t>::max());
        return framework::SceneValue();
    });
    test::RunUntilScene(app, framework::SceneId::MusicSelect);
    RunFor(app, kSceneInTime);
    Press(app, cabinet::Button::Start);
}

/// The scene that follows `tracks` perfect stages.
template <framework::SceneId Scene, int Tracks>
void StartAfterTracks(CApp& app) {
    StartScene(app, Scene, [] {
        AddPerfectTracks(Tracks);
        return framework::SceneValue();
    });
}

template <framework::SceneId Scene>
void StartPlain(CApp& app) {
    StartScene(app, Scene);
}

}  // namespace bench
