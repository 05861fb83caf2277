#pragma once

#include <cstdint>
#include <vector>

#include "game/core/notes/game_object.h"
#include "game/core/notes/note_placement.h"

namespace Game {

/// A chip: a BT or FX note without length.
class ButtonNote final : public INote {
public:
    /// `chip` has the lane that it is played on, and `position` is its scroll position. Either sink may be empty.
    ButtonNote(const ButtonNoteInfo& chip, float position, const JudgeWindowTable& windows, bool onFx,
               DrawEventSink drawEvents, SoundEventSink soundEvents);

    ObjectId GetId() const override { return m_id; }
    JudgeLane GetLane() const override { return m_points.front().lane; }

    float GetEndTime() const override { return m_points.front().GetLatestTime(); }
    float GetPlainPosition() const override { return m_placement.GetPlainPosition(); }
    float GetModifiedPosition() const override { return m_placement.GetModifiedPosition(); }
    void Activate() override { m_shown = true; }
    void Draw(const DrawRange& range) override;
    void Deactivate() override { m_shown = false; }

    TimeRange GetJudgeTimeRange() const override;
    const std::vector<JudgePoint>& GetJudgePoints() const override { return m_points; }
    void OnJudged(const JudgeResult& result) override;

private:
    ObjectId m_id;
    std::int32_t m_sample;
    bool m_onFx;
    bool m_shown = false;
    NotePlacement m_placement;
    std::vector<JudgePoint> m_points;
    DrawEventSink m_drawEvents;
    SoundEventSink m_soundEvents;
};

}  // namespace Game
