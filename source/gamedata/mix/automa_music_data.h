#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gamedata/mix/generate_param.h"

class CMusicInfoGameData;
namespace platform {
class PropertyNode;
}

/// A mix id; the absent one orders first.
using MixKey = std::optional<std::int32_t>;

/// A generated track as the service stores it.
struct AutomaMusicData {
    MixKey mix_id;
    GenerateParam generate_param;
    std::string mix_name;  ///< Code page 932.
    std::string mix_code;
    std::string seq;
    std::string player_name;
    std::uint32_t distribution_date = 0;
    int jacket_id = 0;
    int tag_bit = 0;
    bool like_flg = false;
};

/// Reads an "automation" node.
AutomaMusicData ReadAutomaMusicData(platform::PropertyNode node);

/// The highest stored level of the source charts that the database has; at least 0.
int GetMaxSourceChartLevel(const GenerateParam& param, const CMusicInfoGameData& musics);
int GetMaxSourceChartLevel(const AutomaMusicData& mix, const CMusicInfoGameData& musics);

namespace gamedata {

/// The level that the player sees of a track generated from the param's sources, 1 to 20.
int GetGeneratedMusicLevel(const GenerateParam& param, const CMusicInfoGameData& musics);
/// The same where the database may be missing: without it no source is known, and the level is the lowest.
int GetGeneratedMusicLevel(const GenerateParam& param, const CMusicInfoGameData* musics);

}  // namespace gamedata

int GetMixLevel(const AutomaMusicData& mix, const CMusicInfoGameData& musics);
int GetMaxSourceDifficulty(const AutomaMusicData& mix);
/// In groups of four, as in "ABCD-EFGH-IJKL".
std::string GetFormattedMixCode(const AutomaMusicData& mix);
