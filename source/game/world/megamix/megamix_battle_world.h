#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "game/view/background/background_set.h"
#include "game/world/audio/music_sync.h"
#include "game/world/game_world.h"
#include "game/world/megamix/megamix_param.h"
#include "game/world/world_parts.h"
#include "platform/state_machine.h"

class CBaseMatchingInfo;
struct StageRecord;
namespace ZudorizidiRuzurazo::Battle {
class Conductor;
}

namespace Game {

class GameAudio;
class MegamixBattleCompositeSequence;
class MegamixBattleFumen;
class MegamixKastroGauge;
class MegamixLink;

/// The play of a megamix battle: one track that is generated piece by piece while two to four players take turns
/// choosing the pieces. Built on the load thread, which waits for the first piece; no graphics there.
class MegamixBattleWorld final : public IGameWorld {
public:
    /// The generator is made from the param when none is given.
    explicit MegamixBattleWorld(MegamixBattleParam param, std::shared_ptr<MegamixLink> link = nullptr,
                                std::shared_ptr<ZudorizidiRuzurazo::Battle::Conductor> conductor = nullptr);
    ~MegamixBattleWorld() override;

    void ThreadLoad() override;
    /// The field and its notes' renderers and the HUD, made a frame ahead of the rest, which MainLoad makes and adds.
    void PrepareMain(const std::shared_ptr<IGameResources>& resources) override;
    void MainLoad(const std::shared_ptr<IGameResources>& resources) override;
    std::vector<std::string> ListSkillPanelNames() const override;
    void Update() override;
    void DrawComponents() override { m_parts->DrawComponents(); }
    void DispatchSoundEvents() override { m_parts->soundEvents->Update(); }
    bool IsFinished() const override { return m_finished; }
    bool CommitResult() override;

    const WorldParts& GetParts() const { return *m_parts; }
    /// From ThreadLoad on.
    const MegamixBattleFumen& GetChart() const { return *m_chart; }
    const MegamixBattleCompositeSequence* GetSequence() const { return m_sequence.get(); }
    const MusicSync& GetMusicSync() const { return m_musicSync; }
    const LaneConverter& GetLanes() const { return *m_lanes; }

private:
    enum class IntroStep { Ready, LotteryOver };

    /// Makes the HUD and the matching view; what it returns adds them, and makes and adds the rest, in the next frame.
    std::function<void(const IGameResources*)> PrepareViews(const ScenePtr& scene);
    MegamixHudSetup MakeHudSetup() const;

    // megamix_phases.cpp
    void StateEnter();
    void StateIntro();
    void StateSync();
    void StatePlay();
    void StateOutro();
    void StateFinish();
    bool HasBattleEnded() const;
    void KeepMusicInStep();
    /// Lets go of the generator's tracks, and then loads the result's packages.
    void PrepareResult();

    // megamix_result.cpp
    StageRecord MakeStageRecord() const;
    void StoreTurnRecords() const;

    MegamixBattleParam m_param;
    std::shared_ptr<MegamixLink> m_link;
    /// Until ThreadLoad hands it to the sequence.
    std::shared_ptr<ZudorizidiRuzurazo::Battle::Conductor> m_conductor;
    StateFuncRunner<MegamixBattleWorld> m_runner;
    std::optional<WorldParts> m_parts;
    std::shared_ptr<GameAudio> m_audio;
    std::shared_ptr<MegamixKastroGauge> m_gauge;
    std::shared_ptr<LaneConverter> m_lanes;
    std::shared_ptr<GameInputTumamiPair> m_knobs;
    std::shared_ptr<MegamixBattleFumen> m_chart;
    std::shared_ptr<MegamixBattleCompositeSequence> m_sequence;
    /// From PrepareMain to MainLoad.
    std::function<void(const IGameResources*)> m_addViews;
    /// With their pictures, read on the loading thread.
    FrameChoice m_frames;
    /// Its tunnels' pictures are read on the loading thread.
    BackgroundSet m_background;
    MusicSync m_musicSync;
    float m_firstBpm = 0.0f;
    bool m_session = false;
    /// Taken with the session, so that rivals of one shop stay local when the session ends before the result.
    bool m_localSession = false;
    bool m_finished = false;
    bool m_tracksReleased = false;
    bool m_resultPrepared = false;
    /// The generator has no opening or no closing card: the battle ends as it starts, and leaves no result.
    bool m_unplayable = false;
};

}  // namespace Game
