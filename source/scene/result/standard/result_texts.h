#pragma once

#include <array>
#include <string>

#include "qz2d/text/kazari_font.h"

/// The texts of the standard result panel, by slot.
namespace ResultText {
enum Slot : int {
    kPlayerName = 0,
    kPlayerLocation = 1,
    kPlayerTitle = 2,
    kFirstMember = 3,  ///< Five a member: name, location, title, score, level.
    kMusicTitle = 18,
    kArtist = 19,
    kLevel = 20,
    kClearGauge = 21,
    kWorldRecordFirst = 22,
    kWorldRecordSecond = 23,
    kStoreRecordFirst = 24,
    kStoreRecordSecond = 25,
    kBlocks = 26,
    kBlasterPercent = 27,
    kPremiumRetries = 28,
    kExTrackPercent = 29,
    kCount = 30,
};
inline constexpr int kPerMember = 5;
enum MemberText : int { kMemberName, kMemberLocation, kMemberTitle, kMemberScore, kMemberLevel };
constexpr int MemberSlot(int member, MemberText text) {
    return kFirstMember + member * kPerMember + text;
}
}  // namespace ResultText

namespace scene {

using ResultTextSet = std::array<CULKazariFontMcOff, ResultText::kCount>;

/// The clear gauge's percentage: "100", two decimals up to 10 % and one above.
std::string FormatClearGaugeText(int gaugeRate);
/// The blaster or extra-track gauge's percentage in hundredths, shown with one decimal.
std::string FormatEnergyPercentText(int value);
/// Whether a grade is one whose first reach shines.
bool IsNewShineGrade(int grade, int previousBestGrade);

}  // namespace scene
