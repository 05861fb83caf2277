/*
 * Translates game values into the symbols, textures, layer rows and times that the music-select
 * screen uses. Stage, mark and grade each index a table of names, and each is first brought into
 * the table's range, so an unexpected value still shows something valid.
 */
#include "scene/music_select/scene_layout.h"

#include <algorithm>
#include <cstddef>

namespace MusicSelectLayout {
namespace {

/// By stage type.
constexpr std::string_view kTrackInSymbols[] = {"in_1st", "in_2nd", "in_final", "in_final", "in_ex", "in_premium"};
// Must stay as long as kTrackInSymbols, the table that StageIndex checks against. Index 2 is
// "track_3rd" here but already "in_final" there.
constexpr std::string_view kTrackNumberSymbols[] = {"track_1st",   "track_2nd", "track_3rd",
                                                    "track_final", "track_ex",  "track_premium"};

// A negative value becomes a huge unsigned number in the cast, so it too falls back to row 0.
std::size_t StageIndex(gamedata::StageType stage) {
    const auto index = static_cast<std::size_t>(stage);
    return index < std::size(kTrackInSymbols) ? index : 0;
}

// The position is the mark's value, so the order must not change.
constexpr std::string_view kMarkNames[] = {"mark_no", "mark_crash", "mark_comp", "usr_exc", "usr_uc", "usr_p"};
/// From the first of these the marks are pictures of the music-select package.
constexpr int kFirstPackageMark = 3;
constexpr std::string_view kGradeNames[] = {"grade_no",  "grade_d",        "grade_c",  "grade_b",
                                            "grade_a",   "grade_a_vudo",   "grade_aa", "grade_aa_vudo",
                                            "grade_aaa", "grade_aaa_vudo", "usr_sps"};
constexpr int kFirstPackageGrade = 10;

// Names from firstSymbol on are symbols of the music-select package, the earlier ones plain
// texture names. A grade of 12 is clamped to row 10 and shown as the symbol "usr_sps"; -1 becomes
// row 0, the texture "grade_no".
template <std::size_t N>
void ShowNamed(CULTexture& texture, const std::string_view (&names)[N], int value, int firstSymbol) {
    const int row = std::clamp(value, 0, static_cast<int>(N) - 1);
    if (row >= firstSymbol)
        texture.SetSymbol(kMusicSelectPackage, names[row]);
    else
        texture.SetTextureName(names[row]);
}

}  // namespace

// An introduction that is not shown keeps its rows, with kNoPackage, so the later rows stay at the
// same positions whatever the arguments.
std::vector<CLayerSet::Row> MakeSceneLayerRows(gamedata::StageType stage, const MusicSelect::ZudaRozudIntro& intro) {
    const int introPackage = intro.IsShown() ? intro.GetPackage() : CLayerSet::kNoPackage;
    return {
        {kMusicSelectPackage, "ms_sel", 67},
        {kWindowPackage, "win_connect", 57},
        {introPackage, "bg", 46},
        {introPackage, "in", 30},
        {intro.newCourse ? introPackage : CLayerSet::kNoPackage, "info", 30},
        {kMusicSelectPackage, kTrackInSymbols[StageIndex(stage)], 30},
        {kMusicSelectPackage, "pcb_le", 56},
        {kSystemPackage, "track_num", 51},
        {kMusicSelectPackage, "category_sort", 60},
        {kMusicSelectPackage, "draw_type", 60, GraphicUtility::kCreateDefault, false},
    };
}

std::string_view GetTrackNumberSymbol(gamedata::StageType stage) {
    return kTrackNumberSymbols[StageIndex(stage)];
}

std::uint32_t GetSelectionSeconds(gamedata::GameMode mode) {
    constexpr std::uint32_t kDefaultSeconds = 60;
    constexpr std::uint32_t kGeneratorSeconds = 80;
    constexpr std::uint32_t kMegamixSeconds = 120;
    if (mode == gamedata::GameMode::ZudorizidiRuzurazo)
        return kGeneratorSeconds;
    return mode == gamedata::GameMode::MegamixBattle ? kMegamixSeconds : kDefaultSeconds;
}

void ShowClearMark(CULTexture& texture, int mark) {
    ShowNamed(texture, kMarkNames, mark, kFirstPackageMark);
}

void ShowGrade(CULTexture& texture, int grade) {
    ShowNamed(texture, kGradeNames, grade, kFirstPackageGrade);
}

// Adding 0.5 before the truncating cast rounds to the nearest frame: from 0 to 100, a share of
// 0.256 gives 26.1 and so 26.
int GetPercentFrame(int zeroFrame, int fullFrame, float share) {
    return static_cast<int>(0.5f + static_cast<float>(fullFrame - zeroFrame) * share);
}

}  // namespace MusicSelectLayout
