/*
 * Converts a player's display data to and from the fixed layout that cabinets exchange. Both
 * Fields overloads go through Exchange, so writing and reading cannot differ in order or size.
 * Values that share a byte travel in PackedFlags, which is filled before a write and taken apart
 * after a read.
 */
#include "gamedata/player/player_display_data.h"

#include "platform/wire.h"

namespace {

constexpr std::size_t kNameSize = 9;
constexpr std::size_t kLocationSize = 47;
constexpr std::size_t kCodeSize = 17;
constexpr std::uint8_t kFormatMark = 8;

/// The fields that share their bytes.
struct PackedFlags {
    // Bit 0 is the skill type and the seven bits above it are the medal: type 1 with medal 3 gives
    // 7.
    std::uint8_t skill = 0;
    std::uint8_t options = 0;
};

/// From the lowest bit of PackedFlags::options up.
constexpr bool gamedata::PlayerDisplayData::*kOptionBits[] = {
    &gamedata::PlayerDisplayData::stageGuaranteed, &gamedata::PlayerDisplayData::backupGauge,
    &gamedata::PlayerDisplayData::mirror, &gamedata::PlayerDisplayData::random, &gamedata::PlayerDisplayData::sRandom};

void Exchange(auto& wire, gamedata::PlayerDisplayData& data, PackedFlags& flags) {
    // The gauge type goes out as it is, so a wider enum would shift every field after it.
    static_assert(sizeof data.gaugeType == 1);
    // A local, because the mark is no part of the record: a write sends 8, and a read puts the
    // incoming byte here and drops it.
    std::uint8_t formatMark = kFormatMark;
    wire(data.present);
    wire.Text(data.name, kNameSize);
    wire.Text(data.location, kLocationSize);
    wire(data.difficulty, data.skillLevel, data.stageNumber, data.matchState, data.hiscoreRank, data.appealCardId);
    wire.Text(data.code, kCodeSize);
    wire.Skip(3);
    wire(data.creatorItemMask, flags.skill, flags.options);
    wire.Skip(1);
    wire(formatMark, data.skillNameId, data.gaugeType, data.saveBonus);
    wire.Skip(1);
    wire(data.winStreak, data.proTeamId, data.supportTeamId, data.kelvance);
    wire(data.crewExp, data.crewId, data.supportCrews, data.crewCostume);
    wire.Skip(1);
    wire(data.gameMode, data.startType, data.titleParts, data.arenaRank);
    wire.Skip(3);
    wire(data.arenaRankPoint, data.arenaPointInRank, data.ultimateRate, data.radar);
}

}  // namespace

namespace gamedata {

void PlayerDisplayData::Fields(platform::WireWriter& wire) {
    PackedFlags flags{.skill = static_cast<std::uint8_t>((skillType & 1) | skillMedal << 1)};
    // The position in kOptionBits is the bit number, so reordering that table changes the format.
    // Mirror and sRandom together give 4 + 16 = 20.
    for (int bit = 0; const auto option : kOptionBits)
        flags.options |= this->*option << bit++;
    Exchange(wire, *this, flags);
}

void PlayerDisplayData::Fields(platform::WireReader& wire) {
    PackedFlags flags;
    Exchange(wire, *this, flags);
    skillType = flags.skill & 1;
    skillMedal = flags.skill >> 1;
    for (int bit = 0; const auto option : kOptionBits)
        this->*option = flags.options >> bit++ & 1;
}

}  // namespace gamedata
