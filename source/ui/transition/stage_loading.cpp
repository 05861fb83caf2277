/*
 * Shows the chosen music, and in a battle the opponent and the chart's radar, while the coming
 * stage loads. SetStage takes down the last screen, lays out the new one, starts the loading job
 * and fills in the parts; Update then leads from Intro to Ready. Hide stops the screen but keeps
 * it laid out, and Release takes it apart. An event entry may bring its own layout and an effect
 * that plays first. The screen lives across scenes, so its packages belong to none of them.
 */
#include "ui/transition/stage_loading.h"

#include <algorithm>
#include <string>

#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/music_clips.h"
#include "assets/sound/sound_control.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "platform/text/sjis.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "sound/banks/sound_file.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/profile/radar_chart.h"
#include "ui/transition/opponent_panel.h"
#include "ui/transition/transition_log.h"

namespace {

// Both offsets count from m_priority. They are used when the parts are made and again in
// SetPriority, which must agree.
constexpr QZ2D::Priority kTextOffset = 1;
constexpr QZ2D::Priority kLayoutOffset = 2;

constexpr int kFirstEventPackage = 302;
constexpr int kBlueEventPackage = 303;
constexpr int kWhiteEventPackage = 304;
// Load releases every package in this list but the one it needs, so a further event package has to
// be entered here too.
constexpr int kEventPackages[] = {kFirstEventPackage, kBlueEventPackage, kWhiteEventPackage};
constexpr int kMostBarriers = 5;
/// Below the scenes' level: the scene that asks for this screen lets go of its packages before the screen is done.
constexpr int kAcrossScenesLevel = qz2d::kIfsGroupScene - 1;

constexpr char kRadarClip[] = "effect_visualizer_usr";
constexpr char kOptionHintClip[] = "change_option_usr";
// The radar appears from frame 101 on.
constexpr std::uint32_t kLastFrameWithoutRadar = 100;
constexpr double kSpecialEffectMs = 7000;
constexpr std::string_view kMegamixJacket = "/data/graphics/jk_megamix_b.png";

struct TextLook {
    const char* clip;
    const char* tags;
};
using TextLooks = std::array<TextLook, CStageLoading::kTextCount>;

// Ordered by text index, like the table below and the contents in ShowTexts; an entry out of place
// would put a text into another's clip.
constexpr TextLooks kNormalTexts = {{{"title_usr", "[f:12][c:FFFFFFFF][sz:36]"},
                                     {"artist_usr", "[f:12][c:FFFFFFFF][sz:22]"},
                                     {"effect_usr", "[f:12][c:FFFFFFFF][sz:16][esc:]"},
                                     {"illust_usr", "[f:12][c:FFFFFFFF][sz:16][esc:]"},
                                     {"bpm_usr", "[f:11][c:FFFFFF][sz:28]"},
                                     {"mixname_usr", "[f:12][c:FFFFFFFF][sz:36]"}}};
constexpr TextLooks kEventTexts = {{{"txt_music_title_usr", "[f:10][c:ffffff][ol:6][olc:000000][sz:65]"},
                                    {"txt_artist_usr", "[f:10][c:ffffff][ol:4][olc:000000][sz:30]"},
                                    {"txt_effecter_usr", "[c:ffffff][ol:4][olc:000000][sz:20][esc:]"},
                                    {"txt_illustrater_usr", "[c:ffffff][ol:4][olc:000000][sz:20][esc:]"},
                                    {"txt_bpm_usr", "[c:ffffff][ol:4][olc:000000][sz:16]"},
                                    kNormalTexts[CStageLoading::kMixName]}};

/// By StageType.
constexpr const char* kTrackPictures[] = {"track_1st",   "track_2nd", "track_3rd",
                                          "track_final", "track_ex",  "track_premium"};

bool IsBattle() {
    return CurrentGameMode() == gamedata::GameMode::ArenaBattle ||
           CurrentGameMode() == gamedata::GameMode::SingleBattle;
}

int ClampChart(int chart) {
    return std::clamp(chart, 0, gamedata::kChartCount - 1);
}

// The values are in hundredths and the fraction is cut off: 12850 shows as 128. A range such as
// 9000 to 18000 becomes "90 - 180", with a smaller size tag that follows the look's own and so
// takes its place.
std::string BpmText(const MusicInfoEntry& music) {
    if (music.bpm_min == music.bpm_max)
        return FormatString("%u", music.bpm_max / 100);
    return FormatString("[sz:18]%u - %u", music.bpm_min / 100, music.bpm_max / 100);
}

// Asks first, so callers may name a package that was never loaded.
void ReleaseIfLoaded(int package) {
    if (FindIfsFileData(package))
        GraphicUtility::ReleaseIfs(GetIfsResourceName(package));
}

}  // namespace

