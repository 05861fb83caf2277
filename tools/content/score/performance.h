#pragma once

#include "tools/content/score/score.h"
#include "tools/content/synth/audio.h"

namespace content {

/// The whole score, mastered to a level in decibels and limited to a ceiling (mastering.h), with time to ring out.
/// Tick 0 is the first frame.
Audio Perform(const Score& score, double level, float ceiling);

/// The ticks from `from` up to `to` as a loop without a seam, mastered as `Perform` does.
Audio PerformLoop(const Score& score, int from, int to, double level, float ceiling);

}  // namespace content
