#pragma once

#include <cstdint>
#include <string>

// The texts that the generator page's states share.
namespace DustmereTest::AutomaTexts {

inline constexpr int kX = 10;
inline constexpr int kY = 10;
inline constexpr const char* kTitle = "[sz:32]Zudorizidi Ruzurazo.[/sz]\n\n";
inline constexpr const char* kMusicSelectHelp =
    "[sz:32]Zudorizidi Ruzurazo / Music select.[/sz]\n\n[sz:20] Ready.\n\n  [[BT-A]: Back to main menu.\n"
    "  [[VOL-R]: Music.\n  [[VOL-L]: Notegrade.\n  [[BT-D]: Add/Remove.\n";

/// The title and one line of what the page does.
std::string Status(const char* what);
/// "  [KEY-1] MIX ID:%d / MIX CODE:%s", with the code of the mix's track record.
std::string SavedMixLine(std::int32_t mixId);
/// Where the track of the running game is: the first voice of the game's track bank, or 0.
double GameTrackPositionMs();
/// Where the track overlay starts under a text drawn at (kX, kY): in its usual place, or below the text's last line
/// where the text reaches that far.
float DebugStatusTopBelow(const std::string& text);

}  // namespace DustmereTest::AutomaTexts
