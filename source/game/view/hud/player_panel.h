#pragma once

#include "game/view/hud/hud_common.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/arena_rank_icon.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/skill_panel.h"

namespace Game::Hud {

/// The player's own card during a track, and how they stand against their target.
class HudMyPlayerDataInStageMain {
public:
    HudMyPlayerDataInStageMain(SharedLayer layer, const std::string& path, const PlayerDisplayData& player,
                               QZ2D::Priority priority);
    void SetScore(std::optional<std::int32_t> difference);
    void SetRanking(std::optional<std::int32_t> place);
    void Update();
    void Draw();

private:
    SharedLayer m_layer;
    std::string m_path;
    VemTexturePtr m_crewIcon;
    CULKazariFontMcOff m_nameText;
    CULKazariFontMcOff m_differenceText;
    AppealCardView m_card;
    CKelvanceComponent m_rating;
    CSkillPanelComponent m_skill;
    CArenaRankIconComponent m_arenaRank;
};

}  // namespace Game::Hud
