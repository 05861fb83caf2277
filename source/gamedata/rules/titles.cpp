#include "gamedata/rules/titles.h"

#include <algorithm>

#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/text/sjis.h"

namespace {

constexpr int kExtendTypeTitleParts = 15;
/// The numbered flag of a title that has been given is its id plus this.
constexpr int kFirstTitleFlag = 100000;

}  // namespace

gamedata::TitleParts GetPlayerTitleParts() {
    gamedata::TitleParts parts;
    for (int n = 0; n < Param::TitlePart.count; ++n)
        parts[n] = std::max(gamedata::GetPlayerParam(Param::TitlePart[n]), 0);
    if (parts[0] == 0)
        parts[0] = gamedata::kDefaultAkaNamePartId;
    return parts;
}

std::string BuildTitle(const gamedata::TitleParts& parts) {
    std::string title;
    for (const int part : parts)
        title += gamedata::GameData<CAkaNameGameData>().GetWord(part);
    return title;
}

void ApplyExtendTitleParts() {
    auto& words = gamedata::GameData<CAkaNameGameData>();
    words.Reset();
    const auto add = [&](int partId, const std::string& word) {
        if (partId > 0)
            words.SetWord(partId, word);
    };
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeTitleParts)) {
        add(entry.param_num_1, entry.param_str_1);
        add(entry.param_num_2, entry.param_str_2);
        add(entry.param_num_3, entry.param_str_3);
        add(entry.param_num_4, entry.param_str_4);
        add(entry.param_num_5, entry.param_str_5);
    }
}

std::span<const gamedata::TitleDefinition> GetTitleDefinitions() {
    static const gamedata::TitleDefinition definitions[] = {{.conditionKind = 1, .titleId = 1, .words = {}}};
    return definitions;
}

std::string BuildUnearnedTitleList(const std::function<bool(const gamedata::TitleDefinition&)>& conditionHolds) {
    std::string list;
    for (const gamedata::TitleDefinition& title : GetTitleDefinitions()) {
        if (!gamedata::IsPlayerParamBitSet(kFirstTitleFlag + title.titleId) && conditionHolds(title))
            list += "二つ名: "_sjis + title.words[0] + title.words[1] + title.words[2] + '\n';
    }
    return list;
}
