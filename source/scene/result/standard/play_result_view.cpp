/*
 * Fills a result layer with one play's data: music info, scores, gauge, grade, clear mark, judge
 * counts, timing bars and beaten records. `SetupPlayResult` runs the steps for the play result in
 * turn, while `SetupMusicInfo` and `SetupPremiumTimeIcons` are separate entries. The steps read
 * `stage` and `block` and address clips by path, with `sCritical` and `exScoreView` choosing
 * between layouts. Where a step sets a symbol, it does so before it fills the clips below that
 * path. Texts go through `Bind`, which ties a numbered slot of `texts` to a clip.
 */
#include "scene/result/standard/play_result_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "assets/pictures/jacket_loader.h"
#include "assets/text/music_glyphs.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_record.h"
#include "platform/text/markup.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/text_types.h"
#include "scene/result/standard/result_packages.h"

namespace {

using Digits = std::array<const char*, 10>;
// Each digit table is indexed by the digit itself, so the order of the names matters.
constexpr Digits kLargeDigits = {"num_score_0", "num_score_1", "num_score_2", "num_score_3", "num_score_4",
                                 "num_score_5", "num_score_6", "num_score_7", "num_score_8", "num_score_9"};
constexpr Digits kSmallDigits = {"num_score_small_0", "num_score_small_1", "num_score_small_2", "num_score_small_3",
                                 "num_score_small_4", "num_score_small_5", "num_score_small_6", "num_score_small_7",
                                 "num_score_small_8", "num_score_small_9"};
constexpr Digits kExDigits = {"num_exscore_0", "num_exscore_1", "num_exscore_2", "num_exscore_3", "num_exscore_4",
                              "num_exscore_5", "num_exscore_6", "num_exscore_7", "num_exscore_8", "num_exscore_9"};
// The clip names run from the highest place down to the ones, one clip per digit: eight places for
// a score, five for an EX score, four for a count.
constexpr const char* kScoreClips[] = {"num_00000000_usr", "num_0000000_usr", "num_000000_usr", "num_00000_usr",
                                       "num_0000_usr",     "num_000_usr",     "num_00_usr",     "num_0_usr"};
constexpr const char* kExScoreClips[] = {"num_00000_usr", "num_0000_usr", "num_000_usr", "num_00_usr", "num_0_usr"};
constexpr const char* kCountClips[] = {"num_0000_usr", "num_000_usr", "num_00_usr", "num_0_usr"};
constexpr const char* kMaxMinusClips[] = {"num_000_usr", "num_00_usr", "num_0_usr"};
constexpr int kMaxCount = 9999;
// Where the box beside the EX score changes its content: at a rate of 979 it shows the rate, from
// 980 on the points still missing.
constexpr int kAlmostPerfectRate = 980;

// Ordered by grade from 1 up, so the grade less one is the index.
constexpr const char* kGrades[] = {"grade_d",  "grade_c",       "grade_b",   "grade_a",        "grade_a_vudo",
                                   "grade_aa", "grade_aa_vudo", "grade_aaa", "grade_aaa_vudo", "grade_s"};
// Indexed by the play option. Entry 0 only fills the place, since `SetupOption` hides the clip for
// 0 and never looks it up.
constexpr const char* kOptionTextures[] = {"", "txt_random", "txt_mirror", "txt_random_mirror", "txt_s_random"};
// Indexed by the premium option, 0 to 6; `SetupPremiumTimeIcons` clamps to this range, so a new
// icon needs a new upper limit there.
constexpr const char* kChallengeIcons[] = {"pt_result_icon_none", "pt_result_icon_aaa", "pt_result_icon_aaa_vudo",
                                           "pt_result_icon_s",    "pt_result_icon_uc",  "pt_result_icon_puc",
                                           "pt_result_icon_best"};

const char* kPlayResult = "play_result_usr";
const char* kScoreList = "play_result_usr/score_list_usr";
const char* kExInfo = "play_result_usr/score_list_usr/ex_score_info_usr";

const QZ2D::ColorF kEarlyColor{255 / 255.0f, 16 / 255.0f, 94 / 255.0f, 1.0f};
const QZ2D::ColorF kLateColor{16 / 255.0f, 225 / 255.0f, 255 / 255.0f, 1.0f};
const QZ2D::ColorF kCriticalColor{1.0f, 195 / 255.0f, 82 / 255.0f, 1.0f};

/// A score's leading zeros stay faintly in view, so that every score reads at its full width.
constexpr int kLeadingZeroAlphaPercent = 15;

std::string Join(std::string_view base, std::string_view child) {
    return std::string(base) + "/" + std::string(child);
}

// A path that the layer does not have is passed over silently, here and in the two helpers below.
void SetScoreDigits(const QZ2D::CLayerBase& layer, std::string_view path, int value, const Digits& digits) {
    if (QZ2D::CMovieClip* parent = layer.GetMovieClip(path))
        GraphicUtility::SetFadedDigitClips(value, parent, kScoreClips, digits, kLeadingZeroAlphaPercent);
}

void SetExDigits(const QZ2D::CLayerBase& layer, std::string_view path, int value, const Digits& digits) {
    if (QZ2D::CMovieClip* parent = layer.GetMovieClip(path))
        GraphicUtility::SetFadedDigitClips(value, parent, kExScoreClips, digits, kLeadingZeroAlphaPercent);
}

// Held to what four digit clips can show: 12000 reads 9999, and a negative count reads as 0.
void SetCount(const QZ2D::CLayerBase& layer, std::string_view path, int value) {
    if (QZ2D::CMovieClip* parent = layer.GetMovieClip(path))
        GraphicUtility::SetDigitClips(std::clamp(value, 0, kMaxCount), parent, kCountClips, kSmallDigits, false);
}

// Turns a share, where 1 is full, into a number of frames: with the two labels 100 frames apart,
// 0.5 gives 50. Fractions are cut off, and a negative result is held at 0 because the cast to
// unsigned would make it a huge frame number.
void StopAtPercent(QZ2D::CMovieClip* clip, float share) {
    if (!clip)
        return;
    const int span = static_cast<int>(clip->GetLabelFrame("100_per")) - static_cast<int>(clip->GetLabelFrame("0_per"));
    clip->SetFrame(static_cast<std::uint32_t>(std::max(0, static_cast<int>(share * static_cast<float>(span)))), false,
                   false);
}

}  // namespace

