#pragma once

#include <string_view>

#include "scene/music_select/model/chart_selection.h"

namespace MusicSelect {

/// How a needle must sit in a text.
enum class MatchMode : int { Contains = 0, Starts = 1, StartsAndEnds = 2, Ends = 3, Word = 4 };

/// Looks only at the needle's first occurrence; byte search on code page 932 text. Mode 1 tests the start, 2 start
/// and end, 3 the end, 4 a word between spaces; any other mode is false.
bool MatchText(std::string_view text, std::string_view needle, int mode);

/// Before the last track of a credit: the hidden chart that the tracks played so far have earned, opened and to be
/// put under the cursor; the empty selection when there is none.
ChartSelection CheckFinalTrackUnlock();

}  // namespace MusicSelect
