/*
 * Builds one megamix battle in three stages and then runs it frame by frame. ThreadLoad creates
 * the shared parts, the audio, the chart and the sequence, and reads pictures; PrepareMain makes
 * the scene and its updaters and leaves a closure in m_addViews; MainLoad runs that closure, which
 * adds the views. The stages must come in this order, because the later ones dereference m_parts
 * and call what the earlier ones left. Update then drives the same parts.
 */
#include "game/world/megamix/megamix_battle_world.h"

#include <utility>
#include <vector>

#include "assets/pictures/loose_pictures.h"
#include "game/core/input/knob_cursor.h"
#include "game/core/playback/lane_converter.h"
#include "game/core/playback/object_builder.h"
#include "game/view/background/background_view.h"
#include "game/view/background/brightness_control.h"
#include "game/view/background/ex_background_view.h"
#include "game/view/background/post_effect_view.h"
#include "game/view/background/tunnel.h"
#include "game/view/field/screen_cover.h"
#include "game/view/hud/megamix_hud.h"
#include "game/view/hud/panel_parts.h"
#include "game/view/pseudo3d/engine.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "game/world/audio/game_audio.h"
#include "game/world/graphics_job.h"
#include "game/world/megamix/turn_sequence.h"
#include "game/world/options/hisp_updater.h"
#include "game/world/options/lane_morphing_updater.h"
#include "game/world/options/offset_updater.h"
#include "game/world/options/option_reporter.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/player/player_info.h"
#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/graphics/texture_file.h"
#include "sound/ctrl_sound.h"
#include "ui/profile/skill_panel.h"
#include "ui/transition/stage_loading.h"