namespace scene {

// Grades count from 1 as in `SetupGrade`, so 8 is the one with the `grade_aaa` texture. Grades
// without a shine, such as 6, and numbers outside the range give an empty view, which a caller has
// to test for.
std::string_view GetShineSymbol(int grade) {
    switch (grade) {
        case 5: return "shining_a_vudo";
        case 7: return "shining_aa_vudo";
        case 8: return "shining_aaa";
        case 9: return "shining_aaa_vudo";
        case 10: return "shining_s";
        default: return {};
    }
}

// The bar's share of the frames between the two labels, rounded to the nearest: over 100 frames, 2
// of 3 gives 66.67, plus 0.5, cut to 67. A play without any judgement has a total of 0 and gets
// frame 0 instead of a division by zero.
int GetTimingBarFrame(int minFrame, int maxFrame, int count, int total) {
    if (total <= 0)
        return 0;
    return static_cast<int>(
        static_cast<float>(maxFrame - minFrame) * static_cast<float>(count) / static_cast<float>(total) + 0.5f);
}

// Although const, this changes the slot in `texts`. It returns the slot so that the caller can
// chain the text onto it; binding a slot again moves it to the new clip, so two texts on view need
// two slots.
CULKazariFontMcOff& PlayResultView::Bind(int slot, std::string_view clip, std::uint32_t align, float offsetY) const {
    CULKazariFontMcOff& text = texts[slot];
    text.SetupOnClip(&layer, clip, kResultTextPriority);
    text.SetAlign(align);
    text.SetOffset(0, offsetY);
    return text;
}

void PlayResultView::SetupMusicInfo() const {
    if (!layer.GetMovieClip("music_info_usr"))
        return;
    // May be null for an unknown music id. Title and artist are then bound with the style alone,
    // the level number still appears, and the jacket and difficulty frame stay as the layer has
    // them.
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    if (music) {
        const qz2d::VemTexturePtr jacket = CIndividualJacketLoader::GetInstance().GetJacket(
            stage.musicId, stage.difficulty, assets::JacketSize::Normal);
        if (jacket)
            layer.SetTextureOfClips("music_info_usr/jacket_usr", jacket->GetBitmapInfo());
    }
    constexpr const char* kMusicStyle = "[f:12][ds:1][dsc:33333333:CC333333][sz:22][c:ffffff]";
    // Keeps the chart lookups below within range: -1 becomes the first chart, anything too high
    // the last. The jacket is asked for with the difficulty as it stands.
    const int chart = std::clamp(stage.difficulty, 0, gamedata::kChartCount - 1);
    Bind(ResultText::kMusicTitle, "music_info_usr/title_usr", TextAlign::kMiddle, -1)
        .SetText(std::string(kMusicStyle) + (music ? GetChartTitle(*music, chart, true) : ""));
    texts[ResultText::kMusicTitle].SetFont(MusicFontUtility::GetFont());
    Bind(ResultText::kArtist, "music_info_usr/artist_usr", TextAlign::kMiddle, -3)
        .SetText(std::string(kMusicStyle) + (music ? GetChartArtist(*music, chart) : ""));
    texts[ResultText::kArtist].SetFont(MusicFontUtility::GetFont());

    // Places the level plate first, because the number and the frame picture go onto clips below
    // it.
    GraphicUtility::SetClipSymbol(&layer, "music_info_usr/level_usr", assets::kLevelPlatePackage, "level_small");
    Bind(ResultText::kLevel, "music_info_usr/level_usr/num_usr", TextAlign::kLeft, -3)
        .SetTextF("[f:11][sz:24]%02d", block.level);
    if (music)
        layer.SetClipTexture("music_info_usr/level_usr/level_usr",
                             GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, chart)));
}

