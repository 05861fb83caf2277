#pragma once

#include <string>
#include <string_view>

#include "qz2d/layers/layer_set.h"
#include "qz2d/text/text_types.h"
#include "qz2d/types.h"
#include "scene/music_select/scene_layout.h"

// The clips, pictures and priorities of the music information panel.

namespace MusicInfoLayout {

using MusicSelectLayout::kDigitPackage;
using MusicSelectLayout::kLevelDigitCount;
using MusicSelectLayout::kLevelPackage;
using MusicSelectLayout::kLevelZeroFill;
using MusicSelectLayout::kMusicSelectPackage;
inline constexpr int kPanelHeight = 189;
inline constexpr int kLinkedServiceRuvo = 3;
inline constexpr int kPanelInSound = 90;
inline constexpr int kPanelOutSound = 94;
inline constexpr int kRivalRows = 4;

inline constexpr CLayerSet::Row kLayerRows[] = {
    {kMusicSelectPackage, "ranking", 60, 1},
    {kMusicSelectPackage, "lock_text", 62, 1},
    {kMusicSelectPackage, "input_text", 62, 1},
    {kMusicSelectPackage, "info_lock_text", 62, 1},
};

inline constexpr const char* kHiddenTopClips[] = {
    "ranking_top_usr/top_all_usr/rank_usr", "ranking_top_usr/top_store_usr/rank_usr",
    "ranking_top_usr/top_all_usr/medal_usr", "ranking_top_usr/top_store_usr/medal_usr"};
inline constexpr const char* kRivalRankPictures[] = {"rival_ranking_1st", "rival_ranking_2nd", "rival_ranking_3rd",
                                                     "rival_ranking_4th"};

/// By slot; slots 3 and 4 share the fourth plate.
inline constexpr const char* kCursorStopLabels[] = {"stop_01", "stop_02", "stop_03", "stop_04", "stop_04"};
inline constexpr const char* kCursorUpLabels[] = {"stop_01", "01_to_02", "02_to_03", "03_to_04", "03_to_04"};
inline constexpr const char* kCursorDownLabels[] = {"02_to_01", "03_to_02", "04_to_03", "stop_04", "stop_04"};

/// Where a text of the panel stands.
struct TextPlace {
    bool onParent = true;
    int layer = 0;  ///< Of the panel's own set, when not on the parent.
    std::string clip;
    QZ2D::Priority priority = 59;
    QZ2D::ColorF color = vem::kWhite;
    std::uint32_t align = TextAlign::kCentered;
    bool scrolling = false;
    float offsetY = 0;
};

TextPlace GetTextPlace(int text);
std::string_view GetTextureClip(int texture);
/// "info_usr/level_usr/level_0N_usr" and what follows.
std::string PlateClip(int plate, std::string_view child);
/// "ranking_rival_usr/1st_usr" and what follows.
std::string RivalClip(int row, std::string_view child);

}  // namespace MusicInfoLayout
