/*
 * Lays the service's rows of skill level texts over the default table, and joins a level's tag,
 * prefix and name into one string. Text is taken line by line, split into five fields and applied
 * in order, so a later row for a level replaces an earlier one.
 */
#include "gamedata/player/skill_level_texts.h"

#include <algorithm>
#include <charconv>

#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/text/characters.h"

namespace {

constexpr int kExtendTypeSkillLevels = 4;
constexpr int kAllLevels = -1;
// Bounds how far a single row can grow the level list.
constexpr int kHighestLevel = 4095;

enum Field { kLevel, kBase, kName, kPrefix, kSecondPrefix, kFieldCount };
constexpr std::size_t kFieldBytes[kFieldCount] = {63, 63, 255, 255, 255};
using Row = std::array<std::string, kFieldCount>;

// Commas split fields only outside quotes and brackets, and the quotes themselves are dropped.
// Brackets count from the name field on, so decoration tags and names may hold commas: `5,3,Ace
// (a,b),[ol:1],` gives the name "Ace (a,b)", the prefix "[ol:1]" and an empty second prefix. Text
// after a fifth separating comma is ignored.
Row SplitRow(std::string_view line) {
    Row row;
    int field = kLevel;
    int depth = 0;
    bool quoted = false;
    for (const std::string_view character : platform::Characters(line)) {
        if (character == "\"") {
            quoted = !quoted;
        } else if (character == "," && !quoted && depth == 0) {
            if (++field == kFieldCount)
                break;
        } else {
            if (field >= kName && (character == "(" || character == "["))
                ++depth;
            else if (depth > 0 && (character == ")" || character == "]"))
                --depth;
            row[field] += character;
        }
    }
    for (int i = 0; i < kFieldCount; ++i)
        row[i].resize(platform::CutToBytes(row[i], kFieldBytes[i]).size());
    return row;
}

/// Digits with an optional minus, and nothing else.
std::optional<int> ParseField(const std::string& field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size() ? std::optional(value) : std::nullopt;
}

void ApplyRow(SkillLevelPanelStyles& table, const Row& row) {
    const std::optional<int> level = ParseField(row[kLevel]);
    if (level == kAllLevels) {
        // Reaches only the levels present now; a later row for a level brings its own prefixes.
        for (SkillLevelText& text : table.levels)
            text.prefix = {row[kPrefix], row[kSecondPrefix]};
    }
    if (!level || *level < 0 || *level > kHighestLevel)
        return;
    const auto key = static_cast<std::uint32_t>(*level);
    // Fills any gap so that a level's index stays equal to its key: with 20 rows, level 22 adds
    // 20, 21 and 22.
    while (table.levels.size() <= key)
        table.levels.push_back({.key = static_cast<std::uint32_t>(table.levels.size())});
    const std::optional<int> base = ParseField(row[kBase]);
    if (!base)
        return;
    const auto baseId = static_cast<std::uint32_t>(*base);
    table.levels[key] = {key, baseId, {row[kPrefix], row[kSecondPrefix]}, row[kName]};
    table.styleCount = std::max(table.styleCount, baseId + 1);
    table.levelCount = std::max(table.levelCount, key + 1);
}

}  // namespace

std::string BuildSkillLevelText(const SkillLevelPanelStyles& table, std::uint32_t skillNameId, bool secondStyle,
                                std::optional<std::uint32_t> skillBaseId) {
    const SkillLevelText& level = FindSkillLevelText(table, skillNameId);
    // The colours come from the base passed in, or base 1, and not from the level's own baseId.
    return gamedata::FindSkillPanelStyle(table, skillBaseId.value_or(1)).textTag[secondStyle] +
           level.prefix[secondStyle] + level.name;
}

void ApplyExtendSkillLevelTexts(SkillLevelPanelStyles& table) {
    // Starting from the defaults keeps rows of an earlier call from lingering.
    BuildSkillLevelPanelStyles(table);
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeSkillLevels)) {
        gamedata::ApplySkillLevelRows(table, entry.param_str_2, entry.param_num_2);
        gamedata::ApplySkillLevelRows(table, entry.param_str_3, entry.param_num_3);
        gamedata::ApplySkillLevelRows(table, entry.param_str_4, entry.param_num_4);
    }
}

namespace gamedata {

void ApplySkillLevelRows(SkillLevelPanelStyles& table, std::string_view text, int rowCount) {
    constexpr std::string_view kLineEnd = "\r\n";
    for (; rowCount > 0 && !text.empty(); --rowCount) {
        const std::string_view line = text.substr(0, text.find(kLineEnd));
        ApplyRow(table, SplitRow(line));
        // The last line may have no line end, so the removal is capped at what is left.
        text.remove_prefix(std::min(text.size(), line.size() + kLineEnd.size()));
    }
}

}  // namespace gamedata
