#include "gamedata/mix/automa_music_data.h"

#include <algorithm>

#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/node_reader.h"

namespace {

/// The level shown of a stored level 0, and of a track none of whose sources is known.
constexpr int kLowestGeneratedMusicLevel = 1;

GenerateParam ReadStoredParam(platform::PropertyNode node) {
    constexpr std::size_t kMaxParamBytes = 65535;
    GenerateParam param;
    if (std::string text; node.Read("generate_param", text) && text.size() <= kMaxParamBytes)
        ReadGenerateParam(text, param);
    return param;
}

}  // namespace

AutomaMusicData ReadAutomaMusicData(platform::PropertyNode node) {
    constexpr std::size_t kMaxFieldBytes = 1023;
    return {.mix_id = node.TryGet("mix_id"),
            .generate_param = ReadStoredParam(node),
            .mix_name = gamedata::ReadServiceText(node, "mix_name", kMaxFieldBytes),
            .mix_code = gamedata::ReadStoredText(node, "mix_code", kMaxFieldBytes),
            .seq = gamedata::ReadStoredText(node, "seq", kMaxFieldBytes),
            .player_name = gamedata::ReadStoredText(node, "player_name", kMaxFieldBytes),
            .distribution_date = node.Get<std::uint32_t>("distribution_date"),
            .jacket_id = node.Get("jacket_id"),
            .tag_bit = node.Get("tag_bit"),
            .like_flg = node.Get<bool>("like_flg")};
}

int GetMaxSourceChartLevel(const GenerateParam& param, const CMusicInfoGameData& musics) {
    int level = 0;
    for (const GenerateParam::Music& source : param.musics) {
        if (const MusicInfoEntry* music = musics.FindMusic(source.musicId))
            level = std::max(level, gamedata::GetChartLevel(*music, source.grade));
    }
    return level;
}

int GetMaxSourceChartLevel(const AutomaMusicData& mix, const CMusicInfoGameData& musics) {
    return GetMaxSourceChartLevel(mix.generate_param, musics);
}

namespace gamedata {

int GetGeneratedMusicLevel(const GenerateParam& param, const CMusicInfoGameData& musics) {
    // The database has brought every stored level into its range.
    return GetMaxSourceChartLevel(param, musics) + kLowestGeneratedMusicLevel;
}

int GetGeneratedMusicLevel(const GenerateParam& param, const CMusicInfoGameData* musics) {
    return musics ? GetGeneratedMusicLevel(param, *musics) : kLowestGeneratedMusicLevel;
}

}  // namespace gamedata

int GetMixLevel(const AutomaMusicData& mix, const CMusicInfoGameData& musics) {
    return gamedata::GetGeneratedMusicLevel(mix.generate_param, musics);
}

int GetMaxSourceDifficulty(const AutomaMusicData& mix) {
    int difficulty = 0;
    for (const GenerateParam::Music& source : mix.generate_param.musics)
        difficulty = std::max(difficulty, source.grade);
    return difficulty;
}

std::string GetFormattedMixCode(const AutomaMusicData& mix) {
    constexpr std::size_t kGroupLength = 4;
    std::string code;
    for (std::size_t start = 0; start < mix.mix_code.size(); start += kGroupLength)
        code += (start == 0 ? "" : "-") + mix.mix_code.substr(start, kGroupLength);
    return code;
}
