#pragma once

// A track that the automatic player plays perfectly, for the benchmarks of a frame of play.

#include "app/scene_start.h"
#include "chart/model/fumen_records.h"
#include "game/world/play/fumen_player.h"
#include "game/world/play/game_world_qxr.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/rules/music_pick.h"
#include "host/cabinet/cabinet.h"
#include "scene/game/alternative_game_scene.h"
#include "tests/support/game_run.h"

namespace bench {

inline constexpr MusicPick kAutoPlayTrack = {87, 2};

inline const Game::GameWorldQXR* FindPlayWorld() {
    const auto* scene = framework::FindProcess<Game::AlternativeGameScene>(framework::SceneId::Game);
    return scene ? dynamic_cast<const Game::GameWorldQXR*>(scene->GetWorld()) : nullptr;
}

inline void StartTrack(CApp& app) {
    app::RequestSceneStart(framework::SceneId::Game,
                           [] { return framework::SceneValue::Of(*gamedata::MakeNextStageData(kAutoPlayTrack)); });
    test::RunUntil(app, [] {
        if (app::IsSceneStartPending())
            app::UnwindForSceneStart();
        return FindPlayWorld() != nullptr;
    });
}

/// Starts the track and runs until it plays, in automatic play: the HUD, the field and the background all move.
inline const Game::GameWorldQXR& StartAutoPlay(CApp& app) {
    StartTrack(app);
    const Game::GameWorldQXR& world = *FindPlayWorld();
    world.GetParts().context->GetGameFlags()->autoPlay = true;
    // Both FX buttons, so that the matching does not wait for rivals.
    const auto holdSkip = [](bool held) {
        for (const std::int32_t lane : {Game::kLaneFxL, Game::kLaneFxR})
            cabinet::SetButton(cabinet::Button{lane}, held, cabinet::Now());
    };
    holdSkip(true);
    test::RunUntil(app, [&] { return world.GetPlayer() && !world.GetParts().gameClock->IsStopped(); });
    holdSkip(false);
    return world;
}

}  // namespace bench
