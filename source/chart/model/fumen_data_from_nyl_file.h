/*
 * Stores the finished chart lists and hands them out as const references. The constructor fills
 * them through private build steps, which are spread over several source files and share the
 * member vectors. Some steps read what an earlier one stored, so their order matters. After
 * construction the model is only read.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "chart/model/fumen_data.h"

namespace Game {

// A declaration is enough here, since the clock appears only as a reference parameter; sources
// that call it include its header.
class ChartClock;

/// The chart model of a parsed `nyl` chart. It keeps nothing of the chart but its scripts.
class FumenDataFromNylFile final : public IFumenData {
public:
    // Does all the conversion work, so a caller never sees a partly filled model.
    explicit FumenDataFromNylFile(const NYLTYPES::NylData& chart);

    const std::vector<ButtonNoteInfo>& GetButtonNotes() const override { return m_buttonNotes; }
    const std::vector<LongButtonNoteInfo>& GetLongButtonNotes() const override { return m_longButtonNotes; }
    const std::vector<TumamiInfo>& GetTumamiNotes() const override { return m_tumamiNotes; }
    const std::vector<BpmInfo>& GetBpmInfos() const override { return m_bpmInfos; }
    const std::vector<MeasureLineInfo>& GetMeasureLines() const override { return m_measureLines; }
    const std::vector<BeatLineInfo>& GetBeatLines() const override { return m_beatLines; }
    float GetEndTime() const override { return m_endTime; }
    const std::vector<TiltModeInfo>& GetTiltModes() const override { return m_tiltModes; }
    const std::vector<CameraEventInfo>& GetCameraEvents() const override { return m_cameraEvents; }
    const std::vector<TiltCurve>& GetTiltCurves() const override { return m_tiltCurves; }
    const std::vector<BarLineInfo>& GetBarLines() const override { return m_barLines; }
    const std::vector<TimeRange>& GetHiddenBarRanges() const override { return m_hiddenBarRanges; }
    const FumenControlEvents& GetControlEvents() const override { return m_controlEvents; }
    // Counts chips only; long notes have their own count. The signed size matches the return type
    // without a cast.
    int64_t GetNoteCount() const override { return std::ssize(m_buttonNotes); }
    int64_t GetLongNoteCount() const override { return std::ssize(m_longButtonNotes); }
    int64_t GetObjectCount() const override { return GetNoteCount() + GetLongNoteCount(); }
    float GetMainBpm() const override;

private:
    using Chart = NYLTYPES::NylData;

    // build_timing.cpp
    void BuildMeasureLines(const Chart& chart, const ChartClock& clock);
    // Adds one segment per tempo row, then lets manual speed rows insert more, so the list can be
    // longer than the chart's.
    void BuildBpmInfos(const Chart& chart);
    void BuildBarLines(const Chart& chart);
    // Reads m_measureLines, which must already be filled.
    void BuildHiddenBarRanges(const Chart& chart);

    // build_notes.cpp
    void BuildButtonNotes(const Chart& chart, const ChartClock& clock);
    void BuildTumamiNotes(const Chart& chart);

    // build_controls.cpp
    void BuildTiltModes(const Chart& chart);
    void BuildCameraEvents(const Chart& chart, const ChartClock& clock);
    void BuildTiltCurves(const Chart& chart, const ChartClock& clock);
    void BuildControlEvents(const Chart& chart, const ChartClock& clock);
    void BuildPreEffectLineOffRanges(const Chart& chart, const ChartClock& clock);

    // build_effects.cpp
    void BuildLayerEffects(const Chart& chart);
    void BuildCrewMotions(const Chart& chart);
    void BuildPostEffects(const Chart& chart, const ChartClock& clock);

    std::vector<ButtonNoteInfo> m_buttonNotes;
    std::vector<LongButtonNoteInfo> m_longButtonNotes;
    std::vector<TumamiInfo> m_tumamiNotes;
    // GetMainBpm and the record's meaning both let a segment last until the next element, so a
    // change to the order changes the durations.
    std::vector<BpmInfo> m_bpmInfos;
    // Element i belongs to measure i + 1, without gaps; hidden ranges find their times by that
    // position.
    std::vector<MeasureLineInfo> m_measureLines;
    // Each index equals the position in the list, so the count runs on across measures: after one
    // measure of four beats, the next starts at 4.
    std::vector<BeatLineInfo> m_beatLines;
    // Set ahead of the build steps. It closes the last tempo segment in GetMainBpm.
    float m_endTime = 0.0f;
    std::vector<TiltModeInfo> m_tiltModes;
    std::vector<CameraEventInfo> m_cameraEvents;
    std::vector<TiltCurve> m_tiltCurves;
    // These keep the record's default index of -1, as only the time is filled in.
    std::vector<BarLineInfo> m_barLines;
    // An end of kOpenEnd marks a range whose end measure has no line.
    std::vector<TimeRange> m_hiddenBarRanges;
    FumenControlEvents m_controlEvents;
};

}  // namespace Game
