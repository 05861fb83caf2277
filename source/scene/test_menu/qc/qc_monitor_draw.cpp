// The QC monitor's blocks, in the pixels of the 1080 x 1920 main screen.

#include <cstdio>
#include <ctime>
#include <string>

#include "gamedata/settings/cabinet_clock.h"
#include "io/input.h"
#include "platform/region.h"
#include "playvideo/camera/camera_device.h"
#include "playvideo/camera/camera_texture.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/font_ex.h"
#include "qzio/api/arcade_common.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"
#include "qzio/touch/touch_manager.h"
#include "scene/test_menu/io_camera_check_test_menu_scene.h"
#include "scene/test_menu/qc/qc_test_menu_scene.h"

namespace {

using namespace QCTestSpace;
using FontManager::PrintColor;

// These colours carry one meaning across the blocks: green for a normal or active value, red for a
// departure from it and for the label under the cursor.
constexpr QZ2D::ColorF kWhite{1, 1, 1, 1};
constexpr QZ2D::ColorF kRed{1, 0, 0, 1};
constexpr QZ2D::ColorF kGreen{0, 1, 0, 1};
constexpr QZ2D::ColorF kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr QZ2D::ColorF kYellow{1, 1, 0, 1};
constexpr QZ2D::ColorF kCyan{0, 1, 1, 1};
constexpr QZ2D::ColorF kHeading{1, 1, 0.44f, 1};
// The top byte is the alpha: 0xE0 of 0xFF is about 88 percent, so the black backdrop still lets a
// little of what lies behind it through.
constexpr QZ2D::ColorF kBackdrop = QZ2D::MakeColorFromARGB(0xE0000000);
// One side serves both directions: a square of the screen's height also covers its 1080 pixels of
// width, and the rest falls outside.
constexpr int kBackdropSize = 1920;

constexpr const char* kFirmware = "-.-.-";
constexpr const char* kHelp =
    "BT_A/BT_B = SELECT\nBT_C/BT_D = CHANGE\nFX_L+TEST = EXIT\nFX_L+START = COUNTER RESET\n"
    "FX_R+BUTTON 4 = HIDE QC MONITOR\nFX_R+VOL_R = CONTROL LED LIMIT\n";
constexpr QZ2D::Point kHelpAt = {512, 1368};
constexpr int kClockX = 540;
constexpr int kLine = 24;

// Indexed by the value of AllLedMode, so the order must follow the enum. A text left out would
// still compile and leave a null pointer at the end.
constexpr const char* kAllLedModes[kAllLedModeCount] = {"AUTO", "FLASH", "ON", "OFF", "FREE", "GAME"};
constexpr const char* kColorNames[kLedColorCount] = {"WHITE", "RED", "GREEN", "BLUE", "OFF"};
// In the order of QcRow from FirstChannel on: entries 0 to 9 are the LED channels, 10 is the card
// reader and 11 to 17 are the lamps. DrawOutputs gets the row from the index alone, so an entry
// moved here would show another light's state.
constexpr const char* kLightRows[] = {"TITLE",      "SPEAKER_L1", "SPEAKER_R1", "WING_L", "WING_R",      "CONPANE",
                                      "SPEAKER_L2", "SPEAKER_R2", "WOOFER",     "V_UNIT", "CARD READER", "START",
                                      "BT_A",       "BT_B",       "BT_C",       "BT_D",   "FX_L",        "FX_R"};
constexpr int kOutputsY = 96;
constexpr int kAllLedLabelX = 32;
constexpr int kAllLedValueX = 160;
constexpr int kRowLabelX = 64;
constexpr int kRowValueX = 256;
constexpr int kFirstLightY = 144;
// The 18 light rows run from 144 in steps of 24, the last at 144 + 17 * 24 = 552, so this leaves
// one line free below them.
constexpr int kCoinBlockerY = 600;

// One more than the tracks, because soundSelect 0 is OFF.
constexpr const char* kTracks[kSoundTrackCount + 1] = {"OFF", "TRACK1", "TRACK2", "TRACK3"};
constexpr const char* kVolumeLabels[kSoundOutputCount] = {"SOUND VOLUME", "WOOFER VOLUME", "HEADPHONE VOLUME"};
constexpr const char* kMuteLabels[kSoundOutputCount] = {"SOUND MUTE", "WOOFER MUTE", "HEADPHONE MUTE"};
constexpr int kSoundY = 648;
constexpr int kSoundSelectY = 672;
// Each volume takes two lines of 24, the label and then the number with its guide, hence the
// distance of 48. The mute rows start 48 below the last one.
constexpr int kVolumeYs[kSoundOutputCount] = {696, 744, 792};
constexpr int kMuteYs[kSoundOutputCount] = {840, 864, 888};
constexpr int kLabelX = 32;
constexpr int kGuideX = 50;
constexpr int kGuideWidth = 140;
constexpr int kGuideHeight = 2;
constexpr int kMarkerWidth = 5;
constexpr int kMarkerHeight = 10;
/// From a volume's label down to its guide line, and from the line up to the marker's top.
constexpr int kGuideBelowLabel = 31;
constexpr int kMarkerAboveGuide = 4;
// The guide's 140 pixels divided by 30, so a volume of 30 stands at its right end. Volume 10 gives
// 46.67, cut to 46, and the marker's left edge is at 50 + 46 = 96.
constexpr float kVolumeMarkerStep = 4.6666665f;
constexpr int kVolumeNumberX = 190;

constexpr int kKnobBarX = 832;
// Each bar lies 4 pixels below the top of its knob's label in kKnobLabelYs. DrawSound draws the
// bars and DrawInputs the labels, so the two tables have to move together.
constexpr int kKnobBarYs[] = {652, 676};
// The guide's 140 pixels divided by kMaxKnobAccumulator, 80. An accumulator of 40 puts the marker
// 70 pixels along, at 902.
constexpr float kKnobMarkerStep = 1.75f;

constexpr int kNetworkY = 936;
constexpr int kTallyX = 896;
constexpr int kDisplayY = 1080;
constexpr int kPatternValueX = 320;
constexpr const char* kPatterns[kDisplayPatternCount] = {"NORMAL", "WHITE", "H PATTERN W", "H PATTERN B"};

constexpr QZ2D::Point kInputsAt = {512, 192};
constexpr int kInputLabelX = 544;
constexpr int kInputValueX = 832;
// DrawInputs casts the index to IO::Switch, so the order here has to be that of the enum's values
// from 0.
constexpr const char* kInputLabels[] = {
    "TEST",     "SERVICE",  "COIN",     "BUTTON START", "BUTTON 1",          "BUTTON 2",
    "BUTTON 3", "BUTTON 4", "BUTTON L", "BUTTON R",     "HEAD PHONE SWITCH", "RECORDER DETECTION"};
// The entry whose text is replaced by one with the coin count in it.
constexpr int kCoinLabel = 2;
constexpr int kKnobLabelYs[] = {648, 672};
constexpr int kKnobRawX = 672;
constexpr int kKnobDeltaX = 800;
constexpr int kCardReadY = 792;

constexpr int kCameraY = 1176;
constexpr QZ2D::Point kCameraAt = {0, 1200};
constexpr float kCameraScale = 0.33f;
constexpr QZ2D::Priority kCameraTextPriority = 22;
/// The camera's three lines stand beside its picture.
constexpr int kCameraTextX = 448;
constexpr int kCameraTextLine = 28;
constexpr double kLagLimitMs = 100;

constexpr int kTouchY = 1464;
constexpr int kTouchAreaY = 1488;
constexpr int kTouchScale = 4;
constexpr int kTouchMarkSize = 8;
// kTouchAreaY less half of kTouchMarkSize, 1488 - 4, so that a mark is centred on its touch. It
// must follow if either of them changes.
constexpr int kTouchMarkY = 1484;
constexpr int kTouchIdOffsetX = 16;

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;

// Returns a reference, to kRed or to the caller's own colour. A temporary passed as `otherwise`
// lives only to the end of the calling expression, so the result must not be kept beyond it.
const QZ2D::ColorF& LabelColor(const QcSettings& settings, int row, const QZ2D::ColorF& otherwise = kWhite) {
    return settings.cursor == row ? kRed : otherwise;
}

// The text takes 19 characters and its terminator, well within the buffer.
std::string FormatCabinetClock() {
    const std::time_t seconds = gamedata::GetCabinetTime();
    std::tm parts{};
    // Splits the seconds as UTC, so no time zone of the system shifts the cabinet's time.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y/%m/%d %H:%M:%S", &parts);
    return text;
}

// The format must take exactly three ints, in the order answered, sent and percent: 3 answers to 4
// tests print as "3 / 4(75%)". The colour follows the hop's reachable flag and not the percentage.
void DrawHop(int y, const char* format, const KeepAliveTestResult::Hop& hop) {
    PrintColor(kLabelX, y, hop.reachable ? kGreen : kRed, format, static_cast<int>(hop.answered),
               static_cast<int>(hop.sent), ReachablePercent(hop));
}

}  // namespace

