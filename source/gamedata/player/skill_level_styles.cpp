/*
 * Builds and searches the table that gives skill levels their panel images, text tags, prefixes
 * and names. Built-in rows come first, and the names are then filled in from an XML file. The
 * process shares one changeable table, so whatever is applied to it is seen by later lookups.
 */
#include "gamedata/player/skill_level_styles.h"

#include <algorithm>

#include "gamedata/node_reader.h"
#include "platform/text/format.h"

namespace {

constexpr std::string_view kLevelNamesPath = "/data/others/skill_level.xml";
constexpr std::uint32_t kCopperLevel = 11;
constexpr std::uint32_t kTopLevel = 12;
/// With the empty level 0, and the event levels after the top one.
constexpr std::uint32_t kDefaultLevelCount = 20;
constexpr const char* kLevelPrefix = "[sz:40]";

// Level 0 differs between its two variants in both panel and tag; higher levels repeat one panel
// and one tag. Level 3 gets "skill_back_panel_03" twice, with the tag common to levels 1 to 10.
SkillPanelStyle MakeStyle(std::uint32_t level) {
    const std::string panel = FormatString("skill_back_panel_%02u", level);
    if (level == 0) {
        return {level,
                {panel, "skill_back_panel_none"},
                {"[ol:1][olc:B6FFFFFF][c:ADF2F2F2:DA9b9b9b:F4ececec:f0c2c2c2]",
                 "[ol:0][c:D0FFFFFF:FFFFFFFF:FFFFFFFF:C0FFFFFF]"}};
    }
    const char* tag = level == kTopLevel      ? "[ol:1][olc:B6000000][c:fff8f7cb:ffffffff:ffcdb11f:ffffff6b]"
                      : level == kCopperLevel ? "[ol:1][olc:B6000000][c:ffffc89b:ffffc89b:fffbd8c5:ffdc956e]"
                                              : "[ol:1][olc:B6000000][c:ADF2F2F2:DA9b9b9b:F4ececec:f0c2c2c2]";
    return {level, {panel, panel}, {tag, tag}};
}

// Matches the row's key, not its position. The fallback needs at least one row, which the build
// provides.
template <class Row>
const Row& FindOrFirst(const std::vector<Row>& rows, std::uint32_t key) {
    const auto found = std::ranges::find(rows, key, &Row::key);
    return found != rows.end() ? *found : rows.front();
}

}  // namespace

SkillLevelPanelStyles& GetSkillLevelPanelStyles() {
    static SkillLevelPanelStyles table = [] {
        SkillLevelPanelStyles defaults;
        BuildSkillLevelPanelStyles(defaults);
        return defaults;
    }();
    return table;
}

void BuildSkillLevelPanelStyles(SkillLevelPanelStyles& table) {
    table = {};
    for (std::uint32_t level = 0; level <= kTopLevel; ++level)
        table.styles.push_back(MakeStyle(level));
    table.levels.emplace_back();
    // Levels 1 to 12 are their own base, while 13 to 19 take base 0. Rows are added in key order,
    // so a level's key is also its index, which the name lookup below relies on.
    for (std::uint32_t level = 1; level < kDefaultLevelCount; ++level)
        table.levels.push_back({level, level <= kTopLevel ? level : 0, {kLevelPrefix, kLevelPrefix}, {}});
    table.styleCount = kTopLevel + 1;
    table.levelCount = kDefaultLevelCount;

    const auto tree = CZelProperty::Load(kLevelNamesPath);
    for (platform::PropertyNode level : tree.All("skill_level/level")) {
        // The id is used as an index, so 20 and above must be skipped.
        if (const auto id = level.Get<std::uint32_t>("id@"); id < kDefaultLevelCount)
            table.levels[id].name = gamedata::ReadStoredText(level, "");
    }
}

namespace gamedata {

const SkillPanelStyle& FindSkillPanelStyle(const SkillLevelPanelStyles& table, std::uint32_t skillBaseId) {
    return FindOrFirst(table.styles, skillBaseId);
}

}  // namespace gamedata

// The reference points into the table's list and must not be kept across a rebuild or newly
// applied rows.
const SkillLevelText& FindSkillLevelText(const SkillLevelPanelStyles& table, std::uint32_t skillNameId) {
    return FindOrFirst(table.levels, skillNameId);
}
