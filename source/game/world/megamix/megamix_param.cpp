/*
 * Turns the stage chosen in music select into the parameters a battle starts with. Decks, turn
 * order and start cards are converted from the stage's signed numbers to the battle's unsigned ids
 * and card keys, while player panels come from player records. The rival is looked up last because
 * the search needs the finished decks and the own player id.
 */
#include "game/world/megamix/megamix_param.h"

#include <algorithm>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_params.h"
#include "gamedata/rules/game_music_data.h"
#include "network/peer/network_system.h"

namespace Game {
namespace {

constexpr std::int32_t kSelectByButtonsOn = 2;

/// The first other player of the battle as the matching seated them: a rival cabinet, or the computer's player under
/// the name that the matching gave it.
MegamixHudPlayer FindRival(const std::map<std::uint32_t, std::vector<CardKey>>& decks, std::uint32_t ownId) {
    const gamedata::BattleMatching matching = GetBattleProgressData()->GetMatchingInfo();
    // The map is sorted by id, so this finds the lowest id other than the own one.
    const auto rival = std::ranges::find_if(decks, [&](const auto& deck) { return deck.first != ownId; });
    // With no other deck the rival takes slot 1 against player 0, and slot 0 against anyone else.
    const int slot = rival == decks.end() ? (ownId == 0 ? 1 : 0) : static_cast<int>(rival->first);
    // The slot is checked against the slot count before it indexes the matching. A slot out of
    // range or without a record gets the computer player's name and otherwise default fields.
    if (rival != decks.end() && slot < gamedata::kBattleSlotCount && matching[slot].record.present)
        return MakeMegamixHudPlayer(matching[slot].record);
    return {.name = gamedata::ComputerPlayerName(slot)};
}

}  // namespace

MegamixHudPlayer MakeMegamixHudPlayer(const gamedata::PlayerDisplayData& record) {
    // A pro team takes precedence: with pro team 3 and support team 7 the logo is 3 and
    // `supporter` stays false. It is true only for a support team without a pro team.
    const bool pro = record.proTeamId != 0;
    return {.name = record.name,
            .appealCardId = record.appealCardId,
            .crewId = record.crewId,
            .crewVariant = record.crewCostume,
            .titleMask = record.creatorItemMask,
            .kelvance = record.kelvance,
            .rank = {record.skillLevel, record.skillNameId, record.skillType, record.skillMedal},
            .logoId = pro ? record.proTeamId : record.supportTeamId,
            .supporter = !pro && record.supportTeamId != 0};
}

MegamixBattleParam MakeMegamixBattleParam(const GameMusicData& stage) {
    MegamixBattleParam param;
    param.desc = MakeMainWorldDesc(nullptr);
    param.desc.musicId = gamedata::kGeneratedMusicId;
    param.desc.generatedTrack = true;
    param.random = stage.random;
    param.mirror = stage.mirror;
    param.selectByButtons = gamedata::GetPlayerParam(gamedata::Param::MegamixSelectByButtons) == kSelectByButtonsOn;
    param.seed = stage.seed;
    for (const auto& [slot, picks] : stage.candidates) {
        // Creates the deck even when the slot has no picks, so FindRival still sees that player.
        std::vector<CardKey>& deck = param.decks[static_cast<std::uint32_t>(slot)];
        for (const MusicPick& pick : picks)
            deck.push_back({static_cast<std::uint32_t>(pick.musicId), static_cast<std::uint32_t>(pick.chart)});
    }
    for (const auto& [position, slot] : stage.turnOrder)
        param.turnOrder[position] = static_cast<std::uint32_t>(slot);
    if (stage.megamixStartCards)
        param.startCards = std::pair{CardKey{static_cast<std::uint32_t>(stage.megamixStartCards->first.musicId),
                                             static_cast<std::uint32_t>(stage.megamixStartCards->first.chart)},
                                     CardKey{static_cast<std::uint32_t>(stage.megamixStartCards->second.musicId),
                                             static_cast<std::uint32_t>(stage.megamixStartCards->second.chart)}};
    param.ownPlayerId = static_cast<std::uint32_t>(GetBattleProgressData()->GetOwnSlot());
    param.offline = !network::GetNetworkSystem().IsSessionActive();
    param.players[0] = MakeMegamixHudPlayer(param.desc.player);
    param.players[1] = FindRival(param.decks, param.ownPlayerId);
    return param;
}

}  // namespace Game