// Redraws the whole monitor from the current state. Text is printed at once, while boxes are
// gathered in three primitives that the block methods fill between the Clear at the top and the
// Commit at the end. A new block that adds boxes has to be called between those two loops.
void CQCTestMenuScene::DrawMonitor() {
    FontManager::PrintState& print = FontManager::GetState();
    // The print state is shared, so the font and alignment are set again here. The positions below
    // all mean the left top corner of a text.
    print.font = FontManager::kDefaultFont;
    print.hAlign = TextAlign::kLeft;
    print.vAlign = TextAlign::kTop;
    // The primitives are members and outlive the call. Without this, the boxes of the last drawing
    // would remain beside the new ones.
    for (QZ2D::CBoxFillPrim* primitive : {&m_backdrop, &m_bars, &m_guides})
        primitive->Clear();
    // Goes in ahead of the grey touch area, which DrawTouches later adds to the same primitive.
    m_backdrop.AddBox(0, 0, kBackdropSize, kBackdropSize, kBackdrop);

    PrintColor(0, 0, kWhite, "WLK QC MODE Ver.2020.06.04\nSOFT ID: %s\nI/O Board: ZN4q(F/W ver. %s)",
               platform::GetSoftIdCode().c_str(), kFirmware);
    // Whole seconds; a fraction is dropped. 3725 gives 3725 / 3600 = 1 hour, 125 / 60 = 2 minutes
    // and 3725 % 60 = 5 seconds, shown as 01:02:05.
    const int running = static_cast<int>(GetRunningSeconds());
    PrintColor(kClockX, 0, kWhite, "RUNNING TIME : %02d:%02d:%02d", running / kSecondsPerHour,
               running % kSecondsPerHour / kSecondsPerMinute, running % kSecondsPerMinute);
    PrintColor(kClockX, kLine, kWhite, "CLOCK : %s", FormatCabinetClock().c_str());
    DrawOutputs();
    DrawSound();
    DrawInputs();
    DrawNetwork();
    PrintColor(0, kDisplayY, kWhite, "DISPLAY MODE");
    const int patternRow = static_cast<int>(QcRow::DisplayMode);
    PrintColor(kLabelX, kDisplayY + kLine, LabelColor(m_settings, patternRow, kGreen), "MODE");
    // The pattern is used as an index unchecked, which relies on ChangeQcRow keeping it within 0
    // to kDisplayPatternCount - 1.
    PrintColor(kPatternValueX, kDisplayY + kLine, m_settings.displayPattern == 0 ? kGreen : kRed, "%s",
               kPatterns[m_settings.displayPattern]);
    DrawCamera();
    DrawTouches();
    PrintColor(kHelpAt.x, kHelpAt.y, kCyan, "%s", kHelp);
    // Comes after every block, since DrawSound and DrawTouches add boxes until then.
    for (QZ2D::CBoxFillPrim* primitive : {&m_backdrop, &m_bars, &m_guides})
        primitive->Commit();
}

