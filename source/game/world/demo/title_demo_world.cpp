/*
 * Wraps a complete game world to show it as a demo. The constructor chooses the chart and makes
 * the inner world only if the music is known and its files exist; loading, updating and drawing
 * are then passed on to it. Without an inner world those calls do nothing to the game and the demo
 * counts as finished at once. On top of the inner world it adds a time limit, a music command near
 * the end and a reaction to the panel.
 */
#include "game/world/demo/title_demo_world.h"

#include "game/core/events/play_events.h"
#include "game/world/demo/demo_music_picker.h"
#include "game/world/play/game_world_qxr.h"
#include "gamedata/music/chart_availability.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/files.h"
#include "ui/attract_rules.h"

namespace Game {
namespace {

constexpr MusicPick kFallbackPick{1, 0};
constexpr float kPlaySeconds = 40.0f;
constexpr float kTutorialSeconds = 51.0f;
constexpr float kFadeSeconds = 3.0f;

bool IsPanelTouched() {
    using namespace IOUtility;
    return IsHeld(Switch::BtA) || IsHeld(Switch::BtB) || IsHeld(Switch::BtC) || IsHeld(Switch::BtD) || IsBothFxHeld() ||
           IOUtility::GetKnobDelta(Knob::Both, KnobResolution::Fine, false) != 0;
}

}  // namespace

TitleDemoGameWorld::TitleDemoGameWorld(GameWorldDesc desc) : m_desc(std::move(desc)) {
    const MusicPick pick = GetDemoMusicPicker().Pick().value_or(kFallbackPick);
    zel_log_info("Demo", "Plays music %d, chart %d", pick.musicId, pick.chart);
    const MusicInfoEntry* music = FindMusic(pick.musicId);
    if (!music)
        return;
    m_desc.SetChart(*music, pick.chart);
    if (FileExists(m_desc.soundPath) && FileExists(m_desc.chartPath))
        m_inner = std::make_unique<GameWorldQXR>(m_desc);
}

TitleDemoGameWorld::~TitleDemoGameWorld() = default;

void TitleDemoGameWorld::ThreadLoad() {
    if (m_inner)
        m_inner->ThreadLoad();
}

void TitleDemoGameWorld::ThreadPrepareLayers() {
    if (m_inner)
        m_inner->ThreadPrepareLayers();
}

void TitleDemoGameWorld::PrepareMain(const std::shared_ptr<IGameResources>& resources) {
    if (m_inner)
        m_inner->PrepareMain(resources);
}

void TitleDemoGameWorld::MainLoad(const std::shared_ptr<IGameResources>& resources) {
    ShutterLog::Printf("<Demo MainLoad>");
    if (m_inner)
        m_inner->MainLoad(resources);
    ShutterLog::Printf("<Demo MainLoad Fin>");
}

void TitleDemoGameWorld::Update() {
    UpdateCoinBlocker(false);
    if (!m_inner)
        return;
    m_inner->Update();
    const WorldParts& parts = m_inner->GetParts();
    // Pushed on each update while the panel is in use, not just on the first touch.
    if (IsPanelTouched())
        parts.fumenEvents->PushEvent(Event::AutoPlay{false});
    // The time is tested first, so the flag is set only once the end is near, and the command is
    // sent once. A play demo reaches this after 37 s on the game clock, a tutorial after 48 s.
    // With the tests swapped, the first update would use up the flag.
    if (GetTimeLeft() < kFadeSeconds && !std::exchange(m_fading, true))
        parts.soundEvents->PushEvent({-1, Event::MusicCommand{}});
}

void TitleDemoGameWorld::DrawComponents() {
    if (m_inner)
        m_inner->DrawComponents();
}

void TitleDemoGameWorld::DispatchSoundEvents() {
    if (m_inner)
        m_inner->DispatchSoundEvents();
}

// Reads the inner world without a test, so callers must first make sure there is one.
float TitleDemoGameWorld::GetTimeLeft() const {
    return (m_desc.demo == DemoKind::Play ? kPlaySeconds : kTutorialSeconds) - m_inner->GetParts().gameClock->GetTime();
}

bool TitleDemoGameWorld::IsFinished() const {
    // The null test has to come first, as both later tests use the inner world. A chart without
    // notes ends the demo at once.
    return !m_inner || !m_inner->HasNotes() || GetTimeLeft() < 0;
}

}  // namespace Game
