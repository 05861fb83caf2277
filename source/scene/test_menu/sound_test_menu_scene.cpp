/*
 * Plays looping music on the volume rows and test sounds on the check rows, sending them to the
 * speakers or the headphones by the row under the cursor. Edits go to m_working and reach the
 * cabinet settings through SaveValues; OnDetach applies the stored volumes again, so unsaved edits
 * are dropped. ApplyItemOutput restarts m_framesInOutput when the output changes, and the music
 * and the scale check wait for that count before they sound. OnUpdate starts the music and keeps
 * its flag, while the row states change values and play the checks.
 */
#include "scene/test_menu/sound_test_menu_scene.h"

#include <algorithm>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/input.h"
#include "io/volumes.h"
#include "platform/frame_pacer.h"
#include "sound/ctrl_sound.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using IOUtility::Switch;

// The values are indexes into m_itemTable, so a row added or moved there must be changed here too;
// 4 and 6 are spacers. The order counts as well: ApplyItemOutput takes each cursor up to
// kWooferRow as a speaker row.
enum Row : int {
    kAttractRow = 0,
    kScaleRow = 1,
    kPhaseRow = 2,
    kSpeakerRow = 3,
    kWooferRow = 5,
    kHeadphoneScaleRow = 7,
    kHeadphoneRow = 8,
};

constexpr int kMusicBank = 8;
constexpr int kCheckBank = 1;
constexpr int kMenuMusicBank = 3;
constexpr int kFullBankVolume = 127;
constexpr int kNoteCount = 8;
constexpr int kLoudSound = 9;
constexpr int kSoftSound = 10;
// Indexed directly by the attract value, so the table needs an entry for each value up to
// SoundSettings::kMaxAttractVolume. A value of 5 plays at 63 of 127 and is shown as 50%.
constexpr int kAttractVolumes[] = {0, 12, 25, 38, 50, 63, 76, 88, 101, 114, 127};
constexpr int kFullVolume = 127;
constexpr int kStartHeadphoneLevel = 20;
constexpr std::uint32_t kSettleFrames = 40;
constexpr int kValueX = 600;
constexpr int kMutedY = 508;
constexpr int kPhaseY = 148;
constexpr int kBarX = 140;
constexpr int kBarWidth = 540;
constexpr int kBarHeight = 16;
constexpr int kBarStep = 18;
constexpr int kBarFrameYs[] = {196, 244, 316};
constexpr int kPrimitivePriority = 30;
constexpr int kFramePriority = 31;
constexpr int kBarCount = 3;
constexpr int kPercentPerStep = 10;

const char* const kCheckHelp[] = {"A/B BUTTON = SELECT ITEM", "TEST BUTTON = SELECT ITEM", nullptr};
const char* const kVolumeHelp[] = {"A/B BUTTON = SELECT ITEM",          "C/D BUTTON = CHANGE VALUE",
                                   "TEST BUTTON = SELECT ITEM",         "HOLD SERVICE BUTTON = CHANGE VALUE",
                                   "SERVICE BUTTON = CHANGE DIRECTION", nullptr};

// Which way SERVICE moves each value; it reverses on a short press.
int g_attractDirection = 1;
// This one and the two below are not reset when their row is entered, so a reversed direction
// lasts from one visit to the next; StateAttractVolume starts again at 1.
int g_speakerDirection = 1;
int g_wooferDirection = 1;
int g_headphoneDirection = 1;

/// Any of them held on entry keeps FX-L from muting the checks.
constexpr Switch kOtherKeys[] = {Switch::BtA, Switch::BtB,  Switch::BtC,    Switch::BtD,
                                 Switch::FxR, Switch::Test, Switch::Service};

enum class ScaleStep { Settle, Left, Right };
enum class PhaseStep { Stop, Loud, Soft };

bool IsVolumeRow(int row) {
    return row == kAttractRow || row == kSpeakerRow || row == kWooferRow || row == kHeadphoneRow;
}

const QZ2D::ColorF& ColorOf(bool isDefault) {
    return isDefault ? TestMenuColor::kDefault : TestMenuColor::kCursor;
}

}  // namespace

