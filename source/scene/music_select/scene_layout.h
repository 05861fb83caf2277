#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/credit_state.h"
#include "gamedata/stage/stage_rules.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/layers/layer_set.h"
#include "scene/music_select/model/zuda_rozud_intro.h"

// What the music-select screen is made of: its packages, layers, clips and priorities.

namespace MusicSelectLayout {

/// The log's name for the scene's own lines.
inline constexpr const char* kLogCategory = "CMusicSelectScene";

inline constexpr int kMusicSelectPackage = 36;
inline constexpr int kSystemPackage = 8;
inline constexpr int kWindowPackage = 322;
inline constexpr int kGaugePackage = 318;
inline constexpr int kLevelPackage = 179;
inline constexpr int kDigitPackage = 324;
/// A level reads in two digits, "05", as in level select, the HUD and the results.
inline constexpr int kLevelDigitCount = 2;
inline constexpr bool kLevelZeroFill = true;
inline constexpr int kYesNoPackage = 214;

inline constexpr QZ2D::Priority kStageLoadingPriority = 30;
inline constexpr QZ2D::Priority kBackgroundPriority = 71;
inline constexpr QZ2D::Priority kOverlayPriority = 53;
inline constexpr QZ2D::Priority kOverlaySelectPriority = 50;
inline constexpr QZ2D::Priority kOverlayPreviewPriority = 30;
/// While an arena battle's next track shows before the hand-over, the overlay stands in front of the loading screen.
inline constexpr QZ2D::Priority kOverlayArenaReadyPriority = 30;
inline constexpr QZ2D::Priority kStageLoadingArenaReadyPriority = 44;
inline constexpr QZ2D::Priority kMainLayerPriority = 67;
/// The music and folder panels of the list, in front of the main layer.
inline constexpr QZ2D::Priority kPanelPriority = 66;
/// Where the list's panels may draw: above the rule over the gauges and the footer's guide.
inline constexpr QZ2D::Rect kListViewport = {0, 0, 1080, 1652};
inline constexpr QZ2D::Priority kYesNoPriority = 42;
/// The adventure's missions beside the list.
inline constexpr QZ2D::Priority kMissionPriority = 52;
inline constexpr QZ2D::Priority kLevelSelectPriority = 43;
inline constexpr QZ2D::Priority kShutterPriority = 39;
inline constexpr QZ2D::Priority kPremiumEndShutterPriority = 23;

inline constexpr const char* kCategoryStyle = "[f:12][sz:20]";
inline constexpr const char* kSortNameStyle = "[f:12][c:FFFFFF][sz:18]";
inline constexpr const char* kCurrencyFormat = "[f:11][c:FFFFFF][sz:24]%d";
inline constexpr const char* kGaugePercentFormat = "[f:11][sz:24][ol:3][olc:000000]%2d.%1d";

/// A record's clear mark (0 to 5) and grade (0 to 10); a value outside shows the nearest. The best marks and
/// grade are symbols of the music-select package, the others pictures of any package.
void ShowClearMark(CULTexture& texture, int mark);
void ShowGrade(CULTexture& texture, int grade);

/// The ten layers. The introduction's rows are those of its package, its story message only for a new course.
std::vector<CLayerSet::Row> MakeSceneLayerRows(gamedata::StageType stage, const MusicSelect::ZudaRozudIntro& intro);
/// "track_1st" to "track_premium" of the system package.
std::string_view GetTrackNumberSymbol(gamedata::StageType stage);
/// 80 seconds in the generator mode, 120 in a megamix battle, else 60.
std::uint32_t GetSelectionSeconds(gamedata::GameMode mode);
/// The frame of a "0_per" to "100_per" clip for a share of `part` in `whole`, rounded.
int GetPercentFrame(int zeroFrame, int fullFrame, float share);

}  // namespace MusicSelectLayout