// Shows the rows as they are stored in the settings; nothing is read back from the lights.
void CQCTestMenuScene::DrawOutputs() const {
    const QcOutputRows& outputs = m_settings.outputs;
    PrintColor(0, kOutputsY, kHeading, "--- OUTPUT ---");
    PrintColor(kAllLedLabelX, kOutputsY + kLine, LabelColor(m_settings, static_cast<int>(QcRow::AllLed)), "ALL LED");
    PrintColor(kAllLedValueX, kOutputsY + kLine, outputs.mode == AllLedMode::Auto ? kGreen : kRed, "%s",
               kAllLedModes[static_cast<int>(outputs.mode)]);
    for (int index = 0; index < static_cast<int>(std::size(kLightRows)); ++index) {
        // Turns the index into the cursor's row: index 11, START, is row 12 and stands at y = 144
        // + 24 * 11 = 408.
        const int row = static_cast<int>(QcRow::FirstChannel) + index;
        const int y = kFirstLightY + kLine * index;
        PrintColor(kRowLabelX, y, LabelColor(m_settings, row), "%s", kLightRows[index]);
        // Lamps have only on and off, so they are finished here and skip the colour lookup below.
        // Row 12 is lamps[0].
        if (row >= static_cast<int>(QcRow::FirstLamp)) {
            const bool on = outputs.lamps[row - static_cast<int>(QcRow::FirstLamp)];
            PrintColor(kRowValueX, y, on ? kYellow : kGrey, "%s", on ? "ON" : "OFF");
            continue;
        }
        // The reader has to be told apart before the array is used: its row 11 would give index
        // 10, one past the ten channels.
        const LedColor color = row == static_cast<int>(QcRow::CardReader)
                                   ? outputs.reader
                                   : outputs.channels[row - static_cast<int>(QcRow::FirstChannel)];
        // The colour of Off has an alpha of 0 and would make the word invisible, so grey takes its
        // place.
        PrintColor(kRowValueX, y, color == LedColor::Off ? kGrey : ToColor(color), "%s",
                   kColorNames[static_cast<int>(color)]);
    }
    PrintColor(kLabelX, kCoinBlockerY, LabelColor(m_settings, static_cast<int>(QcRow::CoinBlocker)), "COIN BLOCKER");
    PrintColor(kRowValueX, kCoinBlockerY, m_settings.coinBlockerOpen ? kRed : kGreen, "%s",
               m_settings.coinBlockerOpen ? "OPEN" : "CLOSE");
}

