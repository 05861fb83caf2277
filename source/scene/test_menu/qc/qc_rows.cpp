/*
 * Holds the rules by which the QC monitor's settings change, working on values alone and calling
 * no device. The cursor chooses the row, and ChangeQcRow alters the one setting that belongs to
 * it, keeping it in the range that the drawing code uses as an index.
 */
#include "scene/test_menu/qc/qc_rows.h"

#include <algorithm>

#include "io/volumes.h"

namespace QCTestSpace {
namespace {

constexpr std::int64_t kPercent = 100;

}  // namespace

int TurnKnobAccumulator(int value, int delta) {
    // An overshoot is not carried over: 79 + 5 gives 0, and 2 - 5 gives 80.
    value += delta;
    if (value < 0)
        return kMaxKnobAccumulator;
    if (value > kMaxKnobAccumulator)
        return 0;
    return value;
}

int MoveQcCursor(int cursor, int direction) {
    // Adding the count keeps the remainder from going negative: up from row 0 is (0 - 1 + 29) % 29
    // = 28.
    return (cursor + direction + kQcRowCount) % kQcRowCount;
}

// CardRead matches no branch, as the settings have no field for it.
void ChangeQcRow(QcSettings& settings, int volumeStep) {
    const int row = settings.cursor;
    const auto next = [](auto value, int count) {
        return static_cast<decltype(value)>((static_cast<int>(value) + 1) % count);
    };
    QcOutputRows& outputs = settings.outputs;
    const int firstChannel = static_cast<int>(QcRow::FirstChannel);
    const int firstLamp = static_cast<int>(QcRow::FirstLamp);
    const int firstVolume = static_cast<int>(QcRow::SoundVolume);
    const int firstMute = static_cast<int>(QcRow::SoundMute);
    if (row == static_cast<int>(QcRow::AllLed)) {
        outputs.mode = next(outputs.mode, kAllLedModeCount);
        // Lets the new mode begin at its first step.
        settings.ledFrames = 0;
    } else if (row >= firstChannel && row < firstChannel + kLedChannelCount) {
        // Lasts only in Free and Game; in the other modes the next StepOutputs overwrites it.
        LedColor& color = outputs.channels[row - firstChannel];
        color = next(color, kLedColorCount);
    } else if (row == static_cast<int>(QcRow::CardReader)) {
        outputs.reader = next(outputs.reader, kLedColorCount);
    } else if (row >= firstLamp && row < firstLamp + kLampCount) {
        outputs.lamps[row - firstLamp] = !outputs.lamps[row - firstLamp];
    } else if (row == static_cast<int>(QcRow::CoinBlocker)) {
        settings.coinBlockerOpen = !settings.coinBlockerOpen;
    } else if (row == static_cast<int>(QcRow::SoundSelect)) {
        settings.soundSelect = (settings.soundSelect + 1) % (kSoundTrackCount + 1);
    } else if (row >= firstVolume && row < firstVolume + kSoundOutputCount) {
        int& volume = settings.volumes[row - firstVolume];
        // Volumes stop at the ends, unlike the other rows, which run round.
        volume = std::clamp(volume + volumeStep, 0, IOUtility::kMaxOutputVolume);
    } else if (row >= firstMute && row < firstMute + kSoundOutputCount) {
        settings.mutes[row - firstMute] = !settings.mutes[row - firstMute];
    } else if (row == static_cast<int>(QcRow::DisplayMode)) {
        settings.displayPattern = (settings.displayPattern + 1) % kDisplayPatternCount;
    }
}

int ReachablePercent(const KeepAliveTestResult::Hop& hop) {
    if (hop.sent == 0)
        return 0;
    // The fraction is cut off, so 2 of 3 gives 66 and 100 needs every answer.
    return static_cast<int>(static_cast<float>(hop.answered) / static_cast<float>(hop.sent) * kPercent);
}

bool AllReachable(const KeepAliveTestResult& result) {
    return result.router.reachable && result.center.reachable && result.server.reachable;
}

}  // namespace QCTestSpace