// Does nothing on a layer that lacks the play result clip, so the steps below can take that clip
// for granted, though not the clips inside it.
void PlayResultView::SetupPlayResult() const {
    if (!layer.GetMovieClip(kPlayResult))
        return;
    SetupScoreList();
    SetupGaugeType();
    SetupGrade();
    SetupClearType();
    SetupOption();
    SetupJudgeCounts();
    SetupTimingGraph();
    SetupRecordUpdate();
}

void PlayResultView::SetupScoreList() const {
    const std::string list = kScoreList;
    // A guest's scores are not kept, so a guest has no best to beat.
    const bool hasBest = gamedata::GetPlayerInfo().hasCard;
    // The two views trade emphasis: here the EX score gets the large digits and the normal score
    // the small ones. The update icon follows the score that the view stresses, and equalling the
    // best is enough to light it.
    if (exScoreView) {
        GraphicUtility::SetClipSymbol(&layer, list, kResultPackage, "ex_score_list");
        layer.SetClipVisible(Join(list, "update_icon_usr"), hasBest && block.exScore >= block.bestExScore);
    } else {
        GraphicUtility::SetClipSymbol(&layer, list, kResultPackage, "normal_score_list");
        // The normal list has a place for the EX score either way; the symbol decides whether it
        // shows. It must be set before `SetupExScoreInfo` fills its digits.
        GraphicUtility::SetClipSymbol(&layer, kExInfo, kResultPackage,
                                      sCritical ? "ex_score_info_show" : "ex_score_info_hide");
        SetScoreDigits(layer, Join(list, "score_best_usr/best_usr"), block.prevBestScore, kSmallDigits);
        // A best score is never signed; only the difference below uses its sign clip.
        layer.SetClipVisible(Join(list, "score_best_usr/best_usr/sign_usr"), false);
        // The digits take the size of the difference and the sign is a picture of its own: 9500000
        // against a best of 9650000 shows 00150000 with the minus.
        SetScoreDigits(layer, Join(list, "score_best_usr/diff_usr"), std::abs(block.score - block.prevBestScore),
                       kSmallDigits);
        const bool improved = block.score >= block.prevBestScore;
        layer.SetClipVisible(Join(list, "update_icon_usr"), hasBest && improved);
        layer.SetClipTexture(Join(list, "score_best_usr/diff_usr/sign_usr"),
                             improved ? "num_score_vudo" : "num_score_minus");
    }
    // Both lists have this clip, so one call serves them and only the digit size differs.
    SetScoreDigits(layer, Join(list, "score_now_usr"), block.score, exScoreView ? kSmallDigits : kLargeDigits);
    if (sCritical)
        SetupExScoreInfo();
}

