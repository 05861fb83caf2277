/*
 * Keeps one bit per prefecture in the player params and tells whether one, a region group or all
 * of them are set. Only the check of a single prefecture also writes, marking it when the cabinet
 * stands there, so the group and total queries see a new visit only after that check has run.
 */
#include "gamedata/rules/prefectures.h"

#include "gamedata/player/player_params.h"
#include "gamedata/service_link.h"
#include "platform/region.h"
#include "platform/text/format.h"

namespace {

constexpr int kBitsPerValue = 32;
/// Where each region group begins, and where the last one ends.
constexpr int kFirstPrefectureOfGroup[] = {1, 8, 15, 25, 31, 36, 40, gamedata::kPrefectureCount + 1};

// Prefectures 1 to 32 are in word 0 and 33 to 47 in word 1, where 33 takes bit 0.
gamedata::ParamIndex WordOf(int prefecture) {
    return gamedata::Param::PlayedPrefectureBits[(prefecture - 1) / kBitsPerValue];
}

// Prefecture 32 takes bit 31, the sign bit, so a masked value must be compared with 0, not tested
// for being positive.
std::int32_t MaskOf(int prefecture) {
    return 1 << (prefecture - 1) % kBitsPerValue;
}

bool ArePlayed(int first, int end) {
    for (int prefecture = first; prefecture < end; ++prefecture) {
        if ((gamedata::GetPlayerParam(WordOf(prefecture)) & MaskOf(prefecture)) == 0)
            return false;
    }
    return true;
}

bool IsCabinetIn(int prefecture) {
    const gamedata::IServiceLink* link = gamedata::GetServiceLink();
    return platform::IsJapanRegion() && link &&
           link->ReadStatusText("location/region") == FormatString("JP-%02d", prefecture);
}

}  // namespace

bool CheckPrefecturePlayed(int prefecture) {
    if (prefecture < 1 || prefecture > gamedata::kPrefectureCount)
        return false;
    if (IsCabinetIn(prefecture))
        gamedata::SetPlayerParam(WordOf(prefecture), gamedata::GetPlayerParam(WordOf(prefecture)) | MaskOf(prefecture));
    return ArePlayed(prefecture, prefecture + 1);
}

bool IsRegionGroupComplete(int group) {
    // Group 7 runs from 40 up to, but not including, 48. The eighth array entry is only that end,
    // so 8 is no group.
    return group < 1 || group >= std::ssize(kFirstPrefectureOfGroup) ||
           ArePlayed(kFirstPrefectureOfGroup[group - 1], kFirstPrefectureOfGroup[group]);
}

bool AreAllPrefecturesPlayed() {
    return ArePlayed(1, gamedata::kPrefectureCount + 1);
}
