/*
 * Turns the summary of a finished battle into a record and requests that it be saved.
 * SaveMegamixResult fetches the summary and works out the own and the opponent's column from the
 * matching information; BuildMegamixRecord then goes through the turns, awards stars and derives
 * the result from the difference in stars. Peer ids double as column indexes.
 */
#include <algorithm>

#include "gamedata/report_sources.h"
#include "network/peer/battle_matching.h"
#include "network/peer/matching_info.h"
#include "network/reports/play_reports.h"
#include "network/service/event_requests.h"
#include "platform/text/format.h"

namespace {

using Column = gamedata::MegamixSummary::Turn::Column;

constexpr int kNobody = -1;

Column GetColumn(const gamedata::MegamixSummary::Turn& turn, int column) {
    // Accepts an index out of range, including kNobody, and answers with a default Column, so a
    // battle without an opponent needs no special case.
    return column >= 0 && column < std::ssize(turn.columns) ? turn.columns[column] : Column{};
}

/// On equal scores both sides get theirs.
int CountStars(const Column& side, const Column& other) {
    constexpr int kStarsByGear[] = {1, 2, 5, 8};
    if (side.score < other.score)
        return 0;
    // Gear levels 0 to 3 earn 1, 2, 5 and 8 stars; a level past the table earns the 1 star of gear
    // 0.
    return kStarsByGear[side.gearLevel < std::size(kStarsByGear) ? side.gearLevel : 0];
}

int FindPlayOrder(const gamedata::MegamixSummary& battle) {
    for (const auto& [order, member] : battle.memberByPlayOrder) {
        if (member == battle.ownMember)
            return order;
    }
    return kNobody;
}

int FindOpponent(const CBaseMatchingInfo& matching) {
    for (const int peer : {0, 1}) {
        if (peer != static_cast<int>(matching.peerId) && matching.GetMemberRecord(peer).present)
            return peer;
    }
    return kNobody;
}

}  // namespace

namespace network {

MegamixRecord BuildMegamixRecord(const gamedata::MegamixSummary& battle, int matchType, int ownColumn,
                                 int opponentColumn) {
    MegamixRecord record;
    record.megamix_id = battle.megamixId;
    record.play_id = CurrentPlayId();
    int lead = 0;
    // Turns beyond the record's capacity are left out, and with fewer turns the remaining entries
    // keep their defaults.
    for (std::size_t index = 0; index < std::min(battle.turns.size(), MegamixRecord::kTurnCount); ++index) {
        const gamedata::MegamixSummary::Turn& turn = battle.turns[index];
        const Column own = GetColumn(turn, ownColumn);
        const Column opponent = GetColumn(turn, opponentColumn);
        record.music_id[index] = turn.musicId;
        record.music_type[index] = turn.musicType;
        record.score[index] = own.score;
        record.star[index] = static_cast<std::uint8_t>(CountStars(own, opponent));
        record.gear_level[index] = static_cast<std::uint8_t>(own.gearLevel);
        // Stars decide, not turns won: a win at gear 2 (+5) and a loss to gear 3 (-8) leave -3.
        // Equal scores can also shift the lead, as gear 1 against gear 3 adds 2 - 8 = -6.
        lead += record.star[index] - CountStars(opponent, own);
    }
    // A negative lead leaves the result at the record's default.
    if (lead >= 0)
        record.result = lead > 0 ? MegamixRecord::Result::Won : MegamixRecord::Result::Drawn;
    record.etc = FormatString("matchtype:%d,playorder:%d", matchType, FindPlayOrder(battle));
    return record;
}

}  // namespace network

bool SaveMegamixResult() {
    const gamedata::IBattleReportSource* source = gamedata::GetReportSources().battle;
    const gamedata::MegamixSummary battle = source ? source->GetMegamixSummary() : gamedata::MegamixSummary{};
    // A missing source yields an empty summary and ends here, which is why the source can be used
    // below without another null test.
    if (battle.turns.empty())
        return false;
    const int matchType = source->GetMatchType();
    const CBaseMatchingInfo& matching = network::GetBattleMatchingInfo();
    return OrbinetSetRequestGameSaveMegamix(
        network::BuildMegamixRecord(battle, matchType, static_cast<int>(matching.peerId), FindOpponent(matching)));
}
