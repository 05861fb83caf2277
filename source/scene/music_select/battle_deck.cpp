/*
 * Keeps a player's picks, telling the listeners after a change, and turns decks into byte strings
 * and back. Both directions share one fixed layout, so WriteDeck and ReadDeck must change
 * together, and a list leaves the room of a whole deck for a missing one. ReadDeck returns what
 * the bytes say; CheckReceivedPicks is the separate step that fits picks to this cabinet's music
 * and to a deck's capacity. The rest works out how many picks a deck takes, which charts are open
 * here and the levels of a ranked match.
 */
#include "scene/music_select/battle_deck.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_entry.h"
#include "platform/wire.h"

namespace MusicSelect {
namespace {

constexpr int kLastChart = 4;
constexpr int kOtherModeCapacity = 5;
constexpr std::size_t kPickBytes = 3;
// Slot and state take the first two bytes, then come five records of three bytes: 2 + 5 * 3 = 17.
// The list's writer and reader skip this many for a missing deck, so it must follow any change to
// the record.
constexpr std::size_t kDeckBytes = 2 + DeckMessage::kPicks * kPickBytes;
constexpr std::uint8_t kDifficultyBits = 0x7;
constexpr int kPlayableShift = 3;
constexpr int kLastLevelClass = 25;

// The levels of the ranked matches by level class: the arena's ultimate match and the rank match.
constexpr gamedata::ArenaLevelRange kUltimateLevels[kLastLevelClass + 1] = {
    {0, 19},  {11, 13}, {12, 13}, {12, 14}, {13, 14}, {13, 15}, {13, 15}, {14, 15}, {14, 15},
    {14, 16}, {14, 16}, {14, 16}, {14, 16}, {15, 17}, {15, 17}, {15, 17}, {15, 17}, {15, 18},
    {15, 18}, {15, 18}, {15, 18}, {15, 19}, {15, 19}, {15, 19}, {15, 19}, {15, 19}};
constexpr gamedata::ArenaLevelRange kRankLevels[kLastLevelClass + 1] = {
    {0, 19},  {11, 13}, {12, 13}, {12, 14}, {13, 14}, {13, 15}, {13, 15}, {14, 15}, {14, 15},
    {14, 16}, {14, 16}, {15, 16}, {15, 16}, {15, 17}, {15, 17}, {16, 17}, {16, 17}, {16, 18},
    {16, 18}, {17, 18}, {17, 18}, {17, 19}, {17, 19}, {17, 19}, {17, 19}, {17, 19}};

struct PickRecord {
    std::int16_t musicId = 0;
    std::uint8_t bits = 0;
    void Fields(auto& wire) { wire(musicId, bits); }
};

void WriteDeck(platform::WireWriter& wire, const DeckMessage& message) {
    std::uint8_t state = static_cast<std::uint8_t>(message.state);
    std::uint8_t slot = message.slot;
    wire(slot, state);
    for (std::size_t n = 0; n < DeckMessage::kPicks; ++n) {
        PickRecord record;
        if (n < message.picks.size()) {
            const MusicPick& pick = message.picks[n];
            const std::uint8_t playable = n < message.playable.size() ? message.playable[n] : 0;
            record.musicId = static_cast<std::int16_t>(pick.musicId);
            // The chart takes the low three bits and the playable set the five above them, which
            // fills the byte. Chart 3 with charts 0 to 3 playable gives 3 | 15 << 3 = 123;
            // ReadDeck gets back 123 & 7 = 3 and 123 >> 3 = 15.
            record.bits = static_cast<std::uint8_t>((pick.chart & kDifficultyBits) | (playable << kPlayableShift));
        }
        wire(record);
    }
}

DeckMessage ReadDeck(platform::WireReader& wire) {
    DeckMessage message;
    std::uint8_t state = 0;
    wire(message.slot, state);
    message.state = static_cast<DeckState>(state);
    bool ended = false;
    for (int n = 0; n < DeckMessage::kPicks; ++n) {
        PickRecord record;
        // All five records are read even after the first empty one, so that the reader stands at
        // the next deck of a list.
        wire(record);
        ended = ended || record.musicId == 0;
        if (ended)
            continue;
        message.picks.push_back({record.musicId, record.bits & kDifficultyBits});
        message.playable.push_back(static_cast<std::uint8_t>(record.bits >> kPlayableShift));
    }
    return message;
}

}  // namespace

bool BattleDeck::Add(MusicPick pick) {
    if (IsFull())
        return false;
    m_picks.push_back(pick);
    Notify();
    return true;
}

bool BattleDeck::Remove(int musicId) {
    if (m_decided || !Contains(musicId))
        return false;
    std::erase_if(m_picks, [musicId](const MusicPick& pick) { return pick.musicId == musicId; });
    Notify();
    return true;
}

bool BattleDeck::Contains(int musicId) const {
    return std::ranges::any_of(m_picks, [musicId](const MusicPick& pick) { return pick.musicId == musicId; });
}

void BattleDeck::Notify() const {
    for (const auto& listener : m_listeners)
        listener();
}

void BattleDeck::DecideIfFull() {
    if (!IsFull())
        return;
    m_decided = true;
    Notify();
}

// Neither the capacity nor the decision is checked here; a caller that must respect them tests
// first.
void BattleDeck::SetPicks(std::vector<MusicPick> picks) {
    m_picks = std::move(picks);
    Notify();
}

int GetDeckCapacity(bool arenaMode, bool singleBattle, int memberCount) {
    if (!arenaMode)
        return kOtherModeCapacity;
    if (singleBattle)
        return 1;
    // Whole-number division: one member brings 3 picks, two bring 2 each, three or more bring 1
    // each. A count of zero is taken as one.
    return 2 / std::max(memberCount, 1) + 1;
}

std::string WriteDeckMessage(const DeckMessage& message) {
    platform::WireWriter wire;
    WriteDeck(wire, message);
    return wire.Bytes();
}

DeckMessage ReadDeckMessage(std::string_view payload) {
    platform::WireReader wire(payload);
    return ReadDeck(wire);
}

std::string WriteDeckListMessage(const DeckListMessage& message) {
    platform::WireWriter wire;
    std::uint8_t sender = message.senderSlot;
    std::uint32_t playId = message.playId;
    wire(sender, playId);
    for (std::size_t n = 0; n < DeckListMessage::kDecks; ++n) {
        std::uint8_t present = n < message.decks.size() ? 1 : 0;
        wire(present);
        if (present)
            WriteDeck(wire, message.decks[n]);
        else
            wire.Skip(kDeckBytes);
    }
    return wire.Bytes();
}

DeckListMessage ReadDeckListMessage(std::string_view payload) {
    platform::WireReader wire(payload);
    DeckListMessage message;
    wire(message.senderSlot, message.playId);
    for (int n = 0; n < DeckListMessage::kDecks; ++n) {
        std::uint8_t present = 0;
        wire(present);
        if (present)
            message.decks.push_back(ReadDeck(wire));
        else
            wire.Skip(kDeckBytes);
    }
    return message;
}

std::vector<MusicPick> CheckReceivedPicks(const std::vector<MusicPick>& picks, int capacity) {
    std::vector<MusicPick> kept;
    for (const MusicPick& pick : picks) {
        // Only kept picks count against the capacity: with room for two, an unknown first pick
        // still leaves room for the second and third.
        if (std::ssize(kept) >= capacity)
            break;
        if (pick.chart >= 0 && pick.chart <= kLastChart && FindMusic(pick.musicId))
            kept.push_back(pick);
    }
    return kept;
}

std::uint8_t GetPlayableCharts(int musicId) {
    const MusicInfoEntry* entry = FindMusic(musicId);
    if (!entry)
        return 0;
    std::uint8_t bits = 0;
    for (int chart = 0; chart <= kLastChart; ++chart) {
        // Ids from kMusicIdCount up skip the unlock test, so all five bits are set: 31.
        if (musicId >= gamedata::kMusicIdCount || IsChartEntryUnlocked(entry, chart))
            bits = static_cast<std::uint8_t>(bits | (1 << chart));
    }
    return bits;
}

gamedata::ArenaLevelRange GetRankedLevelRange(bool ultimate, int levelClass) {
    // Class 30 reads entry 25, which gives 15 to 19 for the ultimate match and 17 to 19 for the
    // rank match.
    const int index = std::clamp(levelClass, 0, kLastLevelClass);
    return ultimate ? kUltimateLevels[index] : kRankLevels[index];
}

}  // namespace MusicSelect
