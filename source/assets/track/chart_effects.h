#pragma once

#include <memory>

#include "chart/data/nyl_data.h"
#include "sound/rfx/generator.h"

/// A generator that knows the chart's effects under their positions in its lists. Before format version 6 an FX
/// effect has one pass, of one of the first nine kinds, and the knobs drive none of its parameters.
std::shared_ptr<QZSoundLibRfx::CRfxEffectedAudioGenerator> CreateChartEffectGenerator(const NYLTYPES::NylData& chart);

namespace assets {

/// A chart's timeline as the generator takes it.
QZSoundLibRfx::EffectTimeline ToRenderTimeline(const NYLTYPES::EffectTimeline& timeline);

}  // namespace assets
