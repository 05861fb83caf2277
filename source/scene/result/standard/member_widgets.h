#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/stage/stage_record.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/arena_rank_icon.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/skill_panel.h"

namespace scene {

/// What the panels of the cabinets that played the track together show beside their texts: each member's Kelvance,
/// skill, appeal card, arena rank and crew icon, and the player's own arena rank. Made once, with the panels.
class ResultMemberWidgets {
public:
    ResultMemberWidgets();
    ~ResultMemberWidgets();
    ResultMemberWidgets(const ResultMemberWidgets&) = delete;
    ResultMemberWidgets& operator=(const ResultMemberWidgets&) = delete;

    void SetupPlayerRank(QZ2D::CLayerBase& layer, const std::string& base, int rank);
    /// Kelvance, skill and appeal card on the member's panel at `base`.
    void SetupProfile(QZ2D::CLayerBase& layer, const std::string& base, int member, const PartnerEntry& partner);
    /// What the member's skill panel shows.
    static CSkillPanelComponent::Params SkillOf(const PartnerEntry& partner);
    /// The crew icon, which waits for ApplyCrewIcons, and the arena rank.
    void SetupCrewAndRank(QZ2D::CLayerBase& layer, const std::string& base, int member, const PartnerEntry& partner);
    /// Puts each crew icon on every clip of its path.
    void ApplyCrewIcons(QZ2D::CLayerBase& layer) const;

    /// The player's and every member's arena rank play their effect again.
    void ReplayRanks();
    /// Draws the name of the first member's skill panel that has it still to draw; false where none has.
    bool DrawPendingSkillName();
    void Update();
    void Draw();
    void Release();

    /// The arena ranks and the members' Kelvance are drawn over the layers; while a shine veils the panels they wait.
    bool shown = true;
    /// For panels made out of sight: the skill panels made next leave their names to `DrawPendingSkillName`.
    bool skillNamesWhenNeeded = false;

private:
    struct Member {
        std::unique_ptr<CKelvanceComponent> kelvance;
        CSkillPanelComponent skill;
        std::optional<AppealCardView> card;
        std::unique_ptr<CArenaRankIconComponent> rank;
    };

    std::array<Member, gamedata::kMaxPartners> m_members;
    std::unique_ptr<CArenaRankIconComponent> m_playerRank;
    std::vector<std::pair<std::string, qz2d::VemTexturePtr>> m_crewIcons;
};

/// The crew that a member's panel shows: a computer's in a battle where that member did not join, else the member's.
std::optional<int> GetMemberCrewId(const PartnerEntry& partner);

}  // namespace scene
