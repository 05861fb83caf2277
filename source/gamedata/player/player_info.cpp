/*
 * Keeps the player's profile from the load reply to the save request. ReadLoadReply passes the
 * reply through one reader per topic into `current` and then copies the result to `loaded`. The
 * game changes `current` through GetPlayerInfo, and WriteSaveRequest sends choices and earned
 * amounts from it, not the balances. Several lists are appended to while reading, so Reset belongs
 * between two loads.
 */
#include "gamedata/player/player_info.h"

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/node_reader.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "platform/math/numbers.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "platform/text/strings.h"

namespace {

constexpr std::size_t kMaxIdBytes = 12;
constexpr std::size_t kMaxZtcIdBytes = 31;
constexpr int kNamedSkillType = 1;
constexpr int kGoodsWon = 1;
constexpr int kGoodsHandedOver = 3;
// Names the reply in the warning about a negative ticket count.
constexpr char kLoadReply[] = "qm6_load";

// A missing node leaves `text` as it was, whereas ReadStoredText alone would empty it.
void ReadText(platform::PropertyNode node, std::string_view path, std::string& text, std::size_t maxBytes) {
    if (node.Has(path))
        text = gamedata::ReadStoredText(node, path, maxBytes);
}

// A missing, negative or too large id becomes 0, so later code meets only 0 to kLastTeamId.
int ValidTeamId(std::optional<int> id) {
    return id && *id >= 0 && *id <= PlayerInfo::kLastTeamId ? *id : 0;
}

void ReadIdentity(platform::PropertyNode reply, PlayerInfo& info) {
    ReadText(reply, "code", info.code, PlayerInfo::kMaxCodeBytes);
    ReadText(reply, "qmrw_id", info.qmrwId, kMaxIdBytes);
    ReadText(reply, "ztc_id", info.ztcId, kMaxZtcIdBytes);
    reply.Read("appeal_id", info.appealId);
    info.skillLevel = reply.Get<std::int16_t>("skill_level");
    info.skillNameId = reply.Get<std::int16_t>("skill_name_id");
    // Unlike the level and the name id, which become 0 when missing, the type falls back on the
    // value already in `info`.
    info.skillType = reply.Get("skill_type", static_cast<std::int16_t>(info.skillType));
    reply.Read("creator_id", info.creatorId);
    reply.Read("block_no", info.blockNo);
    reply.Read("orbappli/relation", info.appRelation);
    // Without the check, a reply that has no cloud node would set the relation to 0.
    if (reply.Has("cloud"))
        info.cloudRelation = reply.Get<std::int8_t>("cloud/relation");
}

void ReadBalancesAndCounters(platform::PropertyNode reply, PlayerInfo& info) {
    reply.Read("gamecoin_packet", info.gamecoinPacket);
    reply.Read("gamecoin_block", info.gamecoinBlock);
    reply.Read("blaster_energy", info.blasterEnergy);
    reply.Read("blaster_count", info.blasterCount);
    reply.Read("extrack_energy", info.extrackEnergy);
    reply.Read("play_count", info.playCount);
    reply.Read("first_play_permit", info.firstPlayPermitted);
    reply.Read("day_count", info.dayCount);
    reply.Read("today_count", info.todayCount);
    reply.Read("play_chain", info.playChain);
    reply.Read("max_play_chain", info.maxPlayChain);
    reply.Read("week_count", info.weekCount);
    reply.Read("week_play_count", info.weekPlayCount);
    reply.Read("week_chain", info.weekChain);
    reply.Read("max_week_chain", info.maxWeekChain);
}

void ReadPossessions(platform::PropertyNode reply, PlayerInfo& info) {
    // ReadServiceTime returns 0 for a missing time, so without this check a reply that has no shop
    // would erase the stored pass limit.
    if (const platform::PropertyNode shop = reply.Find("orb_shop")) {
        shop.Read("blaster_pass_enable", info.blasterPassEnable);
        info.blasterPassLimit = gamedata::ReadServiceTime(shop, "blaster_pass_limit_date");
    }
    for (platform::PropertyNode goods : reply.All("quill_factory/info")) {
        // Goods count as owned in both states, won and already handed over; any other status is
        // passed over.
        if (const int status = goods.Get("status"); status == kGoodsWon || status == kGoodsHandedOver)
            info.ownedGoods.push_back(goods.Get("goods_id"));
    }
    // A reply without a ticket gives 0 and 0, which also resets the displayed text.
    SetHalGeneTicket(info, gamedata::ReadServiceCount(reply, "halgene_ticket/ticket_num", kLoadReply),
                     gamedata::ReadServiceTime(reply, "halgene_ticket/limit_date"));
}

void ReadEvents(platform::PropertyNode reply, PlayerInfo& info) {
    reply.Read(PlayerInfo::kShortWalkField, info.adventureShortWalk);
    for (platform::PropertyNode campaign : reply.All("campaign")) {
        if (campaign.Get<bool>("jackpot_flg"))
            info.jackpotCampaigns.push_back(campaign.Get("campaign_id"));
    }
    // Assigned by id, so the last entry wins when a ranking is sent twice.
    for (platform::PropertyNode ranking : reply.All("something/info"))
        info.rankingValues[ranking.Get("ranking_id")] = ranking.Get<std::int64_t>("value");

    const platform::PropertyNode festival = reply.Find("festival");
    festival.Read("fes_id", info.festivalId);
    festival.Read("live_energy", info.liveEnergy);
    for (platform::PropertyNode bonus : festival.All("bonus"))
        info.festivalBonus.push_back({bonus.Get("energy_type"), bonus.Get("live_energy")});

    for (platform::PropertyNode week : reply.All("weekly_music")) {
        // The best before the credit starts out equal to the loaded score, which keeps the old
        // value for comparison when `exScore` changes.
        info.weeklyMusics.push_back({.weekId = week.Get("week_id"),
                                     .musicId = week.Get("music_id"),
                                     .musicType = week.Get("music_type"),
                                     .exScore = week.Get<std::uint32_t>("exscore"),
                                     .rank = week.Get("rank"),
                                     .bestBeforeCredit = week.Get<std::uint32_t>("exscore")});
    }
}

void ReadArena(platform::PropertyNode arena, PlayerInfo& info) {
    arena.Read("last_play_season", info.lastPlaySeason);
    arena.Read("rank_point", info.rankPoint);
    arena.Read("shop_point", info.shopPoint);
    arena.Read("ultimate_rate", info.ultimateRate);
    arena.Read("ultimate_rank_num", info.ultimateRankNum);
    arena.Read("rank_play_cnt", info.rankPlayCount);
    arena.Read("ultimate_play_cnt", info.ultimatePlayCount);
    arena.Read("megamix_rate", info.megamixRate);
}

void ReadTeams(platform::PropertyNode reply, PlayerInfo& info) {
    // Entries of an earlier reply must not survive, since the pro team is looked up in this map.
    // The map therefore has to be filled before that lookup. The support team comes as a number
    // directly in the reply.
    info.additionalInfo.clear();
    for (platform::PropertyNode entry : reply.Find("additional_info").Children())
        info.additionalInfo[std::string(entry.GetName())] = gamedata::ReadStoredText(entry, "val@");
    info.proTeamId = ValidTeamId(GetAdditionalInfoInt(info, "pro_team_id"));
    info.supportTeamId = ValidTeamId(reply.TryGet("support_team_id"));
}

// The result decides how much is read: New stops before the name, Inheritable after it, and every
// other value reads the whole profile. A reply without a result keeps the one that `info` already
// has, and that one then decides.
void ReadProfile(platform::PropertyNode reply, PlayerInfo& info) {
    if (const auto result = reply.TryGet<std::uint8_t>("result"))
        info.result = static_cast<gamedata::ProfileResult>(*result);
    if (info.result == gamedata::ProfileResult::New)
        return;
    ReadText(reply, "name", info.name, PlayerInfo::kMaxNameBytes);
    if (info.result == gamedata::ProfileResult::Inheritable)
        return;
    ReadIdentity(reply, info);
    ReadBalancesAndCounters(reply, info);
    ReadPossessions(reply, info);
    ReadEvents(reply, info);
    ReadArena(reply.Find("arena"), info);
    ReadTeams(reply, info);
}

// Without earned energy nothing is written, not even the history. Otherwise each history entry
// becomes a node of its own beside `festival`, not inside it.
void WriteFestival(platform::PropertyNode request, const PlayerInfo& info) {
    if (info.earnedLiveEnergy == 0)
        return;
    request.Child("festival").Put("fes_id", info.festivalId).Put("earned_live_energy", info.earnedLiveEnergy);
    for (const gamedata::FestivalEnergy& energy : info.energyHistory)
        request.Append("history").Put("energy_type", energy.energyType).Put("live_energy", energy.liveEnergy);
}

void WriteArena(platform::PropertyNode request, const PlayerInfo& info) {
    // A match that earned nothing must still be reported, so either play flag is enough to write
    // the node. All earned amounts then go along, zeros included.
    if (info.earnedRankPoint == 0 && info.earnedShopPoint == 0 && info.earnedUltimateRate == 0 &&
        info.earnedMegamixRate == 0 && !info.rankPlay && !info.ultimatePlay)
        return;
    request.Child("arena")
        .Put("season", info.lastPlaySeason)
        .Put("earned_rank_point", info.earnedRankPoint)
        .Put("earned_shop_point", info.earnedShopPoint)
        .Put("earned_ultimate_rate", info.earnedUltimateRate)
        .Put("earned_megamix_rate", info.earnedMegamixRate)
        .Put("rank_play", info.rankPlay)
        .Put("ultimate_play", info.ultimatePlay);
}

}  // namespace