CSoundTestMenuScene::CSoundTestMenuScene()
    : m_itemTable{{
          {"SOUND VOLUME IN ATTRACTMODE", &CSoundTestMenuScene::StateAttractVolume, 0},
          {"SOUND SCALE CHECK", &CSoundTestMenuScene::StateScaleCheck, 0},
          {"SOUND PHASE CHECK", &CSoundTestMenuScene::StatePhaseCheck, 0},
          {"SOUND VOLUME", &CSoundTestMenuScene::StateSpeakerVolume, 0},
          {"", nullptr, ITEM_SPACER},
          {"SOUND VOLUME(WOOFER)", &CSoundTestMenuScene::StateWooferVolume, 0},
          {"", nullptr, ITEM_SPACER},
          {"HEADPHONE SCALE CHECK", &CSoundTestMenuScene::StateScaleCheck, 0},
          {"HEADPHONE VOLUME CHECK", &CSoundTestMenuScene::StateHeadphoneVolume, 0},
          {"", nullptr, ITEM_SPACER},
          {"", nullptr, ITEM_SPACER},
          {"FACTORY SETTINGS", &CSoundTestMenuScene::FactorySettings, 0},
          {"SAVE AND EXIT", &CSoundTestMenuScene::StateFuncSaveAndExit, 0},
          {"EXIT", &CSoundTestMenuScene::StateFuncExit, 0},
      }} {}

// m_output is set to Keep before ApplyItemOutput, so the first speaker or headphone row counts as
// a change and starts the settle wait from 0. ApplyItemOutput also reads m_cursor and m_working,
// so it follows StartPage.
bool CSoundTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
    ramp.enabled = false;
    ramp.targetStep = IOUtility::kMinHeadphoneStep;
    IOUtility::SetCurrentHeadphoneStep(0);
    CtrlSound::SetBankVolume(kMenuMusicBank, kFullBankVolume);
    m_headphoneLevel = kStartHeadphoneLevel;
    m_output = Output::Keep;
    // Muting is decided on entry alone. OnUpdate clears it when FX-L is released, and pressing
    // FX-L again does not bring it back.
    m_muted = IOUtility::IsHeld(Switch::FxL) && std::ranges::none_of(kOtherKeys, IOUtility::IsHeld);
    StartPage("SOUND OPTIONS", m_itemTable);
    ApplyItemOutput();
    m_bars.Create(kPrimitivePriority, kBarCount);
    m_frames.Create(kFramePriority, kBarCount);
    return true;
}

// The volumes come from the stored settings and not from m_working, which is how leaving without a
// save undoes what was heard. Sound is stopped first, so nothing is playing when they change.
void CSoundTestMenuScene::OnDetach() {
    const SoundSettings& sound = gamedata::GameData<CCabinetSettingGameData>().sound;
    CtrlSound::StopAll();
    IOUtility::ApplyOutputVolumes(static_cast<int>(sound.volume), static_cast<int>(sound.wooferVolume));
    IOUtility::HeadphoneVolumeRamp& ramp = IOUtility::GetHeadphoneVolumeRamp();
    ramp.enabled = true;
    ramp.targetStep = IOUtility::kMinHeadphoneStep;
    IOUtility::SetCurrentHeadphoneStep(0);
    m_bars.Destroy();
    m_frames.Destroy();
    CBaseTestMenuScene::OnDetach();
}

SoundValues CSoundTestMenuScene::ReadValues() const {
    const SoundSettings& sound = gamedata::GameData<CCabinetSettingGameData>().sound;
    return {sound.attractVolume, sound.volume, sound.wooferVolume};
}

SoundValues CSoundTestMenuScene::FactoryValues() const {
    const SoundSettings factory;
    return {factory.attractVolume, factory.volume, factory.wooferVolume};
}

// The values go into the live game data first, so they are in force there whatever the save
// returns.
bool CSoundTestMenuScene::SaveValues(const SoundValues& values) {
    SoundSettings& sound = gamedata::GameData<CCabinetSettingGameData>().sound;
    sound.attractVolume = values.attractVolume;
    sound.volume = values.volume;
    sound.wooferVolume = values.wooferVolume;
    return gamedata::SaveCabinetBlock(sound);
}

// Changes m_working alone; the stored settings wait for SaveValues. The volumes are applied
// directly because on this row ApplyItemOutput finds Keep and returns without doing anything.
void CSoundTestMenuScene::FactorySettings() {
    if (MoveCursorByKeys() || !IsExecuteTriggered())
        return;
    m_working = FactoryValues();
    IOUtility::ApplyOutputVolumes(static_cast<int>(m_working.volume), static_cast<int>(m_working.wooferVolume));
}

const char* const* CSoundTestMenuScene::HelpOf(const Item& item) const {
    // The row comes from the item's address, so the argument must be a reference into m_itemTable
    // and not a copy.
    const auto row = &item - m_itemTable.data();
    if (row == kAttractRow)
        return kValueHelp;
    if (row == kScaleRow || row == kPhaseRow || row == kHeadphoneScaleRow)
        return kCheckHelp;
    return IsVolumeRow(static_cast<int>(row)) ? kVolumeHelp : kActionHelp;
}

