#include <optional>
#include <sstream>

#include "game/world/megamix/megamix_battle_world.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/turn_sequence.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "network/peer/network_system.h"
#include "scene/game/alternative_game_scene.h"
#include "tools/drive/session.h"

namespace drive {
namespace {

using namespace Game;

constexpr std::uint32_t kBattleLevel = 1;
constexpr std::uint32_t kSeed = 1259;
constexpr int kComputerSlot = 1;

/// "87.1,90.1": music and chart slot of each card.
std::vector<MusicPick> ReadDeck(const std::string& text) {
    std::vector<MusicPick> deck;
    std::istringstream cards(text);
    for (std::string card; std::getline(cards, card, ',');) {
        const std::size_t dot = card.find('.');
        if (dot == std::string::npos)
            throw StepFailure("a card is MUSIC.SLOT, not " + card);
        deck.push_back({ToInt(card.substr(0, dot)), ToInt(card.substr(dot + 1))});
    }
    return deck;
}

/// The battle of these decks as music select hands it on.
framework::SceneValue MakeStage(CBattleProgressData& battle, const gamedata::PicksBySlot& decks) {
    battle.GetMegamixProgress()->SetCandidates(0, decks, std::nullopt);
    return framework::SceneValue::Of(battle.GetMegamixProgress()->GetStageMusicData(decks));
}

/// A guest's megamix battle of that kind against the computer, with the two decks.
void StartMegamixOfKind(Session& session, const Arguments& arguments, ArenaMatchingMode kind) {
    const gamedata::PicksBySlot decks{{0, ReadDeck(arguments[0])}, {kComputerSlot, ReadDeck(arguments[1])}};
    session.StartScene(framework::SceneId::MegamixBattle, [&] {
        gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
        CBattleProgressData& battle = *GetBattleProgressData();
        battle.requestedKind = kind;
        battle.Start(0, kBattleLevel, {0, kComputerSlot}, kSeed);
        return MakeStage(battle, decks);
    });
}

void StartMegamix(Session& session, const Arguments& arguments) {
    StartMegamixOfKind(session, arguments, ArenaMatchingMode::MegamixLocal);
}

/// One whose result settles the rank and the rate.
void StartRankedMegamix(Session& session, const Arguments& arguments) {
    StartMegamixOfKind(session, arguments, ArenaMatchingMode::MegamixRank);
}

/// A member's megamix battle against the computer from music select, where both decks are made.
void StartMegamixSelect(Session& session, const Arguments&) {
    session.StartScene(framework::SceneId::MusicSelect, [] {
        gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
        CBattleProgressData& battle = *GetBattleProgressData();
        battle.requestedKind = ArenaMatchingMode::MegamixLocal;
        battle.Start(0, kBattleLevel, {0, kComputerSlot}, kSeed);
        return framework::SceneValue();
    });
}

/// Cabinets beside each other that find each other in a local matching, and then play a megamix battle with these
/// decks, one a cabinet in the order of their peer ids.
void StartMegamixPair(Session& session, const Arguments& arguments) {
    constexpr std::uint32_t kTimeoutUnits = 10;
    constexpr std::uint32_t kLocalKind = 0;
    const int members = static_cast<int>(arguments.size());
    CNetworkSystem& network = network::GetNetworkSystem();
    network.StartLocalMatching(GetMyPlayerDisplayData(),
                               gamedata::GameData<CCabinetSettingGameData>().network.cabinetGroupId, kTimeoutUnits,
                               members, false, kLocalKind);
    session.RunUntil([&] {
        const network::MatchingState state = network.GetLocalInfo().state;
        return state == network::MatchingState::Complete || state == network::MatchingState::Failed;
    });
    if (network.GetLocalInfo().state != network::MatchingState::Complete)
        throw StepFailure("the cabinets did not find each other");
    const int own = network.GetLocalInfo().peerId;
    gamedata::PicksBySlot decks;
    std::vector<int> slots;
    for (int slot = 0; slot < members; ++slot) {
        decks[slot] = ReadDeck(arguments[static_cast<std::size_t>(slot)]);
        slots.push_back(slot);
    }
    session.StartScene(framework::SceneId::MegamixBattle, [&] {
        gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
        CBattleProgressData& battle = *GetBattleProgressData();
        battle.requestedKind = ArenaMatchingMode::MegamixLocal;
        battle.Start(own, kBattleLevel, slots, kSeed);
        return MakeStage(battle, decks);
    });
}

const MegamixBattleWorld* FindMegamixWorld() {
    const auto* scene = framework::FindProcess<AlternativeGameScene>(CurrentSequenceId());
    return scene ? dynamic_cast<const MegamixBattleWorld*>(scene->GetWorld()) : nullptr;
}

/// Until that many segments of the battle's track have been made.
void WaitSegments(Session& session, const Arguments& arguments) {
    session.RunUntil([count = static_cast<std::uint32_t>(ToInt(arguments[0]))] {
        const MegamixBattleWorld* world = FindMegamixWorld();
        return world && world->GetChart().GetLastSegmentIndex() >= count;
    });
}

/// Until this cabinet's player may throw a card for the next piece.
void WaitChoice(Session& session, const Arguments&) {
    session.RunUntil([] {
        const MegamixBattleWorld* world = FindMegamixWorld();
        return world && world->GetSequence() && world->GetSequence()->MaySelect();
    });
}

/// The turn records that the battle handed to the battle progress.
void ExpectTurns(Session&, const Arguments& arguments) {
    const auto turns = GetBattleProgressData()->GetMegamixProgress()->GetTurnRecords();
    if (std::ssize(turns) != ToInt(arguments[0]))
        throw StepFailure("the battle has " + std::to_string(turns.size()) + " turn records");
}

/// The kind of battle, a number of `ArenaMatchingMode`, that the scenes have asked the matching for.
void ExpectRequestedBattle(Session&, const Arguments& arguments) {
    const std::optional<ArenaMatchingMode> kind = GetBattleProgressData()->requestedKind;
    if (!kind)
        throw StepFailure("no battle has been asked for");
    if (static_cast<int>(*kind) != ToInt(arguments[0]))
        throw StepFailure("battle " + std::to_string(static_cast<int>(*kind)) + " has been asked for");
}

constexpr Step kSteps[] = {
    {"start megamix select", StartMegamixSelect},
    {"start megamix pair DECK RIVAL_DECK", StartMegamixPair},
    {"start megamix trio DECK SECOND_DECK THIRD_DECK", StartMegamixPair},
    {"start megamix quad DECK SECOND_DECK THIRD_DECK FOURTH_DECK", StartMegamixPair},
    {"start megamix ranked DECK RIVAL_DECK", StartRankedMegamix},
    {"start megamix DECK RIVAL_DECK", StartMegamix},
    {"wait megamix segments COUNT", WaitSegments},
    {"wait megamix choice", WaitChoice},
    {"expect megamix turns COUNT", ExpectTurns},
    {"expect battle KIND asked for", ExpectRequestedBattle},
};

}  // namespace

std::span<const Step> MegamixSteps() {
    return kSteps;
}

}  // namespace drive