void CQCTestMenuScene::DrawSound() {
    PrintColor(0, kSoundY, kWhite, "--- SOUND ---");
    PrintColor(kLabelX, kSoundSelectY, LabelColor(m_settings, static_cast<int>(QcRow::SoundSelect)), "SOUND SELECT");
    PrintColor(kRowValueX, kSoundSelectY, m_settings.soundSelect == 0 ? kWhite : kRed, "%s",
               kTracks[m_settings.soundSelect]);
    for (int output = 0; output < kSoundOutputCount; ++output) {
        const int volume = m_settings.volumes[output];
        const int labelY = kVolumeYs[output];
        // For the first output the line is at 696 + 31 = 727 and the marker runs from 723 for 10
        // pixels, so it crosses the line in the middle.
        const int guideY = labelY + kGuideBelowLabel;
        PrintColor(kLabelX, labelY, LabelColor(m_settings, static_cast<int>(QcRow::SoundVolume) + output), "%s",
                   kVolumeLabels[output]);
        m_guides.AddBox(kGuideX, guideY, kGuideWidth, kGuideHeight, kWhite);
        m_bars.AddBox(kGuideX + static_cast<int>(static_cast<float>(volume) * kVolumeMarkerStep),
                      guideY - kMarkerAboveGuide, kMarkerWidth, kMarkerHeight, kYellow);
        PrintColor(kVolumeNumberX, labelY + kLine, volume == 1 ? kGreen : kRed, "%d", volume);
        const bool muted = m_settings.mutes[output];
        PrintColor(kLabelX, kMuteYs[output], LabelColor(m_settings, static_cast<int>(QcRow::SoundMute) + output), "%s",
                   kMuteLabels[output]);
        // Tells the state of the sound, not of the mute: a muted output reads OFF in red.
        PrintColor(kRowValueX, kMuteYs[output], muted ? kRed : kGreen, "%s", muted ? "OFF" : "ON");
    }
    // Only the first two of the kKnobCount accumulators have a bar here.
    for (std::size_t knob = 0; knob < std::size(kKnobBarYs); ++knob) {
        m_guides.AddBox(kKnobBarX, kKnobBarYs[knob], kGuideWidth, kGuideHeight, kWhite);
        m_bars.AddBox(kKnobBarX + static_cast<int>(static_cast<float>(m_settings.knobs[knob]) * kKnobMarkerStep),
                      kKnobBarYs[knob] - kMarkerAboveGuide, kMarkerWidth, kMarkerHeight, kYellow);
    }
}

