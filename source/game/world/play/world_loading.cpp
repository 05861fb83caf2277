/*
 * Loads a stage and builds its world in phases, so that slow work is done before the frames that
 * need it. ThreadLoad reads the chart, pictures and audio, and ThreadPrepareLayers makes the large
 * layers ahead. PrepareMain then creates m_parts with input, updaters and the first views, and
 * leaves two stored functions for the views that have to come later; MainLoad runs these and adds
 * the HUD and the matching. After that, Update drives the clock, the state, the components and the
 * event pools in a fixed order.
 */
#include <utility>

#include "assets/pictures/loose_pictures.h"
#include "chart/model/control_events.h"
#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"
#include "game/core/events/play_events.h"
#include "game/core/input/knob_cursor.h"
#include "game/core/playback/lane_converter.h"
#include "game/view/background/background_view.h"
#include "game/view/background/brightness_control.h"
#include "game/view/background/ex_background_view.h"
#include "game/view/background/monitor_background_view.h"
#include "game/view/background/post_effect_processor.h"
#include "game/view/background/post_effect_view.h"
#include "game/view/background/tunnel.h"
#include "game/view/field/field_views.h"
#include "game/view/field/screen_cover.h"
#include "game/view/hud/hud_views.h"
#include "game/view/hud/panels.h"
#include "game/view/pseudo3d/engine.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "game/world/audio/game_audio.h"
#include "game/world/graphics_job.h"
#include "game/world/match/online_matching_sequence.h"
#include "game/world/options/hisp_updater.h"
#include "game/world/options/lane_morphing_updater.h"
#include "game/world/options/offset_updater.h"
#include "game/world/options/option_reporter.h"
#include "game/world/options/premium_time.h"
#include "game/world/options/target_score.h"
#include "game/world/play/game_world_qxr.h"
#include "game/world/play/hud_setup_builder.h"
#include "game/world/play/tutorial_event_player.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_faults.h"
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

constexpr std::uint32_t kMonitorBackgroundPriority = 57;
/// The rivals that the matching's cards and the HUD show; a fourth has neither.
constexpr std::size_t kShownRivals = 3;

std::vector<BackgroundTrack> MonitorTracks(const GameWorldDesc& desc) {
    std::vector<BackgroundTrack> tracks;
    for (const auto& [musicId, difficulty] : desc.sourceCharts)
        tracks.push_back({static_cast<std::uint32_t>(musicId), static_cast<std::uint32_t>(difficulty)});
    return tracks;
}

/// At least one.
std::vector<float> ListTempos(const IFumenData* chart) {
    std::vector<float> tempos;
    if (chart) {
        for (const BpmInfo& change : chart->GetBpmInfos())
            tempos.push_back(change.bpm);
    }
    // Without a chart, or with one that lists no tempo, the list is a single 0, so its first
    // element can be read without a test.
    if (tempos.empty())
        tempos.push_back(0);
    return tempos;
}

// Gathers the stage's own frame and those that the chart switches to midway, so that ThreadLoad
// can read the pictures of all of them before the play. A frame named by several events is kept
// once.
FrameChoice ChooseFrames(const GameWorldDesc& desc, const IFumenData* chart) {
    FrameChoice frames{.item = desc.frameItem, .specialStyle = GetSpecialFrameStyle(desc.musicId)};
    if (chart) {
        for (const QorvanEventInfo& change : chart->GetControlEvents().qorvanEvents)
            frames.chartItems.insert(change.frameId);
    }
    return frames;
}

}  // namespace

// Only the first state is set here. m_parts stays empty until PrepareMain, and Update dereferences
// it, so Update must not run before that.
GameWorldQXR::GameWorldQXR(GameWorldDesc desc) : m_desc(std::move(desc)) {
    m_runner.Start(this, &GameWorldQXR::StatePrepare);
}

// A world dropped in the middle of loading may still hold the loading screen, which has to be let
// go with it.
GameWorldQXR::~GameWorldQXR() {
    if (ui::GetStageLoading().GetState() != CStageLoading::State::Empty)
        ui::GetStageLoading().Release();
}

