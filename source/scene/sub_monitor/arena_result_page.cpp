/*
 * Builds the arena result page from the battle's arena progress: one panel for each finished
 * stage, then one for the stage to come. PlayIn calls Rebuild, which takes the tracks from
 * ListTracks and makes a CTrackPanel for each; that in turn makes a CPlayerPanel for each sorted
 * result. Update and Draw then pass down the same chain. CollectTexts goes through the same
 * ListTracks and the same text functions, so it yields the strings that the panels show. Whether
 * the arena is decided by score or by EX score changes the sorting, the placements, the gauges and
 * the artwork together.
 */
#include "scene/sub_monitor/arena_result_page.h"

#include <algorithm>
#include <cmath>

#include "assets/pictures/texture_managers.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/level_display.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "scene/sub_monitor/sub_texts.h"
#include "ui/level_select/level_title_overrides.h"

using namespace scene;

namespace {

constexpr int kArenaPackage = 342;
constexpr int kNoChooser = ArenaProgress::kFixedPickKey;
// Charts run from 0 to this one; anything outside counts as unknown and is not looked up.
constexpr int kLastChart = 4;
constexpr int kFullScore = 10'000'000;
// The score gauge is empty up to this score, so the differences near the top fill its whole
// length.
constexpr int kGaugeFloor = 8'500'000;
constexpr std::uint32_t kCentred = 5;
constexpr std::uint32_t kRightCentred = 6;

// The place in the table is the track index; it has kTracks entries, and kTrackLabels below needs
// as many.
constexpr const char* kTrackClips[CSubMonitorProcess::CSubMonitorArenaResultPage::kTracks] = {
    "track_1_usr", "track_2_usr", "track_3_usr", "track_4_usr"};
constexpr const char* kTrackLabels[] = {"arena_track_1", "arena_track_2", "arena_track_3", "arena_track_final"};
constexpr const char* kPlaceTextures[] = {"arena_rank1", "arena_rank2", "arena_rank3", "arena_rank4"};

// The text member is a run of markup put before a number; the other two are symbol names for the
// gauge clip, one for each way of deciding.
struct MemberColour {
    const char* text;
    const char* gauge;
    const char* exGauge;
};
constexpr MemberColour kMemberColours[] = {
    {"[sz:32][c:fc7474][ol:2][olc:670101]", "arena_gauge_red", "arena_ex_gauge_red"},
    {"[sz:32][c:64d8f9][ol:2][olc:003668]", "arena_gauge_blue", "arena_ex_gauge_blue"},
    {"[sz:32][c:7cfa79][ol:2][olc:194b00]", "arena_gauge_green", "arena_ex_gauge_green"},
    {"[sz:32][c:fee34b][ol:2][olc:403900]", "arena_gauge_yellow", "arena_ex_gauge_yellow"},
};

/// A member's colours; one past the table has member 0's, as its name does.
const MemberColour& ColourOf(int member) {
    return kMemberColours[member >= 0 && member < static_cast<int>(std::size(kMemberColours)) ? member : 0];
}

/// A player's name from the battle's matching, ready for decorated text.
std::string MemberName(int member) {
    // The name is put between markup tags by the callers, so it is escaped here; otherwise
    // brackets in a name would be read as tags.
    return platform::EscapeMarkup(GetBattleProgressData()->GetMatchingInfo()[member].record.name);
}

// The one place that decides which number counts. Sorting and placements both use it, so they
// cannot disagree.
int RankingValue(const StageResult& result, bool ex) {
    return ex ? result.exScore : result.score;
}

std::string NameText(const StageResult& result) {
    return FormatString("%s%s%s", "[f:11]", "[sz:26][c:FFFFFF]", MemberName(result.slot).c_str());
}

std::string ScoreText(const StageResult& result) {
    // Padded to eight digits: 9876543 is written 09876543. The EX score below is padded to five.
    return FormatString("%s%s%08d", "[f:11]", ColourOf(result.slot).text, result.score);
}

std::string ExScoreText(const StageResult& result) {
    return FormatString("%s%s%05d", "[f:11]", ColourOf(result.slot).text, result.exScore);
}

/// The track's title, or none for a music that this cabinet does not know.
std::string TitleText(const MusicPick& stage) {
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    std::string title = music ? music->display_title : std::string();
    // An override for this music and chart wins over the catalogue title, and applies even when
    // the music was not found.
    if (const auto* override = MusicSelect::FindLevelTitleOverride(stage.musicId, stage.chart))
        title = override->title;
    return FormatString("%s%s%s", "[f:12]", "[sz:36]", title.c_str());
}

/// Level 00 for a music or chart that this cabinet does not know.
std::string LevelText(const MusicPick& stage) {
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    // The chart is tested before the lookup, so an unknown one is never passed on. Level 7 is
    // written 07.
    const bool chartKnown = stage.chart >= 0 && stage.chart <= kLastChart;
    const int level = music && chartKnown ? gamedata::GetShownChartLevel(*music, stage.chart) : 0;
    return FormatString("[f:11][sz:22]%02d", level);
}

std::string ChooserText(int chooser) {
    const std::string name = chooser == kNoChooser ? "-" : MemberName(chooser);
    return FormatString("%s%s%s", "[f:11]", "[sz:22][c:FFFFFF]", name.c_str());
}

}  // namespace