// Needs the list symbol in place, which `SetupScoreList` sees to before calling. Digits, sign and
// tint all follow from comparing `block.exScore` with `block.bestExScore`.
void PlayResultView::SetupExScoreInfo() const {
    const std::string info = kExInfo;
    SetExDigits(layer, Join(info, "exscore_now_usr"), block.exScore, exScoreView ? kLargeDigits : kSmallDigits);
    SetExDigits(layer, Join(info, "exscore_best_usr/best_usr"), block.bestExScore, kSmallDigits);
    layer.SetClipVisible(Join(info, "exscore_best_usr/best_usr/sign_usr"), false);
    SetExDigits(layer, Join(info, "exscore_best_usr/diff_usr"), std::abs(block.exScore - block.bestExScore),
                kSmallDigits);
    const bool improved = block.exScore >= block.bestExScore;
    layer.SetClipTexture(Join(info, "exscore_best_usr/diff_usr/sign_usr"),
                         improved ? "num_score_vudo" : "num_score_minus");

    // Rate and remaining points both depend on the chart, so for an unknown music id the box keeps
    // what the layer holds.
    if (const MusicInfoEntry* music = FindMusic(stage.musicId)) {
        const int rate = GetChartExScoreRate(*music, block.difficulty, block.exScore);
        // Chooses the symbol and the number together, as a rate and a count of missing points are
        // laid out differently. The symbols ending in `_b` belong to the EX view.
        const bool perMille = rate < kAlmostPerfectRate;
        const char* symbol = perMille ? (exScoreView ? "num_score_max_per_b" : "num_score_max_per")
                                      : (exScoreView ? "num_score_max_b" : "num_score_max");
        const std::string box = Join(info, "exscore_maxminus_usr");
        GraphicUtility::SetClipSymbol(&layer, box, kResultPackage, symbol);
        const int value = perMille ? rate : GetChartRemainingExScore(*music, block.difficulty, block.exScore);
        if (QZ2D::CMovieClip* parent = layer.GetMovieClip(box)) {
            GraphicUtility::SetDigitClips(value, parent, kMaxMinusClips, exScoreView ? kExDigits : kSmallDigits, false);
            // A rate below 10 keeps its tens place in view, so 7 takes up two places just as 12
            // does. The missing points get no such zero.
            if (perMille && value < 10)
                layer.SetClipVisible(Join(box, "num_00_usr"), true);
        }
    }
    // Yellow marks an EX score that reached the best, a tie included; otherwise the numbers are
    // white.
    const QZ2D::ColorF tint = improved ? QZ2D::ColorF{1, 1, 0, 1} : QZ2D::ColorF{1, 1, 1, 1};
    const auto paint = [&](std::string_view path) {
        if (QZ2D::CMovieClip* clip = layer.GetMovieClip(path))
            clip->SetColorRGBA(tint);
    };
    paint(Join(info, "exscore_best_usr/diff_usr"));
    paint(Join(info, "exscore_maxminus_usr"));
    // In the EX view the current EX score is left untinted, and only the difference and the box
    // take the colour.
    if (!exScoreView)
        paint(Join(info, "exscore_now_usr"));
}