namespace ui {

CStageLoading& GetStageLoading() {
    static CStageLoading screen;
    return screen;
}

}  // namespace ui

// Without a value the normal layout is used: for entry 0, an unknown entry or a course out of
// range. Courses 0 to 6 share the first package, 9 has the white one, and the others, such as 7,
// take the blue one.
std::optional<int> GetEventLoadingPackage(int eventEntry) {
    constexpr int kLastFirstCourse = 6;
    constexpr int kWhiteCourse = 9;
    const ZudaRozudEntry* entry = eventEntry != 0 ? GetZudaRozudEntry(eventEntry) : nullptr;
    if (!entry || entry->course < 0 || entry->course >= gamedata::kZudaRozudCourseCount)
        return std::nullopt;
    if (entry->course <= kLastFirstCourse)
        return kFirstEventPackage;
    return entry->course == kWhiteCourse ? kWhiteEventPackage : kBlueEventPackage;
}

// Defined here, after the include that completes OpponentPanel, which m_opponent holds.
CStageLoading::CStageLoading() = default;
CStageLoading::~CStageLoading() = default;

void CStageLoading::PreloadStage(int musicId, int chart, bool isEventStage) {
    // A job that is already there is kept, so a scene may preload early and SetStage's own call
    // then starts nothing. Without m_startJob nothing is loaded.
    if (!m_stageJob && m_startJob)
        m_stageJob = m_startJob({musicId, ClampChart(chart), isEventStage});
}

bool CStageLoading::SetStage(const Stage& stage) {
    // Must run before the new stage is stored, since it finds the old event package through the
    // old m_stage.
    Release();
    m_stage = stage;
    Load();
    ui::OpenTransitionLog();
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    if (!music) {
        zel_log_warning("CStageLoading", "music %d is not in the database", stage.musicId);
        // The layout has been made by now but stays hidden, with the state at LaidOut and no job
        // started.
        return false;
    }
    // Stands before the test for the layer, so the stage loads even if the screen cannot be shown.
    PreloadStage(stage.musicId, stage.chart, stage.eventEntry != 0);

    m_state = State::Intro;
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return true;
    ShowBattle(*music);
    ShowTrackAndLevel(*music);
    ShowTexts(*music);
    ShowJacket();
    // Must come before Play below, which keeps the layout unseen while an effect layer covers the
    // intro.
    StartSpecialEffect();
    layer->SetFrame(0, true, true);
    layer->Play(!m_specialLayer);
    return true;
}