// Reads what needs no m_parts, which does not exist yet. The chart comes first: the frames are
// chosen from its events, and the music is loaded with its file.
void GameWorldQXR::ThreadLoad() {
    ShutterLog::Printf("<AGS World ThreadLoad>");
    ShutterLog::Printf("NylFile Target:%s", m_desc.chartPath.c_str());
    // Check runs before Load, and a fault skips the loading. m_chartFile and m_chart are set
    // together, so after either failure both stay null.
    std::optional<NYLTYPES::ChartFault> fault = CNylFile::Check(m_desc.chartPath);
    if (auto file = std::make_shared<CNylFile>(); !fault && file->Load(m_desc.chartPath)) {
        m_chartFile = std::move(file);
        m_chart = MakeFumenData(m_chartFile->GetData());
    }
    ShutterLog::Printf(m_chartFile ? "CNylFile Load Succeed." : "CNylFile Load Failed.");
    // A file that passed the check but failed to load ends up here too: with no chart there are no
    // notes, so it gets this same fault.
    if (!fault && !HasNotes())
        fault = NYLTYPES::ChartFault{0, "has no notes"};
    // Without a stage there is no chart to refuse: the track of nothing is played and lost.
    if (fault && !m_desc.chartPath.empty())
        RefuseChart(*fault);

    // The pictures are read for the frames just chosen, so these two lines cannot change places.
    // PrepareViews hands the result to the field views.
    m_frames = ChooseFrames(m_desc, m_chart.get());
    m_frames.pictures = ReadFramePictures(m_frames);
    m_background = ChooseBackground(m_desc.backgroundId, m_desc.backgroundOverride);
    for (const BackgroundTunnelDesc& tunnel : m_background.tunnels)
        ReadTunnelPicturesAhead(tunnel);
    // The frame that makes the background draws into its captures.
    for (const BackgroundPostEffectDesc& set : m_background.postEffects)
        PostEffectProcessor::PrepareCapture(set);
    // So that the frame that makes the HUD decodes none of its pictures, and the frames that lay out its glyphs
    // rasterise few of them: those are only rasterised here, and still given their places in the font sets' textures
    // there, where they would lie otherwise, for the title's scrolling samples between texels.
    ReadCrewIconAhead(static_cast<int>(m_desc.player.crewId), static_cast<int>(m_desc.player.crewCostume));
    Hud::PrepareGaugeGlyphs();
    if (!m_desc.noMatching)
        PrepareOnlineMatchingViewGlyphs(MakeHudSetup(m_desc));

    m_lanes = std::make_shared<LaneConverter>();
    m_audio = std::make_shared<GameAudio>(m_lanes);
    // Music that the database does not know is played at full volume. The chart file passed along
    // is null when the chart was refused.
    const MusicInfoEntry* music = FindMusic(m_desc.musicId);
    m_audio->LoadMusic(m_desc.soundPath, music ? music->volume : CtrlSound::kFullVolume, m_chartFile);
    m_audio->LoadExtraSamples(m_desc.extendedSamplerPath);
    m_audio->LoadSampler(m_desc.samplerPath);
    ShutterLog::Printf("<AGS World ThreadLoad Fin>");
}

// Works from the stage description alone and uses neither the chart nor m_parts, so it needs no
// result of ThreadLoad.
void GameWorldQXR::ThreadPrepareLayers() {
    // The largest trees of the field, some 2,000 clips each, and the HUD's, which the frame that ends the load makes.
    PrepareGameJudgeBombLayers();
    const HudSetup hudSetup = MakeHudSetup(m_desc);
    PrepareGameHudLayers(ChooseHudMode(hudSetup));
    if (!m_desc.noMatching)
        PrepareOnlineMatchingViewLayers(hudSetup);
}

// The boot checked the charts of the music database, but a file may have changed since, and the tutorial's and
// the generated tracks' charts are not among them.
void GameWorldQXR::RefuseChart(const NYLTYPES::ChartFault& fault) {
    // CommitResult stores nothing for a stage with this mark, however the play ends.
    m_unplayable = true;
    const bool listed = !m_desc.demo && !m_desc.tutorial && !m_desc.generatedTrack;
    zel_log_warning("GameWorld", "chart \"%s\" line %d %s; it is not played, and the stage is handed back%s",
                    m_desc.chartPath.c_str(), fault.line, fault.reason.c_str(),
                    listed ? "; the chart is offered no more" : "");
    // Only a chart from the music database can be withdrawn by its music and difficulty; demos,
    // tutorials and generated tracks just lose this one play.
    if (listed)
        gamedata::MarkChartUnplayable(m_desc.musicId, m_desc.difficulty);
}