// Picks the gauge symbol and its caption by type. Types 13 to 17 share the symbol of type 2 but
// have a caption of their own.
void PlayResultView::SetupGaugeType() const {
    const auto type = static_cast<int>(stage.display.gaugeType);
    const char* symbol = nullptr;
    const char* caption = nullptr;
    if (type == 0) {
        symbol = "gauge_effective_result", caption = "txt_effective_rate";
    } else if (type == 1) {
        symbol = "gauge_permissive_result", caption = "txt_permissive_rate";
    } else if (type == 2) {
        symbol = "gauge_excessive_result", caption = "txt_excessive_rate";
    } else if (type >= 13 && type <= 17) {
        symbol = "gauge_excessive_result", caption = "txt_hexadic_rate";
    } else if (type == 18) {
        symbol = "gauge_god_result", caption = "txt_god_rate";
    } else {
        // For any other type, such as 3, nothing is touched: symbol, caption, percentage and gauge
        // position all stay as they were.
        return;
    }
    GraphicUtility::SetClipSymbol(&layer, "play_result_usr/clear_gauge_usr", kGaugePackage, symbol);
    layer.SetClipTexture("play_result_usr/option_usr/gauge_type_usr", caption);
    Bind(ResultText::kClearGauge, "play_result_usr/clear_gauge_usr/percent_usr/num_usr", TextAlign::kRight, -7)
        .SetText(FormatClearGaugeText(block.gaugeRate));
    // Has to follow the symbol change above, since the position is worked out from the labels of
    // the clip at that path.
    SetupClearGauge();
}

void PlayResultView::SetupClearGauge() const {
    // The rate counts in hundredths of a percent, so 10000 is a full gauge and 5000 becomes 0.5.
    StopAtPercent(layer.GetMovieClip("play_result_usr/clear_gauge_usr"), static_cast<float>(block.gaugeRate) * 0.0001f);
}

void PlayResultView::SetupGrade() const {
    // Guards the table lookup below; with a grade outside 1 to 10 both clips keep their pictures.
    if (block.grade < 1 || block.grade > 10)
        return;
    const char* texture = kGrades[block.grade - 1];
    // The effect clip and the base clip must carry the same picture, so they are changed together.
    layer.SetClipTexture("play_result_usr/grade_usr/effect_usr", texture);
    layer.SetClipTexture("play_result_usr/grade_usr/base_usr", texture);
}

void PlayResultView::SetupClearType() const {
    const char* path = "play_result_usr/clear_type_usr";
    const char* symbol = nullptr;
    // Type 1 alone depends on the stage as well, which counts as saved or crashed. Types 2 and 3
    // share one symbol, and an unknown type hides the clip.
    switch (block.clearType) {
        case 1: symbol = IsStageSaved(stage) ? "clear_type_save" : "clear_type_crash"; break;
        case 2:
        case 3: symbol = "clear_type_comp"; break;
        case 4: symbol = "clear_type_uc"; break;
        case 5: symbol = "clear_type_puc"; break;
        default: layer.SetClipVisible(path, false); return;
    }
    GraphicUtility::SetClipSymbol(&layer, path, kResultPackage, symbol);
}

void PlayResultView::SetupOption() const {
    const char* path = "play_result_usr/option_usr/random_mirror_usr";
    // Hides the clip when there is no arrangement to name; the test also keeps the index within
    // `kOptionTextures`.
    if (block.playOption < 1 || block.playOption > 4) {
        layer.SetClipVisible(path, false);
        return;
    }
    layer.SetClipTexture(path, kOptionTextures[block.playOption]);
}

void PlayResultView::SetupJudgeCounts() const {
    struct Entry {
        const char* clip;
        int count;
    };
    // These five counts appear in both lists under the same clip names; the critical ones are
    // added below to suit the list.
    std::vector<Entry> entries = {{"near_chip_num_usr", block.nearChips},
                                  {"error_chip_num_usr", block.chipErrors},
                                  {"error_long_num_usr", block.longErrors},
                                  {"error_vol_num_usr", block.knobErrors},
                                  {"maximum_num_usr", block.maxChain}};
    // The layer holds both lists, so the one not in use has to be hidden as well as the other
    // filled.
    const char* base = sCritical ? "play_result_usr/hantei_list_s_crit_usr" : "play_result_usr/hantei_list_default_usr";
    layer.SetClipVisible(
        sCritical ? "play_result_usr/hantei_list_default_usr" : "play_result_usr/hantei_list_s_crit_usr", false);
    if (sCritical) {
        entries.insert(entries.end(), {{"s_crit_chip_num_usr", block.sCriticalChips},
                                       {"crit_chip_num_usr", block.criticalChips},
                                       {"s_crit_long_num_usr", block.longCriticals},
                                       {"s_crit_vol_num_usr", block.knobCriticals}});
    } else {
        // Without S-criticals on view the two kinds of chip are added up: 800 and 150 read as 950.
        // Long notes and knobs have a single critical count, so only the clip names differ.
        entries.insert(entries.end(), {{"crit_chip_num_usr", block.sCriticalChips + block.criticalChips},
                                       {"crit_long_num_usr", block.longCriticals},
                                       {"crit_vol_num_usr", block.knobCriticals}});
    }
    for (const Entry& entry : entries)
        SetCount(layer, Join(base, entry.clip), entry.count);
}