// Highest first, by EX score or by score. The sort is stable, so equal results keep the order they
// came in. The list is taken by value, and the caller's own stays as it is unless it is moved in.
std::vector<StageResult> SortStageResults(std::vector<StageResult> results, bool ex) {
    std::ranges::stable_sort(results, std::greater<>{}, [ex](const StageResult& r) { return RankingValue(r, ex); });
    return results;
}

namespace scene {

// Gives places counted from 0, where equal values share a place and the next one skips. Values
// 950, 900, 900, 800 give 0, 1, 1, 3. Only neighbours are compared, so the list must already be
// sorted with the same ex.
std::vector<int> GetStagePlacements(const std::vector<StageResult>& sorted, bool ex) {
    std::vector<int> placements;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const bool tie = i > 0 && RankingValue(sorted[i], ex) == RankingValue(sorted[i - 1], ex);
        placements.push_back(tie ? placements.back() : static_cast<int>(i));
    }
    return placements;
}

// Returns how full the gauge is, from 0 to 1. By score with a maximum of 10,000,000, a score of
// 9,250,000 gives 750,000 / 1,500,000 = 0.5, and 8,500,000 or less gives 0. By EX score it is a
// plain share: 1500 of 2000 gives 0.75.
float GetArenaGaugeFill(const StageResult& result, int gaugeMaximum, bool ex) {
    const float fill =
        ex ? static_cast<float>(result.exScore) / static_cast<float>(gaugeMaximum)
           : static_cast<float>(result.score - kGaugeFloor) / static_cast<float>(gaugeMaximum - kGaugeFloor);
    // Zero divided by zero gives NaN, which every comparison would let through, so it is tested by
    // itself.
    if (std::isnan(fill) || fill < 0)
        return 0;
    return std::min(fill, 1.0f);
}

}  // namespace scene

