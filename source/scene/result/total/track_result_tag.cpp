/*
 * Fills the tag of one played track from its stage record and draws the texts on it. Setup does
 * the work: it picks the background for the score mode, writes the digits through SetMainNumber
 * and SetMaxMinus, rebuilds the texts and swaps the symbols for track number, grade and clear
 * mark. Update and Draw just pass on to the texts; the layer itself is not drawn here.
 * SetExScoreMode merely stores its flag, so the clips keep the old mode until Setup runs again.
 * The layer and the stage record are held by pointer and must outlive the tag.
 */
#include "scene/result/total/track_result_tag.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "assets/pictures/music_clips.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/stage/stage_record.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/text_types.h"
#include "ui/labels/result_labels.h"

namespace {

// Ordered from the highest place down, as WriteDigits expects; the number of names is also the
// number of digits written.
constexpr const char* kScoreClips[] = {"10000000_usr", "01000000_usr", "00100000_usr", "00010000_usr",
                                       "00001000_usr", "00000100_usr", "00000010_usr", "00000001_usr"};
constexpr const char* kExScoreClips[] = {"10000_usr", "01000_usr", "00100_usr", "00010_usr", "00001_usr"};
constexpr const char* kMaxMinusClips[] = {"exscore_maxminus_usr/num_100_usr", "exscore_maxminus_usr/num_010_usr",
                                          "exscore_maxminus_usr/num_001_usr"};
// Where SetMaxMinus changes its display: at 979 it still shows the rate, at 980 the points missing
// to the maximum.
constexpr int kAlmostPerfectRate = 980;
constexpr int kLastChartSlot = 5;

/// Writes every digit, leading zeros too, most significant first.
void WriteDigits(QZ2D::CMovieClip& parent, std::span<const char* const> clips, int value) {
    // Runs from the last clip to the first, taking the lowest digit each time: 9876543 over eight
    // clips gives 0 9 8 7 6 5 4 3. The division sits in the loop header so that a missing clip
    // still uses up its place and the others stay right.
    for (std::size_t i = clips.size(); i-- > 0; value /= 10) {
        if (QZ2D::CMovieClip* digit = parent.GetChild(clips[i])) {
            digit->SetTextureByName(ResultLabels::GetScoreDigitTexture(static_cast<std::uint32_t>(value % 10)));
            digit->SetVisible(true);
        }
    }
}

// Slot 3 is the one whose kind depends on the music; unknown music falls back to Kastro there.
DifficultyKind GetTagDifficultyKind(const MusicInfoEntry* music, int slot) {
    switch (slot) {
        case 0: return DifficultyKind::Novice;
        case 1: return DifficultyKind::Advanced;
        case 2: return DifficultyKind::Exhaust;
        case 3: return music ? GetDifficultyType(*music, 3) : DifficultyKind::Kastro;
        case 4: return DifficultyKind::Maximum;
        default: return DifficultyKind::Novice;
    }
}

}  // namespace

TrackResultTag::TrackResultTag(QZ2D::CLayerBase* layer, std::string clipPath, const StageRecord& stage,
                               bool exScoreMode, QZ2D::Priority textPriority)
    : m_layer(layer),
      m_clipPath(std::move(clipPath)),
      m_stage(&stage),
      m_exScoreMode(exScoreMode),
      m_textPriority(textPriority) {}

void TrackResultTag::SetMainNumber() const {
    QZ2D::CMovieClip* track = m_layer->GetMovieClip(Path("/track_usr"));
    if (!track)
        return;
    // Capped at what the clips can hold, because WriteDigits drops higher places: an EX score of
    // 100000 would otherwise read 00000.
    if (m_exScoreMode)
        WriteDigits(*track, kExScoreClips, static_cast<int>(std::min<std::uint32_t>(m_stage->exScore, 99999)));
    else
        WriteDigits(*track, kScoreClips, static_cast<int>(std::min<std::uint32_t>(m_stage->score, 99999999)));
}

