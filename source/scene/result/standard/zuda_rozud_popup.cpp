/*
 * Works out what one play takes off a Zuda Rozud entry, books it for the player and shows it in an
 * animated pop-up. MakeZudaRozudPopUp turns a stage record into points and builds the pop-up,
 * whose Create plans the outcome without changing the player's data. Apply then books that plan
 * and starts the states, which Update drives from the countdown through shown, drama and out back
 * to idle. States, cues and drawing share the planned outcome and the shown points; whether the
 * plan holds obtained charts decides the layout and the sounds.
 */
#include "scene/result/standard/zuda_rozud_popup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/music_clips.h"
#include "framework/data_error.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "gamedata/stage/stage_record.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_component.h"
#include "ui/labels/place_digits.h"

namespace {

constexpr int kFirstImagePackage = 280;
constexpr int kResultPackage = 292;
constexpr int kBlueResultPackage = 293;
constexpr int kWhiteResultPackage = 294;
constexpr int kResultTextPackage = 295;
constexpr int kTitlePackage = 307;
constexpr int kBlueCourses[] = {7, 8, 10};
constexpr int kWhiteCourse = 9;
constexpr int kLastCourse = gamedata::kZudaRozudCourseCount - 1;

constexpr int kMaxLevelRows = 4;
constexpr int kLastChart = 4;
constexpr int kCountdownSound = 11;

constexpr char kTitleStyle[] = "[f:10][c:ffffff][ol:6][olc:000000][sz:65]";
constexpr char kArtistStyle[] = "[f:10][c:ffffff][ol:4][olc:000000][sz:30]";
constexpr char kTitleClip[] = "hdr_effect_get_usr/txt_music_title_usr";
constexpr char kArtistClip[] = "hdr_effect_get_usr/txt_artistname_usr";

/// A sound that starts when the pop-up's root stands on a label's frame plus an offset.
struct Cue {
    const char* label;
    // Offsets and sounds come in pairs: "get" for a pop-up that obtained a chart, "continue" for
    // one that did not. Offsets count frames from the label and may be negative, so -18 fires 18
    // frames ahead of it.
    int getOffset;
    int getSound;
    int continueOffset;
    int continueSound;
};
constexpr Cue kCues[] = {
    {"in", 0, 7, 0, 7}, {"lifedown_start", -18, 8, 0, 9}, {"lifedown_stop", 35, 12, 65, 9}, {"out", 0, 14, 0, 14}};

// A course outside the table borrows the pictures of course 0: course 3 gives package 283, course
// -1 gives 280.
int ImagePackageOf(int course) {
    return kFirstImagePackage + (course >= 0 && course <= kLastCourse ? course : 0);
}

int ResultPackageOf(int course) {
    if (course == kWhiteCourse)
        return kWhiteResultPackage;
    return std::ranges::find(kBlueCourses, course) != std::end(kBlueCourses) ? kBlueResultPackage : kResultPackage;
}

/// The player's for good, or open to every player: a chart opened only for a while is given when its threshold has
/// been reached, as an entry that is worn out gives nothing more.
bool IsChartKept(int musicId, int chart) {
    const MusicInfoEntry* music = FindMusic(musicId);
    return music && IsChartUnlocked(musicId, chart) &&
           (GetChartUnlockState(musicId, chart) == gamedata::UnlockState::Unlocked ||
            GetChartLimitedType(*music, chart) == gamedata::LimitedType::Open);
}

bool IsAnyChartMasked(const MusicInfoEntry& music) {
    for (int chart = 0; chart <= kLastChart; ++chart) {
        if (IsJacketMasked(music, chart))
            return true;
    }
    return false;
}

}  // namespace