// Setting an empty ticket through the function gives the limit text its dashes from the start, not
// an empty string.
PlayerInfo::PlayerInfo() : appealId(gamedata::kDefaultAppealCardId) {
    SetHalGeneTicket(*this, 0, 0);
}

// For skill type 1 the level is the base id of the named level's panel style, found by
// `skillNameId`; for other types it is the stored level. The save request sends this result as
// `skill_base_id` beside the plain `skill_level`.
int GetPlayerSkillLevel(const PlayerInfo& info) {
    if (info.skillType != kNamedSkillType)
        return info.skillLevel;
    return static_cast<int>(FindSkillLevelText(GetSkillLevelPanelStyles(), info.skillNameId).baseId);
}

// An unknown name and a flag stored as false both give false, and the lookup adds no entry.
bool HasNamedFlag(const PlayerInfo& info, std::string_view name) {
    const auto found = info.namedFlags.find(name);
    return found != info.namedFlags.end() && found->second;
}

std::optional<int> GetAdditionalInfoInt(const PlayerInfo& info, std::string_view name) {
    const auto found = info.additionalInfo.find(name);
    return found != info.additionalInfo.end() ? platform::ParseInt(found->second) : std::nullopt;
}

// Each amount goes to three totals: the balance, the earned amount and that of the credit. The
// save request carries the earned one, so a gain added to the balance alone would never reach the
// service.
void AddGamecoins(PlayerInfo& info, int packets, int blocks) {
    const auto add = [](auto& field, int amount, const char* name) {
        // Copied first because the addition changes the field even when it stops at the end of the
        // range, and the warning shows both values. Each field is limited by itself, so one may
        // stop while the others take the full amount.
        const auto before = field;
        if (!platform::AddWithinRange(field, amount))
            zel_log_warning("PlayerInfo", "adding %d to the %s (%lld) passes its range; it stops at %lld", amount, name,
                            static_cast<long long>(before), static_cast<long long>(field));
    };
    add(info.gamecoinPacket, packets, "packets");
    add(info.earnedGamecoinPacket, packets, "packets earned");
    add(info.creditPackets, packets, "packets of the credit");
    add(info.gamecoinBlock, blocks, "blocks");
    add(info.earnedGamecoinBlock, blocks, "blocks earned");
    add(info.creditBlocks, blocks, "blocks of the credit");
}

