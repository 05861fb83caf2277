#include "scene/game/alternative_game_scene.h"

#include <utility>

#include "framework/sub_monitor.h"
#include "game/view/field/field_views.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "game/world/demo/title_demo_world.h"
#include "game/world/graphics_job.h"
#include "game/world/megamix/megamix_world.h"
#include "game/world/options/option_reporter.h"
#include "game/world/play/game_world_qxr.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/registry.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "platform/diagnostics/shutter_log.h"
#include "print/real_generator_game_data.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/texture_registry.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/attract_rules.h"
#include "ui/profile/skill_panel.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace Game {
namespace {

constexpr QZ2D::Priority kShutterPriority = 23;
constexpr std::uint32_t kShutterWaitMs = 2000;

const char* GetLogName(GameSceneMode mode) {
    switch (mode) {
        case GameSceneMode::DemoPlay: return "TitleDemo";
        case GameSceneMode::DemoTutorial: return "DemoTutorial";
        case GameSceneMode::Tutorial: return "Tutorial";
        case GameSceneMode::Megamix: return "Megamix";
        default: return "World";
    }
}

void ResetLedBaseColors() {
    IOUtility::SetLedBaseColors(IOUtility::GetLedColorQueue(), IOUtility::kDefaultLedBase,
                                IOUtility::kDefaultLedAccent);
}

}  // namespace

void InstallStageJobStarter() {
    ui::GetStageLoading().SetJobStarter([](const ui::IStageJob::Request& request) {
        const bool megamix = CurrentGameMode() == gamedata::GameMode::MegamixBattle;
        std::function<void()> prepare;
        if (request.musicId == gamedata::kGeneratedMusicId && !megamix)
            prepare = ZudorizidiRuzurazo::BuildRequestedTrack;
        return std::make_shared<GraphicsJob>(
            true, megamix, megamix ? framework::SceneId::MegamixBattle : framework::SceneId::Game,
            StageGraphics{request.musicId, request.chart, request.isEventStage}, std::move(prepare));
    });
}

bool AlternativeGameScene::OnSceneAttach(const framework::SceneValue& param) {
    ShutterLog::Printf("<AGS Init>");
    // Here, where the frame is the scene's first, rather than in the frame that makes the field.
    PreparePlayFieldDraws();
    if ((IsDemo() ? GetDemoDisplayOptions() : GetPlayerDisplayOptions()).heldNoteEffect)
        PrepareGameSceneGlowDraws();
    PrepareTimingTextGlyphs();
    FontEx::PrepareScreenLayouts();
    BuildWorld(param);
    if (m_panelFont)
        m_panelNames = m_world->ListSkillPanelNames();
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        m_subSettingPage = &subMonitor->GetSettingPage();
    ShutterLog::Printf("<AGS %s Build>", GetLogName(m_mode));
    m_resources = std::dynamic_pointer_cast<GraphicsJob>(ui::GetStageLoading().TakeStageJob());

    ui::GetShutter().SetPriority(kShutterPriority);
    // A play's world stops the waiting loop itself as its first sound starts, so that its loading is not heard as a
    // hole in the sound.
    if (!m_worldEndsWaitingLoop)
        CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
    IOUtility::GetButtonLamps().SetAll(IOUtility::LampMode::WhileHeld);
    ResetLedBaseColors();
    if (!IsDemo())
        gamedata::GameData<CRealGeneratorGameData>().SetPauseCountdown(CRealGeneratorGameData::kPlayPauseFrames);
    return true;
}