void CSoundTestMenuScene::OnCursorMoved() {
    // Undoes the level that StateAttractVolume set on the music, so the other rows hear it in
    // full.
    CtrlSound::SetVolume(kMusicBank, 0, kFullVolume);
    if (!IsVolumeRow(m_cursor))
        CtrlSound::StopAll();
    ApplyItemOutput();
}

// Rows 0 to 5 sound on the speakers with the headphones at 0, rows 7 and 8 on the headphones with
// the speakers at 0, and the action rows leave the output as it was. Also called after a value
// changes, to make it heard at once.
void CSoundTestMenuScene::ApplyItemOutput() {
    const bool headphones = m_cursor == kHeadphoneScaleRow || m_cursor == kHeadphoneRow;
    const bool speakers = m_cursor <= kWooferRow;
    const Output mode = headphones ? Output::Headphones : speakers ? Output::Speakers : Output::Keep;
    if (mode == Output::Keep)
        return;
    if (mode == Output::Speakers)
        IOUtility::ApplyOutputVolumes(static_cast<int>(m_working.volume), static_cast<int>(m_working.wooferVolume), 0);
    else
        IOUtility::ApplyOutputVolumes(0, 0, m_headphoneLevel);
    // Stepping a volume keeps the mode, so the settle count runs on and the music is not held
    // back. Going to a Keep row such as EXIT and back to the same output does not restart it
    // either.
    if (mode != m_output) {
        m_output = mode;
        m_framesInOutput = 0;
    }
}

int CSoundTestMenuScene::FramesPerSecond() const {
    return GetDisplayRefreshRate().FramesPerSecond();
}

// m_serviceHeld is 1 on the first update of a hold. At 60 frames a second the threshold is 18 and
// the interval 12, so repeats fall at 24, 36, 48 and so on: the count is tested as a multiple of
// the interval, not from the threshold.
bool CSoundTestMenuScene::IsServiceRepeatDue() const {
    constexpr int kFirstTenths = 3;
    constexpr int kRepeatTenths = 2;
    constexpr int kTenths = 10;
    const auto first = static_cast<std::uint32_t>(FramesPerSecond() * kFirstTenths / kTenths);
    // Below 5 frames a second the division gives 0, and without this floor of 1 the remainder
    // below would divide by zero.
    const auto every = static_cast<std::uint32_t>(std::max(1, FramesPerSecond() * kRepeatTenths / kTenths));
    return m_serviceHeld >= first && m_serviceHeld % every == 0;
}

void CSoundTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    // Counted before the base update, so that a row state run by it sees this frame's count in
    // IsServiceRepeatDue.
    m_serviceHeld = IOUtility::IsHeld(Switch::Service) ? m_serviceHeld + 1 : 0;
    if (!IOUtility::IsHeld(Switch::FxL))
        m_muted = false;
    CSettingsTestMenuScene::OnUpdate(childReturned, result);
    if (IsVolumeRow(m_cursor)) {
        // The music waits until no state change is pending, FX-L no longer mutes and the output
        // has been set for 40 updates. Releasing FX-L on a volume row can therefore start it.
        if (!m_runner.GetPendingState() && !m_muted && !m_musicPlaying && m_output != Output::Keep &&
            m_framesInOutput >= kSettleFrames) {
            CtrlSound::Play(kMusicBank, 0, /*loop=*/true);
            m_musicPlaying = true;
        }
    } else if (m_musicPlaying) {
        CtrlSound::StopAll();
        // Without clearing the flag, the next volume row would take the music as still playing and
        // stay silent.
        m_musicPlaying = false;
    }
    ++m_framesInOutput;
}

// The cursor keys come first and return the value untouched, and by then m_cursor may be on
// another row; callers compare it with their own row before they store the result.
int CSoundTestMenuScene::StepVolume(int value, int highest, int& direction) {
    using namespace TestMenuKey;
    if (TestMenuKeyTrigger & (KEY_BT_B | KEY_TEST)) {
        MoveCursor(1);
        return value;
    }
    if (TestMenuKeyTrigger & KEY_BT_A) {
        MoveCursor(-1);
        return value;
    }
    int next = value;
    // Each new press of SERVICE flips the direction before any repeat, so consecutive holds run
    // opposite ways. From 20 with direction 1, a hold turns it to -1 and steps to 19, then 18.
    if (TestMenuKeyTrigger & KEY_SERVICE)
        direction = -direction;
    else if (TestMenuKeyTrigger & KEY_BT_C)
        next = value - 1;
    else if (TestMenuKeyTrigger & KEY_BT_D)
        next = value + 1;
    else if (IsServiceRepeatDue())
        next = value + direction;
    return std::clamp(next, 0, highest);
}

