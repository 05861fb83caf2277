#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "chart/model/control_events.h"
#include "chart/model/fumen_records.h"

namespace NYLTYPES {
struct NylData;
}

namespace Game {

/// A chart as gameplay reads it: in seconds, sorted and numbered. It never changes, so any thread
/// may read it; a reference stays valid while the model lives.
class IFumenData {
public:
    virtual ~IFumenData() = default;

    /// The three note lists are in play order: by time, then by lane or side.
    virtual const std::vector<ButtonNoteInfo>& GetButtonNotes() const = 0;
    virtual const std::vector<LongButtonNoteInfo>& GetLongButtonNotes() const = 0;
    virtual const std::vector<TumamiInfo>& GetTumamiNotes() const = 0;

    virtual const std::vector<BpmInfo>& GetBpmInfos() const = 0;
    virtual const std::vector<MeasureLineInfo>& GetMeasureLines() const = 0;
    virtual const std::vector<BeatLineInfo>& GetBeatLines() const = 0;
    virtual float GetEndTime() const = 0;

    virtual const std::vector<TiltModeInfo>& GetTiltModes() const = 0;
    virtual const std::vector<CameraEventInfo>& GetCameraEvents() const = 0;
    virtual const std::vector<TiltCurve>& GetTiltCurves() const = 0;
    virtual const std::vector<BarLineInfo>& GetBarLines() const = 0;
    virtual const std::vector<TimeRange>& GetHiddenBarRanges() const = 0;
    virtual const FumenControlEvents& GetControlEvents() const = 0;

    virtual int64_t GetNoteCount() const = 0;
    virtual int64_t GetLongNoteCount() const = 0;
    /// Chips and long notes; knob sections do not count.
    virtual int64_t GetObjectCount() const = 0;
    /// The tempo that the chart spends most time in, worked out on every call.
    virtual float GetMainBpm() const = 0;
};

/// The model of the chart file at a virtual path; empty when it cannot be read.
std::shared_ptr<IFumenData> LoadFumenData(std::string_view path);

/// The model of a parsed chart; never empty.
std::shared_ptr<IFumenData> MakeFumenData(const NYLTYPES::NylData& chart);

}  // namespace Game
