/*
 * Composes the frames that the LED patterns show on the tapes. RunBreathing and RunPulse clear the
 * block, lay down the calm scene and draw their own layer over it; that order matters, because
 * several stretches add to or mix with what is already there. RunHueFlash fills the tapes with one
 * hue instead. The frames follow from the tick or progress passed in, except for the flash's hue,
 * which is kept in the block.
 */
#include "io/led/tape_effects.h"

#include <algorithm>
#include <cmath>

namespace IOUtility::Led::WLK {
namespace {

constexpr Color kPink = {1, 0, 0.7F, 1};
constexpr Color kPurple = {0.7F, 0, 1, 1};
constexpr Color kAzure = {0, 0.8F, 1, 1};
constexpr Color kRose = {1, 0, 0.5F, 1};

// Where the long tapes turn their corners, as fractions of their lengths.
constexpr float kTape0Corners[] = {0.2972973F, 0.6081081F, 0.8108108F};
constexpr float kTape5Corners[] = {0.2736842F, 0.58947366F, 0.85263157F};
constexpr float kTape9Corners[] = {0.4651163F, 0.55813956F};

constexpr float kSecondsPerTick = 0.008333334F;
// Twenty frames go once round the hues.
constexpr float kFlashHueStep = 0.05F;

/// The two long side tapes: cyan at one end, purple at the other, white in the middle.
void DrawWings(WLKLed& block, Blend blend, float level) {
    const Color white = kWhite.Dimmed(level);
    for (const int tape : {3, 4}) {
        DrawLinearGradient(block.channels[tape], {0, 0.5F, blend, kCyan.Dimmed(level), white}, 0, 1);
        DrawLinearGradient(block.channels[tape], {1, 0.5F, blend, kPurple.Dimmed(level), white}, 0, 0.8F);
    }
}

/// A short tape that is white over `level` of its length, and fades from there to cyan at its other end.
void DrawLevelBar(Channel& channel, bool reversed, float level, float peak) {
    const float brightness = 0.4F * (level + 1);
    const Color cyan = kCyan.Dimmed(brightness);
    const Color white = kWhite.Dimmed(brightness);
    const float start = reversed ? 1 : 0;
    // At level 0.2 the white covers 0.8 to 1, or 0 to 0.2 when reversed. At level 1 the fading
    // stretch is empty and the whole tape is white.
    const float edge = reversed ? level : 1 - level;
    DrawLinearGradient(channel, {start, edge, Blend::Copy, cyan, white}, 0, peak);
    DrawLinearGradient(channel, {edge, 1 - start, Blend::Copy, cyan, white}, 1, 1);
}

float Remaining(float progress) {
    return std::clamp(1 - progress, 0.0F, 1.0F);
}

}  // namespace

void ClearChannels(WLKLed& block) {
    FillAllChannels(block, kBlack);
}

void RunBreathing(WLKLed& block, int ticks) {
    ClearChannels(block);
    // The swell rises from 0 to 1 in about 188 ticks, pi / 2 seconds, and taking the magnitude
    // turns the sine's negative half into another swell.
    const float swell = std::abs(std::sin(static_cast<float>(ticks) * kSecondsPerTick));
    DrawCalmScene(block, swell);
    DrawBreathingLayer(block, swell * 0.35F + 0.2F);
}

void RunPulse(WLKLed& block, float progress) {
    ClearChannels(block);
    if (progress < 0)
        return;
    DrawCalmScene(block, 0.5F);
    // The level falls from 1 at the start to 0.2 at progress 1, and stays there afterwards.
    DrawPulseLayer(block, Remaining(progress) * 0.8F + 0.2F);
}

void RunHueFlash(WLKLed& block, float progress) {
    ClearChannels(block);
    if (progress < 0)
        return;
    block.flashHue = std::fmod(block.flashHue + kFlashHueStep, 1.0F);
    const float value = Remaining(progress);
    FillAllChannels(block, HsvToRgb(block.flashHue, 1, value, 1));
    for (Channel& channel : block.channels) {
        // With 50 LEDs and a value of 0.5 this is 25.05, so LEDs 0 to 24 stay lit. The small
        // addition makes up for a product rounded to just below a whole LED; at full value
        // ToLedIndex holds the result to the size and nothing is cleared.
        const std::size_t lit = ToLedIndex(channel, static_cast<float>(channel.size()) * (value + 0.001F));
        std::ranges::fill(std::span(channel).subspan(lit), kClear);
    }
}

// Tape 0 is added to, so it must have been cleared before. Tapes 1 to 4, 6 and 7 are left to the
// layer that follows.
void DrawCalmScene(WLKLed& block, float level) {
    Channels& tapes = block.channels;
    const Color cyan = kCyan.Dimmed(level);
    const Color white = kWhite.Dimmed(level);

    const auto veil = [&](float a, float b) { return Gradient{a, b, Blend::Mix, kCyan * level, kWhite * level}; };
    DrawRainbow(tapes[0], Blend::Add, 0.4F, 0.6F);
    // The four stretches meet at equal shares: white at the first and third corners, cyan at the
    // second and at both ends.
    DrawSineGradient(tapes[0], veil(kTape0Corners[1], kTape0Corners[0]), 0, 1);
    DrawSineGradient(tapes[0], veil(kTape0Corners[0], 0), 1, 0);
    DrawSineGradient(tapes[0], veil(kTape0Corners[1], kTape0Corners[2]), 0, 1);
    DrawSineGradient(tapes[0], veil(kTape0Corners[2], 1), 1, 0);

    DrawRainbow(tapes[5], Blend::Copy, 0.4F, 0.4F);

    DrawRamp(tapes[8], {0, 0.5F, Blend::Mix, white, cyan}, 1);
    // White is reached early, at about 0.92 of the tape: 0.5 + 0.5 / 1.2.
    DrawRamp(tapes[8], {0.5F, 1, Blend::Mix, cyan, white}, 1.2F);

    DrawRainbow(tapes[9], Blend::Copy, 0.3F, 0.5F);
    DrawSineGradient(tapes[9], {kTape9Corners[1], 1, Blend::Mix, white, cyan}, 0, 1);
    DrawSineGradient(tapes[9], {kTape9Corners[0], 0, Blend::Mix, white, cyan}, 0, 1);
    // A steady phase of 0.5 gives the sine of 45 degrees, so the stretch is about 0.71 cyan
    // throughout.
    DrawSineGradient(tapes[9], {kTape9Corners[0], kTape9Corners[1], Blend::Mix, white, cyan}, 0.5F, 0.5F);
}

void DrawBreathingLayer(WLKLed& block, float level) {
    Channels& tapes = block.channels;
    DrawWings(block, Blend::Add, 0.8F * level + 0.2F);

    const Color glow = kCyan.Dimmed(0.7F * level);
    DrawLinearGradient(tapes[5], {0, kTape5Corners[0], Blend::AddWeighted, kClear, glow}, 0.5F, 1);
    DrawSineGradient(tapes[5], {kTape5Corners[0], kTape5Corners[1], Blend::AddWeighted, glow, glow}, 1, 0);
    DrawLinearGradient(tapes[5], {kTape5Corners[1], kTape5Corners[2], Blend::AddWeighted, kClear, glow}, 1, 0.5F);
    DrawSineGradient(tapes[5], {kTape5Corners[2], 1, Blend::Mix, glow, glow}, 0, 1);

    const Color cyan = kCyan.Dimmed(level);
    const Color white = kWhite.Dimmed(level);
    DrawLinearGradient(tapes[1], {1, 0.5F, Blend::Copy, white, cyan}, 0, 1);
    DrawLinearGradient(tapes[1], {0, 0.5F, Blend::Copy, white, cyan}, 0, 1);
    // Starting at -0.5 keeps the outer sixth of the tape white before the fade begins.
    DrawLinearGradient(tapes[2], {1, 0.5F, Blend::Copy, white, cyan}, -0.5F, 1);
    DrawLinearGradient(tapes[2], {0, 0.5F, Blend::Copy, white, cyan}, 0, 1);

    const auto paleCyan = [level](float red) { return Color{red * level, level, level, 1}; };
    DrawRamp(tapes[7], {0, 0.2F, Blend::Copy, paleCyan(0.5F), white}, 1);
    DrawRamp(tapes[7], {0.2F, 0.7F, Blend::Copy, white, cyan}, 1);
    DrawRamp(tapes[7], {0.7F, 1, Blend::Copy, cyan, paleCyan(0.7F)}, 1);
    DrawRamp(tapes[6], {0, 0.3F, Blend::Copy, paleCyan(0.3F), cyan}, 1);
    DrawRamp(tapes[6], {0.3F, 0.8F, Blend::Copy, cyan, white}, 1);
    DrawRamp(tapes[6], {0.8F, 1, Blend::Copy, white, paleCyan(0.3F)}, 1);
}

void DrawPulseLayer(WLKLed& block, float level) {
    Channels& tapes = block.channels;
    DrawWings(block, Blend::Copy, 0.6F * level + 0.2F);

    DrawLevelBar(tapes[1], false, level, 1);
    DrawLevelBar(tapes[2], true, level, 1);
    DrawLevelBar(tapes[6], false, level, 0.9F);
    DrawLevelBar(tapes[7], true, level, 0.9F);

    // With Mix the alpha is the cover: as the level falls from 1 to 0.2, more of the rainbow below
    // shows through.
    const Color azure = kAzure.WithAlpha(level);
    const Color rose = kRose.WithAlpha(level);
    DrawLinearGradient(tapes[5], {0, kTape5Corners[0], Blend::Mix, kClear, rose}, 0.5F, 1);
    DrawSineGradient(tapes[5], {kTape5Corners[0], kTape5Corners[1], Blend::Mix, azure, rose}, 1, 0);
    DrawLinearGradient(tapes[5], {kTape5Corners[1], kTape5Corners[2], Blend::Mix, kClear, azure}, 1, 0.5F);
    DrawSineGradient(tapes[5], {kTape5Corners[2], 1, Blend::Mix, azure, rose}, 0, 1);

    // Goes over the wings drawn above: at level 1 it hides them, at 0.2 they keep four fifths.
    for (const int tape : {3, 4})
        DrawRamp(tapes[tape], {0, 1, Blend::Mix, kWhite.WithAlpha(level), kPink.WithAlpha(level)}, 1);
}

}  // namespace IOUtility::Led::WLK
