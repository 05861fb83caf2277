#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The play options that the option select offers, where each is stored, and how a knob changes it.

enum class OptionKind : std::int32_t {
    RateStyle = 0,
    HeadphoneVolume = 1,
    LaneSpeed = 2,
    TimingSound = 3,
    TimingGraphics = 4,
    EarlyLateStyle = 5,
    MillisecondStyle = 6,
    EarlyLatePosition = 7,
    LanePreview = 8,
    SystemVoice = 9,
    CrossLink = 10,
    HalvorinEffect = 11,
    LineColorLeft = 12,
    LineColorRight = 13,
    RandomMirror = 14,
    PremiumChallenge = 15,
    SCritical = 16,
    EarlyLateColor = 17,
    Background = 18,
    Rank = 19,
    ScoreStyle = 20,
    Target = 21,
};

namespace ui {

inline constexpr int kOptionKindCount = 22;

struct OptionBounds {
    int lowest = 0;
    int highest = 0;
};

/// The names of one kind's panel and texts.
struct OptionNames {
    std::string_view panel;
    std::string_view texture;      ///< Of its description picture.
    std::string_view information;  ///< The symbol of the information clip; empty when the picture goes in place.
};

/// The kinds on offer in this play, in the order of the panels. `withLanePreview` when the owner has one.
std::vector<OptionKind> GetOfferedOptionKinds(bool withLanePreview);
OptionNames GetOptionNames(OptionKind kind);

/// The value as the option select counts it: an item index, a step or a speed.
int GetOptionValue(OptionKind kind);
OptionBounds GetOptionBounds(OptionKind kind);

}  // namespace ui

/// Stores at once. False when nothing could be stored, as for the headphones while they still ramp.
bool ApplyOptionValue(OptionKind kind, int value);

namespace ui {

/// The new value for a knob's ticks; the lane speed moves ten times as fast once the recent ticks sum past 2.
class OptionValueCalculator {
public:
    int CalcOptionValue(OptionKind kind, int current, OptionBounds bounds, int delta);
    /// Frames over which fast turning of the lane speed is seen: a tenth of a second.
    void SetWindow(std::size_t frames) { m_window = frames; }

private:
    std::vector<int> m_laneSpeedTicks;
    std::size_t m_window = 6;
};

}  // namespace ui