void CQCTestMenuScene::DrawInputs() {
    IO::CDeviceHub& hub = IO::GetDeviceHub();
    PrintColor(kInputsAt.x, kInputsAt.y, kWhite, "INPUT");
    for (int id = 0; id < static_cast<int>(std::size(kInputLabels)); ++id) {
        const int y = kInputsAt.y + kLine * (id + 1);
        if (id == kCoinLabel)
            PrintColor(kInputLabelX, y, kGreen, "COIN(%d)", static_cast<int>(hub.GetArcadeCommon().GetCoinCount()));
        else
            PrintColor(kInputLabelX, y, kGreen, "%s", kInputLabels[id]);
        const bool on = IOUtility::IsHeld(static_cast<IO::Switch>(id));
        PrintColor(kInputValueX, y, on ? kGreen : kRed, "%s", on ? "ON" : "OFF");
    }
    // The raw readings of the device, apart from the accumulators in the settings that move the
    // bars of DrawSound.
    const auto& knobs = hub.GetGameInput().GetRawHistory().knob;
    for (std::size_t knob = 0; knob < std::size(kKnobLabelYs); ++knob) {
        const int y = kKnobLabelYs[knob];
        PrintColor(kInputLabelX, y, kWhite, knob == 0 ? "VOLUME L" : "VOLUME R");
        PrintColor(kKnobRawX, y, kGreen, "%5u", static_cast<unsigned>(knobs[knob].current));
        PrintColor(kKnobDeltaX, y, kGreen, "%5d", static_cast<int>(knobs[knob].Delta()));
    }
    const int readRow = static_cast<int>(QcRow::CardRead);
    // This is the mode that the operator switches, not whether a card is being read at the moment;
    // DrawStatus below adds the unit's own lines.
    const bool reading = m_cardUnit.GetReadMode() == CCardUnit::ReadMode::Reading;
    PrintColor(kInputLabelX, kCardReadY, LabelColor(m_settings, readRow, kGreen), "IC CARD UNIT READ");
    PrintColor(kInputValueX, kCardReadY, reading ? kGreen : kRed, "%s", reading ? "READING" : "OFF");
    m_cardUnit.DrawStatus();
}

