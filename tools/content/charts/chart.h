#pragma once

#include <optional>
#include <string>
#include <vector>

namespace content {

enum Hand : int { kLeft, kRight };
inline constexpr Hand kHands[] = {kLeft, kRight};

constexpr Hand Other(Hand hand) {
    return hand == kLeft ? kRight : kLeft;
}

/// From left to right, as the chart's tracks are.
enum Lane : int { kFxL, kBtA, kBtB, kBtC, kBtD, kFxR };
inline constexpr int kLaneCount = 6;

constexpr Hand HandOf(Lane lane) {
    return lane <= kBtB ? kLeft : kRight;
}
constexpr Lane Mirrored(Lane lane) {
    return static_cast<Lane>(kFxR - lane);
}
/// The hand's counterpart of a lane of the left hand.
constexpr Lane OnSide(Hand hand, Lane leftLane) {
    return hand == kLeft ? leftLane : Mirrored(leftLane);
}
constexpr bool IsFx(Lane lane) {
    return lane == kFxL || lane == kFxR;
}

/// The chart file formats that are written: the newest, and the oldest that the game reads in full, for old charts.
inline constexpr int kNewestFormat = 12;
inline constexpr int kOldFormat = 9;

/// The chart file counts the effects of FX holds from here.
inline constexpr int kFirstEffectNumber = 2;

struct Button {
    int tick = 0;
    int length = 0;  ///< 0 for a chip.
    Lane lane = kBtA;
    int effect = 0;  ///< An FX hold's effect or an FX chip's sample, as the chart file counts them.
};

/// Two corners at one tick make a slam.
struct Corner {
    int tick = 0;
    double place = 0;    ///< From the left edge, 0, to the right, 1.
    int spin = 0;        ///< The type of rotation that a slam from here starts, as the chart file numbers them.
    int spinLength = 0;  ///< In beats, or tenths of a beat for the types that count so; 0 for the type's own.
};

struct Laser {
    Hand hand = kLeft;
    std::vector<Corner> corners;
    bool isWide = false;
    int filter = 0;
    std::optional<int> drivenEffect;  ///< The FX effect that the knob plays in place of a filter.
};

/// The mode column of a special control: its values ramp linearly from the first, unless it is a sound in the
/// navigator's voice; a camera or lane curve can instead ramp from where it stands.
enum ControlMode : int { kFromCurrent = 0, kNavigatorVoiceMode = 1, kLinearRamp = 2 };

/// A row of camera, lane or background movement.
struct Control {
    int tick = 0;
    int length = 0;
    std::string name;
    std::string values;
    ControlMode mode = kLinearRamp;
};

/// A command to one of the background's sets of post effects.
struct PostEffectRow {
    int tick = 0;
    int length = 0;
    std::string values;  ///< type, set, effect, parameter or label, and the values at both ends
};

/// Lines of the chart's script language that move the notes starting within its ticks while they are drawn.
struct NoteScript {
    int tick = 0;
    int length = 0;
    std::vector<std::string> lines;
    bool onButtons = true;  ///< The four buttons.
    bool onFx = false;
    bool onLasers = false;  ///< The first point of each laser.
};

/// From its tick the lanes' tilt follows the lasers (0), bends further (1) or stays where it has gone (2).
struct TiltModeChange {
    int tick = 0;
    int mode = 0;
};

struct Chart {
    std::vector<Button> buttons;  ///< By tick.
    std::vector<Laser> lasers;    ///< By their first tick.
    std::vector<Control> controls;
    std::vector<PostEffectRow> postEffects;
    std::vector<NoteScript> scripts;
    std::vector<TiltModeChange> tiltModes;
    bool stopsInBreaks = false;
    int format = kNewestFormat;
    int fineTicks = 1;  ///< How many of the file's ticks make one of the score's, for a finer beat resolution.
};

}  // namespace content
