/*
 * Implements the chart interface over plain public vectors that a test fills by hand or through
 * the Add methods. Those methods give out ids from the current vector sizes and work out the tick
 * times of holds and lasers. The getters return references to the same vectors, so a later change
 * shows through them. Nothing is sorted or checked on the way.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "chart/model/fumen_data.h"

namespace test {

/// A chart model written in code, at 120 BPM unless `tempos` say otherwise. Add the notes in time order.
struct MadeChart final : Game::IFumenData {
    // A quarter of a beat at 120 BPM, where a beat lasts 0.5 seconds. It stays the same when
    // `tempos` is changed.
    static constexpr float kTickSeconds = 0.125f;

    std::vector<Game::ButtonNoteInfo> chips;
    std::vector<Game::LongButtonNoteInfo> holds;
    std::vector<Game::TumamiInfo> lasers;
    std::vector<Game::BpmInfo> tempos = {{0.0f, 120.0f}};
    std::vector<Game::MeasureLineInfo> measures;
    std::vector<Game::BeatLineInfo> beats;
    std::vector<Game::TiltModeInfo> tiltModes;
    std::vector<Game::CameraEventInfo> cameraEvents;
    std::vector<Game::TiltCurve> tiltCurves;
    std::vector<Game::BarLineInfo> barLines;
    std::vector<Game::TimeRange> hiddenBars;
    Game::FumenControlEvents controls;
    // Adding notes does not move this, so a chart with notes after 10 seconds has to set it.
    float endTime = 10.0f;

    // The id is the chip's index in `chips`, so removing or reordering chips by hand breaks that
    // match and can make a later id a duplicate.
    void AddChip(float time, std::int32_t lane = Game::kLaneBtA, std::int32_t sample = 0) {
        chips.push_back({static_cast<std::int32_t>(chips.size()), time, lane, sample, time});
    }

    // Goes round four lanes: with the defaults, a count of 5 gives times 1.00 to 1.04, and the
    // fifth chip is back on the first lane.
    void AddChips(int count, float first = 1.0f, float gap = 0.01f) {
        for (int i = 0; i < count; ++i)
            AddChip(first + gap * static_cast<float>(i), Game::kLaneBtA + i % 4);
    }

    // Ticks begin one step after the start and stop before the end: a hold from 1.0 to 1.5 has
    // them at 1.125, 1.25 and 1.375. One of 0.125 seconds or less has none.
    void AddHold(float start, float end, std::int32_t lane = Game::kLaneBtA, std::int32_t effect = 0) {
        holds.push_back({Game::kFirstLongNoteId + static_cast<std::int32_t>(holds.size()), start, end, lane, effect,
                         Ticks(start + kTickSeconds, end)});
    }

    /// The points are times and positions. A slam takes the place of the tick at its time.
    Game::TumamiInfo& AddLaser(std::initializer_list<std::pair<float, float>> points,
                               std::int32_t side = Game::kSideLeft) {
        Game::TumamiInfo laser{Game::kFirstTumamiId + static_cast<std::int32_t>(lasers.size()), side};
        for (const auto& [time, position] : points) {
            // A point's ticks can be filled in only when the next point is known, so each pass
            // completes the one before it. Points at 1.0 and 1.5 give the first the ticks 1.0,
            // 1.125, 1.25 and 1.375, and the last point gets none. Two points at the same time
            // leave the earlier with an empty list.
            if (!laser.points.empty())
                laser.points.back().tickTimes = Ticks(laser.points.back().time, time);
            laser.points.push_back({time, position});
        }
        // The reference points into `lasers`, so another AddLaser may leave it dangling.
        return lasers.emplace_back(std::move(laser));
    }

    // Includes `first` and excludes `end`; the list is empty when `first` is not below `end`.
    static std::vector<float> Ticks(float first, float end) {
        std::vector<float> ticks;
        for (float time = first; time < end; time += kTickSeconds)
            ticks.push_back(time);
        return ticks;
    }

    const std::vector<Game::ButtonNoteInfo>& GetButtonNotes() const override { return chips; }
    const std::vector<Game::LongButtonNoteInfo>& GetLongButtonNotes() const override { return holds; }
    const std::vector<Game::TumamiInfo>& GetTumamiNotes() const override { return lasers; }
    const std::vector<Game::BpmInfo>& GetBpmInfos() const override { return tempos; }
    const std::vector<Game::MeasureLineInfo>& GetMeasureLines() const override { return measures; }
    const std::vector<Game::BeatLineInfo>& GetBeatLines() const override { return beats; }
    float GetEndTime() const override { return endTime; }
    const std::vector<Game::TiltModeInfo>& GetTiltModes() const override { return tiltModes; }
    const std::vector<Game::CameraEventInfo>& GetCameraEvents() const override { return cameraEvents; }
    const std::vector<Game::TiltCurve>& GetTiltCurves() const override { return tiltCurves; }
    const std::vector<Game::BarLineInfo>& GetBarLines() const override { return barLines; }
    const std::vector<Game::TimeRange>& GetHiddenBarRanges() const override { return hiddenBars; }
    const Game::FumenControlEvents& GetControlEvents() const override { return controls; }
    std::int64_t GetNoteCount() const override { return std::ssize(chips); }
    std::int64_t GetLongNoteCount() const override { return std::ssize(holds); }
    // Lasers are left out: 3 chips, 2 holds and a laser make 5.
    std::int64_t GetObjectCount() const override { return GetNoteCount() + GetLongNoteCount(); }
    // Needs at least one entry in `tempos`, and takes the first even when the tempo changes later.
    float GetMainBpm() const override { return tempos.front().bpm; }
};

}  // namespace test
