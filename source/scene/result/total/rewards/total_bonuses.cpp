/*
 * Works out the packets and blocks that the total result grants beside the stamp sheets, mostly
 * from the extend entries of the event type. The functions in `scene` work on the entries, texts
 * and language handed to them, while `CountSkillCourseClears` and `GetSkillAnalyzerBonus` at
 * global scope read the player and the game data and pass the results in. For a skill-analyzer
 * bonus the course records are counted first, and the number of repeat clears then picks a value
 * from a descending list. Nothing is paid until `CreditTotalBonus` is called with the amounts.
 */
#include "scene/result/total/rewards/total_bonuses.h"

#include <algorithm>
#include <cctype>

#include "gamedata/course/skill_courses.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/text/localized_text.h"
#include "platform/text/sjis.h"

namespace {

constexpr std::size_t kMostListValues = 16;
constexpr int kDefaultList[] = {512, 256, 128};
constexpr const char* kJapaneseMessage = "分析成功 おめでとうございます！"_sjis;
constexpr const char* kMessage = "Congratulations!!";
constexpr const char* kKoreanMessage = "분석 성공! 축하합니다!";

bool IsKind(const ExtendEntry& entry, scene::TotalBonusKind kind) {
    return entry.param_num_1 == static_cast<int>(kind);
}

// The highest `extend_id` counts as the newest, wherever the entry stands in the span; of two
// equal ids the first stays. The result points into the caller's entries and is null when none has
// the kind.
const ExtendEntry* FindNewest(std::span<const ExtendEntry> entries, scene::TotalBonusKind kind) {
    const ExtendEntry* newest = nullptr;
    for (const ExtendEntry& entry : entries) {
        if (IsKind(entry, kind) && (!newest || entry.extend_id > newest->extend_id))
            newest = &entry;
    }
    return newest;
}

// An index past the end takes the last value, so with {512, 256, 128} index 5 gives 128. The list
// must hold at least one value, or the upper bound of the clamp falls below the lower one.
int PickOf(std::span<const int> list, int index) {
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

namespace scene {

std::vector<int> ReadBonusList(std::string_view text) {
    std::vector<int> values;
    for (std::size_t i = 0; i < text.size() && values.size() < kMostListValues;) {
        // Whatever is not a digit only separates, signs included: "-5" reads as 5. The cast keeps
        // bytes above 0x7F valid for `isdigit`.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        long long value = 0;
        // The value is capped after each digit, so a run of any length ends at 0x7FFFFFFF and the
        // product never leaves the range of `long long`.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            value = std::min<long long>(value * 10 + (text[i] - '0'), 0x7FFFFFFF);
        values.push_back(static_cast<int>(value));
    }
    return values;
}

TotalBonus GetSkillAnalyzerBonusFor(int repeatClears, std::span<const ExtendEntry> entries, TextLanguage language) {
    // The defaults stand in for each part on its own: an entry with a packet list but no digits in
    // its block list changes the packets and keeps 512, 256, 128 for the blocks.
    std::vector<int> packets(std::begin(kDefaultList), std::end(kDefaultList));
    std::vector<int> blocks = packets;
    const bool japanese = language == TextLanguage::Japanese;
    TotalBonus bonus;
    bonus.name = japanese                           ? std::string(kJapaneseMessage)
                 : language == TextLanguage::Korean ? DecorateText(kKoreanMessage, language)
                                                    : kMessage;
    if (const ExtendEntry* entry = FindNewest(entries, TotalBonusKind::SkillAnalyzer)) {
        const std::string& message = japanese ? entry->param_str_2 : entry->param_str_3;
        if (!message.empty())
            bonus.name = message;
        // Only a list with values replaces the default, which keeps the lists non-empty for
        // `PickOf`.
        if (std::vector<int> list = ReadBonusList(entry->param_str_4); !list.empty())
            packets = std::move(list);
        if (std::vector<int> list = ReadBonusList(entry->param_str_5); !list.empty())
            blocks = std::move(list);
    }
    // No repeat clear takes the first value, one the second, and further ones move on until the
    // last value, which then stays.
    bonus.packets = PickOf(packets, repeatClears);
    bonus.blocks = PickOf(blocks, repeatClears);
    return bonus;
}

std::vector<TotalBonus> ListEventBonuses(std::span<const ExtendEntry> entries, bool japanese) {
    std::vector<const ExtendEntry*> found;
    for (const ExtendEntry& entry : entries) {
        if (IsKind(entry, TotalBonusKind::Event))
            found.push_back(&entry);
    }
    // Sorts pointers, so the caller's entries keep their order and no strings are copied until the
    // bonuses are built.
    std::ranges::sort(found, {}, &ExtendEntry::extend_id);
    std::vector<TotalBonus> bonuses;
    for (const ExtendEntry* entry : found)
        bonuses.push_back({static_cast<int>(entry->extend_id), entry->param_num_2, entry->param_num_3,
                           japanese ? entry->param_str_2 : entry->param_str_3, entry->param_str_4});
    return bonuses;
}

std::optional<TotalBonus> FindFirstPlayBonus(std::span<const ExtendEntry> entries) {
    const ExtendEntry* entry = FindNewest(entries, TotalBonusKind::FirstPlay);
    if (!entry)
        return std::nullopt;
    return TotalBonus{static_cast<int>(entry->extend_id), entry->param_num_2, entry->param_num_3, {}, {}};
}

}  // namespace scene

// Compares two blocks of each record in the selected season: the state before the credit and the
// state now. With two records cleared in both and one cleared only now, it returns 2 repeats and a
// new clear, which picks the third list value. Without a database, a selected course or the season
// it returns no repeats and no new clear.
scene::CourseClears CountSkillCourseClears() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    scene::CourseClears clears;
    const auto database = gamedata::GameData<SkillAnalyzerGameData>().GetRecordDatabase(player.selectedCourseSkillType);
    if (!database || player.selectedCourseId == 0)
        return clears;
    const auto season = database->GetSeasons().find(player.selectedCourseSeason);
    if (season == database->GetSeasons().end())
        return clears;
    for (const auto& [course, record] : season->second) {
        const bool before = record.GetBlock(gamedata::SkillRecordKind::BeforePlay).IsCleared();
        const bool now = record.GetBlock(gamedata::SkillRecordKind::Current).IsCleared();
        clears.repeats += before && now;
        clears.newClear = clears.newClear || (!before && now);
    }
    return clears;
}

std::optional<scene::TotalBonus> GetSkillAnalyzerBonus() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const auto courses =
        gamedata::GameData<CSkillAnalyzerCourseData>().GetCourseDatabase(player.selectedCourseSkillType);
    const scene::CourseClears clears = CountSkillCourseClears();
    // Repeat clears alone earn nothing; they only choose the amount once a new clear is there.
    if (!courses || !clears.newClear)
        return std::nullopt;
    return scene::GetSkillAnalyzerBonusFor(clears.repeats,
                                           gamedata::GameData<CExtendGameData>().GetEntries(gamedata::kExtendTypeEvent),
                                           CurrentTextLanguage());
}

namespace scene {

void CreditTotalBonus(PlayerInfo& player, int packets, int blocks) {
    AddGamecoins(player, packets, blocks);
}

}  // namespace scene
