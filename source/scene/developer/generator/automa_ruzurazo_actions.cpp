/*
 * Runs the states of a developer page that works on one generated track: previewing it,
 * serializing its parameters and generating from them again, playing it as a stage, saving it to
 * the server and loading one by its mix code. The state functions do a small piece of work per
 * call, keep their place in the runner's steps and end through ChangeToMenu. They share
 * m_savedMix, the server's id of the current track: a save or load sets it, a regeneration from
 * the buffer clears it, saving is skipped while it is set, and a started game receives it.
 */
#include <algorithm>
#include <cstring>

#include "framework/key_table.h"
#include "gamedata/credit_state.h"
#include "gamedata/mix/automa_music_data.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "generator/system/music_availability_cache.h"
#include "generator/system/track_debug_status.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "network/service/event_requests.h"
#include "platform/text/format.h"
#include "qz2d/text/font_ex.h"
#include "scene/developer/generator/automa_ruzurazo_test.h"
#include "scene/developer/generator/automa_ruzurazo_texts.h"
#include "scene/developer/page_controls.h"
#include "sound/ctrl_sound.h"
#include "ui/transition/shutter.h"

namespace DustmereTest {

namespace {

using IOUtility::Knob;
using IOUtility::Switch;
using ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem;

constexpr float kPreviewGain = 90.0f / 127.0f;
constexpr double kSeekMsPerTick = 1333.3;
constexpr const char* kMixName = "ZUDORIZIDI RUZURAZO TEST";
constexpr int kGameTrackBank = 2;
constexpr int kGameDifficulty = 2;
constexpr std::uint32_t kResultKey = 'R';
constexpr std::int32_t kKeyHeldFrames = 3;
constexpr int kMixDigits = static_cast<int>(std::tuple_size_v<AutomaRuzurazoTest::MixDigits>);
constexpr int kDigitGroup = 4;
constexpr int kDigitX = 130;
constexpr int kDigitStep = 16;
constexpr int kCodeY = 120;
constexpr int kMessageY = 140;
/// Between a page text's last line and the track overlay, which has an outline of its own.
constexpr int kDebugStatusGap = 16;

// The instance must exist before any state runs, as the pointer is dereferenced without a check.
CZudorizidiRuzurazoSystem& System() {
    return *CZudorizidiRuzurazoSystem::GetInstance();
}

void DrawMenuText(const std::string& text, int y = AutomaTexts::kY) {
    developer::DrawPageText(AutomaTexts::kX, y, text.c_str(), developer::kWhite, 0);
}

// The ticks are added, so equal turns in opposite directions cancel out.
int BothKnobTicks() {
    return IOUtility::GetKnobDelta(Knob::Right) + IOUtility::GetKnobDelta(Knob::Left);
}

/// "/dev/raw/generate_param_YYYYMMDD_hhmmss.txt", in UTC.
std::string ParameterFilePath() {
    const ZelDate date = zel_time_to_date_utc(zel_time_now_msec() / 1000);
    constexpr int kYearBase = 1900;
    // The year counts from 1900 and the month from 0, so month 0 is printed as 01.
    return FormatString("/dev/raw/generate_param_%04d%02d%02d_%02d%02d%02d.txt", date.year + kYearBase, date.month + 1,
                        date.day, date.hour, date.minute, date.second);
}

}  // namespace

namespace AutomaTexts {

std::string Status(const char* what) {
    return std::string(kTitle) + "[sz:20] " + what;
}

// A mix id that has no track in the game data still gets its line, with "-" in place of the code.
std::string SavedMixLine(std::int32_t mixId) {
    const auto track = gamedata::GameData<CAutomationTrackGameData>().GetTrack(MixKey{mixId});
    return FormatString("  [[KEY-1] MIX ID:%d / MIX CODE:%s\n", mixId,
                        track ? GetFormattedMixCode(*track).c_str() : "-");
}

// Gives whole milliseconds, or 0 while the game's bank has no loaded sound in its first place. The
// added 0.1 keeps a position just under a whole value from being cut down: 999.95 gives 1000,
// while 999.5 gives 999.
double GameTrackPositionMs() {
    using namespace CtrlSdNameSpace2;
    const auto& bank = CtrlSound::GetSoundBank(kGameTrackBank);
    if (bank.empty() || !bank.front() || !CtrlSound::IsSoundLoaded(kGameTrackBank, 0))
        return 0;
    return static_cast<double>(static_cast<std::int64_t>(bank.front()->GetPositionMs() + 0.1));
}

// Keeps the overlay clear of a text of any height: it starts 16 below the measured bottom, or at
// its usual top if that is lower on the screen. The usual top also serves when the font is not
// created or the text measures as empty.
float DebugStatusTopBelow(const std::string& text) {
    FontSet& font = FontEx::GetStaticFontSet();
    const qz2d::TextBounds bounds = font.IsCreated() ? font.Measure(text) : qz2d::TextBounds{};
    if (bounds.IsEmpty())
        return ZudorizidiRuzurazo::kDebugStatusTop;
    return std::max(ZudorizidiRuzurazo::kDebugStatusTop, static_cast<float>(kY + bounds.bottom + kDebugStatusGap));
}

}  // namespace AutomaTexts

void AutomaRuzurazoTest::ReleasePreview() {
    if (m_previewSound)
        m_previewSound->Stop();
    m_previewSound.reset();
}

// The missing preview sound marks the start of the state: that call builds the files, creates the
// sound and plays it, and later calls handle stopping, seeking and the overlay. ReleasePreview
// must therefore run on the way out, or the next preview would take the old sound for its own.
void AutomaRuzurazoTest::StateFuncPreview() {
    const std::string text = AutomaTexts::Status("Playing...\n\n  [[FX-L]: Stop.\n  [[VOLUME]: Seek.\n");
    DrawMenuText(text);
    auto* music = System().GetGeneratedMusic();
    if (!m_previewSound) {
        // A false result just ends this call. With the preview sound still missing, the next call
        // in this state asks again.
        if (!BuildGameFiles(false))
            return;
        m_previewSound = music ? music->CreatePreviewSound() : nullptr;
        if (!m_previewSound) {
            ChangeToMenu();
            return;
        }
        if (m_previewSound->GetConnectionCount() > 0)
            m_previewSound->GetConnection(0).SetGain(kPreviewGain);
        m_previewSound->Play(false);
        // Leaves before the check below, so whether the sound is playing is first asked one call
        // after it was started.
        return;
    }
    if (IOUtility::IsTriggered(Switch::FxL) || !m_previewSound || !m_previewSound->IsPlaying()) {
        ReleasePreview();
        ChangeToMenu();
        return;
    }
    // Seeks from the present position: two ticks forward add 2666.6 ms, and a negative sum goes
    // back.
    if (const int ticks = BothKnobTicks())
        m_previewSound->SeekMs(m_previewSound->GetPositionMs() + ticks * kSeekMsPerTick);
    if (music)
        music->DrawDebugStatus(m_previewSound->GetPositionMs(), AutomaTexts::DebugStatusTopBelow(text));
}

void AutomaRuzurazoTest::StateFuncSerialize() {
    DrawMenuText(AutomaTexts::Status("Serializing Resources..."));
    // The first frame just draws, so that the message can appear before the work holds up the
    // frame. StateFuncDeserialize does the same.
    if (m_runner.IsFirstFrameOfState())
        return;
    if (const auto* music = System().GetGeneratedMusic()) {
        // The buffer is kept in memory for StateFuncDeserialize, whether or not the file can be
        // written; a failed write is logged and nothing more.
        m_serializedBuffer = WriteGenerateParam(music->GetGenerateParam());
        const std::string path = ParameterFilePath();
        if (!zel::WriteFile(path, m_serializedBuffer))
            zel_log_warning("developer", "the generate param cannot be written to %s", path.c_str());
    }
    ChangeToMenu();
}

void AutomaRuzurazoTest::StateFuncDeserialize() {
    DrawMenuText(AutomaTexts::Status("Deserializing Resources..."));
    if (m_runner.IsFirstFrameOfState())
        return;
    GenerateParam param;
    ReadGenerateParam(m_serializedBuffer, param);
    GenerateFrom(param);
    // The buffer serves one regeneration. The saved id goes with it, since the track now comes
    // from the buffer and StateFuncSave would otherwise refuse to send it.
    m_serializedBuffer.clear();
    m_savedMix.reset();
    ChangeToMenu();
}

// Lets two calls pass with the loading text, then repeats the build step until the files are ready
// and StartGame moves on. A finished game leads to the result scene if the R key has been held for
// at least three frames, else straight to the clean-up.
void AutomaRuzurazoTest::StateFuncStartGame() {
    DrawMenuText(AutomaTexts::Status("Loading..."));
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<GameStep>()) {
        case GameStep::Wait: m_runner.ChangeStep(GameStep::Settle); break;
        case GameStep::Settle: m_runner.ChangeStep(GameStep::Build); break;
        case GameStep::Build:
            if (BuildGameFiles(false))
                StartGame();
            break;
        case GameStep::Playing: {
            // The page is not updated while the game runs: this is the frame after it returned.
            const bool result = framework::GetKeyTable().GetCounter(kResultKey) >= kKeyHeldFrames;
            m_runner.ChangeStep(result ? GameStep::Result : GameStep::Finish);
            break;
        }
        case GameStep::Result:
            // The result scene is called on the first frame of the step and the step is left on
            // the next, so it is called once. Without a stage result or a host nothing is called,
            // and the step ends the same way.
            if (!first)
                m_runner.ChangeStep(GameStep::Finish);
            else if (gamedata::GetStageResults().GetStageCount() > 0 && m_host)
                m_host->CallScene(framework::SceneId::Result, {}, false);
            break;
        case GameStep::Finish:
            // Also reached when the game scene could not be called, so the shutter and the
            // background are put back on both paths.
            ui::GetShutter().PlayOut();
            if (m_background)
                m_background->SetVisible(true);
            ChangeToMenu();
            break;
    }
}