// A chart with knob notes alone is playable, so both kinds are looked at.
bool GameWorldQXR::HasNotes() const {
    return m_chart && (m_chart->GetObjectCount() > 0 || !m_chart->GetTumamiNotes().empty());
}

// True only after PrepareMain has made the parts and the audio reports itself ready; before
// either, the answer is false rather than a failure.
bool GameWorldQXR::IsTrackLoaded() const {
    return m_parts && m_audio && m_audio->IsReady();
}

// First half of the work that needs m_parts. ThreadLoad must be done, for m_audio is used without
// a test and m_chart, m_frames and m_background are taken as they are. The order counts: input
// comes before the views because the field views are given the knobs, and the scene before the
// updaters and renderers that are handed it.
void GameWorldQXR::PrepareMain(const std::shared_ptr<IGameResources>&) {
    ShutterLog::Printf("<AGS World MainLoad>");
    WorldParts& parts = m_parts.emplace();
    // This pool exists in a tutorial only, and its presence is what MainLoad and Update test
    // later.
    if (m_desc.tutorial)
        m_tutorialEvents = std::make_shared<TutorialEventPool>();
    ShutterLog::Printf("Initialized Event System");

    // Either kind of demo plays itself.
    parts.context->GetGameFlags()->autoPlay = m_desc.demo.has_value();
    AddInput();
    ShutterLog::Printf("Initialized Input And Timer");
    if (m_chart) {
        ShutterLog::Printf("MakeFumenData From NylFile");
        ShutterLog::Printf("FumenData Loaded");
    } else {
        ShutterLog::Printf("NylFile is empty. so skip make chart instance.");
    }

    if (m_desc.tutorial) {
        m_tutorial = parts.Make<TutorialEventPlayer>(parts.gameClock, m_tutorialEvents);
        m_tutorial->SetEvents(GetTutorialStepTable());
        // SetEvents alone leaves the pending list empty; without this call the tutorial would send
        // nothing.
        m_tutorial->Rebuild();
    }
    m_audio->SetOffsets(parts.context->GetOffsetParams());
    parts.soundEvents->AddHandler(m_audio);

    const ScenePtr scene = MakeGameSceneRenderer();
    // The scene is dereferenced right below and by nearly everything after it, so the stage cannot
    // go on without one.
    if (!scene)
        zel_log_fatal("GameWorld", "The field's render buffer cannot be made");
    scene->PlaceForPlay();
    ShutterLog::Printf("Initialized Halvorin Engine");
    AddUpdaters(scene);
    parts.AddNoteRenderers(scene, HasNamedFlag(gamedata::GetPlayerInfo(), kCyclingLasersFlag));
    ShutterLog::Printf("Initialized Renderer");
    PrepareViews(scene);
}

// Second half, to be run once after PrepareMain: AddViews uses up the two functions stored there.
// The matching and the tutorial's description are made last, once the views stand.
void GameWorldQXR::MainLoad(const std::shared_ptr<IGameResources>& resources) {
    WorldParts& parts = *m_parts;
    AddViews(resources.get());
    // Not before AddViews, which makes the remaining views that the pictures were read for.
    DropTexturesReadAhead();
    if (!m_desc.noMatching) {
        // m_matching stays null in a stage without matching, so its users test it first;
        // GetMemberCount then answers 1.
        m_matching = parts.Make<GameOnlineMatchingSequence>(
            MakeMatchingSetup(m_desc),
            GameOnlineMatchingSequence::Links{
                .timer = parts.gameClock, .input = parts.buttons, .events = parts.fumenEvents});
        ShutterLog::Printf("Created MatchSequence System");
    }
    if (m_tutorialEvents) {
        m_tutorialEvents->AddHandler(parts.Add(MakeTutorialGameDescription()));
        ShutterLog::Printf("Created Tutorial System");
    }
    ShutterLog::Printf("<AGS World MainLoad Fin>");
}

