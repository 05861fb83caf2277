#pragma once

#include <memory>
#include <optional>

#include "game/core/component.h"
#include "game/core/input/force_track_crash.h"
#include "game/core/judge/judge_point.h"
#include "game/core/playback/object_player.h"
#include "game/core/scoring/play_result.h"
#include "game/world/world_desc.h"

namespace Game {

class PremiumTimeOptionUpdater;
class TargetScoreUpdater;

/// Of a frame's judgements, the one furthest from its time: that is the one the player is shown.
struct FrameJudgement {
    void Add(const JudgeResult& result);

    JudgeType type = JudgeType::None;
    float offset = 0.0f;
};

/// Plays one chart for the player: feeds its judgements to the score and the gauges, and tells the views.
class GameFumenPlayer final : public IGameComponent, public ScoredPlayResult {
public:
    /// Only the tutorial's pool may be empty.
    struct Links {
        std::shared_ptr<GameObjectPlayer> objects;
        std::shared_ptr<const IGameTimer> clock;
        std::shared_ptr<const IJudgeTimer> judgeClock;
        std::shared_ptr<const IGameInputCheckRequestForceTrackCrashReadOnly> forcedEnd;
        std::shared_ptr<PremiumTimeOptionUpdater> premium;
        std::shared_ptr<const TargetScoreUpdater> target;
        FumenEventSink events;
        TutorialEventSink tutorialEvents;
    };

    /// The description must outlive the player.
    GameFumenPlayer(const GameWorldDesc& desc, Links links) : m_desc(desc), m_links(std::move(links)) {}

    /// Takes the chart's objects, with a fresh score and fresh gauges. Until then the play counts as finished.
    void Load(GameObjectSet objects);
    /// Goes back to where the judge clock now stands.
    void Rewind();
    void Update() override;
    void Draw() override { m_links.objects->Draw(); }

    bool IsFinished() const override;
    bool IsCleared() const override { return HasNotes() && ScoredPlayResult::IsCleared(); }
    float GetProgress() const override { return m_progress; }
    bool HasNotes() const { return !m_links.objects->GetNotes().empty(); }
    bool WasForcedToEnd() const { return m_forcedToEnd; }
    const GameObjectPlayer& GetObjects() const { return *m_links.objects; }

private:
    bool IsChartCompleted() const override { return HasNotes() && GetObjects().IsAllJudged(); }
    bool IsPremiumConditionAchievable(PremiumOption option) const;
    bool TakePremiumOption(bool allJudged);
    void CrashGauges();
    void OnNoteJudged(const INote& note, const JudgeResult& result, float time);
    void ReportGauge() const;
    void Celebrate();

    const GameWorldDesc& m_desc;
    Links m_links;
    FrameJudgement m_judgement;
    float m_progress = 0.0f;
    bool m_forcedToEnd = false;
    /// False while the completion effect runs; its stamp sets it when it has played out.
    bool m_resultReady = true;
};

/// The navigator's lines at the end of a track.
enum class CompletionLine { Cleared = 0, NoMiss = 1, AllCritical = 3, ClearedByPartner = 5, Crashed = 6 };
/// The two lines of a completion have a second take each.
void QueueCompletionVoice(CompletionLine line, int take = 0, int delayMs = 0);

}  // namespace Game
