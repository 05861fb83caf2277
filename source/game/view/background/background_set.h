#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QZ2D {
class CLayer;
}

// What a play is drawn over. All of it is plain data, and each view takes its share of a copy.
namespace Game {

using BackgroundLayerCallback = std::function<void(QZ2D::CLayer*)>;

inline constexpr int kNoBackgroundPackage = -1;

struct BackgroundTunnelDesc {
    std::string texture{};
    int sides = 0;
    float roll = 0;  ///< degrees
    float scrollFactor = 0;
    float radius = 0;
    float ringSpacing = 0;

    bool operator==(const BackgroundTunnelDesc&) const = default;
};

/// The chart sends all of the clips to one of the labels.
struct BackgroundLabelGroup {
    std::vector<std::string> clips;
    std::vector<std::string> labels;
};

/// The chart moves the clip over as many frames as lie between the labels.
struct BackgroundFrameTween {
    std::string clip, from, to;
};

struct BackgroundClipPair {
    std::string outer, inner;
};

/// The main layer, which is layer 0 to a chart.
struct BackgroundDesc {
    int package = 0;
    float scale = 1;
    int verticalOffset = 0;
    bool centred = false;  ///< on the lane's far end, about which it then turns
    bool filter = false;
    std::uint32_t color = 0;  ///< ARGB, behind everything
    std::vector<BackgroundClipPair> clipPairs{};
    std::optional<BackgroundClipPair> knobClips{};  ///< left and right
    std::vector<std::string> clearClips{""};        ///< the empty name is the root clip
    BackgroundLayerCallback onCreate{};             ///< also on a restart; empty plays from frame 0
    std::string symbol = "bg_all";
    BackgroundLayerCallback onTrigger{};
    std::vector<BackgroundLabelGroup> labelGroups{};
    std::vector<BackgroundFrameTween> frameTweens{};
};

enum class BackgroundPlacement : std::uint32_t { Centred = 0, Anchored = 1, Own = 2 };

/// A further layer. Charts count them from 1.
struct BackgroundLayerDesc {
    int package = 0;
    float scale = 1;
    std::string symbol{};
    BackgroundPlacement placement = BackgroundPlacement::Own;
    int prioritySlot = 0;  ///< -1 takes `priority`
    bool tilt = false;
    bool visible = true;
    std::vector<std::string> clearClips{};
    std::optional<std::uint32_t> priority{};
    bool filter = false;
    std::vector<BackgroundLabelGroup> labelGroups{};
    std::vector<BackgroundFrameTween> frameTweens{};
    bool hideAtEnd = false;
    BackgroundLayerCallback onCreate{};
    BackgroundLayerCallback onTrigger{};
};

/// Charts count the figures from 0.
struct BackgroundCrewDesc {
    int crewId = 0;
    int prioritySlot = 0;
    float x = 540;
    float y = 960;
    bool visible = false;
};

enum class BackgroundEffect { ChromaticAberration, ColorConversion, RadicalBlur, Noise, CrtMonitor, Luminous };

/// A symbol of the main package whose clips show the captured picture, or that picture after a stage of the chain.
struct BackgroundCompositeDesc {
    struct StageClip {
        std::string clip;
        std::optional<std::uint32_t> stage;
    };

    std::string symbol;
    std::vector<std::string> capturedClips;
    std::vector<StageClip> stageClips;
};

struct BackgroundPostEffectDesc {
    std::vector<BackgroundEffect> chain;
    std::vector<BackgroundCompositeDesc> composites;
    std::optional<std::uint32_t> resultPriority;
    std::uint32_t fromPriority = 0;
    std::uint32_t toPriority = 0;
};

struct BackgroundSet {
    std::vector<BackgroundTunnelDesc> tunnels;
    BackgroundDesc main;
    std::vector<BackgroundLayerDesc> layers;
    std::vector<BackgroundCrewDesc> crews;
    std::vector<int> extraPackages;
    std::vector<BackgroundPostEffectDesc> postEffects;
};

/// The theme of that number, or theme 0.
BackgroundSet BuildBackgroundLayers(int number);
/// The special set 0, 1 or 2; theme 0 for any other id.
BackgroundSet GetBackgroundLayers(int specialId);
/// `zudaRozudPosition` counts from 1, and is 0 in any other play.
std::optional<int> GetSpecialBackgroundId(std::uint32_t musicId, std::uint32_t difficulty,
                                          std::uint32_t zudaRozudPosition);

inline BackgroundSet ChooseBackground(int number, std::optional<int> specialId) {
    return specialId ? GetBackgroundLayers(*specialId) : BuildBackgroundLayers(number);
}

}  // namespace Game