// Fills the stage from the generated wave and chart and calls the game scene with it. The stage
// takes the number of results so far as its index, and a track without a saved id passes 0 as its
// mix id.
void AutomaRuzurazoTest::StartGame() {
    m_stage = GameMusicData(ZudorizidiRuzurazo::kGeneratedWavePath, ZudorizidiRuzurazo::kGeneratedChartPath,
                            gamedata::kGeneratedMusicId, gamedata::GetStageResults().GetStageCount(), kGameDifficulty);
    m_stage.lastStage = true;
    m_stage.generatedTrack = true;
    m_stage.mixId = m_savedMix.value_or(0);
    gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
    gamedata::GetCreditState().startType = gamedata::StartType::Light;
    // Without a host or when the call is refused, the state goes to its clean-up step. The
    // background is hidden after this check, once the game is sure to start.
    if (!m_host || !m_host->CallScene(framework::SceneId::Game, framework::SceneValue::Of(m_stage), true)) {
        m_runner.ChangeStep(GameStep::Finish);
        return;
    }
    if (m_background)
        m_background->SetVisible(false);
    m_runner.ChangeStep(GameStep::Playing);
}

void AutomaRuzurazoTest::StateFuncSave() {
    // A track that already has an id is not sent a second time.
    if (m_savedMix) {
        ChangeToMenu();
        return;
    }
    DrawMenuText(AutomaTexts::Status("Now Saving..."));
    const auto& request = network::GetServiceRequest<COrbServGameSaveAutomation>();
    switch (m_runner.GetStep<RequestStep>()) {
        case RequestStep::Send: {
            const auto* music = System().GetGeneratedMusic();
            // Without a track, or if the request is not accepted, there is no reply to wait for,
            // so the wait step is skipped.
            if (!music ||
                !OrbinetSetRequestGameSaveAutomation({kMixName, WriteGenerateParam(music->GetGenerateParam()), 0, 0})) {
                m_runner.ChangeStep(RequestStep::Done);
                break;
            }
            m_runner.ChangeStep(RequestStep::Wait);
            break;
        }
        case RequestStep::Wait:
            // Polled once per call, so the page goes on drawing while the server answers.
            if (request.IsPending())
                break;
            // A refused or failed save leaves the track unsaved.
            if (request.HasSucceeded() && request.reply.result == 0)
                m_savedMix = request.reply.mixId;
            m_runner.ChangeStep(RequestStep::Done);
            break;
        case RequestStep::Done: ChangeToMenu(); break;
    }
}

