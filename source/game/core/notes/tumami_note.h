#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "game/core/notes/game_object.h"
#include "game/core/notes/note_placement.h"
#include "platform/math/interpolation.h"

namespace Game {

/// A corner of a laser on the lane.
struct KnobDrawSegment {
    float x = 0.0f;
    float position = 0.0f;    ///< scroll position
    float slamLength = 0.0f;  ///< the height of a slam that ends here, in scroll positions
};

struct SlamInfo {
    float tempo = 0.0f;
    std::int32_t spinType = 0;
    std::int32_t spinLength = 0;
    float from = 0.0f;
    float to = 0.0f;
};

/// A laser: a path across the lane that the player follows with a knob. It is judged at its ticks and its slams.
class TumamiNote final : public INote {
public:
    /// `laser` has the side and the positions that it is played with, and at least one point. Any sink may be empty.
    TumamiNote(const TumamiInfo& laser, const DrawTimingCalculator& scroll, const JudgeWindowTable& tickWindows,
               const JudgeWindowTable& slamWindows, bool noHead, DrawEventSink drawEvents, FumenEventSink fumenEvents,
               SoundEventSink soundEvents);

    ObjectId GetId() const override { return m_id; }
    JudgeLane GetLane() const override { return JudgeLane::Knob(m_side); }

    float GetEndTime() const override { return m_times.end + kDrawLingerSeconds; }
    float GetPlainPosition() const override { return m_placement.GetPlainPosition(); }
    float GetModifiedPosition() const override { return m_placement.GetModifiedPosition(); }
    void Activate() override { m_state = HoldState::InPlay; }
    void Draw(const DrawRange& range) override;

    TimeRange GetJudgeTimeRange() const override { return m_times; }
    const std::vector<JudgePoint>& GetJudgePoints() const override { return m_points; }
    void Finish(float time, bool played) override;
    void OnJudged(const JudgeResult& result) override;

private:
    void BuildJudgePoints(const TumamiInfo& laser, const DrawTimingCalculator& scroll,
                          const JudgeWindowTable& tickWindows, const JudgeWindowTable& slamWindows);
    void DrawBody(const DrawRange& range, const NotePlacement::Spot& start) const;
    float Widen(float x) const;

    ObjectId m_id;
    std::int32_t m_side;
    float m_widthScale;
    bool m_noHead;
    TimeRange m_times;
    std::vector<KnobDrawSegment> m_segments;
    NotePlacement m_placement;
    Interpolations::Curve<> m_path;  ///< empty for a laser of one point
    std::vector<TumamiEffectChange> m_effectChanges;
    std::vector<JudgePoint> m_points;
    std::map<std::int32_t, SlamInfo> m_slams;  ///< by the index of the judge point
    DrawEventSink m_drawEvents;
    FumenEventSink m_fumenEvents;
    SoundEventSink m_soundEvents;
    HoldState m_state = HoldState::Waiting;
};

/// The times and positions of a laser's points.
std::vector<std::pair<float, float>> GetLaserPath(const TumamiInfo& laser);

}  // namespace Game
