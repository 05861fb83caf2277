#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/data/post_effect_type.h"
#include "chart/model/crew_motions.h"
#include "chart/model/fumen_records.h"
#include "chart/model/layer_effects.h"

// What a chart tells the views besides its notes. Times are in seconds. Indices come from the chart
// unchecked: the view that uses one checks it.
namespace Game {

/// A value that moves from `startValue` to `endValue`; `curve` (0 to 15) says how.
struct CurveEventInfo {
    uint32_t curve = 0;
    float start = 0.0f;
    float end = 0.0f;
    float startValue = 0.0f;
    float endValue = 0.0f;
};

/// The main background changes to another tunnel.
struct SideBgEventInfo {
    float start = 0.0f;
    float duration = 0.0f;
    uint32_t tunnelIndex = 0;
    uint32_t transition = 0;
};

struct SoundEffectEventInfo {
    float time = 0.0f;
    uint32_t soundIndex = 0;
    int32_t bank = 0;
    float volume = 1.0f;
    bool isNavigatorVoice = false;
};

enum class LaneColorTarget : int32_t { ClearColor = 0, Lanes = 1 };

struct LaneColorEventInfo {
    float time = 0.0f;
    LaneColorTarget target = LaneColorTarget::ClearColor;
    uint32_t color = 0;  ///< 0xAARRGGBB
};

/// One monitor of a monitor-wall background makes a move.
struct ApcEventInfo {
    float time = 0.0f;
    int32_t monitor = 0;
    int32_t transition = 0;
};

/// The cabinet frame changes its design.
struct QorvanEventInfo {
    float time = 0.0f;
    std::optional<uint32_t> frameId;
    bool useOwnFrame = false;  ///< back to the player's own, whatever `frameId` says
};

/// A command for the HUD's frame.
struct FrameEventInfo {
    float time = 0.0f;
    int32_t code = 0;
};

struct PostEffectEvent {
    int32_t id = 0;  ///< which of the post-effect view's sets
    NYLTYPES::PostEffectType type = NYLTYPES::PostEffectType::ChromaticAberration;
    int32_t param = 0;  ///< which effect of that type in the set; for a label or a shake, which layer
    std::string text;   ///< the parameter's name, or the frame label
    float start = 0.0f;
    float end = 0.0f;
    float value1 = 0.0f;  ///< at `start`
    float value2 = 0.0f;  ///< at `end`
};

/// A label group of a background layer jumps to one of its labels.
struct ExmcLabelEventInfo {
    float time = 0.0f;
    int32_t layer = 0;  ///< 0 is the main background, from 1 the EX layers
    uint32_t entry = 0;
    uint32_t labelIndex = 0;
};

/// A clip of a background layer is moved between two labels.
struct ExmcParamEventInfo {
    int32_t layer = 0;  ///< 0 is the main background, from 1 the EX layers
    uint32_t entry = 0;
    uint32_t curve = 0;
    float start = 0.0f;
    float end = 0.0f;
    float startValue = 0.0f;
    float endValue = 0.0f;
};

struct RenderPresetEventInfo {
    float time = 0.0f;
    uint32_t preset = 0;
};

/// Every list is in the order of the chart's rows, which need not be the order of their times.
struct FumenControlEvents {
    std::vector<CurveEventInfo> bilRotZEvents;
    std::vector<LayerEffectEvent> layerEffects;
    std::vector<SideBgEventInfo> sideBgEvents;
    std::vector<SoundEffectEventInfo> soundEffects;
    std::vector<CrewMotionEvent> crewMotions;
    std::vector<CurveEventInfo> laneYEvents;
    std::vector<CurveEventInfo> morphing2Events;
    std::vector<LaneColorEventInfo> laneColors;
    std::vector<ApcEventInfo> apcEvents;
    std::vector<QorvanEventInfo> qorvanEvents;
    std::vector<FrameEventInfo> frameEvents;
    std::vector<PostEffectEvent> postEffects;
    std::vector<TimeRange> preEffectLineOffRanges;
    std::vector<ExmcLabelEventInfo> exmcLabels;
    std::vector<ExmcParamEventInfo> exmcParams;
    std::vector<RenderPresetEventInfo> renderPresets;
};

}  // namespace Game