// Lists a name once for each panel that will show it. The player alone gives one entry, with
// matching two. In a battle with seats 0, 2 and 3 where the player has seat 2, the two rivals add
// two entries each, six in all.
std::vector<std::string> GameWorldQXR::ListSkillPanelNames() const {
    // The player's own panel, in the HUD and on the matching's card alike.
    const gamedata::PlayerDisplayData& player = m_desc.player;
    const std::string name = ui::MakeSkillPanelName(player.skillLevel, player.skillNameId, /*secondTextStyle=*/false);
    if (m_desc.noMatching)
        return {name};
    std::vector<std::string> names{name, name};
    if (!m_desc.battle)
        return names;
    // A battle's rivals were matched before the play and join its matching at once, each with a card and a panel of
    // the HUD: their records as the session holds them now, for names that are most likely the ones the panels draw.
    const auto& session = network::GetNetworkSystem().GetOnlineInfo();
    std::size_t rivals = 0;
    for (const int seat : m_desc.battleSlots) {
        // The player's own seat is already listed, and a negative seat holds nobody. After three
        // rivals the remaining seats are passed over, so the list has at most 2 + 3 * 2 = 8 names.
        if (seat == m_desc.ownBattleSlot || seat < 0 || rivals == kShownRivals)
            continue;
        const gamedata::PlayerDisplayData& rival = session.GetMemberRecord(static_cast<std::uint32_t>(seat));
        const std::string rivalName = ui::MakeSkillPanelName(static_cast<std::uint32_t>(rival.skillLevel),
                                                             static_cast<std::uint32_t>(rival.skillNameId), false);
        names.insert(names.end(), 2, rivalName);
        ++rivals;
    }
    return names;
}

void GameWorldQXR::AddInput() {
    WorldParts& parts = *m_parts;
    const auto addCursor = [&](std::int32_t side) {
        return parts.Make<GameInputTumamiCursor>(side, parts.context->GetHiSpeedParams(), parts.context->GetGameFlags(),
                                                 parts.judgeClock, parts.drawClock, parts.drawEvents);
    };
    // A braced list is evaluated from left to right, so the left cursor is always made before the
    // right one.
    m_knobs = std::make_shared<GameInputTumamiPair>(GameInputTumamiPair{addCursor(kSideLeft), addCursor(kSideRight)});
    m_forcedEnd = parts.Add(MakeGameInputCheckRequestForceTrackCrash());
    // Made even without premium time, because MakeStageRecord asks it for the committed option in
    // any stage.
    m_premium = parts.Make<PremiumTimeOptionUpdater>(m_desc.premiumTime, m_desc.quickRetry, m_desc.premiumOption);
    m_target = parts.Make<TargetScoreUpdater>(parts.fumenEvents, m_desc.personalBest);
}

void GameWorldQXR::AddUpdaters(const ScenePtr& scene) {
    WorldParts& parts = *m_parts;
    // A chart that opens at 90 and is mainly at 180 gets a scroll tempo of 90 and a base tempo of
    // 180. Without a chart or a tempo, both keep the defaults of HiSpeedSetup.
    HiSpeedSetup speed{.multiplier = m_desc.hiSpeedMultiplier, .fixedSpeed = m_desc.fixedSpeed};
    if (m_chart && !m_chart->GetBpmInfos().empty()) {
        speed.scrollTempo = m_chart->GetBpmInfos().front().bpm;
        speed.baseTempo = m_chart->GetMainBpm();
    }
    parts.Add(MakeAngleUpdater(parts.drawClock, scene, parts.GetAngles()));
    parts.Add(MakeCameraUpdater(parts.drawClock, scene));
    parts.Make<LaneMorphingUpdater>(parts.context->GetLaneMorphingDetail(), parts.drawClock);
    parts.Make<HispUpdater>(parts.context->GetHiSpeedParams(), speed);
    parts.Make<GameOffsetUpdater>(parts.context->GetOffsetParams());
    // The same source serves the reporter and the glow test below, so a demo follows its own
    // options in both, not the player's.
    const OptionChangeReporter::Source options = m_desc.demo ? GetDemoDisplayOptions : GetPlayerDisplayOptions;
    parts.Make<OptionChangeReporter>(parts.fumenEvents, options);
    // Long notes and knobs glow while the option is on.
    if (options().heldNoteEffect && m_chart &&
        (!m_chart->GetLongButtonNotes().empty() || !m_chart->GetTumamiNotes().empty()))
        scene->GetEngine()->PrepareGlow();
}

namespace {

template <class View>
void AddView(WorldParts& parts, const char* name, const View& view) {
    parts.Add(view);
    ShutterLog::Printf(" Created %s", name);
}

}  // namespace

