#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

/// What the service knows of a card.
enum class ProfileResult : std::int32_t { NotLoaded = -1, Existing = 0, New = 1, Inheritable = 2 };

struct FestivalEnergy {
    int energyType = 0;
    int liveEnergy = 0;
};

/// The player's standing on a music of the week. The two counts are of this play.
struct WeeklyMusicResult {
    int weekId = 0;
    int musicId = 0;
    int musicType = 0;
    std::uint32_t exScore = 0;
    int playCount = 0;
    int hiscoreCount = 0;
    int rank = 0;
    /// The best as the service knew it when the card was read. A track result raises exScore at once, so a better
    /// score of this credit is measured against this one.
    std::uint32_t bestBeforeCredit = 0;
};

/// Something that an item generator gave in this play.
struct GeneratedItem {
    int type = 0;
    int id = 0;
    int param = 0;
    bool fromTicket = false;
};

}  // namespace gamedata

/// A player's profile; as constructed, a guest's. Balances are the service's, and are kept current for display; what
/// is saved are the `earned` amounts, so a scene changes both.
struct PlayerInfo {
    static constexpr std::size_t kMaxNameBytes = 8;
    static constexpr std::size_t kMaxCodeBytes = 16;
    static constexpr int kLastTeamId = 8;
    /// The load reply's field of adventureShortWalk.
    static constexpr std::string_view kShortWalkField = "pawadv_short_walk";
    /// The extra-track energy that buys a track.
    static constexpr int kFullExtraTrackEnergy = 100;

    PlayerInfo();
    void Clear() { *this = PlayerInfo(); }
    /// A profile that has never finished a play: the login gives it its first defaults, and a final track that it
    /// earns opens on its NOVICE chart.
    bool IsFirstPlay() const { return playCount == 0; }

    gamedata::ProfileResult result = gamedata::ProfileResult::NotLoaded;
    std::string cardNumber;  ///< As printed; card entry sets it.
    std::string qmrwId;
    std::string code;
    std::string name;  ///< Empty for a guest.
    std::uint16_t appealId;
    int skillLevel = 0;
    int skillNameId = 0;
    int skillType = 0;  ///< 1: the level follows from the skill name.

    std::uint32_t gamecoinPacket = 0;
    std::uint32_t gamecoinBlock = 0;
    std::uint32_t blasterEnergy = 0;
    std::uint32_t blasterCount = 0;
    int earnedGamecoinPacket = 0;
    int earnedGamecoinBlock = 0;
    int earnedBlasterEnergy = 0;
    std::uint16_t extrackEnergy = 0;
    std::int16_t earnedExtrackEnergy = 0;
    /// The credit's tallies, for the total result; never saved.
    int creditPackets = 0;
    int creditBlocks = 0;
    int spentPackets = 0;
    int spentBlocks = 0;
    int usedPacketBooster = 0;
    int usedBlockBooster = 0;

    std::uint32_t playCount = 0;
    /// The service lets this player have a free first play where the region offers none by itself.
    bool firstPlayPermitted = false;
    std::uint32_t dayCount = 0;
    std::uint32_t todayCount = 0;
    std::uint32_t playChain = 0;
    std::uint32_t maxPlayChain = 0;
    std::uint32_t weekCount = 0;
    std::uint32_t weekPlayCount = 0;
    std::uint32_t weekChain = 0;
    std::uint32_t maxWeekChain = 0;
    std::uint32_t creatorId = 0;
    std::int8_t appRelation = 0;
    /// The linked service of the home edition: 0 none; kCloudLinkedToWendle or kCloudLinkedToRuvo.
    int cloudRelation = 0;
    static constexpr int kCloudLinkedToWendle = 1;
    static constexpr int kCloudLinkedToRuvo = 3;

    bool isNewCard = false;
    bool isRegisteredCard = false;
    /// A card player's profile is loaded: it is saved, and its scores are ranked.
    bool hasCard = false;
    bool cardOutSaved = false;
    bool paidWithVorlix = false;
    std::uint64_t playStart = 0;  ///< Milliseconds since 1970.
    std::uint64_t playEnd = 0;    ///< 0 while playing.
    std::uint32_t printedCardCount = 0;
    std::uint32_t printedResultCount = 0;

