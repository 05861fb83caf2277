/*
 * Runs a small field at a fixed tempo and has it captured into a texture, with a sound held to the
 * same clock. Each Update moves the game clock first, then the components and the chips, turns
 * judgements and a changed option into events, and last compares the sound with the clock. Start,
 * Stop and Hide are separate steps: Stop rewinds while the picture stays shown, and Hide then
 * takes it away.
 */
#include "game/world/game_preview.h"

#include <algorithm>
#include <cmath>

#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/time/scroll.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "game/world/options/hisp_updater.h"
#include "game/world/options/offset_updater.h"
#include "game/world/options/option_reporter.h"
#include "game/world/play/fumen_player.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/rules/player_options.h"
#include "host/gfx/texture.h"
#include "platform/screen.h"
#include "qz2d/capture/render_buffer.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace Game {
namespace {

// The draw clock, the hi-speed setup and the sound's loop length all rest on this tempo, so a new
// value must fit the sound as well.
constexpr float kTempo = 130.0f;
// Sixteen beats at 130 per minute: 16 * 60000 / 130, about 7384.6 ms.
constexpr double kLoopMs = 16 * 60000.0 / kTempo;
constexpr double kToleranceMs = 12;
/// Shown at about half its size, so that a smooth filter reads no level below the first.
constexpr int kMipLevels = 2;
/// Rows above the lane's far end as projected, for the pictures that stand on it and for the filter's taps.
constexpr int kRowsAboveLane = 16;
constexpr float kLaneHalfWidth = 0.5f;
constexpr float kLaneFarEnd = 1;

// Projects both far corners of the lane and takes the higher on the screen, the smaller y. With
// corners at 200.7 and 203.1 the row is 200 - 16 = 184. A corner that cannot be projected gives
// row 0, so the whole height counts as used.
int LaneTopRow(const GameSceneRenderer& scene) {
    auto top = static_cast<float>(platform::kMainScreenHeight);
    for (const float x : {-kLaneHalfWidth, kLaneHalfWidth}) {
        if (const auto point = scene.ProjectLanePoint(x, kLaneFarEnd))
            top = std::min(top, point->y);
        else
            return 0;
    }
    return std::max(0, static_cast<int>(std::floor(top)) - kRowsAboveLane);
}

}  // namespace

void GamePreview::Prepare() {
    // Size and level count are those that the constructor gives its target; change both together.
    CPriorityRangeRenderTarget::PrepareTexture(platform::kMainScreenWidth, platform::kMainScreenHeight, kMipLevels);
    PrepareGameSceneBuffer();
    PrepareGameSceneDraws();
}

GamePreview::GamePreview(QZ2D::Priority basePriority)
    : m_basePriority(basePriority), m_exScoreDisplay(IsExScoreDisplayEnabled()) {
    m_target.SetScreensOnly(true);
    m_target.SetMipLevels(kMipLevels);
    m_target.Create(platform::kMainScreenWidth, platform::kMainScreenHeight, basePriority, GetTopPriority(), true, true,
                    gfx::kTransparent);
    // Comes after Create, as SetShown can mark the texture only once there is one.
    m_target.SetShown(false);
    m_texture = MakeVemTextureEx(m_target.GetTexture());
    m_parts.drawClock->SetDrawTimingCalculator(
        std::make_shared<DrawTimingCalculator>(std::vector<TempoSegment>{{.bpm = kTempo}}));
    ResetNotes();

    const GameContext& context = *m_parts.context;
    m_parts.Make<OptionChangeReporter>(m_parts.fumenEvents);
    m_parts.Make<HispUpdater>(context.GetHiSpeedParams(),
                              HiSpeedSetup{kTempo, kTempo, 1.0f, static_cast<float>(GetPlayOptionHiSpeed())});
    m_parts.Make<GameOffsetUpdater>(context.GetOffsetParams());
    // Update reports only a change of this setting, so its first value is sent here.
    m_parts.fumenEvents->PushEvent(Event::ExScoreDisplay{m_exScoreDisplay});

    // Without a renderer the preview keeps its clock, chips and sound but has no lane views, and
    // m_scene stays null, which Start and Hide check for.
    const ScenePtr scene = MakeGameSceneRenderer(basePriority + 4, basePriority + 2);
    if (!scene)
        return;
    m_scene = scene;
    m_scene->GetRenderBuffer().SetUnseen(true);
    scene->PlaceForPlay();
    // Projected after PlaceForPlay, so that the row belongs to the lanes as they are placed.
    m_target.SetTopRow(LaneTopRow(*scene));
    const auto morphing = context.GetLaneMorphingDetail();
    m_parts.AddNoteRenderers(scene, false);
    m_parts.Add(MakeGameLaneView(scene, m_parts.buttons, morphing, context.GetGameFlags()));
    m_parts.Add(MakeGameJudgeBombView(scene, context.GetScreenRotation(), morphing, basePriority));
    m_parts.Add(MakeGameJudgeComboView(basePriority, basePriority));
    m_parts.Add(MakeGameJudgeLineView(scene, m_parts.GetAngles(), {.item = GetSelectedFrameItem()}, basePriority + 1));
}

