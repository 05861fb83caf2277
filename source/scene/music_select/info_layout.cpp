/*
 * Maps the text and texture numbers of the music information panel to clip paths and text styles.
 * GetTextPlace answers the first eight texts one by one and computes the ranking texts from their
 * number, while the other functions look up or assemble a path. The numbers are positions in the
 * tables here, so reordering a table changes what a number means. Apart from the ranges that
 * GetTextPlace branches on, nothing checks a number, and callers must keep to the valid ones.
 */
#include "scene/music_select/info_layout.h"

#include <array>

#include "platform/text/format.h"

namespace MusicInfoLayout {
namespace {

constexpr QZ2D::ColorF kGreyText = {84.0f / 255, 87.0f / 255, 84.0f / 255, 1};
constexpr std::uint32_t kLeftMiddle = TextAlign::kLeft | TextAlign::kMiddle;
constexpr std::uint32_t kRightMiddle = TextAlign::kRight | TextAlign::kMiddle;
constexpr int kInputTextLayer = 2;
constexpr int kRankingLayer = 0;

// The position is the texture number, 0 to 12.
constexpr std::string_view kTextureClips[] = {
    "bg_jacket_usr/motion_usr/jacket_usr",
    "info_usr/jacket_usr",
    "info_usr/mark_usr",
    "info_usr/grade_usr",
    "info_usr/level_usr/level_01_usr",
    "info_usr/level_usr/level_02_usr",
    "info_usr/level_usr/level_03_usr",
    "info_usr/level_usr/level_04_usr",
    "info_usr/level_usr/level_01_usr/level_usr/level_usr",
    "info_usr/level_usr/level_02_usr/level_usr/level_usr",
    "info_usr/level_usr/level_03_usr/level_usr/level_usr",
    "info_usr/level_usr/level_04_usr/level_usr/level_usr",
    "info_usr/best_usr/icon_usr",
};

constexpr const char* kRivalRowNames[] = {"1st_usr", "2nd_usr", "3rd_usr", "4th_usr"};
/// The ranking rows of texts 8 to 19: the two tops, then the four rivals; a name and a score each.
constexpr const char* kRankingRows[] = {"ranking_top_usr/top_all_usr", "ranking_top_usr/top_store_usr",
                                        "ranking_rival_usr/1st_usr",   "ranking_rival_usr/2nd_usr",
                                        "ranking_rival_usr/3rd_usr",   "ranking_rival_usr/4th_usr"};
// Ranking texts come in three runs: 8 to 19 are a name and a score for six rows, 20 to 25 a
// maximum for the same rows, and 26 to 28 the average's three clips.
constexpr int kFirstRankingText = 8;
constexpr int kFirstMaxText = 20;
constexpr int kFirstAverageText = 26;

TextPlace Ranking(std::string clip, float offsetY = 0) {
    return {false, kRankingLayer, std::move(clip), 59, vem::kWhite, TextAlign::kCentered, false, offsetY};
}

}  // namespace

// Takes 0 to 28; a higher number would read past kAverageClips.
TextPlace GetTextPlace(int text) {
    switch (text) {
        case 0: return {true, 0, "info_usr/title_selected_usr", 60, vem::kWhite, kLeftMiddle, true};
        case 1: return {true, 0, "info_usr/artist_selected_usr", 60, vem::kWhite, kLeftMiddle, true};
        case 2: return {false, kInputTextLayer, "text_usr", 59, kGreyText, kLeftMiddle};
        case 3: return {true, 0, "info_usr/bpm_usr", 59, kGreyText, TextAlign::kCentered, false, -3};
        case 4: return {true, 0, "info_usr/effect_usr", 60, vem::kWhite, kLeftMiddle, true};
        case 5: return {true, 0, "info_usr/illust_usr", 60, vem::kWhite, kLeftMiddle, true};
        case 6: return {true, 0, "info_usr/rate_usr", 60, kGreyText, kRightMiddle, false, -3};
        case 7: return {false, kInputTextLayer, "num_usr", 59, vem::kWhite, kRightMiddle, false, -3};
        default: break;
    }
    if (text < kFirstMaxText) {
        // Text 13 is 5 past the first: 5 / 2 gives row 2, the first rival, and the odd remainder
        // picks its score.
        const int row = (text - kFirstRankingText) / 2;
        return Ranking(
            FormatString("%s/%s", kRankingRows[row], (text - kFirstRankingText) % 2 == 0 ? "name_usr" : "score_usr"));
    }
    // Text 22 is the maximum of row 2, the first rival again.
    if (text < kFirstAverageText)
        return Ranking(FormatString("%s/max_usr", kRankingRows[text - kFirstMaxText]));
    constexpr const char* kAverageClips[] = {"score_average_usr/name_usr", "score_average_usr/score_usr",
                                             "score_average_usr/max_usr"};
    return Ranking(kAverageClips[text - kFirstAverageText], -1);
}

std::string_view GetTextureClip(int texture) {
    // The view points at a string literal, so it stays valid after the call.
    return kTextureClips[texture];
}

std::string PlateClip(int plate, std::string_view child) {
    // Plates count from 0 but clips from 1, and the child brings its own slash: plate 0 with
    // "/level_usr" ends in "level_01_usr/level_usr". The length is passed along because a
    // string_view need not end in a null character.
    return FormatString("info_usr/level_usr/level_%02d_usr%.*s", plate + 1, static_cast<int>(child.size()),
                        child.data());
}

// Rows run from 0 to 3, best rival place first: row 2 with an empty child gives
// "ranking_rival_usr/3rd_usr".
std::string RivalClip(int row, std::string_view child) {
    return FormatString("ranking_rival_usr/%s%.*s", kRivalRowNames[row], static_cast<int>(child.size()), child.data());
}

}  // namespace MusicInfoLayout
