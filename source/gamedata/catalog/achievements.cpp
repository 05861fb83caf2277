/*
 * Loads the achievements from an XML table in which a series describes several of them at once.
 * Each step of a series becomes one entry, with consecutive ids from the series' first, and shares
 * its text, kind and parameters. The entries lie at the index of their id, which the lookup by id
 * relies on. Ids that no series covers keep their default contents.
 */
#include "gamedata/catalog/achievements.h"

#include <algorithm>

#include "gamedata/data_table.h"
#include "host/zel/property.h"
#include "platform/region.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/achievements.xml";
constexpr int kCurrencyByGrade[] = {100, 300, 500};
constexpr std::string_view kStepMark = "{}";

std::vector<int> ReadNumbers(const ZelNode* node, std::string_view path) {
    std::vector<int> numbers(zel::ValueCount(node, path));
    zel::ReadArray(node, path, std::span(numbers));
    return numbers;
}

void ReadSeries(const ZelNode* series, std::vector<AchievementInfo>& table) {
    const int firstId = zel::ReadOr(series, "id@", 0);
    const bool linked = zel::ReadOr(series, "linked@", true);
    const int after = zel::ReadOr(series, "after@", 0);
    const std::vector<int> steps = ReadNumbers(series, "steps@");
    // A series without steps still makes one entry.
    const std::size_t count = std::max<std::size_t>(steps.size(), 1);
    std::vector<int> grades = ReadNumbers(series, "grades@");
    std::vector<int> titles = ReadNumbers(series, "titles@");
    // Missing grades repeat the last one given, so 0, 1 over four steps becomes 0, 1, 1, 1.
    // Missing titles become 0, which stands for a currency reward.
    grades.resize(count, grades.empty() ? 0 : grades.back());
    titles.resize(count);

    // Without a positive first id the series is skipped, and one that runs past the table's end is
    // cut off there.
    for (std::size_t step = 0; step < count && firstId > 0 && firstId + step < table.size(); ++step) {
        AchievementInfo& entry = table[firstId + step];
        entry.grade = std::clamp<int>(grades[step], 0, std::ssize(kCurrencyByGrade) - 1);
        entry.rewardKind = titles[step] != 0 ? AchievementInfo::Reward::TitlePart : AchievementInfo::Reward::Currency;
        entry.rewardValue = titles[step] != 0 ? titles[step] : kCurrencyByGrade[entry.grade];
        // An entry that follows none names itself. In a linked series from id 40 with 12 as its
        // predecessor, the entries 40, 41 and 42 follow 12, 40 and 41.
        entry.previousId = !linked ? entry.id : step == 0 ? after : entry.id - 1;
        entry.text = zel::ReadText(series, platform::IsJapanRegion() ? "ja@" : "en@");

        std::vector<int> params = ReadNumbers(series, "params@");
        if (!steps.empty()) {
            // The step's value goes behind the shared parameters: 7 with steps 10 and 20 gives 7,
            // 10 and 7, 20. It also replaces the first mark in the text.
            params.push_back(steps[step]);
            if (const std::size_t mark = entry.text.find(kStepMark); mark != std::string::npos)
                entry.text.replace(mark, kStepMark.size(), std::to_string(steps[step]));
        }
        // Pads with 0 or cuts to the condition's fixed size, so that the copy below fills it
        // exactly.
        params.resize(entry.condition.params.size());
        std::ranges::copy(params, entry.condition.params.begin());
        entry.condition.kind = zel::ReadOr(series, "kind@", ConditionKind::Never);
    }
}

std::vector<AchievementInfo> LoadTable() {
    std::vector<AchievementInfo> table(gamedata::kAchievementCount);
    for (int id = 0; AchievementInfo & entry : table)
        entry.id = id++;
    const ZelTree tree = zel_property_read_file(kTablePath);
    for (const ZelNode* series : zel::FindAll(tree.get(), "achievements/series"))
        ReadSeries(series, table);
    return table;
}

gamedata::DataTable<std::vector<AchievementInfo>> g_table(LoadTable);

}  // namespace

std::span<const AchievementInfo> AchievementInfoTable() {
    return *g_table;
}

const AchievementInfo* FindAchievementInfo(int id) {
    return id >= 0 && id < gamedata::kAchievementCount ? &AchievementInfoTable()[id] : nullptr;
}