CSubMonitorProcess::CSubMonitorArenaResultPage::CPlayerPanel::CPlayerPanel(QZ2D::CLayerBase& layer,
                                                                           std::string basePath,
                                                                           const StageResult& result, int placement,
                                                                           int gaugeMaximum, bool ex)
    : m_layer(layer),
      m_basePath(std::move(basePath)),
      m_result(result),
      m_gaugeMaximum(gaugeMaximum < 1 ? kFullScore : gaugeMaximum),
      m_ex(ex) {
    const MemberColour& colour = ColourOf(result.slot);
    m_name = MakeSubScreenText(&layer, m_basePath + "/name_usr", kPagePriority, true, kCentred, 0, -2);
    m_name->SetText(NameText(result));
    m_score = MakeSubScreenText(&layer, m_basePath + "/score_usr", kPagePriority, false, kRightCentred, 0, -2);
    m_score->SetText(ScoreText(result));
    // Without EX scoring m_exScore stays null, which is why Update and Draw test each text.
    if (ex) {
        m_exScore = MakeSubScreenText(&layer, m_basePath + "/score_ex_usr", kPagePriority, false, kRightCentred, 0, -2);
        m_exScore->SetText(ExScoreText(result));
    }
    if (QZ2D::CMovieClip* gauge = layer.GetMovieClip(m_basePath + "/gauge_usr"))
        gauge->SetSymbol(ex ? colour.exGauge : colour.gauge);
    // A placement outside the four textures leaves the clip as it is. Tied players get the same
    // texture.
    if (QZ2D::CMovieClip* rank = layer.GetMovieClip(m_basePath + "/rank_usr");
        rank && placement >= 0 && placement < static_cast<int>(std::size(kPlaceTextures)))
        rank->SetTextureByName(kPlaceTextures[placement]);
}

void CSubMonitorProcess::CSubMonitorArenaResultPage::CPlayerPanel::Update() {
    for (CULKazariFontMcOff* text : {m_name.get(), m_score.get(), m_exScore.get()}) {
        if (text)
            text->Update();
    }
}

// Draws the texts and then sets the gauge to the frame that matches the result, working it out
// anew at each call.
void CSubMonitorProcess::CSubMonitorArenaResultPage::CPlayerPanel::Draw() {
    for (CULKazariFontMcOff* text : {m_name.get(), m_score.get(), m_exScore.get()}) {
        if (text)
            text->Draw();
    }
    QZ2D::CMovieClip* gauge = m_layer.GetMovieClip(m_basePath + "/gauge_usr");
    if (!gauge)
        return;
    const auto top = static_cast<float>(gauge->FindLabelFrame("max").value_or(0));
    const auto bottom = static_cast<float>(gauge->FindLabelFrame("min").value_or(0));
    // Adding 0.5 before the cut rounds to the nearest frame. With "min" at 0 and "max" at 100, a
    // fill of 0.336 gives 33.6, then 34.1, and so frame 34. A label that is not found counts as
    // frame 0.
    const auto frame = static_cast<std::uint32_t>(
        std::trunc((top - bottom) * GetArenaGaugeFill(m_result, m_gaugeMaximum, m_ex) + 0.5f));
    if (frame <= gauge->GetFrameCount())
        gauge->SetFrame(frame, true, false);
}

