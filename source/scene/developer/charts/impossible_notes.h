#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/sjis.h"

namespace Game {
class IFumenData;
}

// Note combinations that a player cannot play: a knob that moves while the same hand must press buttons far apart,
// both knobs moving while a button must be pressed, effect chips with a sound together with a slam or with buttons of
// their own side, and two different effect sounds at once.
namespace developer {

enum class NotesCheckMode : std::uint32_t { Normal = 0, Hard = 1 };

struct NotesProblem {
    float time = 0;  ///< T, seconds.
    std::int32_t measure = 0;
    float interval = 0;  ///< Seconds.
    float bpm = 0;
    std::string reason;
};

/// Seconds of look-ahead for a difficulty slot, 0 to 4.
float ImpossibleNotesWindow(int slot);
/// "1n", "2a", "3e", "4o", "5m".
const char* ImpossibleNotesDifficultyCode(int slot);

std::vector<NotesProblem> FindImpossibleNotes(const Game::IFumenData& chart, int slot, NotesCheckMode mode);

/// The music ids of a list, one a line that begins with a number; CR LF or LF between lines.
std::vector<int> ParseTargetMusicList(std::string_view text);

inline constexpr std::string_view kImpossibleNotesHeader =
    "musicID,難易度,曲名,発生箇所[s],発生小節,移行間隔[ms],bpm〇〇の,〇分移行,reason"_sjis;
/// A report field, quoted when it holds a comma or a quote.
std::string CsvField(std::string_view text);
std::string FormatProblemLine(int musicId, int slot, std::string_view title, const NotesProblem& problem);
std::string FormatNoProblemLine(int musicId, int slot, std::string_view title);

}  // namespace developer