void AlternativeGameScene::BuildWorld(const framework::SceneValue& param) {
    if (IsDemo()) {
        framework::RequestSubMonitorPage(framework::SubMonitorPage::DemoLoop);
        const DemoKind kind = m_mode == GameSceneMode::DemoPlay ? DemoKind::Play : DemoKind::Tutorial;
        m_world = std::make_shared<TitleDemoGameWorld>(MakeDemoWorldDesc(kind));
        return;
    }
    const auto stage = param.As<GameMusicData>();
    // For the players' skill panels, whose names the frame that makes the HUD draws: the font that they draw with is
    // held from here, so that they find it made, and the load makes the room of its first layouts.
    m_panelFont = ui::HoldSkillPanelFont();
    ui::PrepareSkillPanelDraws();
    if (m_mode == GameSceneMode::Megamix) {
        framework::RequestSubMonitorPage(framework::SubMonitorPage::MegamixStage);
        if (stage && (m_world = MakeMegamixBattleWorld(*stage))) {
            m_worldEndsWaitingLoop = false;
            return;
        }
        zel_log_warning("AlternativeGameScene",
                        "No megamix battle can be played: a track of nothing is played instead");
    }
    m_generatedTrack = stage && stage->generatedTrack;
    GameWorldDesc desc = m_mode == GameSceneMode::Tutorial ? MakeTutorialWorldDesc() : MakeMainWorldDesc(stage.get());
    const bool limited = desc.tutorial || desc.battle || (stage && stage->prepared);
    framework::RequestSubMonitorPage(limited ? framework::SubMonitorPage::PlayLimitedSettings
                                             : framework::SubMonitorPage::PlaySettings);
    m_world = std::make_shared<GameWorldQXR>(std::move(desc));
}

void AlternativeGameScene::LoadMain() {
    ShutterLog::Printf("<AGS LoadMain>");
    // A play that no music select led to (the attract's demo, a direct start) draws the touch screen's texts first,
    // in its second frame, and later the music's: offered to the device's loader before the world's pictures, their
    // sets' textures are made before those frames. The settings page's glyphs, added below, go as it draws them.
    if (m_subSettingPage)
        FontEx::GetStaticFontSet(FontEx::Screen::Sub).PrepareTexture();
    MusicFontUtility::PrepareTexture();
    // The frame that ends the load makes the field's renderer, and its draw clears the buffer at once: made and
    // offered here, the buffer's storage is the loader's work while the world loads.
    Game::OfferGameSceneBuffer();
    // The files of a generated track exist only once the job has built them.
    if (m_generatedTrack && m_resources)
        m_resources->WaitPrepared();
    m_world->ThreadLoad();
    if (m_subSettingPage)
        m_subSettingPage->PrepareGlyphs();
    if (m_panelFont) {
        m_panelFont->PrepareLayouts();
        for (const std::string& name : m_panelNames)
            m_panelFont->LayoutText(name);
        m_panelFont->PrepareTexture();
        // Their textures too, which the frame that makes them would otherwise give their storage as it clears them.
        ui::OfferSkillPanelTargets(m_panelNames.size());
    }
    // The texts that the world's load laid out may have outgrown the main screen's set's texture: made taller here,
    // the frame that first draws a text on that screen only binds it.
    FontEx::GetStaticFontSet().PrepareTexture();
    if (m_resources) {
        ShutterLog::Printf("<AGS LoadGraphicResources NeedWaitJoin>");
    } else {
        ShutterLog::Printf("<AGS LoadGraphicResourcesInPlace>");
        m_resources = std::make_shared<GraphicsJob>(false, m_mode == GameSceneMode::Megamix, GetId());
    }
    ShutterLog::Printf("<AGS WaitJoin>");
    m_resources->GetJob().Wait();
    // The job may have loaded them in another scene's name. Read here, they keep the frame that ends the loading from
    // waiting for the loader.
    GraphicUtility::LoadIfsList(m_resources->GetPackageIds());
    m_world->ThreadPrepareLayers();
    ShutterLog::Printf("<AGS LoadMain Fin>");
}

void AlternativeGameScene::OnLoadEnded() {
    // Held until the next frame, so that their timelines start there as if they had been made then, and that frame
    // has less to build.
    m_held.Hold([this] { m_world->PrepareMain(m_resources); });
    // Their pictures are first drawn as the play starts, in the next frame.
    qz2d::OfferLayerPictures(m_held.ListHeld());
}