GamePreview::~GamePreview() {
    CtrlSound::StopBank(Sound::Bank::LaneSpeed);
}

// The old player goes with its chips; the new one is tied to the same clocks, buttons and draw
// events.
void GamePreview::ResetNotes() {
    m_notes = std::make_unique<GameDummyObjectPlayer>(m_parts.judgeClock, m_parts.drawClock, m_parts.buttons,
                                                      m_parts.drawEvents);
}

void GamePreview::Start() {
    m_target.SetShown(true);
    if (m_scene)
        m_scene->GetRenderBuffer().SetUnseen(false);
    CtrlSound::Play(Sound::Bank::LaneSpeed, 0, true);
    m_parts.fumenEvents->PushEvent(Event::TempoChange{.tempo = kTempo});
    m_parts.gameClock->Start();
    // A start may come after the world's update of its frame: what stands on the lanes is moved into its place before
    // the frame draws it, as the picture's rows above the lane's far end are cleared only by that first capture.
    Update();
}

void GamePreview::Stop() {
    m_parts.gameClock->Stop();
    m_parts.gameClock->Reset();
    ResetNotes();
    CtrlSound::StopBank(Sound::Bank::LaneSpeed);
}

void GamePreview::Hide() {
    m_target.SetShown(false);
    if (m_scene)
        m_scene->GetRenderBuffer().SetUnseen(true);
}

void GamePreview::Update() {
    m_parts.gameClock->Update();
    m_parts.UpdateComponents();

    // The frame's judgements are merged, so chips judged together push one ChainChanged at most.
    FrameJudgement judgement;
    m_notes->Update([&](const INote&, const JudgeResult& result, float) { judgement.Add(result); });
    if (IsJudged(judgement.type))
        m_parts.fumenEvents->PushEvent(Event::ChainChanged{judgement.type, judgement.offset, 0, 0, false});
    // The exchange stores the new value and gives back the old, so a change is sent once and not
    // on each frame.
    if (const bool enabled = IsExScoreDisplayEnabled(); std::exchange(m_exScoreDisplay, enabled) != enabled)
        m_parts.fumenEvents->PushEvent(Event::ExScoreDisplay{enabled});

    m_parts.fumenEvents->Update();
    m_parts.soundEvents->Update();
    KeepLoopInStep();
}

void GamePreview::Draw() {
    m_notes->Draw();
    m_parts.DrawComponents();
}

// Moves the sound only when it has drifted by more than the tolerance, as each seek is a jump. At
// 10 s the target is 10000 - 7384.6 = 2615.4 ms: a voice at 2610 is left alone, one at 2600 is
// moved.
void GamePreview::KeepLoopInStep() const {
    const auto voice = CtrlSound::FindSound(Sound::Bank::LaneSpeed, 0);
    const double target = std::fmod(m_parts.gameClock->GetTime() * 1000.0, kLoopMs);
    if (voice && std::abs(voice->GetPositionMs() - target) > kToleranceMs)
        voice->SeekMs(target);
}

// Only a change from hidden to shown asks for a whole clear; showing it again while shown does
// not.
void GamePreview::FieldTarget::SetShown(bool shown) {
    if (shown && !m_shown)
        m_fresh = true;
    m_shown = shown;
    // What the world draws while nobody sees it is thrown away.
    if (GetTexture())
        GetTexture()->MarkUnseen(!shown);
}

bool GamePreview::FieldTarget::EndCapture() {
    if (!CPriorityRangeRenderTarget::EndCapture())
        return false;
    // A capture while shown has cleared the whole picture, so later ones may keep to the lane's
    // rows. One made while hidden leaves the flag as it is.
    m_fresh = m_fresh && !m_shown;
    return true;
}

std::span<const gfx::Rect> GamePreview::FieldTarget::UsedAreas() const {
    if (!m_shown)
        return {};
    // The span given back points at m_usedArea, so the next call overwrites what an earlier caller
    // still holds.
    const gfx::Rect whole = GetTexture()->Bounds();
    m_usedArea = m_fresh ? whole : gfx::Rect{whole.left, m_topRow, whole.right, whole.bottom};
    return {&m_usedArea, 1};
}

}  // namespace Game