void PlayResultView::SetupTimingGraph() const {
    struct Bar {
        int count;
        const char* number;
        const char* bar;
        int kind;
    };
    // The last number is a kind that selects the colour further down: 1 and 2 are early, 8 and 9
    // late, 3 and 7 critical off the centre, 4 the centre bar.
    std::vector<Bar> bars = {{block.earlyErrors, "early_error_num_usr", "early_error_usr", 1},
                             {block.earlyNears, "early_near_num_usr", "early_near_usr", 2},
                             {block.lateNears, "late_near_num_usr", "late_near_usr", 8},
                             {block.lateErrors, "late_error_num_usr", "late_error_usr", 9}};
    const std::string base =
        sCritical ? "play_result_usr/hantei_graph_s_crit_usr" : "play_result_usr/hantei_graph_default_usr";
    layer.SetClipVisible(
        sCritical ? "play_result_usr/hantei_graph_default_usr" : "play_result_usr/hantei_graph_s_crit_usr", false);
    if (sCritical) {
        layer.SetClipTexture(Join(base, "box_graph_usr"),
                             invertedColors ? "box_graph_scrit_inverse" : "box_graph_scrit");
        bars.insert(bars.end(), {{block.earlyCriticals, "early_crit_num_usr", "early_crit_usr", 3},
                                 {block.sCriticalTotal, "s_crit_num_usr", "s_crit_usr", 4},
                                 {block.lateCriticals, "late_crit_num_usr", "late_crit_usr", 7}});
    } else {
        layer.SetClipTexture(Join(base, "box_graph_usr"), invertedColors ? "box_graph_inverse" : "box_graph");
        // One bar takes the place of three: 20 early, 900 exact and 15 late ones make 935.
        bars.push_back(
            {block.earlyCriticals + block.sCriticalTotal + block.lateCriticals, "crit_num_usr", "crit_usr", 4});
    }
    // The same sum in both layouts, so that each bar shows its share of all judgements: 50 late
    // nears out of 1000 fill a twentieth of the way.
    const int total = block.errorTotal + block.near + block.critical + block.sCriticalTotal;
    // Only early and late trade colours; the critical bars look the same either way.
    const QZ2D::ColorF early = invertedColors ? kLateColor : kEarlyColor;
    const QZ2D::ColorF late = invertedColors ? kEarlyColor : kLateColor;
    for (const Bar& bar : bars) {
        // Set before the bar is looked up, so the number appears even where the layer has no such
        // bar.
        SetCount(layer, Join(base, bar.number), bar.count);
        QZ2D::CMovieClip* clip = layer.GetMovieClip(Join(base, bar.bar));
        if (!clip)
            continue;
        // The centre bar is not tinted but gets a symbol of its own.
        if (bar.kind == 1 || bar.kind == 2)
            clip->SetColorRGBA(early);
        else if (bar.kind == 8 || bar.kind == 9)
            clip->SetColorRGBA(late);
        else if (bar.kind == 3 || bar.kind == 7)
            clip->SetColorRGBA(kCriticalColor);
        else
            clip->SetSymbol("graph_gauge_critical_s");
        // The labels are read for each bar, and only after a possible `SetSymbol`, because they
        // belong to what the clip then shows.
        const int frame = GetTimingBarFrame(static_cast<int>(clip->GetLabelFrame("min")),
                                            static_cast<int>(clip->GetLabelFrame("max")), bar.count, total);
        clip->SetFrame(static_cast<std::uint32_t>(std::max(0, frame)), false, false);
    }
}