CSubMonitorProcess::CSubMonitorArenaResultPage::CTrackPanel::CTrackPanel(QZ2D::CLayerBase& layer, std::string panelPath,
                                                                         MusicPick stage, int chooser,
                                                                         std::vector<StageResult> results,
                                                                         int trackIndex, int stageCount, bool ex)
    : m_layer(layer), m_panelPath(std::move(panelPath)) {
    // No results means a stage still to be played, which has its own panel. The symbol is set
    // first because the texts and clips used below lie under this clip.
    if (QZ2D::CMovieClip* panel = layer.GetMovieClip(m_panelPath))
        panel->SetSymbol(results.empty() ? "arena_panel_next" : ex ? "arena_panel_ex" : "arena_panel");

    // A stage of a music that this cabinet does not know shows no title and level 00.
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    const bool chartKnown = stage.chart >= 0 && stage.chart <= kLastChart;
    m_title = MakeSubScreenText(&layer, m_panelPath + "/title_usr", kPagePriority, true, kCentred, 0, 0);
    m_title->SetText(TitleText(stage));

    // The plate must be in place before the number and the difficulty label, whose paths lead
    // through it.
    GraphicUtility::SetClipSymbol(&layer, m_panelPath + "/level_usr", SubMonitorPackage::kLevelPlates, "level_small");
    m_level = MakeSubScreenText(&layer, m_panelPath + "/level_usr/num_usr", kPagePriority, false, kCentred, 0, -2);
    m_level->SetText(LevelText(stage));
    // The music is dereferenced for the difficulty, so the label is set only when both music and
    // chart are known.
    if (QZ2D::CMovieClip* label = layer.GetMovieClip(m_panelPath + "/level_usr/level_usr");
        label && music && chartKnown)
        label->SetTextureByName(
            GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, stage.chart)));
    if (QZ2D::CMovieClip* jacket = layer.GetMovieClip(m_panelPath + "/jacket_usr"))
        jacket->SetBitmapInfo(
            ThreadedTextureLoader::GetJacketTextureManager().GetSmallJacket(stage.musicId, stage.chart));

    if (!results.empty()) {
        const std::vector<int> placements = GetStagePlacements(results, ex);
        // The results arrive sorted, so the first has the highest EX score and a full gauge, and
        // the others are measured against it. With the score deciding, 0 tells the player panel to
        // use the full score.
        const int gaugeMaximum = ex ? results.front().exScore : 0;
        // Clips are numbered from 1 and results from 0. Places without a result are hidden and
        // their panel pointer stays null; results beyond kPlayers are not shown.
        for (int i = 0; i < kPlayers; ++i) {
            const std::string slot = m_panelPath + FormatString("/player_data_%d_usr", i + 1);
            QZ2D::CMovieClip* clip = layer.GetMovieClip(slot);
            const bool shown = i < std::ssize(results);
            if (clip)
                clip->SetVisible(shown);
            if (shown)
                m_players[i] = std::make_unique<CPlayerPanel>(layer, slot, results[i], placements[i], gaugeMaximum, ex);
        }
    }

    if (QZ2D::CMovieClip* track = layer.GetMovieClip(m_panelPath + "/track_usr"))
        track->SetTextureByName(stageCount == trackIndex + 1 ? "arena_track_final" : kTrackLabels[trackIndex]);
    m_chooser = MakeSubScreenText(&layer, m_panelPath + "/select_usr", kPagePriority, false, kCentred, 0, -3);
    m_chooser->SetText(ChooserText(chooser));
}

// The three texts are made in the constructor in any case and need no test, while a player panel
// exists only where there was a result.
void CSubMonitorProcess::CSubMonitorArenaResultPage::CTrackPanel::Update() {
    for (CULKazariFontMcOff* text : {m_title.get(), m_level.get(), m_chooser.get()})
        text->Update();
    for (const auto& player : m_players) {
        if (player)
            player->Update();
    }
}

void CSubMonitorProcess::CSubMonitorArenaResultPage::CTrackPanel::Draw() {
    for (CULKazariFontMcOff* text : {m_title.get(), m_level.get(), m_chooser.get()})
        text->Draw();
    for (const auto& player : m_players) {
        if (player)
            player->Draw();
    }
}

// Only the layer is made here; the track panels come with Rebuild.
CSubMonitorProcess::CSubMonitorArenaResultPage::CSubMonitorArenaResultPage()
    : CLayerComponent(kArenaPackage, "page_arena_result", kPagePriority) {}

CSubMonitorProcess::CSubMonitorArenaResultPage::~CSubMonitorArenaResultPage() = default;

void CSubMonitorProcess::CSubMonitorArenaResultPage::Update() {
    RunTransitions();
    for (const auto& track : m_tracks)
        track->Update();
}

void CSubMonitorProcess::CSubMonitorArenaResultPage::Draw() {
    for (const auto& track : m_tracks)
        track->Draw();
}

