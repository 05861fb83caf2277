#pragma once

#include "io/led/tape.h"

// What the LED patterns show on the tapes. Each Run… draws the whole block anew.
namespace IOUtility::Led::WLK {

void ClearChannels(WLKLed& block);

/// Swells and fades every pi seconds; `ticks` counts 1/120 s.
void RunBreathing(WLKLed& block, int ticks);
/// A beat that has died away when `progress` reaches 1.
void RunPulse(WLKLed& block, float progress);
/// A new hue every frame, dimming and shrinking to nothing as `progress` goes to 1.
void RunHueFlash(WLKLed& block, float progress);

void DrawCalmScene(WLKLed& block, float level);
void DrawBreathingLayer(WLKLed& block, float level);
void DrawPulseLayer(WLKLed& block, float level);

}  // namespace IOUtility::Led::WLK