// Sets count, limit and text together, so that the text always matches the limit; writing the
// fields directly would break that.
void SetHalGeneTicket(PlayerInfo& info, int count, std::uint32_t limit) {
    constexpr int kFirstYear = 1900;
    info.halgeneTicketCount = count;
    info.halgeneTicketLimit = limit;
    if (limit == 0) {
        info.halgeneTicketLimitText = "－－－－/－－/－－"_sjis;
        return;
    }
    // The limit is the moment the ticket ends, so the day before it is shown as the last usable
    // one. A limit of 172800, the start of 3 January 1970, gives "1970/01/02". The date counts
    // years from 1900 and months from 0, hence the additions below. Signed 64-bit arithmetic lets
    // a limit under one day go below 0 instead of wrapping.
    const ZelDate lastDay = zel_time_to_date_utc(std::int64_t{limit} - gamedata::kSecondsPerDay);
    info.halgeneTicketLimitText =
        FormatString("%04d/%02d/%02d", lastDay.year + kFirstYear, lastDay.month + 1, lastDay.day);
}

void CPlayerInfoGameData::Reset() {
    current.Clear();
    loaded.Clear();
}

bool CPlayerInfoGameData::ReadLoadReply(platform::PropertyNode reply) {
    ReadProfile(reply, current);
    // Copied after the whole reply is read, so both start equal and later changes to `current`
    // leave the loaded state intact.
    loaded = current;
    return true;
}

// `Child` moves the chain into `orb_shop`, so the two booster counts land there. A new field of
// the request itself has to come before that call.
bool CPlayerInfoGameData::WriteSaveRequest(platform::PropertyNode request) const {
    request.Put("appeal_id", current.appealId)
        .Put<std::int16_t>("skill_level", current.skillLevel)
        .Put<std::int16_t>("skill_base_id", GetPlayerSkillLevel(current))
        .Put<std::int16_t>("skill_name_id", current.skillNameId)
        .Put<std::int16_t>("skill_type", current.skillType)
        .Put("earned_gamecoin_packet", current.earnedGamecoinPacket)
        .Put("earned_gamecoin_block", current.earnedGamecoinBlock)
        .Put("earned_blaster_energy", current.earnedBlasterEnergy)
        .Put("earned_extrack_energy", current.earnedExtrackEnergy)
        .Put("p_start", current.playStart)
        .Put("p_end", current.playEnd)
        .Child("orb_shop")
        .Put("used_packet_booster", current.usedPacketBooster)
        .Put("used_block_booster", current.usedBlockBooster);
    // These start from `request` again, which keeps their nodes beside `orb_shop`.
    WriteFestival(request, current);
    WriteArena(request, current);
    return true;
}

namespace gamedata {

// Returns the live record and not a copy: what a caller changes here is what the next save request
// sends.
PlayerInfo& GetPlayerInfo() {
    return GameData<CPlayerInfoGameData>().current;
}

}  // namespace gamedata