namespace Game {
namespace {

/// Every card that the battle may show: the players' decks and the opening and closing cards.
std::vector<Hud::MegamixMusicKey> CardsOf(const MegamixBattleParam& param) {
    // Duplicates stay in: a card that sits in two decks, or in a deck and among the start cards,
    // is listed once for each place.
    std::vector<Hud::MegamixMusicKey> cards;
    for (const auto& [player, deck] : param.decks) {
        for (const CardKey card : deck)
            cards.push_back({card.musicId, card.key});
    }
    if (param.startCards) {
        for (const CardKey card : {param.startCards->first, param.startCards->second})
            cards.push_back({card.musicId, card.key});
    }
    return cards;
}

}  // namespace

// A null link is replaced by a fresh one, so the loading code uses m_link without a check. A null
// conductor stays null and is passed on like that to the sequence.
MegamixBattleWorld::MegamixBattleWorld(MegamixBattleParam param, std::shared_ptr<MegamixLink> link,
                                       std::shared_ptr<ZudorizidiRuzurazo::Battle::Conductor> conductor)
    : m_param(std::move(param)),
      m_link(link ? std::move(link) : std::make_shared<MegamixLink>()),
      m_conductor(std::move(conductor)) {
    m_runner.Start(this, &MegamixBattleWorld::StateEnter);
}

MegamixBattleWorld::~MegamixBattleWorld() {
    // The stage loading is reached through a global accessor and outlives this world, so whatever
    // it still holds is given up here; when it is Empty there is nothing to release.
    if (ui::GetStageLoading().GetState() != CStageLoading::State::Empty)
        ui::GetStageLoading().Release();
}

void MegamixBattleWorld::ThreadLoad() {
    ShutterLog::Printf("<MBW World ThreadLoad>");
    CNetworkSystem& network = network::GetNetworkSystem();
    // The battles of cabinets side by side are played over the local matching.
    if (!m_link->matching)
        m_link->matching =
            IsLocalMatchMode(GetBattleProgressData()->GetKind()) ? &network.GetLocalInfo() : &network.GetOnlineInfo();
    // Taken once, so that the crew icons below and both HUD setups work from the same answer even
    // if the link's state changes while the battle loads.
    m_session = m_link->IsSessionOpen();
    m_localSession = m_session && m_link->IsLocalSession();
    // From here on m_parts has a value. The accessors, Update and the two later load stages
    // dereference it unchecked, so none of them may run before this point.
    WorldParts& parts = m_parts.emplace();
    ShutterLog::Printf("Initialized Event System");
    m_lanes = std::make_shared<LaneConverter>();
    const auto addCursor = [&](std::int32_t side) {
        return parts.Make<GameInputTumamiCursor>(side, parts.context->GetHiSpeedParams(), parts.context->GetGameFlags(),
                                                 parts.judgeClock, parts.drawClock, parts.drawEvents);
    };
    // Braces evaluate their elements from left to right, so the left cursor is made before the
    // right one. Function arguments in parentheses would leave that order open.
    m_knobs = std::make_shared<GameInputTumamiPair>(GameInputTumamiPair{addCursor(kSideLeft), addCursor(kSideRight)});
    ShutterLog::Printf("Initialized Input And Timer");

    const auto builder =
        std::make_shared<GameObjectBuilder>(parts.drawEvents, parts.fumenEvents, parts.soundEvents, false, false);
    m_audio = std::make_shared<GameAudio>(m_lanes);
    // The chart and the sequence below receive this same gauge, so a change that one of them makes
    // to the charge is seen by the other.
    m_gauge = std::make_shared<MegamixKastroGauge>();
    m_chart = std::make_shared<MegamixBattleFumen>(
        m_param.seed, MegamixBattleFumen::Links{parts.judgeClock, parts.drawClock, parts.context->GetGameFlags(),
                                                parts.buttons, m_knobs, m_gauge, parts.fumenEvents, m_lanes, builder});
    // The conductor is moved into the sequence, which leaves m_conductor null; later code has to
    // reach it through the sequence's GetConductor. The chart, the audio and the gauge are handed
    // over here too and must therefore exist already.
    m_sequence = std::make_shared<MegamixBattleCompositeSequence>(
        m_param, MegamixBattleCompositeSequence::Links{parts.judgeClock, m_audio, m_chart, m_gauge, parts.fumenEvents,
                                                       m_link, std::move(m_conductor)});
    m_unplayable = m_chart->GetLastSegmentIndex() == 0;
    // The segments' front is read only for a playable chart. Otherwise m_firstBpm keeps its 0, and
    // the HUD, the matching view and the scroll speed are set up with that.
    if (!m_unplayable)
        m_firstBpm = m_chart->GetSegments().front().bpm;
    parts.Add(m_sequence);
    parts.Add(m_chart);
    ShutterLog::Printf("Initialized MegamixBattleSequence System");

    // Either step may find nothing: the conductor may have no music info, or the music list no
    // entry for its id. Both cases end in full volume instead of the entry's own.
    const ZudorizidiRuzurazo::Battle::MusicInfo* music = m_sequence->GetConductor().GetMusicInfo();
    const MusicInfoEntry* entry = music ? FindMusic(static_cast<int>(music->GetMusicId())) : nullptr;
    m_audio->SetMusicVolume(entry ? entry->volume : CtrlSound::kFullVolume, true);
    m_audio->SetOffsets(parts.context->GetOffsetParams());
    parts.soundEvents->AddHandler(m_audio);

    m_frames = FrameChoice{.item = m_param.desc.frameItem};
    // The pictures are looked up from the choice itself, so the item has to be in m_frames before
    // this call.
    m_frames.pictures = ReadFramePictures(m_frames);
    m_background = ChooseBackground(m_param.desc.backgroundId, m_param.desc.backgroundOverride);
    // Its views are made in the frame after the load's end, and draw at once.
    ReadBackgroundPackages(m_background);
    for (const BackgroundTunnelDesc& tunnel : m_background.tunnels)
        ReadTunnelPicturesAhead(tunnel);
    for (const MegamixHudPlayer& player : m_param.players)
        ReadCrewIconAhead(static_cast<int>(player.crewId), static_cast<int>(player.crewVariant));
    // The computer's icon is read ahead only when no session is open; the crews of the listed
    // players are read in either case.
    if (!m_session)
        ReadCrewIconAheadByName(Hud::kComputerCrewIcon);
    // So that the frame that first draws the HUD and the speed rasterises none of their glyphs.
    LayOutMegamixHudGlyphs(MakeHudSetup());
    LayOutOnlineMatchingViewGlyphs();
    PrepareMegamixHudGlyphs(CardsOf(m_param));
    ShutterLog::Printf("<MBW World ThreadLoad Fin>");
}

// Works on what ThreadLoad left: m_parts, m_firstBpm, m_knobs, m_frames and m_background. The
// resources are not used yet; they come into play when MainLoad runs the closure made here.
void MegamixBattleWorld::PrepareMain(const std::shared_ptr<IGameResources>&) {
    ShutterLog::Printf("<MBW World MainLoad>");
    WorldParts& parts = *m_parts;
    const ScenePtr scene = MakeGameSceneRenderer();
    if (!scene)
        zel_log_fatal("MegamixBattle", "The field's render buffer cannot be made");
    scene->PlaceForPlay();
    ShutterLog::Printf("Initialized Halvorin Engine");
    parts.Add(MakeAngleUpdater(parts.drawClock, scene, parts.GetAngles()));
    parts.Add(MakeCameraUpdater(parts.drawClock, scene));
    parts.Make<LaneMorphingUpdater>(parts.context->GetLaneMorphingDetail(), parts.drawClock);
    HiSpeedSetup speed{.multiplier = m_param.desc.hiSpeedMultiplier, .fixedSpeed = m_param.desc.fixedSpeed};
    // Both tempos start at the first segment's, so the scroll speed begins with no difference
    // between the base and the current tempo.
    speed.scrollTempo = speed.baseTempo = m_firstBpm;
    parts.Make<HispUpdater>(parts.context->GetHiSpeedParams(), speed);
    parts.Make<GameOffsetUpdater>(parts.context->GetOffsetParams());
    parts.Make<OptionChangeReporter>(parts.fumenEvents, GetPlayerDisplayOptions);
    // A battle plays several charts: their long notes and knobs glow while the option is on.
    if (GetPlayerDisplayOptions().heldNoteEffect)
        scene->GetEngine()->PrepareGlow();
    parts.AddNoteRenderers(scene, HasNamedFlag(gamedata::GetPlayerInfo(), kCyclingLasersFlag));
    ShutterLog::Printf("Initialized Renderer");
    m_addViews = PrepareViews(scene);
}

void MegamixBattleWorld::MainLoad(const std::shared_ptr<IGameResources>& resources) {
    // The exchange empties the member before the call, so the closure and its references to the
    // scene and the views go away when this statement ends. PrepareMain must have run, as calling
    // an empty std::function throws.
    std::exchange(m_addViews, {})(resources.get());
    // This waits until the closure has made the backgrounds, since the pictures read ahead on the
    // loading thread are meant for views made there.
    DropTexturesReadAhead();
    ShutterLog::Printf("<MBW World MainLoad Fin>");
}

// The names follow the order of the players, one for each. Only the param is read, so this needs
// none of the load stages.
std::vector<std::string> MegamixBattleWorld::ListSkillPanelNames() const {
    std::vector<std::string> names;
    for (const MegamixHudPlayer& player : m_param.players)
        names.push_back(ui::MakeSkillPanelName(static_cast<std::uint32_t>(player.rank[0]),
                                               static_cast<std::uint32_t>(player.rank[1]), /*secondTextStyle=*/false));
    return names;
}

// Called on the loading thread for the glyphs and again for the real HUD. m_session and m_firstBpm
// must be set before the first call, or the two setups would differ.
MegamixHudSetup MegamixBattleWorld::MakeHudSetup() const {
    MegamixHudSetup setup{.players = {m_param.players[0], m_param.players[1]},
                          .ownId = static_cast<std::int32_t>(m_param.ownPlayerId),
                          .firstBpm = m_firstBpm,
                          .hiSpeed = m_param.desc.hiSpeedMultiplier,
                          .session = m_session};
    // Without decks begin() would be the end iterator and must not be dereferenced, so firstId
    // then keeps its default.
    if (!m_param.decks.empty())
        setup.firstId = static_cast<std::int32_t>(m_param.decks.begin()->first);
    return setup;
}

std::function<void(const IGameResources*)> MegamixBattleWorld::PrepareViews(const ScenePtr& scene) {
    WorldParts& parts = *m_parts;
    ShutterLog::Printf("Start Create HUD Instance");
    auto hud = MakeMegamixHudView(MakeHudSetup(), parts.context->GetHiSpeedParams());
    auto matching = MakeGameOnlineMatchingView(std::nullopt, {m_firstBpm}, parts.context->GetHiSpeedParams(),
                                               parts.context->GetOffsetParams());
    // Made with the layers that the load's end holds, the field's views make their masks' stencils here, which the
    // device's loader gives their storage before the next frame first draws them.
    const auto cover = m_background.postEffects.empty() ? std::make_shared<ScreenCover>() : nullptr;
    auto addFieldViews = parts.MakeFieldViews(scene, m_knobs, m_frames, cover);
    // They join the frame's work in this order in the next frame, where the background and the crews' models, which
    // move from the moment they are made, are made.
    return [this, scene, hud = std::move(hud), matching = std::move(matching), cover,
            addFieldViews = std::move(addFieldViews)](const IGameResources* resources) {
        // The parts are fetched again through the captured this, because the closure runs after
        // PrepareViews has returned and its local reference is gone.
        WorldParts& later = *m_parts;
        const auto add = [&](const char* name, const auto& view) {
            later.Add(view);
            ShutterLog::Printf(" Created %s", name);
        };
        add("Main HUD", hud);
        add("Online Matching View", matching);
        // The cover is null when the background has post effects, so in that case the engine and
        // the background view both receive null.
        scene->GetEngine()->SetCover(cover);
        addFieldViews();
        const FieldAngles angles = later.GetAngles();
        add("BG", MakeGameBackgroundView(scene, later.drawClock, later.context->GetHiSpeedParams(), angles,
                                         m_background, /*megamix=*/true, cover));
        // Missing resources are allowed here: the view then gets a default CrewComponents.
        add("Additional BG", MakeGameExBgView(scene, resources ? resources->GetCrewComponents() : CrewComponents(),
                                              later.drawClock, angles, m_background));
        ShutterLog::Printf("Finish Create HUD Instance");
        later.Add(MakeGamePostEffectView(later.drawClock, m_background));
        ShutterLog::Printf("Created PostEffect System");
        later.Add(MakeBrightnessControl());
        ShutterLog::Printf("Created Brightness Controller");
    };
}

void MegamixBattleWorld::Update() {
    // The clock moves first, so that the state function and the components work with this frame's
    // time. The fumen events come last, after the code that may have raised some during the frame.
    m_parts->gameClock->Update();
    m_runner.Update();
    m_parts->UpdateComponents();
    m_parts->fumenEvents->Update();
}

}  // namespace Game
