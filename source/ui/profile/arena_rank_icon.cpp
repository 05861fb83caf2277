/*
 * Shows an arena rank's icon on a layer placed over the owner's clip. The owner sets visible and
 * calls Update each frame, which starts or hides the icon's layer and then lets the composition
 * update.
 */
#include "ui/profile/arena_rank_icon.h"

#include "gamedata/battle/arena_ranks.h"
#include "qz2d/layers/layer.h"
#include "ui/component/menu_component.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr char kGlowClip[] = "eff_usr";
constexpr int kFirstGlowingRank = 21;

}  // namespace

void CArenaRankIconComponent::Create(QZ2D::CLayerBase* layer, std::string_view clipPath, QZ2D::Priority priority,
                                     bool show, bool holdStart) {
    m_composition.Create(layer, clipPath, WidgetPackage::kArenaRank, "arena_rank", priority);
    visible = show;
    m_holdStart = holdStart;
    GraphicUtility::SetClipVisible(m_composition.GetLayer(), kGlowClip, false);
}

void CArenaRankIconComponent::Update() {
    QZ2D::CLayerBase* icon = m_composition.GetLayer();
    m_composition.visible = visible;
    // m_replay is cleared as the effect starts and set again while hidden, so each appearance
    // plays it once.
    if (icon && visible && m_replay) {
        GraphicUtility::StartLayer(icon);
        m_replay = false;
    } else if (icon && !visible) {
        icon->SetVisible(false);
        m_replay = true;
    }
    m_composition.Update();
    // Comes after StartLayer and the composition's update, so a held icon ends every Update on
    // frame 0.
    if (m_holdStart && icon)
        icon->SetFrame(0, true, false);
}

void CArenaRankIconComponent::SetRank(int rank) {
    const auto name = gamedata::FindArenaRankIcon(rank);
    if (!name)
        return;
    ui::SetLayerClipTexture(m_composition.GetLayer(), "icon_usr", *name);
    // Rank 20 hides the glow and rank 21 shows it.
    GraphicUtility::SetClipVisible(m_composition.GetLayer(), kGlowClip, rank >= kFirstGlowingRank);
}

void CArenaRankIconComponent::SetPriority(QZ2D::Priority priority) {
    if (QZ2D::CLayerBase* icon = m_composition.GetLayer())
        icon->SetPlayerPriority(priority);
}
