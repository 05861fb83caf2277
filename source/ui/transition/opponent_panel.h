/*
 * Declares the panel that writes into a clip of the loading screen's layer; it does not own that
 * layer, so it must go before the layer does.
 */
#pragma once

#include "ui/profile/appeal_card_view.h"
#include "ui/profile/arena_rank_icon.h"
#include "ui/transition/stage_loading.h"

namespace gamedata {
struct PlayerDisplayData;
}  // namespace gamedata

/// The player who chose the coming stage of a battle.
class CStageLoading::OpponentPanel {
public:
    // The loading screen also uses this name, to hide the clip when no panel is made.
    static constexpr char kClip[] = "serected_usr";

    OpponentPanel(QZ2D::CLayerBase& layer, QZ2D::Priority priority, const gamedata::PlayerDisplayData& member,
                  bool isComputer);

    void Update();
    void Draw();
    void SetPriority(QZ2D::Priority priority);

private:
    CULKazariFontMcOff m_nameText;
    CULKazariFontMcOff m_winText;
    // Filled in the constructor's body, after the clip has its symbol, and never empty afterwards.
    std::optional<AppealCardView> m_appealCard;
    CArenaRankIconComponent m_rankIcon;
    qz2d::VemTexturePtr m_crewIcon;
};