// Only reads the player's data, so it can run before anything is booked. An entry without a row
// gives an empty outcome with all points at zero.
ZudaRozudOutcome PlanZudaRozudOutcome(int entry, int damage) {
    ZudaRozudOutcome outcome;
    const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
    if (!row)
        return outcome;
    outcome.total = GetZudaRozudEntryTotal(entry);
    // The stored damage is capped while still unsigned, so that the cast to int cannot overflow.
    // The max keeps a negative total from becoming a huge cap. With a total of 1000 and 1200
    // stored, 1000 are dealt and 0 remain.
    const auto dealt = static_cast<int>(std::min<std::uint32_t>(
        gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZudaRozudDamage, static_cast<std::uint32_t>(entry)),
        static_cast<std::uint32_t>(std::max(outcome.total, 0))));
    outcome.remaining = outcome.total - dealt;
    outcome.damage = std::clamp(damage, 0, outcome.remaining);
    // A threshold counts the damage dealt since the entry was full, so it is turned into a level
    // of remaining points. With a total of 1000, a threshold of 300 is the level 700: with 800
    // remaining, a damage of 150 leaves 650 and obtains the chart, while a damage of 50 leaves 750
    // and does not.
    for (const auto& [chart, threshold] : row->hitPoints) {
        const int level = outcome.total - threshold;
        // A level passed by earlier plays is skipped only if the chart is kept; otherwise it falls
        // through to the test below and is given again.
        if (outcome.remaining <= level && IsChartKept(row->musicId, chart))
            continue;
        if (outcome.remaining - damage <= level)
            outcome.obtainedCharts.push_back(chart);
    }
    return outcome;
}

// The damage is added to what the item already holds, so booking the same outcome twice would
// count it twice. Apply guards against that with m_applied.
void BookZudaRozudOutcome(int entry, const ZudaRozudOutcome& outcome) {
    const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
    if (!row)
        return;
    if (PlayerItem* item =
            gamedata::GetPlayerItems().FindItem(gamedata::ItemType::ZudaRozudDamage, static_cast<std::uint32_t>(entry)))
        CPlayerItemGameData::SetItemParam(*item,
                                          GetItemParamValue(*item, false) + static_cast<std::uint32_t>(outcome.damage));
    // The call to back() below needs at least one chart. A play that opened nothing also leaves
    // the player's current music as it was.
    if (outcome.obtainedCharts.empty())
        return;
    for (const int chart : outcome.obtainedCharts)
        UnlockChart(row->musicId, chart);
    gamedata::GetPlayerSettings().lastMusicId = row->musicId;
    gamedata::GetPlayerSettings().lastMusicType = std::clamp(outcome.obtainedCharts.back(), 0, kLastChart);
}

CResultZudaRozudPopUp::CResultZudaRozudPopUp(int course) : m_course(course) {
    m_runner.Start(this, &CResultZudaRozudPopUp::StateFuncIdle);
    // Packages that are already loaded are not loaded again. A failed load is recorded and the
    // loop goes on, so the constructor itself does not report it.
    for (const int package : {ResultPackageOf(course), kResultTextPackage, ImagePackageOf(course), kTitlePackage}) {
        if (!FindIfsFileData(package) && !GraphicUtility::LoadIfs(package))
            framework::RecordDataError(framework::DataErrorKind::Graphic);
    }
}

CResultZudaRozudPopUp::~CResultZudaRozudPopUp() {
    // The pop-up can be destroyed in the middle of the countdown, before StateFuncLifeDown has
    // stopped this sound.
    if (CtrlSound::IsPlaying(Sound::Bank::ZudaRozud, kCountdownSound))
        CtrlSound::Stop(Sound::Bank::ZudaRozud, kCountdownSound);
    // The layers go before the jackets, because a clip in them may still show a bitmap that came
    // from the jacket loader. ReleaseAll acts on the shared loader, not just on this pop-up's
    // jacket.
    m_layers.Release();
    CIndividualJacketLoader::GetInstance().ReleaseAll();
}