void CQCTestMenuScene::DrawNetwork() const {
    PrintColor(0, kNetworkY, kWhite, "NETWORK");
    // One unreachable hop of the three is enough for DISCONNECTED; the lines below show which.
    const bool connected = AllReachable(m_keepAlive);
    PrintColor(kLabelX, kNetworkY + kLine, connected ? kGreen : kRed, "%s",
               connected ? "STATUS : CONNECTED" : "STATUS : DISCONNECTED");
    DrawHop(kNetworkY + 2 * kLine, "ROUTER : %d / %d(%d%%)", m_keepAlive.router);
    DrawHop(kNetworkY + 3 * kLine, "CENTER : %d / %d(%d%%)", m_keepAlive.center);
    DrawHop(kNetworkY + 4 * kLine, "SERVER : %d / %d(%d%%)", m_keepAlive.server);
    // Failures stand before successes.
    PrintColor(kTallyX, kNetworkY + 5 * kLine, kGreen, "%u/%u", m_keepAliveFailures, m_keepAliveSuccesses);
}

void CQCTestMenuScene::DrawCamera() const {
    PrintColor(0, kCameraY, kWhite, "RGB CAMERA");
    // Without a sprite only the picture is left out; the three lines beside it are still drawn.
    if (m_cameraSprite) {
        m_cameraSprite->RootClip().SetVisible(true);
        m_cameraSprite->SetPosition(kCameraAt);
        m_cameraSprite->SetScale(kCameraScale);
    }
    const IO::CRgbCameraDevice* camera = test_menu::FindRgbCamera();
    // The order matters: the device may be null, and the later calls are made only once it is
    // known to exist.
    const bool active = camera && camera->GetCapture() && camera->IsRunning();
    // The latency has its sign turned, so that a value of -40 is shown as a lag of 40 ms.
    const double lag = -m_camera->GetLatency();
    char lines[3][96];
    // The colour tag stands after "DEVICE: ", so only the state is coloured; in the next two lines
    // it precedes the whole text.
    std::snprintf(lines[0], sizeof(lines[0]), "[sz:22][ol:3][olc:0]DEVICE: %s",
                  active ? "[c:0f0]ACTIVE" : "[c:f00]NOT ACTIVE");
    // A lag of exactly 100 ms already counts as too long and turns red.
    std::snprintf(lines[1], sizeof(lines[1]), "[sz:22][ol:3][olc:0]%sTIME LAG: %3.1fms.",
                  lag < kLagLimitMs ? "[c:0f0]" : "[c:f00]", lag);
    std::snprintf(lines[2], sizeof(lines[2]), "[sz:22][ol:3][olc:0]%sFRAME OK: %d", "[c:0f0]",
                  static_cast<int>(m_camera->GetCounters().decodedFrames));
    for (int line = 0; line < 3; ++line)
        FontEx::GetStaticFontSet().DrawText(static_cast<float>(kCameraTextX),
                                            static_cast<float>(kCameraAt.y + kCameraTextLine * line),
                                            kCameraTextPriority, lines[line]);
}

void CQCTestMenuScene::DrawTouches() {
    auto& touches = IO::GetDeviceHub().GetTouchManager();
    const auto [width, height] = touches.GetScreenSize();
    PrintColor(0, kTouchY, kWhite, "TOUCH PANEL");
    // The panel drawn at a quarter of its size, by whole division: a width of 1080 becomes 270.
    m_backdrop.AddBox(0, kTouchAreaY, width / kTouchScale, height / kTouchScale, kGrey);
    // The range expression's result lives until the loop ends, so what LockTouches hands out is
    // held while the marks are drawn.
    for (const auto& touch : touches.LockTouches()) {
        const int x = touch->GetX() / kTouchScale;
        const int y = touch->GetY() / kTouchScale;
        // A touch at (400, 80) scales to (100, 20). Its mark starts at (96, 1504) and is 8 wide,
        // so its centre is (100, 1508), which is 20 below the top of the grey area.
        m_bars.AddBox(x - kTouchMarkSize / 2, y + kTouchMarkY, kTouchMarkSize, kTouchMarkSize,
                      touch->IsPressed() ? kRed : kGreen);
        PrintColor(x + kTouchIdOffsetX, y + kTouchAreaY, kWhite, "ID:%u", touch->GetId());
    }
}