void CStageLoading::Load() {
    const std::optional<int> eventPackage = GetEventLoadingPackage(m_stage.eventEntry);
    // Without an event the optional is empty and equals no number, so all of them are released. If
    // the wanted package then fails to load, m_eventLayout is false and the normal layout steps
    // in.
    for (const int package : kEventPackages)
        if (package != eventPackage)
            ReleaseIfLoaded(package);
    // It is nobody's scene's, since it stays up from one scene into the next.
    m_eventLayout =
        eventPackage && GraphicUtility::LoadIfs(*eventPackage, kAcrossScenesLevel, false, GraphicUtility::kWorldOwner);
    // Set before the layer is made, so Hide does not take the screen for empty if that fails.
    m_state = State::LaidOut;
    if (!CreateHiddenLayer({m_eventLayout ? *eventPackage : WidgetPackage::kLoading,
                            m_eventLayout ? "music_decide" : "loading", kLayoutOffset},
                           m_priority))
        return;

    QZ2D::CLayerBase* layer = GetLayer();
    // The barrier count is for the event layout alone: 3 sets "barrier_num_3", while 0 or 6 leaves
    // the clip as the layout has it.
    if (!m_eventLayout)
        layer->SetDrawFlagsB(2);
    else if (m_stage.barrierCount >= 1 && m_stage.barrierCount <= kMostBarriers)
        layer->SetClipTexture("num_rank_01_usr", FormatString("barrier_num_%d", m_stage.barrierCount));
    for (int i = 0; i < kTextCount; ++i) {
        m_texts[i].SetupOnClip(layer, (m_eventLayout ? kEventTexts : kNormalTexts)[i].clip, m_priority + kTextOffset);
        if (i == kBpm)
            continue;
        m_texts[i].SetFont(MusicFontUtility::GetFont());
        m_texts[i].SetMarquee(qz2d::Marquee{});
    }
    m_trackLabel.Init(layer, "tarck_usr");
    // Each is shown later by its own part: the hint in Update, the opponent by the panel's
    // constructor and the radar in UpdateIntro.
    for (const char* clip : {kOptionHintClip, OpponentPanel::kClip, kRadarClip})
        layer->SetClipVisible(clip, false);
}

void CStageLoading::ShowBattle(const MusicInfoEntry& music) {
    // Outside a battle m_radar and m_opponent stay null, which is why they are tested wherever
    // they are used.
    if (!IsBattle())
        return;
    m_radar = std::make_unique<EffectVisualizer>(EffectVisualizer::Type::Effect, GetLayer(), kRadarClip);
    m_radar->SetValues(GetChartRadar(music, m_stage.chart));

    const auto battle = GetBattleProgressData();
    // Without a current stage key nobody is named as the chooser, and the panel is left out.
    if (const std::optional<int> slot = battle->GetArenaProgress()->GetCurrentStageKey()) {
        const gamedata::BattleMatching::Member member = battle->GetMatchingInfo()[*slot];
        // A slot that nobody joined is played by the computer, except the player's own, which
        // never counts as one.
        m_opponent = std::make_unique<OpponentPanel>(*GetLayer(), m_priority + kTextOffset, member.record,
                                                     !member.joined && *slot != battle->GetOwnSlot());
    }
}

void CStageLoading::ShowTrackAndLevel(const MusicInfoEntry& music) {
    const int chart = ClampChart(m_stage.chart);
    // Stage types beyond Timed are cut down to it and share its picture, so the index does not run
    // past the table.
    if (!m_eventLayout)
        m_trackLabel.SetTextureName(
            kTrackPictures[static_cast<int>(std::min(GetCurrentStageType(false), gamedata::StageType::Timed))],
            WidgetPackage::kLoading);
    SetLevelDigits(GetLayer(), m_eventLayout ? "diff_usr" : "difficulty_usr",
                   m_eventLayout ? LevelDisplayStyle::ZudaRozud : LevelDisplayStyle::Select,
                   GetDifficultyType(music, chart), gamedata::GetShownChartLevel(music, chart));
    // Has to follow SetLevelDigits, whose digits it replaces to keep the level secret.
    if (m_stage.megamix)
        for (const char* digit : {"difficulty_usr/num_10_usr", "difficulty_usr/num_01_usr"})
            GetLayer()->SetClipTexture(digit, "num_level_que");
}

void CStageLoading::ShowTexts(const MusicInfoEntry& music) {
    const int chart = m_stage.chart;
    const std::string secret(gamedata::TranslateText("？？？？？"_sjis));
    // Five values for six places: the mix name stays empty here, as it does in the list below.
    std::array<std::string, kTextCount> contents{"MEGAMIX BATTLE", secret, secret, secret, "???"};
    // The real names replace the secret ones unless it is a megamix. A chart that is no valid slot
    // gets an empty effector, so the array is not read outside its range.
    if (!m_stage.megamix)
        contents = {GetChartTitle(music, chart, true), platform::EscapeMarkup(GetChartArtist(music, chart)),
                    gamedata::IsChartSlot(chart) ? music.effected_by[chart] : "", GetChartIllustrator(music, chart),
                    BpmText(music)};
    // The tags come first so that they apply to the content after them.
    for (int i = 0; i < kTextCount; ++i)
        m_texts[i].SetText((m_eventLayout ? kEventTexts : kNormalTexts)[i].tags + contents[i]);
}

