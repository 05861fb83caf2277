#pragma once

#include <array>
#include <cstdint>

#include "host/ulm/system.h"
#include "scene/test_menu/qc/qc_outputs.h"

namespace QCTestSpace {

/// The rows of the QC monitor that the cursor visits, in their order.
enum class QcRow : int {
    AllLed = 0,
    FirstChannel = 1,
    CardReader = 11,
    FirstLamp = 12,
    CoinBlocker = 19,
    SoundSelect = 20,
    SoundVolume = 21,
    WooferVolume = 22,
    HeadphoneVolume = 23,
    SoundMute = 24,
    WooferMute = 25,
    HeadphoneMute = 26,
    DisplayMode = 27,
    CardRead = 28,
};
inline constexpr int kQcRowCount = 29;

/// The three outputs of the sound rows: speakers, woofer, headphones.
inline constexpr int kSoundOutputCount = 3;
inline constexpr int kKnobCount = 4;
inline constexpr int kMaxKnobAccumulator = 80;
inline constexpr int kSoundTrackCount = 3;
inline constexpr int kDisplayPatternCount = 4;

/// What the operator has set on the QC monitor, apart from the devices.
struct QcSettings {
    int cursor = 0;
    QcOutputRows outputs;
    /// Drawn frames, by which AUTO and FLASH step.
    std::uint32_t ledFrames = 0;
    bool coinBlockerOpen = false;
    /// 0 is OFF, then TRACK1 to TRACK3.
    int soundSelect = 0;
    std::array<int, kSoundOutputCount> volumes{};
    std::array<bool, kSoundOutputCount> mutes{};
    int displayPattern = 0;
    std::array<int, kKnobCount> knobs{};
};

/// Turns a knob's accumulator, which runs round from 80 to 0 and back.
int TurnKnobAccumulator(int value, int delta);
/// Moves the cursor one row down or up, round the ends.
int MoveQcCursor(int cursor, int direction);
/// What the change of the row under the cursor does to the settings; `volumeStep` is for the volume rows. The devices
/// are the page's to follow.
void ChangeQcRow(QcSettings& settings, int volumeStep);
/// The share of the tests that were answered, in whole percent; 0 before any was sent.
int ReachablePercent(const KeepAliveTestResult::Hop& hop);
bool AllReachable(const KeepAliveTestResult& result);

}  // namespace QCTestSpace
