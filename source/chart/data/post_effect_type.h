#pragma once

#include <cstdint>

namespace NYLTYPES {

/// What a "#POSTEFFECT" row does. Charts spell the types like these names.
enum class PostEffectType : int32_t {
    ChromaticAberration = 0,
    ColorConversion = 1,
    RadicalBlur = 2,
    SimpleNoise = 3,
    CrtMonitorEffect = 4,
    LuminousEffect = 5,
    SetFrameLabel = 6,
    RandomShake = 7,
};

}  // namespace NYLTYPES