bool CResultZudaRozudPopUp::Create(int entry, int damage, int difficulty, QZ2D::Priority priority) {
    const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
    if (!row)
        return false;
    m_entry = entry;
    m_musicId = row->musicId;
    m_difficulty = difficulty;
    m_charaImage = row->charaImage;
    m_priority = priority;
    // The plan has to precede the layout, since IsObtained reads it to choose between the two
    // pop-up layouts. The shown points start at the value before the play and are lowered by
    // StateFuncLifeDown.
    m_outcome = PlanZudaRozudOutcome(entry, damage);
    m_shownPoints = m_outcome.remaining;
    const MusicInfoEntry* music = FindMusic(m_musicId);

    const CLayerSet::Row rows[] = {
        {ResultPackageOf(m_course), IsObtained() ? "hexa_get_popup" : "hexa_continue_popup", 2}};
    if (!m_layers.Create(rows, priority))
        return false;
    // Stays hidden until StateFuncLifeDown shows it, so a pop-up that was created but not applied
    // draws nothing and plays no cues.
    m_layers.SetVisible(false);
    QZ2D::CLayerBase* layer = GetLayer();
    if (QZ2D::CFileData* images = FindIfsFileData(ImagePackageOf(m_course));
        images && layer->GetMovieClip("hdr_chara_usr/chara_img_usr"))
        layer->GetMovieClip("hdr_chara_usr/chara_img_usr")->SetTextureFromFileData(*images, m_charaImage);
    // The character picture is shown only when the music exists and none of its charts, 0 to 4,
    // has a masked jacket.
    GraphicUtility::SetClipVisible(layer, "hdr_chara_usr/chara_img_usr", music && !IsAnyChartMasked(*music));
    if (IsObtained() && music)
        SetUpObtained(*music);
    m_drama = std::make_unique<CDramaWindowComponent>();
    m_drama->Initialize(0);
    m_runner.Start(this, &CResultZudaRozudPopUp::StateFuncIdle);
    return true;
}

void CResultZudaRozudPopUp::SetUpObtained(const MusicInfoEntry& music) {
    QZ2D::CLayerBase* layer = GetLayer();
    // Title, artist and jacket follow the last obtained chart, the same one that booking makes
    // current. Create calls this only with a non-empty list, which back() relies on.
    const int last = m_outcome.obtainedCharts.back();
    m_title.SetupOnClip(layer, kTitleClip, m_priority + 1, kTitleStyle + GetChartTitle(music, last, true));
    m_artist.SetupOnClip(layer, kArtistClip, m_priority + 1, kArtistStyle + GetChartArtist(music, last));
    for (CULKazariFontMcOff* text : {&m_title, &m_artist})
        text->SetFitWidth(true);
    if (const auto jacket =
            CIndividualJacketLoader::GetInstance().GetJacket(m_musicId, last, assets::JacketSize::Normal))
        layer->SetTextureOfClips("hdr_effect_get_usr/jacket_usr", jacket->GetBitmapInfo());
    else
        framework::RecordDataError(framework::DataErrorKind::Graphic);
    // The layout has four rows; a play that opens more opens them all and shows the first four.
    const int rows = std::min<int>(std::ssize(m_outcome.obtainedCharts), kMaxLevelRows);
    // The symbol with the right number of rows is set first, because the digits below go into
    // clips inside it. Clip numbers start at 1, so the chart at index 0 fills level_1_usr.
    GraphicUtility::SetClipSymbol(layer, "hdr_effect_get_usr/diff_usr", ResultPackageOf(m_course),
                                  FormatString("level_row_%d", rows));
    for (int k = 0; k < rows; ++k) {
        const int chart = m_outcome.obtainedCharts[k];
        SetLevelDigits(layer, FormatString("hdr_effect_get_usr/diff_usr/level_%d_usr", k + 1),
                       LevelDisplayStyle::ZudaRozud, GetDifficultyType(music, chart),
                       gamedata::GetShownChartLevel(music, chart));
    }
}

void CResultZudaRozudPopUp::Apply() {
    if (!m_applied) {
        BookZudaRozudOutcome(m_entry, m_outcome);
        m_applied = true;
    }
    m_runner.ChangeState(&CResultZudaRozudPopUp::StateFuncLifeDown);
}

void CResultZudaRozudPopUp::Update() {
    // The states run first, so the cues and the title texts work from what the layer looks like
    // after this update's state.
    m_runner.Update();
    PlayCues();
    if (m_drama)
        m_drama->Update();
    m_title.UpdateFromClip();
    m_artist.UpdateFromClip();
}

void CResultZudaRozudPopUp::PlayCues() {
    const QZ2D::CLayerBase* layer = GetLayer();
    if (!layer || !layer->IsShown())
        return;
    const QZ2D::CMovieClip& root = layer->RootClip();
    const auto frame = static_cast<int>(root.GetCurrentFrame());
    // The root can stand on one frame for several updates. Remembering the frame keeps a cue from
    // sounding again on each of them.
    if (frame == m_lastCueFrame)
        return;
    m_lastCueFrame = frame;
    for (const Cue& cue : kCues) {
        if (root.IsAtLabel(cue.label, IsObtained() ? cue.getOffset : cue.continueOffset))
            CtrlSound::Play(Sound::Bank::ZudaRozud, IsObtained() ? cue.getSound : cue.continueSound);
    }
}

