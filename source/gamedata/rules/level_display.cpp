/*
 * Maps a display style, with a difficulty or a digit, to layout names through one constant table.
 * Each getter picks the style's row with NamesOf, then turns a null entry into the empty text. An
 * unknown style, difficulty or digit therefore gives "" and not a null pointer.
 */
#include "gamedata/rules/level_display.h"

#include <array>

namespace {

using DigitLabels = std::array<const char*, 10>;

constexpr DigitLabels kZudaRozudDigits = {"h_diff_num_0", "h_diff_num_1", "h_diff_num_2", "h_diff_num_3",
                                          "h_diff_num_4", "h_diff_num_5", "h_diff_num_6", "h_diff_num_7",
                                          "h_diff_num_8", "h_diff_num_9"};
constexpr DigitLabels kLevelDigits = {"num_level_0", "num_level_1", "num_level_2", "num_level_3", "num_level_4",
                                      "num_level_5", "num_level_6", "num_level_7", "num_level_8", "num_level_9"};

/// Null stands for a name that the style lacks.
struct StyleNames {
    const char* layer = nullptr;
    DigitLabels digits{};
    // A row that lists fewer names leaves the rest null: the first style stops at index 6, so 7
    // and 8 have none.
    std::array<const char*, 9> frames{};  ///< By DifficultyKind.
};

/// By LevelDisplayStyle.
constexpr StyleNames kStyles[] = {
    {"level_hexa",
     kZudaRozudDigits,
     {"h_base_diff_nov", "h_base_diff_adv", "h_base_diff_exh", nullptr, nullptr, nullptr, "h_base_diff_mxm"}},
    {"level_panel",
     kLevelDigits,
     {"level_panel_nov", "level_panel_adv", "level_panel_exh", "level_panel_rvl", "level_panel_brd", "level_panel_sln",
      "level_panel_mxm", "level_panel_trm", "level_panel_kst"}},
    {"level_sel",
     kLevelDigits,
     {"level_sel_nov", "level_sel_adv", "level_sel_exh", "level_sel_rvl", "level_sel_brd", "level_sel_sln",
      "level_sel_mxm", "level_sel_trm", "level_sel_kst"}},
    {"level_small",
     {},
     {"level_small_nov", "level_small_adv", "level_small_exh", "level_small_rvl", "level_small_brd", "level_small_sln",
      "level_small_mxm", "level_small_trm", "level_small_kst"}},
};

// The row for an unknown style is static because a reference to it is returned. A negative style
// becomes a huge index in the cast, so one comparison catches both ends.
const StyleNames& NamesOf(LevelDisplayStyle style) {
    static constexpr StyleNames kNoNames;
    const auto index = static_cast<std::size_t>(style);
    return index < std::size(kStyles) ? kStyles[index] : kNoNames;
}

template <class Names>
const char* NameAt(const Names& names, std::size_t index) {
    return index < names.size() && names[index] ? names[index] : "";
}

}  // namespace

namespace gamedata {

const char* GetLevelDisplayLayerName(LevelDisplayStyle style) {
    const char* name = NamesOf(style).layer;
    return name ? name : "";
}

}  // namespace gamedata

const char* GetDifficultyFrameLabel(LevelDisplayStyle style, DifficultyKind kind) {
    return NameAt(NamesOf(style).frames, static_cast<std::size_t>(kind));
}

namespace gamedata {

// Takes a single digit, so a level of two digits needs two calls. A digit of -1 converts to a huge
// index and gives "", as 10 does.
const char* GetLevelDigitLabel(LevelDisplayStyle style, int digit) {
    return NameAt(NamesOf(style).digits, digit);
}

}  // namespace gamedata