void CStageLoading::ShowJacket() {
    // A megamix shows one fixed picture, so the jacket does not give the music away.
    m_jacket = m_stage.megamix ? MakeVemTextureFromImage(kMegamixJacket)
                               : CIndividualJacketLoader::GetInstance().GetJacket(m_stage.musicId, m_stage.chart,
                                                                                  assets::JacketSize::Big);
    // The clip gets only the bitmap info, and m_jacket keeps the texture until after the layer has
    // gone.
    GetLayer()->SetTextureOfClips("jacket_usr", m_jacket->GetBitmapInfo());
}

// Needs no stage, because the picture is the same for every megamix.
void CStageLoading::ReadMegamixJacketAhead() {
    m_megamixJacketAhead.Start(std::string(kMegamixJacket));
}

void CStageLoading::ReadJacketAhead(const Stage& stage) {
    // Asks for the same music, chart and size as ShowJacket; if one of them changes, the other
    // must follow.
    if (!stage.megamix)
        CIndividualJacketLoader::GetInstance().ReadJacketAhead(stage.musicId, stage.chart, assets::JacketSize::Big);
}

void CStageLoading::StartSpecialEffect() {
    // Reset even if no effect follows, so no time from an earlier stage is left on it.
    m_specialClock.Reset();
    // An entry whose music has gone since it was chosen is no longer offered, and neither is its effect.
    const ZudaRozudEntry* entry = m_stage.eventEntry != 0 ? GetZudaRozudEntry(m_stage.eventEntry) : nullptr;
    if (!entry || !IsZudaRozudMatchingEffectDue(m_stage.eventEntry))
        return;
    // Not tested for a value: this relies on the check above passing only for entries that have an
    // effect.
    const ZudaRozudMatchingEffect& effect = *entry->matchingEffect;
    // Clears the way for the effect's own sounds; the music player is stopped separately below.
    for (const int bank : {Sound::Bank::MenuMusic, Sound::Bank::System, Sound::Bank::ZudaRozud, Sound::Bank::Loop})
        CtrlSound::StopBank(bank);
    CtrlSound::GetInstance().GetBgmPlayer().Stop();

    // Kept for SetPriority, which has to work out the same sum as the layer's creation below.
    m_specialPriorityOffset = effect.priorityOffset;
    const QZ2D::CFileData* package =
        GraphicUtility::LoadIfs(effect.packageId, kAcrossScenesLevel, false, GraphicUtility::kWorldOwner);
    QZ2D::CLayerBase* layer =
        QZ2D::CreateLayer(package, effect.movieName, m_priority + kLayoutOffset + effect.priorityOffset);
    // Without its layer the effect is skipped and the normal intro plays, though the sounds have
    // been stopped.
    if (!layer)
        return;
    // Dropping the last reference destroys the layer and only then releases its package, whose
    // contents the layer uses. The id is copied, so the deleter does not depend on the event
    // entry.
    m_specialLayer.reset(layer, [packageId = effect.packageId](QZ2D::CLayerBase* ended) {
        ended->Destroy();
        ReleaseIfLoaded(packageId);
    });
    layer->SetEffectFilter(QZ2D::kSmoothFilter);
    ui::PlayLayerFrom(layer, "in");
    m_specialSounds = Sound::LoadSoundFile(effect.soundPath).voices;
    if (!m_specialSounds.empty())
        m_specialSounds.front()->PlayIfStopped();
}

void CStageLoading::Hide() {
    if (m_state == State::Empty)
        return;
    m_layers.Stop();
    // Only the music is forgotten; the event entry stays, because Release needs it to find the
    // package.
    m_stage.musicId = gamedata::kNoMusic;
    m_specialLayer.reset();
    m_specialSounds.clear();
    // Not Empty: the layer and the texts are still there, only stopped.
    m_state = State::LaidOut;
}

