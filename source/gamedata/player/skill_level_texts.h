#pragma once

#include <optional>
#include <string_view>

#include "gamedata/player/skill_level_styles.h"

/// The level's name as decorated text, in the colours of a base; of base 1 unless one is given.
std::string BuildSkillLevelText(const SkillLevelPanelStyles& table, std::uint32_t skillNameId, bool secondStyle,
                                std::optional<std::uint32_t> skillBaseId = {});

/// The defaults, then the rows of the service's extended data.
void ApplyExtendSkillLevelTexts(SkillLevelPanelStyles& table);

namespace gamedata {

/// Lines of "level,base,name,prefix,second prefix". Level -1 gives its prefixes to all; a bad row is skipped.
void ApplySkillLevelRows(SkillLevelPanelStyles& table, std::string_view text, int rowCount);

}  // namespace gamedata
