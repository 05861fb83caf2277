#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The look of the skill panel for one base level.
struct SkillPanelStyle {
    std::uint32_t key = 0;
    std::array<std::string, 2> backPanel;  ///< With a level, and without.
    std::array<std::string, 2> textTag;    ///< By text style.
};

/// The name of one skill level.
struct SkillLevelText {
    std::uint32_t key = 0;
    std::uint32_t baseId = 0;
    std::array<std::string, 2> prefix;  ///< By text style.
    std::string name;
};

/// Neither list is ever empty. Main thread only.
struct SkillLevelPanelStyles {
    std::vector<SkillPanelStyle> styles;
    std::vector<SkillLevelText> levels;
    std::uint32_t styleCount = 0;
    std::uint32_t levelCount = 0;
};

/// The table of the process, built on first use.
SkillLevelPanelStyles& GetSkillLevelPanelStyles();
/// Replaces the table by the defaults.
void BuildSkillLevelPanelStyles(SkillLevelPanelStyles& table);

namespace gamedata {

// An unknown id gives the first row.
const SkillPanelStyle& FindSkillPanelStyle(const SkillLevelPanelStyles& table, std::uint32_t skillBaseId);

}  // namespace gamedata

const SkillLevelText& FindSkillLevelText(const SkillLevelPanelStyles& table, std::uint32_t skillNameId);