// Lists the finished stages in their order, with sorted results, and then the current stage with
// none. At most kTracks are returned, so once four stages are finished the current one is left
// out. Empty results are the sign by which CTrackPanel knows a coming stage.
std::vector<CSubMonitorProcess::CSubMonitorArenaResultPage::Track>
CSubMonitorProcess::CSubMonitorArenaResultPage::ListTracks(const ArenaProgress& arena) {
    const bool ex = arena.IsDecidedByExScore();
    std::vector<Track> tracks;
    for (const FinishedStage& stage : arena.GetFinishedStages()) {
        if (tracks.size() >= kTracks)
            break;
        tracks.push_back({stage.pick, stage.chooser, SortStageResults(stage.results, ex)});
    }
    if (const std::optional<MusicPick> next = arena.GetCurrentStageMusic(); next && tracks.size() < kTracks)
        tracks.push_back({*next, arena.GetCurrentStageKey().value_or(kNoChooser), {}});
    return tracks;
}

// Appends to the list without clearing it, and adds nothing when there is no arena. A text added
// to a panel must be added here too, or the two no longer agree.
void CSubMonitorProcess::CSubMonitorArenaResultPage::CollectTexts(std::vector<std::string>& texts) {
    const std::shared_ptr<ArenaProgress> arena = GetBattleProgressData()->GetArenaProgress();
    if (!arena)
        return;
    for (const Track& track : ListTracks(*arena)) {
        texts.push_back(TitleText(track.pick));
        texts.push_back(LevelText(track.pick));
        texts.push_back(ChooserText(track.chooser));
        // Stops at kPlayers, as the track panel does, so only names and scores that get a place
        // are collected.
        for (std::size_t i = 0; i < track.results.size() && i < kPlayers; ++i) {
            const StageResult& result = track.results[i];
            texts.push_back(NameText(result));
            texts.push_back(ScoreText(result));
            if (arena->IsDecidedByExScore())
                texts.push_back(ExScoreText(result));
        }
    }
}

// The old panels go first, even when there is no layer or arena to build new ones from. They hold
// references to the layer, so they must not outlive it.
void CSubMonitorProcess::CSubMonitorArenaResultPage::Rebuild() {
    m_tracks.clear();
    QZ2D::CLayerBase* layer = GetLayer();
    const std::shared_ptr<ArenaProgress> arena = GetBattleProgressData()->GetArenaProgress();
    if (!layer || !arena)
        return;
    const bool ex = arena->IsDecidedByExScore();
    if (QZ2D::CFileData* package = GraphicUtility::RequirePackage(kArenaPackage)) {
        // Chosen before the track panels are made, since their paths all begin at this clip.
        if (QZ2D::CMovieClip* scores = layer->GetMovieClip("score_usr"))
            scores->SetSymbolFromFileData(*package, ex ? "arena_score_ex" : "arena_score");
    }
    const auto path = [](std::size_t n) { return FormatString("score_usr/%s", kTrackClips[n]); };
    for (Track& track : ListTracks(*arena)) {
        // Taken before the panel is added, so the first track has index 0 and the first clip.
        const auto n = static_cast<int>(m_tracks.size());
        m_tracks.push_back(std::make_unique<CTrackPanel>(*layer, path(m_tracks.size()), track.pick, track.chooser,
                                                         std::move(track.results), n, arena->GetStageCount(), ex));
    }
    // Clips beyond the tracks made are hidden, and those in use are shown again in case an earlier
    // build had fewer tracks.
    for (std::size_t n = 0; n < kTracks; ++n)
        layer->SetVisibleOfClipsNamed(path(n), n < m_tracks.size());
}

// The panels are built before the fade begins, so the page appears with the stages finished by
// then.
void CSubMonitorProcess::CSubMonitorArenaResultPage::PlayIn() {
    Rebuild();
    FadeIn(GetPageFadeFrames());
}

// The panels are kept, so the page still has its contents while it fades.
void CSubMonitorProcess::CSubMonitorArenaResultPage::PlayOut() {
    FadeOut(GetPageFadeFrames());
}