void CResultZudaRozudPopUp::Draw() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer || !layer->IsShown())
        return;
    ui::ShowFivePlaces(layer, "hexa_hp_usr/hdlife_", "num_hp_", m_outcome.total);
    ui::ShowFivePlaces(layer, "hexa_hp_usr/c_hdlife_", "num_hp_", m_shownPoints);
    if (QZ2D::CMovieClip* gauge = layer->GetMovieClip("hexa_hp_usr/gauge_hp_usr"); gauge && m_outcome.total > 0) {
        // The gauge runs from hp_100 to hp_0. The subtraction is done in 64 bits so that labels in
        // the opposite order give a negative span, which the range check below rejects, and not a
        // wrapped one.
        const auto span = static_cast<float>(static_cast<std::int64_t>(gauge->GetLabelFrame("hp_0")) -
                                             gauge->GetLabelFrame("hp_100"));
        // The frame is the lost share of the points times the span: with a total of 1000, 250
        // shown and a span of 100 frames, 0.75 * 100 gives frame 75.
        const auto frame = static_cast<std::int64_t>(
            (1.0f - static_cast<float>(m_shownPoints) / static_cast<float>(m_outcome.total)) * span);
        if (frame >= 0 && frame <= gauge->GetFrameCount())
            gauge->SetFrame(static_cast<std::uint32_t>(frame), true, false);
    }
    for (int i = 1; i <= 3; ++i)
        ui::ShowFivePlaces(layer, FormatString("hexa_damage_usr/num_stop_%d_usr/damage_", i), "num_damage_",
                           m_outcome.damage);
    if (m_drama)
        m_drama->Draw();
    if (IsObtained()) {
        // Some music has a picture in place of its title or artist; the text is drawn only when no
        // such picture was shown.
        if (!ShowSpecialTitleImage(m_musicId, layer, kTitleClip))
            m_title.Draw();
        if (!ShowSpecialArtistImage(m_musicId, layer, kArtistClip))
            m_artist.Draw();
    }
}

void CResultZudaRozudPopUp::StateFuncLifeDown() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer) {
        m_runner.ChangeState(&CResultZudaRozudPopUp::StateFuncIdle);
        return;
    }
    // The first frame only starts the layer at "in"; the label checks begin with the next update.
    if (m_runner.IsFirstFrameOfState()) {
        ui::ShowLayerFrom(layer, "in");
        return;
    }
    const QZ2D::CMovieClip& root = layer->RootClip();
    const int target = m_outcome.remaining - m_outcome.damage;
    // Taken before this update's step, so the tests below see the target as reached one update
    // after the points got there. With a damage of 0 it equals the target from the start.
    const int before = m_shownPoints;
    if (root.IsAtLabel("lifedown_start"))
        CtrlSound::Play(Sound::Bank::ZudaRozud, kCountdownSound, true);
    if (root.IsAtLabel("lifedown_stop") || before == target)
        CtrlSound::Stop(Sound::Bank::ZudaRozud, kCountdownSound);
    if (root.IsPastLabel("lifedown_start") && before != target) {
        const auto span = std::max<std::int64_t>(
            1, static_cast<std::int64_t>(root.GetLabelFrame("lifedown_stop")) - root.GetLabelFrame("lifedown_start"));
        // Rounded up so that the countdown needs no more steps than the span has frames: a damage
        // of 1000 over 60 frames takes 17 a step and ends at the 59th. The max stops the last step
        // at the target. The span is at least 1, which keeps the division valid.
        const auto step = static_cast<int>(std::ceil(static_cast<float>(m_outcome.damage) / static_cast<float>(span)));
        m_shownPoints = std::max(m_shownPoints - step, target);
    }
    if (root.IsPastLabel("loop") && before == target)
        m_runner.ChangeState(&CResultZudaRozudPopUp::StateFuncShown);
}