void TrackResultTag::SetMaxMinus() const {
    QZ2D::CMovieClip* track = m_layer->GetMovieClip(Path("/track_usr"));
    if (!track || !m_exScoreMode)
        return;
    const MusicInfoEntry* music = FindMusic(m_stage->musicId);
    const int chart = m_stage->difficulty;
    const int exScore = static_cast<int>(m_stage->exScore);
    // Without the music in the database the rate and the maximum are 0.
    const int rate = music ? GetChartExScoreRate(*music, chart, exScore) : 0;
    const bool perMille = rate < kAlmostPerfectRate;
    if (QZ2D::CMovieClip* box = track->GetChild("exscore_maxminus_usr"))
        box->SetSymbol(perMille ? "num_score_max_per" : "num_score_max");
    int maximum = 0;
    // The difficulty comes straight from the record, so it is checked before it indexes the table.
    // A negative maximum becomes 0, which keeps the bounds of the clamp below in order.
    if (music && chart >= 0 && chart < gamedata::kChartCount)
        maximum = std::max(0, music->max_exscore[chart]);
    // With a rate of 995, a maximum of 2000 and an EX score of 1990 this is 10. An EX score above
    // the maximum gives 0, and the outer clamp keeps the value to three digits.
    const int value = std::clamp(perMille ? rate : std::clamp(maximum - exScore, 0, maximum), 0, 999);
    for (std::size_t i = 0; i < std::size(kMaxMinusClips); ++i) {
        QZ2D::CMovieClip* digit = track->GetChild(kMaxMinusClips[i]);
        if (!digit)
            continue;
        static constexpr int kPlaces[] = {100, 10, 1};
        digit->SetTextureByName(
            ResultLabels::GetSmallScoreDigitTexture(static_cast<std::uint32_t>(value / kPlaces[i])));
        digit->SetScale(1.0f, 1.0f);
        // The units always show and the hundreds from 100 on. The tens show from 10 on, but always
        // for a rate: 7 reads 07 as a rate and 7 as a distance.
        const bool shown = i == 2 || (i == 1 && (value >= 10 || perMille)) || (i == 0 && value >= 100);
        digit->SetVisible(shown);
    }
}

void TrackResultTag::Setup() {
    if (QZ2D::CMovieClip* base = m_layer->GetMovieClip(m_clipPath))
        base->SetSymbol(m_exScoreMode ? "fuda_ex_score" : "fuda_1");
    const MusicInfoEntry* music = FindMusic(m_stage->musicId);
    // A difficulty of 7 becomes slot 5, which GetTagDifficultyKind treats as Novice.
    const int slot = std::clamp(m_stage->difficulty, 0, kLastChartSlot);
    SetMainNumber();
    SetMaxMinus();

    // Each text starts from a fresh object, so that no font, offset or content of the previous
    // mode survives a repeated Setup.
    m_title = {};
    m_title.SetupOnClip(m_layer, Path("/track_usr/title_usr"), m_textPriority, {}, vem::kWhite, true);
    m_title.SetFont(MusicFontUtility::GetFont());
    m_title.SetAlign(TextAlign::kMiddle);
    m_title.SetText(std::string("[f:12][c:FFFFFFFF][sz:22]") +
                    (music && slot < gamedata::kChartCount ? GetChartTitle(*music, slot, true) : ""));

    // The plate goes in first, since the texture and the number that follow address clips below
    // it.
    GraphicUtility::SetClipSymbol(m_layer, Path("/track_usr/level_usr"), assets::kLevelPlatePackage, "level_small");
    m_layer->SetClipTexture(Path("/track_usr/level_usr/level_usr"),
                            GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetTagDifficultyKind(music, slot)));
    m_level = {};
    m_level.SetupOnClip(m_layer, Path("/track_usr/level_usr/num_usr"), m_textPriority);
    m_level.SetOffset(0, -3);
    m_level.SetTextF("[f:11][sz:24]%02d", GetShownStageLevel(*m_stage, slot));

    // The EX score's own tag has no EX corner: its main number is the EX score.
    const bool showEx = m_stage->sCriticalMode && !m_exScoreMode;
    if (!m_exScoreMode)
        m_layer->SetClipVisible(Path("/track_usr/ex_score_usr"), showEx);
    // Stays empty when the corner is hidden, so Update and Draw can call it in either mode.
    m_exScore = {};
    if (showEx) {
        m_exScore.SetupOnClip(m_layer, Path("/track_usr/ex_score_usr/num_usr"), m_textPriority);
        m_exScore.SetOffset(0, -4);
        m_exScore.SetAlign(TextAlign::kMiddle);
        m_exScore.SetTextF("[f:11][sz:32][c:F7DB8F][ol:6][olc:784F1A]%05u", m_stage->exScore);
    }

    // Without the clip or without a symbol the picture stays as it is, which after a repeated
    // Setup means the earlier one.
    const auto swap = [&](std::string_view clip, std::optional<std::string_view> symbol) {
        if (QZ2D::CMovieClip* target = m_layer->GetMovieClip(Path(clip)); target && symbol)
            target->SetSymbol(*symbol);
    };
    swap("/track_usr/track_usr", ResultLabels::GetTrackNumberSymbol(m_stage->trackNumber));
    swap("/track_usr/grade_usr", ResultLabels::GetGradeSymbol(static_cast<int>(m_stage->grade)));
    const int clear = static_cast<int>(m_stage->clearType);
    // Clear type 1 has two marks, and IsStageSaved decides between them.
    swap("/track_usr/icon_usr", clear == 1 && IsStageSaved(*m_stage) ? ResultLabels::kSavedClearMarkSymbol
                                                                     : ResultLabels::GetClearMarkSymbol(clear));
}

void TrackResultTag::Update() {
    m_title.Update();
    m_level.Update();
    m_exScore.Update();
}

void TrackResultTag::Draw() {
    m_title.Draw();
    m_level.Draw();
    m_exScore.Draw();
}