void CSoundTestMenuScene::StateAttractVolume() {
    if (m_runner.IsFirstFrameOfState())
        g_attractDirection = 1;
    const int before = static_cast<int>(m_working.attractVolume);
    const int after = StepVolume(before, SoundSettings::kMaxAttractVolume, g_attractDirection);
    // The keys may have moved the cursor on this very frame; setting the attract level now could
    // carry it over to the next row's sound.
    if (m_cursor != kAttractRow)
        return;
    m_working.attractVolume = static_cast<std::uint32_t>(after);
    // The first frame sets the level even with no change, because OnCursorMoved leaves the music
    // at full volume.
    if (m_runner.IsFirstFrameOfState() || after != before)
        CtrlSound::SetVolume(kMusicBank, 0, kAttractVolumes[after]);
}

void CSoundTestMenuScene::StateSpeakerVolume() {
    const int value = StepVolume(static_cast<int>(m_working.volume), SoundSettings::kMaxVolume, g_speakerDirection);
    if (m_cursor == kSpeakerRow && value != static_cast<int>(m_working.volume)) {
        m_working.volume = static_cast<std::uint32_t>(value);
        ApplyItemOutput();
    }
}

void CSoundTestMenuScene::StateWooferVolume() {
    const int value =
        StepVolume(static_cast<int>(m_working.wooferVolume), SoundSettings::kMaxVolume, g_wooferDirection);
    if (m_cursor == kWooferRow && value != static_cast<int>(m_working.wooferVolume)) {
        m_working.wooferVolume = static_cast<std::uint32_t>(value);
        ApplyItemOutput();
    }
}

// The level is kept in m_headphoneLevel and not in SoundValues, so it is not saved and starts at
// 20 each time the page is attached.
void CSoundTestMenuScene::StateHeadphoneVolume() {
    const int value = StepVolume(m_headphoneLevel, IOUtility::kMaxOutputVolume, g_headphoneDirection);
    if (m_cursor == kHeadphoneRow && value != m_headphoneLevel) {
        m_headphoneLevel = value;
        ApplyItemOutput();
    }
}

// While muted the checks run on silently: the previous sound is still stopped, and the LEFT,
// RIGHT, LOUD and SOFT labels go on changing.
void CSoundTestMenuScene::PlayCheckSound(int index) const {
    CtrlSound::StopAll();
    if (!m_muted)
        CtrlSound::Play(kCheckBank, index);
}

bool CSoundTestMenuScene::LeaveCheck() {
    using namespace TestMenuKey;
    if (!(TestMenuKeyTrigger & (KEY_BT_B | KEY_TEST | KEY_BT_A)))
        return false;
    MoveCursor(TestMenuKeyTrigger & KEY_BT_A ? -1 : 1);
    // A check's note or phase sound does not run on under the next row's music.
    CtrlSound::StopAll();
    return true;
}

void CSoundTestMenuScene::StateScaleCheck() {
    if (LeaveCheck())
        return;
    const ScaleStep step = m_runner.GetStep<ScaleStep>();
    if (step == ScaleStep::Settle) {
        if (m_runner.IsFirstFrameOfState()) {
            CtrlSound::StopAll();
            m_note = 0;
        }
        if (m_framesInOutput >= kSettleFrames && m_output != Output::Keep)
            m_runner.ChangeStep(ScaleStep::Left);
        return;
    }
    constexpr int kNoteHundredths = 75;
    constexpr int kHundred = 100;
    if (m_runner.IsFirstFrameOfStep()) {
        PlayCheckSound(m_note + 1);
        // m_note holds the next note, 0 to 7, for sounds 1 to 8. As kNoteCount is even, odd sounds
        // fall on Left and even ones on Right in each pass; an odd count would swap them from pass
        // to pass.
        m_note = (m_note + 1) % kNoteCount;
    }
    // Three quarters of a second, 45 frames at 60 a second. The multiplication comes first, since
    // 75 / 100 alone is 0 in integers.
    if (m_runner.GetFramesInStep() >= static_cast<std::uint32_t>(FramesPerSecond() * kNoteHundredths / kHundred))
        m_runner.ChangeStep(step == ScaleStep::Left ? ScaleStep::Right : ScaleStep::Left);
}