void CResultZudaRozudPopUp::StateFuncShown() {
    if (m_runner.IsFirstFrameOfState()) {
        m_shown = true;
        if (QZ2D::CLayerBase* layer = GetLayer())
            layer->SetPlayRate(1.0f);
    }
    // A close request is remembered, so one made during the countdown takes effect as soon as this
    // state is reached. Without one the pop-up closes by itself after kShownFrames.
    if (m_closeRequested || m_runner.GetFramesInState() >= kShownFrames)
        m_runner.ChangeState(&CResultZudaRozudPopUp::StateFuncDrama);
}

void CResultZudaRozudPopUp::StartStoryOnce() {
    // The range check must come first, as the course indexes the parameter table.
    if (m_course < 0 || m_course > kLastCourse ||
        gamedata::GetPlayerParam(gamedata::Param::ZudaRozudCourseDone[m_course]) != 0)
        return;
    // Every entry of the course must have its chart unlocked at the played difficulty. Apply has
    // booked the play by now, so a chart obtained just now counts towards this.
    for (int entry = 1; entry < gamedata::kZudaRozudEntryCount; ++entry) {
        const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
        if (row && row->course == m_course &&
            GetChartUnlockState(row->musicId, m_difficulty) != gamedata::UnlockState::Unlocked)
            return;
    }
    // Stories are numbered 2 * course + 1, so course 3 opens story 7. The course is marked as done
    // at once, which keeps later plays from opening it again.
    m_drama->Open(2 * m_course + 1);
    gamedata::SetPlayerParam(gamedata::Param::ZudaRozudCourseDone[m_course], 1);
}

void CResultZudaRozudPopUp::StateFuncDrama() {
    // The window opens at its next update: until then it still counts as idle.
    if (m_runner.IsFirstFrameOfState() && m_drama) {
        StartStoryOnce();
        return;
    }
    if (!m_drama || m_drama->IsIdle())
        m_runner.ChangeState(&CResultZudaRozudPopUp::StateFuncOut);
}

void CResultZudaRozudPopUp::StateFuncOut() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(layer, "out", true);
    if (!ui::HasLayerReached(layer, "out_end"))
        return;
    // Going back to idle after Apply is what makes IsDone true.
    m_layers.SetVisible(false);
    m_runner.ChangeState(&CResultZudaRozudPopUp::StateFuncIdle);
}

std::unique_ptr<CResultZudaRozudPopUp> MakeZudaRozudPopUp(const StageRecord& stage, QZ2D::Priority priority) {
    // Entry 0 has a row of its own, with music 0 and no pictures, which a database with a music 0 makes available.
    const ZudaRozudEntry* row =
        stage.zudaRozudEntry >= gamedata::kFirstZudaRozudEntry ? GetZudaRozudEntry(stage.zudaRozudEntry) : nullptr;
    if (!row)
        return nullptr;
    const auto entry = static_cast<std::uint32_t>(stage.zudaRozudEntry);
    const int total = GetZudaRozudEntryTotal(stage.zudaRozudEntry);
    // An entry whose stored damage has reached its total gives no pop-up and, because this comes
    // before the bonus step, no step either.
    if (gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZudaRozudDamage, entry) >=
        static_cast<std::uint32_t>(total))
        return nullptr;
    const bool cleared = stage.clearType >= gamedata::ClearType::Complete;
    if (IsZudaRozudEntryOpen(stage.zudaRozudEntry, stage.difficulty) && cleared)
        gamedata::AddPlayerParam(gamedata::Param::ZudaRozudBonusStep);
    const gamedata::GaugeType gauge = stage.display.gaugeType;
    // Hexadic rate gauges are numbered from 1 in the order of the enum, so HexadicRateFirst gives
    // 1 and the next one 2; other gauges give 0.
    const int stageKind = gamedata::IsHexadicRateGauge(gauge)
                              ? static_cast<int>(gauge) - static_cast<int>(gamedata::GaugeType::HexadicRateFirst) + 1
                              : 0;
    const int points = CalcZudaRozudPoints(stage.zudaRozudEntry, stage.difficulty, stageKind, static_cast<int>(gauge),
                                           stage.clearType > gamedata::ClearType::Crash, stage.progress, 0);
    auto popup = std::make_unique<CResultZudaRozudPopUp>(row->course);
    // Create only plans the damage; it is booked when the caller calls Apply on the returned
    // pop-up.
    if (!popup->Create(stage.zudaRozudEntry, points, stage.difficulty, priority))
        return nullptr;
    return popup;
}
