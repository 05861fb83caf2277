#pragma once

#include "qz2d/binders/ul_texture.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/mc_manager.h"
#include "ui/profile/player_titles.h"

/// A player's appeal card with its title plate, on a clip of the owner's layer.
class AppealCardView : private CMCManager {
public:
    static constexpr int kDefaultCard = 5001;

    /// `holdStart` keeps the card on its first frame.
    AppealCardView(const QZ2D::CLayerBase* layer, std::string_view clipPath, bool show, bool holdStart);

    void Update();
    void UpdateTitle(std::uint32_t titleBits);

    int appealCardId = kDefaultCard;
    bool show;

private:
    bool IsPlateShown() const { return show && m_titles.main != PlayerTitleKind::None; }

    bool m_created = false;
    bool m_holdStart;
    ui::PlayerTitles m_titles;
};

/// One slot of the appeal-card picker, which fills it.
struct AppealCardListItem {
    AppealCardListItem(QZ2D::CLayerBase* layer, std::string_view clipPath, QZ2D::Priority priority,
                       FontSet& messageFont);

    CULKazariFontMcOff text;
    CULTexture card;
    bool favourite = false;
    bool visible = true;
};