// Writes a key at the cursor and moves right; "00" counts as two zero keys. The cursor stops at
// the last digit, so further keys overwrite that one: at the last place, 7 and then 3 leave 3.
void AutomaRuzurazoTest::EnterMixKey(MixDigits& digits, int& cursor, int key) {
    const int count = key == kDoubleZeroKey ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        digits.at(cursor) = key == kDoubleZeroKey ? 0 : key;
        cursor = std::min(cursor + 1, kMixDigits - 1);
    }
}

void AutomaRuzurazoTest::DrawMixCodeInput() const {
    DrawMenuText(std::string(AutomaTexts::kTitle) +
                 "  [sz:20][[TEN_KEY]: MIX CODE Input\n  [[START]: Load Start\n  [[FX-L] or [[FX-R]: return\n");
    DrawMenuText("  [sz:20]MIX CODE=", kCodeY);
    for (int i = 0; i < kMixDigits; ++i) {
        developer::DrawPageText(
            kDigitX + kDigitStep * (i + i / kDigitGroup), kCodeY,
            FormatString("[sz:20][c:%s]%d[/c]", i == m_mixCursor ? "FF0000" : "FFFFFF", m_mixDigits[i]).c_str(),
            developer::kWhite, 0);
    }
    DrawMenuText(m_mixMessage, kMessageY);
}