void PlayResultView::SetupRecordUpdate() const {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    // The difficulty is checked before it is used for the lookup. The entry may be null, and the
    // boxes then work with an empty record.
    const HiscoreEntry* entry =
        stage.difficulty >= 0 && stage.difficulty < gamedata::kChartCount
            ? gamedata::GameData<CMusicHiscoreGameData>().GetEntry(stage.musicId, stage.difficulty)
            : nullptr;
    struct Box {
        const char* path;
        const char* title;
        const HiscoreTop* top;
        int firstSlot;
    };
    // Takes the place of a missing entry, so the loop needs no null test. The boxes point at it,
    // so it has to outlive them.
    const HiscoreTop none;
    // Each box uses two text slots, `firstSlot` and the one after it, so these pairs must not
    // overlap.
    const Box boxes[] = {{"play_result_usr/update_world_usr", "box_update_world", entry ? &entry->area : &none,
                          ResultText::kWorldRecordFirst},
                         {"play_result_usr/update_store_usr", "box_update_store", entry ? &entry->local : &none,
                          ResultText::kStoreRecordFirst}};
    for (const Box& box : boxes) {
        const std::string base = box.path;
        // A guest never sees the boxes. A score that equals the record still counts and shows its
        // box.
        if (!player.hasCard || stage.score < box.top->score) {
            layer.SetClipVisible(base, false);
            continue;
        }
        GraphicUtility::SetClipSymbol(&layer, base, kResultPackage, "score_update");
        layer.SetClipTexture(Join(base, "title_usr"), box.title);
        const std::string update = Join(base, "score_update_usr");
        // The player's own record shows the old score beside the new one; somebody else's shows
        // whose it was and the score that was reached, not the player's new score.
        if (box.top->code == player.code) {
            GraphicUtility::SetClipSymbol(&layer, update, kResultPackage, "score_update_mine");
            Bind(box.firstSlot, Join(update, "score_old_usr"), 0, -4).SetTextF("[f:11][sz:26]%08u", box.top->score);
            Bind(box.firstSlot + 1, Join(update, "score_new_usr"), 0, -4).SetTextF("[f:11][sz:26]%08u", stage.score);
        } else {
            GraphicUtility::SetClipSymbol(&layer, update, kResultPackage, "score_update_rival");
            // A record of 0 belongs to nobody and gets a fixed name. A real name is escaped
            // because the text is parsed for tags like `[sz:26]`, and brackets in a name would be
            // taken for one.
            const std::string name = box.top->score == 0 ? "QMRW" : platform::EscapeMarkup(box.top->name);
            Bind(box.firstSlot, Join(update, "name_usr"), 0, -4).SetText("[f:11][sz:26]" + name);
            Bind(box.firstSlot + 1, Join(update, "score_usr"), 0, -4).SetTextF("[f:11][sz:26]%08u", box.top->score);
        }
    }
}

void PlayResultView::SetupPremiumTimeIcons() const {
    // Follows the countdown alone, whatever the game mode; the option clip below follows the mode
    // alone.
    layer.SetClipVisible("pt_retry_usr", GetSharedCountdown().HasTimeLeft());
    const bool premium = CurrentGameMode() == gamedata::GameMode::PremiumTime;
    layer.SetClipVisible("pt_option_usr", premium);
    if (!premium)
        return;
    // Capped at 99 to stay within two digits.
    Bind(ResultText::kPremiumRetries, "pt_option_usr/num_usr", 0, -2)
        .SetTextF("[f:11][sz:24]%d", std::min<int>(static_cast<int>(stage.premiumRetryCount), 99));
    // Keeps the index inside the icon table: 9 would show the last icon.
    const int kind = std::clamp(static_cast<int>(stage.premiumOption), 0, 6);
    layer.SetClipTexture("pt_option_usr/challenge_usr", kChallengeIcons[kind]);
}

}  // namespace scene
