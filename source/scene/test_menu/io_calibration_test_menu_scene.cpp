/*
 * Measures the raw range of both knobs and offers it to the settings menu as its working values.
 * StateFuncCalibration is both the idle menu, in step Reset, and the run itself, which goes
 * through four turning steps to Finish. Each frame of a turning step feeds m_trackers, and Finish
 * copies their limits to m_working and puts them in force. Only SaveValues changes the game data,
 * which is why OnDetach can go back to the stored range by applying it again.
 */
#include "scene/test_menu/io_calibration_test_menu_scene.h"

#include <limits>
#include <string>
#include <utility>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "qz2d/text/font_ex.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"
#include "scene/test_menu/settings_required.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using Turn = KnobRangeTracker::Turn;

constexpr const char* kCalibrationHelp[] = {"HOLD DOWN FX-L + FX-R = EXIT", "A/B BUTTON = SELECT ITEM",
                                            "START BUTTON = EXECUTE",       "TEST BUTTON = SELECT ITEM",
                                            "SERVICE BUTTON = EXECUTE",     nullptr};
constexpr const char* kKnobNames[] = {"ANALOG VOLUME L", "ANALOG VOLUME R"};
constexpr int kMenuY = 244;
constexpr int kRequiredTurns = 3;
constexpr int kRawShift = 6;
constexpr int kKnobValueX = 400;
constexpr int kBarX = 460;
constexpr int kBarWidth = 200;
constexpr int kBarHeight = 14;
constexpr int kMarkerWidth = 5;
constexpr int kMarkerOffset = 2;
constexpr int kCountX = 672;
constexpr int kRangeX = 812;
constexpr int kInstructionX = 350;
constexpr int kInstructionY = 245;
constexpr int kHintY = 270;
constexpr int kBounceMs = 500;
constexpr int kBouncePixels = 2;
constexpr int kSecondMs = 1000;
constexpr QZ2D::Priority kTextPriority = 40;
constexpr int kPrimitivePriority = 30;
constexpr int kPrimitiveBoxes = 1024;
// A double, so that dividing a reading by it in DrawKnob gives a fraction and not an integer.
constexpr double kRawRange = std::numeric_limits<std::uint16_t>::max();

struct Instruction {
    const char* english;
    const char* japanese;
};
// In the order of the four turning steps of RunStep, because OnDraw indexes this table by the
// step. A new step needs its text at the same place.
constexpr Instruction kInstructions[] = {
    {"Please turn the [c:0FF]VOL-L[/c] slowly [c:0FF]counterclockwise[/c] more than 3 times.",
     "[c:0FF]VOL-L[/c]をゆっくりと[c:0FF]反時計回り[/c]に３周以上回してください。"_sjis},
    {"Please turn the [c:0FF]VOL-L[/c] slowly [c:F08]clockwise[/c] more than 3 times.",
     "[c:0FF]VOL-L[/c]をゆっくりと[c:F08]時計回り[/c]に３周以上回してください。"_sjis},
    {"Please turn the [c:F08]VOL-R[/c] slowly [c:0FF]counterclockwise[/c] more than 3 times.",
     "[c:F08]VOL-R[/c]をゆっくりと[c:0FF]反時計回り[/c]に３周以上回してください。"_sjis},
    {"Please turn the [c:F08]VOL-R[/c] slowly [c:F08]clockwise[/c] more than 3 times.",
     "[c:F08]VOL-R[/c]をゆっくりと[c:F08]時計回り[/c]に３周以上回してください。"_sjis},
};
constexpr Instruction kHint = {"When [c:fff]COUNT=[/c][c:0F0]OK[/c] appears, please press the START button.",
                               "[c:fff]COUNT=[/c][c:0F0]OK[/c]となったらSTARTボタンを押してください。"_sjis};

// Taken from the raw history, a 16-bit reading, and not from GetAnalogKnobValue, which DrawKnob
// shows while no run is going on.
std::uint16_t RawReading(int knob) {
    return IO::GetDeviceHub().GetGameInput().GetRawHistory().knob[knob].current;
}

constexpr char kWhite[] = "[c:FFF]";
constexpr char kRed[] = "[c:F00]";
constexpr char kYellow[] = "[c:FF0]";

std::string Decorated(const std::string& text, const char* colour) {
    return std::string("[f:7]") + colour + "[sz:22]" + text;
}

void DrawDecorated(int x, int y, const std::string& text, const char* colour = kWhite) {
    FontEx::GetStaticFontSet().DrawText(static_cast<float>(x), static_cast<float>(y), kTextPriority,
                                        Decorated(text, colour));
}

const char* TextOf(const Instruction& instruction) {
    return platform::IsJapanRegion() ? instruction.japanese : instruction.english;
}

void SaveCalibration(const gamedata::IoCalibration& io) {
    ApplyIoCalibration(io);
    // A highest reading of 0 on the first input marks a cabinet without calibration. OnAttach
    // makes the same test to decide whether to start a run unasked, so the two must agree.
    SetCalibrationRequired(io.maximum[0] == 0);
}

}  // namespace