void CStageLoading::Release() {
    Hide();
    // The parts that work on the layer go first, then the layer, then the jacket that it showed
    // and last the event package that it came from.
    m_texts = {};
    m_trackLabel = {};
    m_opponent.reset();
    m_radar.reset();
    CLayeredComponent::Release();
    m_jacket.reset();
    // Must come before m_stage is cleared, which would lose the entry.
    if (const std::optional<int> package = GetEventLoadingPackage(m_stage.eventEntry))
        ReleaseIfLoaded(*package);
    m_stage = {};
    m_state = State::Empty;
    ShutterLog::CloseShutterLog();
}

// Release keeps the job, since SetStage calls it and would otherwise throw away what was
// preloaded. Only this drops both.
void CStageLoading::Reset() {
    Release();
    m_stageJob.reset();
}

void CStageLoading::SetPriority(QZ2D::Priority priority) {
    // Kept for the next Load too, so the priority may be set before any stage.
    m_priority = priority;
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetPlayerPriority(priority + kLayoutOffset);
    for (CULKazariFont& text : m_texts)
        text.SetPriority(priority + kTextOffset);
    if (m_opponent)
        m_opponent->SetPriority(priority + kTextOffset);
    // The radar's numbers stand level with the layout, as when they were made; left behind, it would cover them.
    if (m_radar)
        m_radar->SetTextPriority(priority + kLayoutOffset);
    if (m_specialLayer)
        m_specialLayer->SetPlayerPriority(priority + kLayoutOffset + m_specialPriorityOffset);
}

void CStageLoading::Update() {
    if (m_state == State::Empty)
        return;
    if (m_state == State::Intro) {
        UpdateIntro();
    } else if (m_state == State::Ready) {
        const CmnSysOverlay* overlay = CmnSysOverlay::Find();
        // Set anew in each update, so the hint goes as soon as the time is up. Without an overlay
        // it stays hidden.
        GraphicUtility::SetClipVisible(GetLayer(), kOptionHintClip, IsBattle() && overlay && !overlay->IsTimeUp());
    }
    for (CULKazariFont& text : m_texts)
        text.Update();
    if (m_opponent)
        m_opponent->Update();
    if (m_radar)
        m_radar->Update();
}

void CStageLoading::UpdateIntro() {
    if (m_specialLayer) {
        if (m_specialLayer->IsPastLabel("stop", -1))
            m_specialClock.Start();
        // Both must hold: the effect has passed its label and the clock shows at least 7000 ms. A
        // slow effect is thus not cut short, and a quick one still stays up.
        if (m_specialLayer->IsPastLabel("stop") && m_specialClock.GetElapsed() >= kSpecialEffectMs)
            m_state = State::Ready;
        // With an effect the layout's own intro does not count, and the effect alone decides when
        // the screen is ready.
        return;
    }
    if (m_radar)
        m_radar->SetVisible(GetLayer()->RootClip().GetCurrentFrame() > kLastFrameWithoutRadar);
    if (ui::HasLayerReached(GetLayer(), "loading_loop"))
        m_state = State::Ready;
}

void CStageLoading::Draw() {
    if (m_state == State::Empty)
        return;
    // The event layout has pictures for some titles, artists and effectors. Where one is shown,
    // the text in the same place is hidden so that they do not overlap.
    if (m_eventLayout && GetLayer()) {
        m_texts[kTitle].SetVisible(!ShowSpecialTitleImage(m_stage.musicId, GetLayer(), kEventTexts[kTitle].clip));
        m_texts[kArtist].SetVisible(!ShowSpecialArtistImage(m_stage.musicId, GetLayer(), kEventTexts[kArtist].clip));
        m_texts[kEffector].SetVisible(
            !ShowSpecialEffectorImage(m_stage.musicId, GetLayer(), kEventTexts[kEffector].clip));
    }
    for (CULKazariFont& text : m_texts)
        text.Draw();
    m_trackLabel.Update();
    if (m_opponent)
        m_opponent->Draw();
    // The same limit as in UpdateIntro, so the radar's clip and its drawing appear together. The
    // layer needs no test, since m_radar is only made when there is one.
    if (m_radar && GetLayer()->RootClip().GetCurrentFrame() > kLastFrameWithoutRadar)
        m_radar->Draw();
}
