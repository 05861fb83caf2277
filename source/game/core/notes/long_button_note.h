#pragma once

#include <cstdint>
#include <vector>

#include "game/core/notes/game_object.h"
#include "game/core/notes/note_placement.h"

namespace Game {

/// A BT or FX note that is held. It is judged at its start and at each of its ticks.
class LongButtonNote final : public INote {
public:
    /// `note` has the lane that it is played on. Either sink may be empty.
    LongButtonNote(const LongButtonNoteInfo& note, const DrawTimingCalculator& scroll,
                   const JudgeWindowTable& startWindows, const JudgeWindowTable& tickWindows, DrawEventSink drawEvents,
                   SoundEventSink soundEvents);

    ObjectId GetId() const override { return m_id; }
    JudgeLane GetLane() const override { return JudgeLane::Button(m_lane); }

    float GetEndTime() const override { return m_times.end + kDrawLingerSeconds; }
    float GetPlainPosition() const override { return m_placement.GetPlainPosition(); }
    float GetModifiedPosition() const override { return m_placement.GetModifiedPosition(); }
    void Activate() override { m_state = HoldState::InPlay; }
    void Draw(const DrawRange& range) override;

    TimeRange GetJudgeTimeRange() const override { return m_times; }
    const std::vector<JudgePoint>& GetJudgePoints() const override { return m_points; }
    void ResetHold() override { m_wasHit = false; }
    void Finish(float time, bool played) override;
    void OnJudged(const JudgeResult& result) override;

private:
    ObjectId m_id;
    std::int32_t m_lane;
    std::int32_t m_effect;
    TimeRange m_times;
    NotePlacement m_placement;
    std::vector<JudgePoint> m_points;
    DrawEventSink m_drawEvents;
    SoundEventSink m_soundEvents;
    bool m_wasHit = false;
    HoldState m_state = HoldState::Waiting;
};

}  // namespace Game