void CSoundTestMenuScene::StatePhaseCheck() {
    if (LeaveCheck())
        return;
    const PhaseStep step = m_runner.GetStep<PhaseStep>();
    // Stop lasts one frame; Loud and Soft then take turns of two seconds, 120 frames at 60 a
    // second.
    if (step == PhaseStep::Stop) {
        CtrlSound::StopAll();
        m_runner.ChangeStep(PhaseStep::Loud);
        return;
    }
    if (m_runner.IsFirstFrameOfStep())
        PlayCheckSound(step == PhaseStep::Loud ? kLoudSound : kSoftSound);
    if (m_runner.GetFramesInStep() >= static_cast<std::uint32_t>(FramesPerSecond() * 2))
        m_runner.ChangeStep(step == PhaseStep::Loud ? PhaseStep::Soft : PhaseStep::Loud);
}

// The colour tells whether the working value equals the factory one, saved or not. The headphone
// level has no factory value and keeps the normal colour.
void CSoundTestMenuScene::DrawValue(int row, int y) {
    const SoundValues factory = FactoryValues();
    const auto print = [y](const QZ2D::ColorF& color, int value) {
        FontManager::PrintEx(kValueX, y, color, FontManager::kDefaultFont, TextAlign::kLeft, "%2d", value);
    };
    switch (row) {
        case kAttractRow:
            FontManager::PrintEx(kValueX, y, ColorOf(m_working.attractVolume == factory.attractVolume),
                                 FontManager::kDefaultFont, TextAlign::kLeft, "%u%%",
                                 m_working.attractVolume * kPercentPerStep);
            break;
        case kSpeakerRow: print(ColorOf(m_working.volume == factory.volume), static_cast<int>(m_working.volume)); break;
        case kWooferRow:
            print(ColorOf(m_working.wooferVolume == factory.wooferVolume), static_cast<int>(m_working.wooferVolume));
            break;
        case kHeadphoneRow: print(TestMenuColor::kNormal, m_headphoneLevel); break;
        default: break;
    }
}

void CSoundTestMenuScene::OnDraw() {
    CSettingsTestMenuScene::OnDraw();
    if (m_muted)
        FontManager::PrintEx(kListX, kMutedY, TestMenuColor::kCursor, FontManager::kDefaultFont, TextAlign::kLeft,
                             "* Speaker volume is MUTED while pressing FX-L !!");
    // The label follows the cursor's line, as two rows share this state.
    if (m_runner.Is(&CSoundTestMenuScene::StateScaleCheck) && m_runner.GetStep<ScaleStep>() != ScaleStep::Settle)
        FontManager::PrintEx(kValueX, kListY + kLineHeight * m_cursor, TestMenuColor::kNormal,
                             FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                             m_runner.GetStep<ScaleStep>() == ScaleStep::Left ? "LEFT" : "RIGHT");
    if (m_runner.Is(&CSoundTestMenuScene::StatePhaseCheck) && m_runner.GetStep<PhaseStep>() != PhaseStep::Stop)
        FontManager::PrintEx(kValueX, kPhaseY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                             "%s", m_runner.GetStep<PhaseStep>() == PhaseStep::Loud ? "LOUD" : "SOFT");
    DrawBars();
}

void CSoundTestMenuScene::DrawBars() {
    const SoundValues factory = FactoryValues();
    // The speakers' and the woofer's bars end a pixel short of the headphones' for the same value.
    const struct {
        int value;
        const QZ2D::ColorF& color;
        int trim;
    } bars[kBarCount] = {
        {static_cast<int>(m_working.volume), ColorOf(m_working.volume == factory.volume), 1},
        {static_cast<int>(m_working.wooferVolume), ColorOf(m_working.wooferVolume == factory.wooferVolume), 1},
        {m_headphoneLevel, TestMenuColor::kNormal, 0},
    };
    m_bars.Clear();
    m_frames.Clear();
    for (int i = 0; i < kBarCount; ++i) {
        // Headphone level 20 gives 360 pixels and speaker volume 20 gives 359. At volume 0 the
        // trim makes the width -1, hence the test below; the frame is drawn in any case.
        const int width = bars[i].value * kBarStep - bars[i].trim;
        if (width > 0)
            m_bars.AddBox(kBarX + 1, kBarFrameYs[i] + 1, width, kBarHeight - 1, bars[i].color);
        m_frames.AddBox(kBarX, kBarFrameYs[i], kBarWidth, kBarHeight, TestMenuColor::kNormal);
    }
    m_bars.Commit();
    m_frames.Commit();
}