CIOCalibrationTestMenuScene::CIOCalibrationTestMenuScene()
    : m_itemTable{{
          {"CALIBRATION", &CIOCalibrationTestMenuScene::StateFuncCalibration, 0},
          {"", nullptr, ITEM_SPACER},
          {"FACTORY SETTINGS", &CIOCalibrationTestMenuScene::StateFuncFactory, 0},
          {"SAVE AND EXIT", &CIOCalibrationTestMenuScene::StateFuncSaveAndExit, 0},
          {"EXIT", &CIOCalibrationTestMenuScene::StateFuncExit, 0},
      }} {}

bool CIOCalibrationTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    StartPage("I/O CHECK", m_itemTable);
    SetCaption("CALIBRATION SETTINGS");
    // An uncalibrated cabinet begins measuring at once.
    m_startAtOnce = m_working.io.maximum[0] == 0;
    m_frames.Create(kPrimitivePriority, kPrimitiveBoxes);
    m_markers.Create(kPrimitivePriority, kPrimitiveBoxes);
    return true;
}

void CIOCalibrationTestMenuScene::OnDetach() {
    // A run that was not saved must not stay in force.
    ApplyIoCalibration(gamedata::GameData<CCabinetSettingGameData>().io);
    m_frames.Destroy();
    m_markers.Destroy();
    CBaseTestMenuScene::OnDetach();
}

KnobCalibrationValues CIOCalibrationTestMenuScene::ReadValues() const {
    return {gamedata::GameData<CCabinetSettingGameData>().io};
}

bool CIOCalibrationTestMenuScene::SaveValues(const KnobCalibrationValues& values) {
    gamedata::IoCalibration& io = gamedata::GameData<CCabinetSettingGameData>().io;
    // The game data and the values in force change before the block is written. The result
    // therefore tells only whether the writing succeeded; a failure does not bring the old values
    // back.
    io = values.io;
    SaveCalibration(io);
    return gamedata::SaveCabinetBlock(io);
}

const char* const* CIOCalibrationTestMenuScene::HelpOf(const Item&) const {
    return kCalibrationHelp;
}

int CIOCalibrationTestMenuScene::FirstRowY() const {
    return kMenuY;
}

bool CIOCalibrationTestMenuScene::IsRunning() const {
    // Reset is the idle menu, so it does not count as running. Finish does, for the one call it
    // lasts.
    return m_runner.Is(&CIOCalibrationTestMenuScene::StateFuncCalibration) &&
           m_runner.GetStep<RunStep>() != RunStep::Reset;
}

void CIOCalibrationTestMenuScene::StateFuncCalibration() {
    const RunStep step = m_runner.GetStep<RunStep>();
    switch (step) {
        case RunStep::Reset:
            // The exchange uses up the flag, so a run starts by itself once per attach. On that
            // call the keys are not read at all; otherwise a cursor move, or a frame without START
            // or SERVICE, leaves the menu idle.
            if (!std::exchange(m_startAtOnce, false) &&
                (MoveCursorByKeys() || !(TestMenuKeyTrigger & (TestMenuKey::KEY_START | TestMenuKey::KEY_SERVICE))))
                return;
            // Limits and counts from an earlier run are dropped here, so a new run starts from
            // nothing.
            m_trackers = {};
            m_runner.ChangeStep(RunStep::LeftCounterclockwise);
            return;
        case RunStep::Finish:
            for (int k = 0; k < gamedata::IoCalibration::kInputCount; ++k) {
                m_working.io.maximum[k] = m_trackers[k].Highest();
                m_working.io.minimum[k] = m_trackers[k].Lowest();
            }
            // The new range is in force from here, so the knobs can be tried in the menu, but it
            // is not stored yet.
            ApplyIoCalibration(m_working.io);
            m_runner.ChangeState(&CIOCalibrationTestMenuScene::StateFuncCalibration, RunStep::Reset);
            m_cursor = 0;
            return;
        default: break;
    }
    const bool leftKnob = step == RunStep::LeftCounterclockwise || step == RunStep::LeftClockwise;
    KnobRangeTracker& measured = m_trackers[leftKnob ? 0 : 1];
    // The turns are counted afresh for each direction. Without this, the three turns made
    // counterclockwise would already satisfy the clockwise step.
    if (m_runner.IsFirstFrameOfStep())
        measured.ResetTurns();
    // The count is tested before this frame's reading is added, so a third turn completed now lets
    // START through on the next frame. Adding 1 relies on the order of RunStep: RightClockwise, 4,
    // leads to Finish, 5.
    if (measured.Turns() >= kRequiredTurns && (TestMenuKeyTrigger & TestMenuKey::KEY_START))
        m_runner.ChangeStep(static_cast<RunStep>(static_cast<int>(step) + 1));
    // Gives None to the knob that is not being measured. In RightClockwise the left tracker gets
    // None and the right one Clockwise. Both are updated all the same, so both rows keep showing
    // live readings.
    const auto turnOf = [step](RunStep counter, RunStep clockwise) {
        return step == counter ? Turn::Counterclockwise : step == clockwise ? Turn::Clockwise : Turn::None;
    };
    m_trackers[0].Update(RawReading(0), turnOf(RunStep::LeftCounterclockwise, RunStep::LeftClockwise));
    m_trackers[1].Update(RawReading(1), turnOf(RunStep::RightCounterclockwise, RunStep::RightClockwise));
    // Gives the run up: m_working is not touched, so the range shown and in force stays as it was
    // before the run.
    if (IOUtility::IsBothFxTriggered())
        m_runner.ChangeState(&CIOCalibrationTestMenuScene::StateFuncCalibration, RunStep::Reset);
}

void CIOCalibrationTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    m_frames.Clear();
    m_markers.Clear();
    for (int knob = 0; knob < gamedata::IoCalibration::kKnobCount; ++knob)
        DrawKnob(knob);
    m_frames.Commit();
    m_markers.Commit();
    if (!IsRunning())
        return;
    const auto step = static_cast<int>(m_runner.GetStep<RunStep>());
    // The text jumps between two heights, each held for half a second. At 1700 ms the remainder is
    // 700, 700 / 500 is 1, and the text is drawn 2 pixels higher; at 1200 ms the result is 0.
    const int bounce = -kBouncePixels * static_cast<int>((zel_time_tick_msec() % kSecondMs) / kBounceMs);
    const int index = step - static_cast<int>(RunStep::LeftCounterclockwise);
    // Finish still counts as running but has no text: its index is 5 - 1 = 4, just past the four
    // instructions.
    if (index >= 0 && index < static_cast<int>(std::size(kInstructions))) {
        DrawDecorated(kInstructionX, kInstructionY + bounce, TextOf(kInstructions[index]), kYellow);
        DrawDecorated(kInstructionX, kHintY + bounce, TextOf(kHint), kYellow);
    }
}

// The rows are set in the font of the knob rows and the instructions, the cursor's in red.
void CIOCalibrationTestMenuScene::DrawLabel(int row, const char* name, int y, const QZ2D::ColorF&) {
    DrawDecorated(LabelX(row), y, name, row == m_cursor ? kRed : kWhite);
}

// SAVE AND EXIT's saving is set, in red, as the knob rows; EXIT's answers stay in the menu's font.
void CIOCalibrationTestMenuScene::DrawMessage(const char* text, const QZ2D::ColorF& color) {
    if (!m_runner.Is(&CIOCalibrationTestMenuScene::StateFuncSaveAndExit)) {
        CSettingsTestMenuScene::DrawMessage(text, color);
        return;
    }
    FontEx::GetStaticFontSet().DrawText(static_cast<float>(kCentreX), static_cast<float>(kMessageY), kTextPriority,
                                        Decorated(text, kRed),
                                        {.hAlign = QZ2D::Anchor::Center, .vAlign = QZ2D::Anchor::Center});
}

void CIOCalibrationTestMenuScene::DrawKnob(int knob) {
    const int y = kListY + kLineHeight * knob;
    const KnobRangeTracker& tracker = m_trackers[knob];
    const bool running = IsRunning();
    // During a run the 16-bit reading is cut to 10 bits, so 65535 shows as 1023 and 32768 as 512.
    // Otherwise the calibrated value is shown, and its fraction is that of one turn.
    const int value = running ? tracker.Current() >> kRawShift
                              : static_cast<int>(IOUtility::GetAnalogKnobValue(static_cast<IOUtility::Knob>(knob)));
    const double fraction =
        running ? tracker.Current() / kRawRange : value / static_cast<double>(IOUtility::kKnobUnitsPerTurn);
    // Outside a run the limits come from m_working, so a finished run shows its result before it
    // is saved.
    const int minimum = (running ? tracker.Lowest() : m_working.io.minimum[knob]) >> kRawShift;
    const int maximum = (running ? tracker.Highest() : m_working.io.maximum[knob]) >> kRawShift;
    DrawDecorated(kListX, y, kKnobNames[knob]);
    m_frames.AddBox(kBarX, y + 1, kBarWidth, kBarHeight, TestMenuColor::kNormal);
    // Shifted left by 2 so that the 5-pixel marker is centred on its value. At a fraction of 0.5
    // it covers 558 to 562, around 460 + 100 = 560.
    m_markers.AddBox(kBarX - kMarkerOffset + static_cast<int>(kBarWidth * fraction), y + 1, kMarkerWidth, kBarHeight,
                     TestMenuColor::kNormal);
    DrawDecorated(kKnobValueX, y, std::to_string(value));
    // Read from the tracker even when no run is going on, so the last count stays until the next
    // run clears it.
    const int turns = tracker.Turns();
    DrawDecorated(kCountX, y, turns >= kRequiredTurns ? "COUNT = [c:0F0]OK[/c]" : "COUNT = " + std::to_string(turns));
    DrawDecorated(kRangeX, y,
                  "MIN = [c:FFF]" + std::to_string(minimum) + "[/c]" + "　"_sjis + "MAX = [c:FFF]" +
                      std::to_string(maximum) + "[/c]");
}
