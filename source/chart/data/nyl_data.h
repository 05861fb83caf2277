#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/data/effect_definitions.h"
#include "chart/data/effect_timeline.h"
#include "chart/data/event_pos.h"
#include "chart/data/post_effect_type.h"
#include "chart/data/sp_control.h"

namespace NylScript {
class Script;
}

namespace NYLTYPES {

/// A time signature that starts at `pos`.
struct BeatInfo {
    EventPos pos;
    int32_t numerator = 0;
    int32_t denominator = 0;
};

struct BpmInfo {
    EventPos pos;
    float bpm = 0.0f;
    int32_t unit = 0;   ///< the column after the tempo, by custom 4
    bool stop = false;  ///< the row ends in "-": the lanes stand still
};

struct TiltInfo {
    EventPos pos;
    int32_t mode = 0;
};

/// Reverb rows are not timed: `pos` holds only measure, beat and tick.
struct ReverbParam {
    EventPos pos;
    std::array<float, 4> values{};
};

struct LyricInfo {
    EventPos pos;
    int32_t kind = 0;
    std::string text;
};

/// A row of "#SPCONTROLER". A ramp goes from the first value to the second in `duration` ticks.
struct SpControlInfo {
    EventPos pos;
    SpControlType controlType = SpControlType::None;
    std::array<SpValue, 4> values{};
    int32_t duration = 0;
    int32_t option = 0;  ///< the row's mode column

    /// The shape of the ramp: the low four bits of the mode.
    uint32_t Curve() const { return static_cast<uint32_t>(option) & 0xFu; }
    bool Is(SpecialCommand command) const {
        return controlType == SpControlType::SpecialN && values[0].AsInt() == static_cast<int32_t>(command);
    }
};

/// A row of "#POSTEFFECT". It starts at `startMs` when it has one, else at `pos`.
struct PostEffectInfo {
    EventPos pos;
    std::optional<int32_t> startMs;
    std::optional<int32_t> durationMs;
    std::optional<int32_t> lengthTicks;
    int32_t target = 0;
    PostEffectType type = PostEffectType::ChromaticAberration;
    int32_t id = 0;
    int32_t param = 0;
    std::string text;
    float value1 = 0.0f;
    float value2 = 0.0f;
};

/// Measures whose lines are hidden, from `start` up to `end`.
struct BarOffRange {
    static constexpr uint32_t kOpenEnd = 0xFFFF;

    uint32_t start = 0;
    uint32_t end = kOpenEnd;

    bool operator==(const BarOffRange&) const = default;
};

/// A row may hold any other number, which makes a point inside the segment too.
enum class LaserPointKind : int32_t { Inner = 0, First = 1, Last = 2 };

struct LaserPoint {
    EventPos pos;
    float value = 0.0f;  ///< across the lane: 0 is the left edge, 1 the right
    LaserPointKind pointKind = LaserPointKind::Inner;
    int32_t shape = 0;   ///< how the lanes spin when the slam that starts here is hit
    int32_t effect = 0;  ///< the tab effect up to the next point
    int32_t rangeKey = 0;
    int32_t reserved = 0;
    int32_t flag = 0;
    int32_t parameter = 0;          ///< length of the spin
    int32_t tickStep = 0;           ///< between judgement ticks; 0 chooses it by the tempo
    SharedPositionList judgeTicks;  ///< up to the next point; null before format version 10
    std::vector<int32_t> scriptIds;
};

struct ButtonInfo {
    EventPos pos;
    int32_t length = 0;  ///< in ticks; 0 is a chip
    int32_t effect = 0;
    int32_t tickStep = 0;           ///< between judgement ticks; 0 chooses it by the tempo
    SharedPositionList judgeTicks;  ///< null before format version 10
    std::vector<int32_t> scriptIds;
};

struct TrackLane {
    std::vector<LaserPoint> lasers;
    std::vector<ButtonInfo> buttons;
};

/// Indices into NylData::tracks: "#TRACK1" is index 0.
enum TrackIndex : int {
    kTrackLeftLaser,
    kTrackFxL,
    kTrackBtA,
    kTrackBtB,
    kTrackBtC,
    kTrackBtD,
    kTrackFxR,
    kTrackRightLaser,
    kTrackSpareLaser,
    kTrackCount,
    /// "#TRACK AUTO TAB" rows live in the right laser's otherwise unused `buttons`.
    kTrackAutoTab = kTrackRightLaser,
};

enum class TrackKind : int32_t { None = -1, Laser = 0, Fx = 1, Button = 2 };

TrackKind GetTrackKind(int trackIndex);

/// One chart as its text describes it: a list per section, each in file order.
struct NylData {
    static constexpr uint32_t kDefaultResolution = 48;

    void Clear() { *this = NylData(); }

    int32_t formatVersion = 0;
    EventPos endPosition;
    uint32_t beatResolution = kDefaultResolution;  ///< ticks per quarter note

    std::vector<BeatInfo> beatInfos;
    std::vector<BpmInfo> bpmInfos;
    std::vector<TiltInfo> tiltModes;
    std::vector<TabEffectInfo> tabEffects;
    std::vector<FxEffectInfo> fxEffects;
    std::vector<TabParamAssign> tabParamAssigns;
    std::vector<ReverbParam> reverbParams;
    std::vector<LyricInfo> lyrics;
    std::vector<SpControlInfo> spControls;
    std::vector<PostEffectInfo> postEffects;
    std::vector<BarOffRange> barOffRanges;
    std::map<int32_t, std::shared_ptr<const NylScript::Script>> scripts;
    std::array<TrackLane, kTrackCount> tracks;

    EffectTimeline effectTimeline;
};

}  // namespace NYLTYPES
