#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

/// One thing to do to a background layer. A step whose clip the layer lacks is skipped.
struct LayerStep {
    enum class Op {
        Stop,           ///< stop the layer and hide it
        Start,          ///< play the layer at rate 1 and show it
        SetRate,        ///< play the layer at `rate`
        RewindRoot,     ///< the root clip plays on from frame 0, with its children if `recursive`
        RootLabel,      ///< the root clip plays on from label `name`, with its children if `recursive`
        ClipLabel,      ///< `clip` alone plays on from label `name`
        PlayClip,       ///< `clip` plays, with its children
        ShowClip,       ///< show `clip`
        HideClip,       ///< hide `clip`
        ShowEveryClip,  ///< show every clip named `clip`
        HideEveryClip,  ///< hide every clip named `clip`
        SwapSymbol,     ///< `clip` shows symbol `name` of kLayerEffectSymbolPackage, if that is loaded
        SetTexture,     ///< every clip named `clip` shows the texture `name`
    };

    Op op = Op::Stop;
    std::string clip{};  ///< "/" separates nested clips
    std::string name{};
    bool recursive = false;
    float rate = 1.0f;

    bool operator==(const LayerStep&) const = default;
};

/// Steps in the order in which the view carries them out; never empty.
using LayerAction = std::vector<LayerStep>;

/// The graphics package that Op::SwapSymbol takes its symbols from.
inline constexpr uint32_t kLayerEffectSymbolPackage = 404;

/// The `targetLayer` of the main background; 1 to 3 are the EX background's layers.
inline constexpr uint32_t kMainBackgroundLayer = 0;

struct LayerEffectEvent {
    float time = 0.0f;
    uint32_t targetLayer = kMainBackgroundLayer;
    LayerAction action;
};

/// The frame label that an effect number plays; empty outside 3 to 70.
std::string_view GetLayerEffectLabel(int32_t number);

/// The events of an "EXBG" row: one, or two for the effects that drive two layers.
std::vector<LayerEffectEvent> MakeLayerEffectEvents(float time, int32_t number, bool recursive);

/// The event of an "EXBGTEX" row.
LayerEffectEvent MakeLayerTextureEvent(float time, int32_t number, int32_t formatKey);

}  // namespace Game
