/*
 * Turns result numbers into the names of the symbols and pictures that show them. Track, grade and
 * clear mark index a table through Row, which gives nothing for an index outside it, so the caller
 * must handle that case. Digits are instead reduced modulo ten and always give a name. The
 * returned views refer to string literals and stay valid.
 */
#include "ui/labels/result_labels.h"

#include <array>

namespace ResultLabels {

namespace {

// Indexed from 0: 3 gives `track_num_final`, and 5 is already outside.
constexpr std::array<std::string_view, 5> TrackNumberSymbols = {"track_num_1st", "track_num_2nd", "track_num_3rd",
                                                                "track_num_final", "track_num_ex"};
/// Grades 0 and 1 both show the D plate.
constexpr std::array<std::string_view, 11> GradeSymbols = {"grade_d",   "grade_d",        "grade_c",  "grade_b",
                                                           "grade_a",   "grade_a_vudo",   "grade_aa", "grade_aa_vudo",
                                                           "grade_aaa", "grade_aaa_vudo", "grade_s"};
// The position is the clear mark's value, so a row put in the middle would shift those after it.
constexpr std::array<std::string_view, 6> ClearMarkSymbols = {"mark_no",      "mark_crash", "mark_comp",
                                                              "mark_comp_ex", "mark_uc",    "mark_puc"};
constexpr std::array<std::string_view, 10> ScoreDigitTextures = {
    "num_score_0", "num_score_1", "num_score_2", "num_score_3", "num_score_4",
    "num_score_5", "num_score_6", "num_score_7", "num_score_8", "num_score_9"};
constexpr std::array<std::string_view, 10> SmallScoreDigitTextures = {
    "num_score_small_0", "num_score_small_1", "num_score_small_2", "num_score_small_3", "num_score_small_4",
    "num_score_small_5", "num_score_small_6", "num_score_small_7", "num_score_small_8", "num_score_small_9"};

template <std::size_t N>
std::optional<std::string_view> Row(const std::array<std::string_view, N>& table, std::int32_t index) {
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return std::nullopt;
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

std::optional<std::string_view> GetTrackNumberSymbol(std::int32_t trackIndex) {
    return Row(TrackNumberSymbols, trackIndex);
}

std::optional<std::string_view> GetGradeSymbol(std::int32_t grade) {
    return Row(GradeSymbols, grade);
}

std::optional<std::string_view> GetClearMarkSymbol(std::int32_t clearMark) {
    return Row(ClearMarkSymbols, clearMark);
}

std::string_view GetScoreDigitTexture(std::uint32_t digit) {
    // Only the last decimal digit counts, so a score can be passed whole: 1234 gives
    // `num_score_4`, and 1234 / 10 gives `num_score_3`.
    return ScoreDigitTextures[digit % ScoreDigitTextures.size()];
}

std::string_view GetSmallScoreDigitTexture(std::uint32_t digit) {
    return SmallScoreDigitTextures[digit % SmallScoreDigitTextures.size()];
}

}  // namespace ResultLabels
