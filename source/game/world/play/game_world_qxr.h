#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "game/core/input/force_track_crash.h"
#include "game/core/input/knob_cursor_interface.h"
#include "game/view/background/background_set.h"
#include "game/world/audio/music_sync.h"
#include "game/world/game_world.h"
#include "game/world/world_desc.h"
#include "game/world/world_parts.h"
#include "platform/state_machine.h"

class CNylFile;
namespace NYLTYPES {
struct ChartFault;
}
struct StageRecord;

namespace Game {

class GameFumenPlayer;
class IGameFumenBotUpdater;
class IGameMatchingSequence;
class PremiumTimeOptionUpdater;
class TargetScoreUpdater;
class TutorialEventPlayer;

/// One play of one chart, from its count-in to its stage record: the main play, the tutorial and the demos.
class GameWorldQXR final : public IGameWorld {
public:
    explicit GameWorldQXR(GameWorldDesc desc);
    ~GameWorldQXR() override;

    void ThreadLoad() override;
    void ThreadPrepareLayers() override;
    void PrepareMain(const std::shared_ptr<IGameResources>& resources) override;
    void MainLoad(const std::shared_ptr<IGameResources>& resources) override;
    std::vector<std::string> ListSkillPanelNames() const override;
    void Update() override;
    void DrawComponents() override { m_parts->DrawComponents(); }
    void DispatchSoundEvents() override { m_parts->soundEvents->Update(); }
    bool IsFinished() const override { return m_finished; }
    bool CommitResult() override;
    bool HandsStageBack() const override { return m_unplayable; }

    // From MainLoad on.
    const WorldParts& GetParts() const { return *m_parts; }
    /// Null when it did not load.
    const IFumenData* GetChart() const { return m_chart.get(); }
    bool HasNotes() const;
    /// Null until the count-in has made it.
    const GameFumenPlayer* GetPlayer() const { return m_player.get(); }
    const LaneConverter& GetLanes() const { return *m_lanes; }
    /// The chart, the graphics and the music.
    bool IsTrackLoaded() const;
    /// Null for a play alone.
    const IGameMatchingSequence* GetMatching() const { return m_matching.get(); }

private:
    // world_loading.cpp
    void RefuseChart(const NYLTYPES::ChartFault& fault);
    void AddInput();
    void AddUpdaters(const ScenePtr& scene);
    /// The background's views, added, and the field's, made to be added after the HUD's.
    void PrepareViews(const ScenePtr& scene);
    /// The crews' and the rest of the background's views, the HUD's, then the field's.
    void AddViews(const IGameResources* resources);

    // world_start.cpp
    void StatePrepare();
    void StateStart();
    void StateWaitMatch();
    bool RunNetworkSync(bool wanted);
    void StartCountIn();
    void Rewind();
    void RequestStart();
    void SetUpPlay();
    std::uint32_t MakeSeed() const;

    // world_end.cpp
    void StatePlay();
    void StateEnd();
    void StateFinish();
    void AnnounceEnd();
    void Linger();
    void Restart();
    bool HasPremiumTimeLeft() const;

    // world_result.cpp
    StageRecord MakeStageRecord() const;

    int GetMemberCount() const;
    void Send(const FumenEvent& event) const { m_parts->fumenEvents->PushEvent(event); }

    GameWorldDesc m_desc;
    StateFuncRunner<GameWorldQXR> m_runner;
    std::shared_ptr<CNylFile> m_chartFile;
    std::shared_ptr<IFumenData> m_chart;
    /// With their pictures, read with the chart.
    FrameChoice m_frames;
    /// Its tunnels' pictures are read with the chart.
    BackgroundSet m_background;
    std::shared_ptr<LaneConverter> m_lanes;
    std::shared_ptr<GameAudio> m_audio;
    std::optional<WorldParts> m_parts;
    /// Made by PrepareMain, added by MainLoad.
    std::function<void(const IGameResources*)> m_addBackgroundExtras;
    std::function<void()> m_addFieldViews;
    std::shared_ptr<TutorialEventPool> m_tutorialEvents;
    std::shared_ptr<GameInputTumamiPair> m_knobs;
    std::shared_ptr<IGameInputCheckRequestForceTrackCrash> m_forcedEnd;
    std::shared_ptr<PremiumTimeOptionUpdater> m_premium;
    std::shared_ptr<TargetScoreUpdater> m_target;
    std::shared_ptr<TutorialEventPlayer> m_tutorial;
    std::shared_ptr<IGameMatchingSequence> m_matching;
    std::shared_ptr<GameFumenPlayer> m_player;
    std::shared_ptr<IGameFumenBotUpdater> m_bots;
    MusicSync m_musicSync;
    bool m_startRequested = false;
    bool m_finished = false;
    bool m_unplayable = false;  ///< Set by the load, when the chart has a fault.
};

}  // namespace Game