// Clears the entry, then takes input until a code is sent or an FX button leaves. A failed load
// returns to the input step with its message and the digits kept, so that a mistyped code can be
// corrected.
void AutomaRuzurazoTest::StateFuncMixCodeInput() {
    DrawMixCodeInput();
    const auto& request = network::GetServiceRequest<COrbServGameLoadAutomation>();
    switch (m_runner.GetStep<CodeStep>()) {
        case CodeStep::Start:
            m_mixDigits.fill(0);
            m_mixCursor = 0;
            m_mixMessage.clear();
            m_runner.ChangeStep(CodeStep::Input);
            break;
        case CodeStep::Input: {
            // B moves right and A left, added to the knob ticks; the clamp stops at both ends
            // instead of wrapping round.
            const int step = (IOUtility::IsTriggered(Switch::BtB) ? 1 : 0) -
                             (IOUtility::IsTriggered(Switch::BtA) ? 1 : 0) + BothKnobTicks();
            m_mixCursor = std::clamp(m_mixCursor + step, 0, kMixDigits - 1);
            // The digits-only query never reports the "00" key, which is asked for on its own.
            const int key =
                IOUtility::IsTenKeyTriggered(kDoubleZeroKey) ? kDoubleZeroKey : IOUtility::GetTriggeredTenKey(true);
            // One action per call, with a digit key before START and START before the FX buttons.
            if (key != IOUtility::kNoTenKey) {
                EnterMixKey(m_mixDigits, m_mixCursor, key);
            } else if (IOUtility::IsTriggered(Switch::Start)) {
                std::string code;
                // Every digit is sent, leading zeros included, so the code has the same length
                // each time.
                for (const int digit : m_mixDigits)
                    code += static_cast<char>('0' + digit);
                m_mixMessage.clear();
                if (OrbinetSetRequestGameLoadAutomation(code))
                    m_runner.ChangeStep(CodeStep::Wait);
                else
                    m_mixMessage = "  [sz:20][c:FF0000]DATA NOT FOUND";
            } else if (IOUtility::IsAnyFxTriggered()) {
                m_runner.ChangeStep(CodeStep::Done);
            }
            break;
        }
        case CodeStep::Wait: {
            if (request.IsPending())
                break;
            // Input is set as the next step before the reply is judged, so each failure below just
            // sets its message and leaves. A successful generation replaces it with Done. The
            // saved id is dropped first and returns on success alone.
            m_savedMix.reset();
            m_runner.ChangeStep(CodeStep::Input);
            if (!request.HasSucceeded() || request.reply.result != 0) {
                m_mixMessage = "  [sz:20][c:FF0000]DATA NOT FOUND";
                break;
            }
            const std::int32_t mixId = request.reply.mixId;
            // The reply carries an id; the track itself is looked up in the game data, and its
            // parameters are checked before anything is generated from them.
            const auto track = gamedata::GameData<CAutomationTrackGameData>().GetTrack(MixKey{mixId});
            if (!track || !ZudorizidiRuzurazo::IsGenerateParamUsable(track->generate_param)) {
                m_mixMessage = "  [sz:20][c:FF0000]NOT USABLE";
            } else if (GenerateFrom(track->generate_param)) {
                // Set after the generation has succeeded, so the id belongs to the track that is
                // now current.
                m_savedMix = mixId;
                m_runner.ChangeStep(CodeStep::Done);
            } else {
                m_mixMessage = "  [sz:20][c:FF0000]GENERATE FAILED";
            }
            break;
        }
        case CodeStep::Done: ChangeToMenu(); break;
    }
}

}  // namespace DustmereTest