bool AlternativeGameScene::IsHeldBeforeLoaded() const {
    // The pictures offered as the load ended are given their storage before the play's first frames draw: while the
    // device's loader gives one its storage it holds a lock of the graphics driver that those frames' draws take.
    return gfx::IsPreloading();
}

void AlternativeGameScene::OnLoaded() {
    m_held.Release();
    m_world->MainLoad(m_resources);
    m_runner.Start(this, &AlternativeGameScene::StateStart);
    m_running = true;
}

void AlternativeGameScene::OnSceneUpdate() {
    m_world->Update();
    m_runner.Update();
    if (!IsDemo() || m_demoExit != DemoExit::None)
        return;
    m_demoExit = ReadDemoExit();
    if (m_demoExit != DemoExit::None)
        m_runner.ChangeState(&AlternativeGameScene::StateFinish);
}

AlternativeGameScene::DemoExit AlternativeGameScene::ReadDemoExit() {
    using namespace IOUtility;
    if (!ShopClosingUtilitySpace::IsGameStartAllowed())
        return DemoExit::None;
    if (IsTriggered(Switch::Coin) || IsTriggered(Switch::Service))
        return DemoExit::Title;
    const bool start = IsTriggered(Switch::Start);
    if ((start && ui::CanStartGame()) || ui::IsCardStartRequested())
        return DemoExit::Game;
    return start ? DemoExit::Title : DemoExit::None;
}

void AlternativeGameScene::OnDraw() {
    if (!m_running)
        return;
    m_world->DrawComponents();
    m_world->DispatchSoundEvents();
}

void AlternativeGameScene::StateStart() {
    m_runner.ChangeState(&AlternativeGameScene::StateWaitWorld);
}

void AlternativeGameScene::StateWaitWorld() {
    if (m_world->IsFinished())
        m_runner.ChangeState(&AlternativeGameScene::StateFinish);
}

void AlternativeGameScene::StateFinish() {
    if (m_runner.IsFirstFrameOfState() && m_demoExit == DemoExit::None) {
        m_world->CommitResult();
        ui::GetShutter().PlayIn();
        framework::RequestSubMonitorPage(IsDemo() ? framework::SubMonitorPage::DemoLoop
                                                  : framework::SubMonitorPage::Blank);
        ShutterLog::Printf("<AGS %s Fin>", GetLogName(m_mode));
    }
    if (!ui::GetShutter().IsOpen() && !ui::GetShutter().IsClosed() && m_runner.GetMsInState() <= kShutterWaitMs)
        return;
    if (m_demoExit == DemoExit::Game)
        CtrlSound::SetGroupVolume(CtrlSound::kFullVolume);
    Return(MakeReturnValue());
    if (m_demoExit != DemoExit::None)
        ShutterLog::Printf("Requested Enter %s(Demo)", m_demoExit == DemoExit::Game ? "Game" : "Title");
    ShutterLog::Printf("<AGS Fin>");
}

framework::SceneValue AlternativeGameScene::MakeReturnValue() const {
    if (m_demoExit == DemoExit::Game)
        return framework::SceneValue(framework::SceneId::None);
    // The stage that was handed back is chosen again.
    if (m_mode == GameSceneMode::Main && m_world->HandsStageBack())
        return framework::SceneValue(framework::SceneId::MusicSelect);
    return {};
}

void AlternativeGameScene::OnDetach() {
    ShutterLog::Printf("<AGS Detach>");
    CPJOBaseScene::OnDetach(false);
    ui::DropSkillPanelTargets();
    ShutterLog::Printf("<AGS Detach Fin>");
}

void AlternativeGameScene::OnSceneDetach(bool) {
    m_running = false;
    m_world.reset();
    // Those that a play abandoned before its field was made.
    QZ2D::DropPreparedLayers();
    m_panelFont = nullptr;
    ResetLedBaseColors();
    gamedata::GameData<CRealGeneratorGameData>().SetPauseCountdown(0);
}

}  // namespace Game