// Makes the views that can exist before the last loading frame and stores the making of the
// others. Those functions hold the scene and keep it alive until AddViews has run them.
void GameWorldQXR::PrepareViews(const ScenePtr& scene) {
    WorldParts& parts = *m_parts;
    const FieldAngles angles = parts.GetAngles();

    ShutterLog::Printf("Start Create HUD Instance");
    // The panel hides the foot of the screen unless a post effect takes part of the picture into a target.
    const auto cover = m_background.postEffects.empty() ? std::make_shared<ScreenCover>() : nullptr;
    // Without a cover this passes null, and the background view gets the same null, so the engine
    // and the view agree on whether the foot of the screen is hidden.
    scene->GetEngine()->SetCover(cover);
    AddView(parts, "BG",
            MakeGameBackgroundView(scene, parts.drawClock, parts.context->GetHiSpeedParams(), angles, m_background,
                                   /*megamix=*/false, cover));
    parts.Add(MakeGamePostEffectView(parts.drawClock, m_background));
    ShutterLog::Printf("Created PostEffect System");
    // The crews' models move from the moment they are made, with no timeline to hold: they are made a frame later.
    m_addBackgroundExtras = [this, scene, angles](const IGameResources* shared) {
        WorldParts& later = *m_parts;
        // The shared resources may be null; the crew components are then empty.
        AddView(later, "Additional BG",
                MakeGameExBgView(scene, shared ? shared->GetCrewComponents() : CrewComponents(), later.drawClock,
                                 angles, m_background));
        // A generated track is put together from other charts, and this panel is given the list of
        // them.
        if (m_desc.generatedTrack)
            AddView(later, "Zudorizidi Ruzurazo Panel",
                    MakeGameZarevadeBgView(kMonitorBackgroundPriority, MonitorTracks(m_desc)));
        later.Add(MakeBrightnessControl());
        ShutterLog::Printf("Created Brightness Controller");
    };
    // The field views also come back as a function, which AddViews calls after the HUD is made.
    m_addFieldViews = parts.MakeFieldViews(scene, m_knobs, m_frames, cover);
}

void GameWorldQXR::AddViews(const IGameResources* resources) {
    WorldParts& parts = *m_parts;
    // The member is emptied before the call, so the captured scene is released once the function
    // has run. A second AddViews would call an empty std::function, which throws.
    std::exchange(m_addBackgroundExtras, {})(resources);
    // The HUD gets a function instead of a copy, so it can ask for the current toggle and option
    // at any time. It captures this world, which must therefore outlive the view.
    const auto premiumOptions = [this] {
        return PremiumOptions{m_premium->IsToggleOn(), static_cast<std::uint32_t>(m_premium->GetPendingOption())};
    };
    const HudSetup hudSetup = MakeHudSetup(m_desc);
    AddView(parts, "Main HUD",
            MakeGameHudView(ChooseHudMode(hudSetup), hudSetup, parts.context->GetHiSpeedParams(),
                            parts.context->GetOffsetParams(), premiumOptions));
    if (!m_desc.noMatching)
        AddView(parts, "Online Matching View",
                MakeGameOnlineMatchingView(hudSetup, ListTempos(m_chart.get()), parts.context->GetHiSpeedParams(),
                                           parts.context->GetOffsetParams()));
    if (m_desc.demo == DemoKind::Play)
        AddView(parts, "Recommend View",
                MakeDemoRecommendView({m_desc.musicId, m_desc.difficulty, m_desc.title, m_desc.artist}));
    else if (m_desc.demo == DemoKind::Tutorial)
        AddView(parts, "Demo Tutorial View", MakeDemoTutorialView());
    std::exchange(m_addFieldViews, {})();
    ShutterLog::Printf("Finish Create HUD Instance");
}

// The clock goes first, so that the state and the components work with this frame's time. The
// pools come last, after the components that push into them, such as the tutorial's event player.
void GameWorldQXR::Update() {
    m_parts->gameClock->Update();
    m_runner.Update();
    m_parts->UpdateComponents();
    m_parts->fumenEvents->Update();
    if (m_tutorialEvents)
        m_tutorialEvents->Update();
}

int GameWorldQXR::GetMemberCount() const {
    return m_matching ? m_matching->GetMemberCount() : 1;
}

}  // namespace Game
