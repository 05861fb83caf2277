/*
 * Adds up the food that a credit earns. AddTrack records one list of entries per track, and
 * Finalize flattens those lists into the total and appends the credit's bonuses. Clear has to come
 * before a new credit, since tracks otherwise pile up in the one shared object.
 */
#include "gamedata/events/food_bonus.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "gamedata/player/player_params.h"
#include "platform/text/sjis.h"

namespace PawletAdventure {
namespace {

constexpr float kFoodPerTrack = 3.0f;
constexpr int kBlasterPassFood = 5;
constexpr int kMaxDailyFood = 5;
constexpr int kFirstWeekFood = 5;
constexpr int kLaterWeekFood = 10;

/// By kind.
constexpr const char* kLabels[] = {
    "楽曲プレーボーナス"_sjis,
    "ミッションボーナス"_sjis,
    "ブラスターパスボーナス"_sjis,
    "スタンダードスタートボーナス"_sjis,
    "プレミアムタイムスタートボーナス"_sjis,
    "ブラスタースタートボーナス"_sjis,
    "メガミックススタートボーナス"_sjis,
    "デイリーボーナス"_sjis,
    "ウィークリーボーナス"_sjis,
    "もちこしボーナス"_sjis,
};

struct StartBonus {
    gamedata::StartType startType;
    FoodBonusKind kind;
    int percent;
};

// The percentage applies to the food from the tracks and the blaster pass. A start type without a
// row earns no start bonus.
constexpr StartBonus kStartBonuses[] = {
    {gamedata::StartType::Standard, FoodBonusKind::StandardStart, 20},
    {gamedata::StartType::ArenaStandard, FoodBonusKind::StandardStart, 20},
    {gamedata::StartType::SingleStandard, FoodBonusKind::StandardStart, 20},
    {gamedata::StartType::Blaster, FoodBonusKind::BlasterStart, 200},
    {gamedata::StartType::PremiumTime, FoodBonusKind::PremiumTimeStart, 100},
    {gamedata::StartType::MegamixBattle, FoodBonusKind::MegamixStart, 200},
};

void AddIfAny(std::vector<FoodBonusEntry>& list, FoodBonusKind kind, int value) {
    if (value > 0)
        list.push_back({kind, value});
}

}  // namespace

std::string_view FoodBonusEntry::GetLabel() const {
    const auto index = static_cast<std::size_t>(kind);
    // The kind is the index into kLabels, so the labels must stay in the enum's order. A kind
    // beyond them gets the general label.
    return index < std::size(kLabels) ? kLabels[index] : "ボーナス"_sjis;
}

void FoodBonus::Clear() {
    m_tracks.clear();
    m_total.clear();
}

bool FoodBonus::AddTrack(int clearedMissions, float rate) {
    // The fraction is dropped: a rate of 1.5 gives 4, while 0.3 gives 0. In that case no track is
    // recorded and its missions earn nothing either.
    const auto playFood = static_cast<int>(rate * kFoodPerTrack);
    if (playFood == 0)
        return false;
    std::vector<FoodBonusEntry>& track = m_tracks.emplace_back();
    AddIfAny(track, FoodBonusKind::Play, playFood);
    AddIfAny(track, FoodBonusKind::Mission, static_cast<int>(static_cast<float>(clearedMissions) * rate));
    return true;
}

void FoodBonus::Finalize(gamedata::StartType startType, bool blasterPass, int dailyCount, int weeklyCount) {
    m_total.clear();
    for (const std::vector<FoodBonusEntry>& track : m_tracks)
        m_total.insert(m_total.end(), track.begin(), track.end());
    if (blasterPass)
        m_total.push_back({FoodBonusKind::BlasterPass, kBlasterPassFood});

    // Summed before the later bonuses are added, so the start percentage leaves out daily, weekly
    // and carried food. Tracks worth 12 plus the pass's 5 make 17: 20 percent adds 3, 200 percent
    // adds 34.
    int sum = 0;
    for (const FoodBonusEntry& entry : m_total)
        sum += entry.value;
    for (const StartBonus& bonus : kStartBonuses) {
        if (bonus.startType == startType)
            AddIfAny(m_total, bonus.kind, sum * bonus.percent / 100);
    }

    AddIfAny(m_total, FoodBonusKind::Daily, std::min(dailyCount, kMaxDailyFood));
    // The first play of the week earns 5, any higher count 10.
    if (weeklyCount > 0)
        m_total.push_back({FoodBonusKind::Weekly, weeklyCount == 1 ? kFirstWeekFood : kLaterWeekFood});
    AddIfAny(m_total, FoodBonusKind::CarriedOver, gamedata::GetPlayerParam(gamedata::Param::AdventureCarriedSquares));
    // Cleared only after it has been added above. A second call rebuilds the total without the
    // carried food.
    gamedata::SetPlayerParam(gamedata::Param::AdventureCarriedSquares, 0);
}

std::vector<FoodBonusEntry> FoodBonus::GetTrackLabels() const {
    // Calling back() on an empty vector is undefined, hence the check.
    return m_tracks.empty() ? std::vector<FoodBonusEntry>() : m_tracks.back();
}

int FoodBonus::GetTracksTotal() const {
    // Counts the tracks alone, so it can be asked before Finalize and leaves out the credit's
    // bonuses.
    int total = 0;
    for (const std::vector<FoodBonusEntry>& track : m_tracks) {
        for (const FoodBonusEntry& entry : track)
            total += entry.value;
    }
    return total;
}

FoodBonus& GetFoodBonus() {
    static FoodBonus bonus;
    return bonus;
}

}  // namespace PawletAdventure
