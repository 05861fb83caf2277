#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/component.h"
#include "game/core/judge/referee.h"
#include "game/core/playback/object_builder.h"
#include "game/core/playback/object_player.h"
#include "game/world/megamix/kastro_gauge.h"
#include "game/world/megamix/megamix_scorer.h"
#include "game/world/megamix/megamix_segment.h"

namespace Game {

/// The lanes a battle's pieces are played with.
struct MegamixLaneOptions {
    bool random = false;
    bool mirror = false;
    bool useChartLanes = false;
};

/// The chart of a megamix battle: one generated piece after another, each a segment of the track. It judges and
/// scores the notes of every piece, charges the kastro gauge, and reports where the play stands.
class MegamixBattleFumen final : public IGameComponent {
public:
    struct Links {
        std::shared_ptr<IJudgeTimer> judgeClock;
        std::shared_ptr<IDrawTimer> drawClock;
        std::shared_ptr<const GameFlags> flags;
        std::shared_ptr<const IGameInput> buttons;
        std::shared_ptr<const GameInputTumamiPair> knobs;
        std::shared_ptr<MegamixKastroGauge> gauge;
        FumenEventSink events;
        std::shared_ptr<LaneConverter> lanes;
        std::shared_ptr<const GameObjectBuilder> builder;
    };

    MegamixBattleFumen(std::uint32_t seed, Links links);

    /// A piece that did not parse (an empty chart) still gets its segment, without notes.
    void AppendSegment(CardKey card, std::shared_ptr<const IFumenData> chart, bool isFinal, bool isEnd,
                       MegamixLaneOptions lanes);
    /// Plays the last piece again with other lanes.
    void ReloadLastChart(MegamixLaneOptions lanes);

    void Update() override;
    void Draw() override { m_objects->Draw(); }

    /// 0 without segments.
    std::uint32_t GetLastSegmentIndex() const { return m_segments.empty() ? 0 : m_segments.back().index; }
    const std::vector<MegamixSegment>& GetSegments() const { return m_segments; }
    /// The whole track so far, as its last piece brought it; null before the first.
    const std::shared_ptr<const IFumenData>& GetLastChart() const { return m_lastChart; }
    const MegamixSegment* FindSegment(std::uint32_t index) const;
    /// The clock is past the end of the last segment.
    bool IsPlayFinished() const;
    /// Every point of the segment has been judged and its last note has passed.
    bool IsSegmentScored(std::uint32_t index) const;
    const JudgeResultMap& GetJudgeHistory() const { return m_objects->GetReferee().GetResults(); }
    const MegamixScorer& GetScorer() const { return m_scorer; }
    const IGameTimer& GetClock() const { return *m_clock; }

    std::uint32_t GetCurrentIndex() const { return m_current.index; }
    const MegamixSegment& GetCurrentSegment() const { return m_current; }
    bool HasSegmentChanged() const { return m_segmentChanged; }
    bool IsInClosingWindow() const { return m_inClosingWindow; }

private:
    void Load(const IFumenData* chart, MegamixLaneOptions lanes);
    GameObjectPlayer::CallbackResult OnJudged(const INote& note, const JudgeResult& result, float time);

    std::shared_ptr<GameObjectPlayer> m_objects;
    std::shared_ptr<const IGameTimer> m_clock;
    Links m_links;
    MegamixScorer m_scorer;
    std::uint32_t m_seed;
    MegamixSegment m_current{.index = 1};
    bool m_segmentChanged = false;
    bool m_inClosingWindow = false;
    std::vector<MegamixSegment> m_segments;
    std::shared_ptr<const IFumenData> m_lastChart;
    /// The judgement of this frame furthest from its time.
    std::optional<std::pair<JudgeType, float>> m_frameJudgement;
};

}  // namespace Game