    int selectedCourseId = 0;  ///< 0 for none.
    int selectedCourseSeason = 0;
    int selectedCourseSkillType = 0;
    std::string ztcId;  ///< The championship entry, if any.
    /// The service's setting of the player: a walk on the total result that brings nothing new shows only the
    /// adventure's pop-up.
    bool adventureShortWalk = false;
    int blockNo = 0;

    std::uint32_t kelvanceTotal = 0;
    std::uint32_t kelvanceLowest = 0;  ///< The 50th best rating.
    std::uint32_t kelvanceClass = 0;
    std::uint32_t kelvanceLevel = 0;
    /// By RadarAxis.
    std::array<std::uint32_t, 6> radarSums{};
    std::array<std::uint32_t, 6> radarThresholds{};

    std::vector<int> ownedGoods;
    std::vector<int> jackpotCampaigns;
    std::map<int, std::int64_t> rankingValues;

    int festivalId = 0;
    int liveEnergy = 0;
    int earnedLiveEnergy = 0;
    std::vector<gamedata::FestivalEnergy> festivalBonus;
    std::vector<gamedata::FestivalEnergy> energyHistory;

    // Limits are seconds since 1970.
    bool blasterPassEnable = false;
    std::uint32_t blasterPassLimit = 0;
    int halgeneTicketCount = 0;
    std::uint32_t halgeneTicketLimit = 0;
    std::string halgeneTicketLimitText;
    std::vector<gamedata::GeneratedItem> generatedItems;

    int lastPlaySeason = 0;
    int rankPoint = 0;
    int shopPoint = 0;
    int ultimateRate = 0;
    int ultimateRankNum = 0;
    int rankPlayCount = 0;
    int ultimatePlayCount = 0;
    int megamixRate = 0;
    int earnedRankPoint = 0;
    int earnedShopPoint = 0;
    int earnedUltimateRate = 0;
    int earnedMegamixRate = 0;
    int creditShopPoint = 0;  ///< Gained in this credit, whatever was spent; never saved.
    bool rankPlay = false;
    bool ultimatePlay = false;

    std::map<std::string, std::string, std::less<>> additionalInfo;
    int proTeamId = 0;
    int supportTeamId = 0;
    std::map<std::string, bool, std::less<>> namedFlags;
    std::vector<gamedata::WeeklyMusicResult> weeklyMusics;
};

/// The skill level that rules go by.
int GetPlayerSkillLevel(const PlayerInfo& info);
bool HasNamedFlag(const PlayerInfo& info, std::string_view name);
/// The named flag of the search-word command that cycles the lasers' colours.
inline constexpr std::string_view kCyclingLasersFlag = "K-LUM";
/// None unless the additional value is a 32-bit decimal number.
std::optional<int> GetAdditionalInfoInt(const PlayerInfo& info, std::string_view name);
/// Also writes the text, which names the last day before the limit.
void SetHalGeneTicket(PlayerInfo& info, int count, std::uint32_t limit);
/// Adds a reward (or a cost, below 0) to the packets and blocks, to what the play earned of them and to what the credit
/// gained. Each sum stops at the end of its field's range, never wrapping: the earned amounts are what the service adds
/// to the balances, so a sum that wrapped below 0 would take from them. The log says how much is not kept.
void AddGamecoins(PlayerInfo& info, int packets, int blocks);

/// The profile of whoever is playing. Main thread only.
class CPlayerInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::PlayerInfo;

    void Reset() override;
    bool ReadLoadReply(platform::PropertyNode reply);
    bool WriteSaveRequest(platform::PropertyNode request) const;

    PlayerInfo current;
    PlayerInfo loaded;  ///< As the service sent it.
};

namespace gamedata {

/// The current profile.
PlayerInfo& GetPlayerInfo();

}  // namespace gamedata
