/*
 * Shows a player's appeal card with its title plate on a clip of a layer. The constructor puts the
 * card symbol on the clip, Update applies the current card id and visibility, and UpdateTitle
 * dresses the plate from the title bits. Both look their child clips up again on each call and do
 * nothing when the card clip is not bound, so a layout without it is allowed.
 */
#include "ui/profile/appeal_card_view.h"

#include "assets/pictures/appeal_card_textures.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr char kPlateClip[] = "frame_usr";
constexpr std::size_t kFloorSlotCount = 3;

/// Hides the child for no picture. Not every plate has every child.
void ShowOnPlate(const QZ2D::CMovieClip& plate, std::string_view child, std::string_view texture) {
    QZ2D::CMovieClip* clip = plate.HasChild(child) ? plate.GetChild(child) : nullptr;
    if (!clip)
        return;
    clip->SetVisible(!texture.empty());
    if (!texture.empty())
        clip->SetTextureByName(texture);
}

}  // namespace

AppealCardView::AppealCardView(const QZ2D::CLayerBase* layer, std::string_view clipPath, bool show, bool holdStart)
    : CMCManager(layer, clipPath), show(show), m_holdStart(holdStart) {
    m_created = GetMovieClip().IsBound();
    if (!m_created)
        return;
    // The symbol goes on before Update runs, because Update looks for the picture and the plate
    // among the clip's children.
    GraphicUtility::SetClipSymbol(layer, clipPath, WidgetPackage::kAppealCard, "ap_all");
    GetMovieClip().SetVisible(show);
    Update();
}

// Changes to show or appealCardId take effect only when this runs again.
void AppealCardView::Update() {
    QZ2D::CMovieClip card = m_created ? GetMovieClip() : QZ2D::CMovieClip();
    if (!card.IsBound())
        return;
    // Set back to frame 0 on every update, which keeps the card from animating on.
    if (m_holdStart)
        card.SetFrame(0, true, false);
    if (QZ2D::CMovieClip* picture = card.GetChild("apica_usr")) {
        picture->SetBitmapInfo(GetAppealCardTextureInfo(appealCardId));
        picture->SetVisible(show);
    }
    if (QZ2D::CMovieClip* plate = card.GetChild(kPlateClip))
        plate->SetVisible(IsPlateShown());
}

void AppealCardView::UpdateTitle(std::uint32_t titleBits) {
    // Decoded before the plate is looked up, so the titles are kept even when there is no plate to
    // show them.
    m_titles = ui::DecodePlayerTitles(titleBits);
    const QZ2D::CMovieClip card = GetMovieClip();
    QZ2D::CMovieClip* plate = card.IsBound() ? card.GetChild(kPlateClip) : nullptr;
    if (!plate)
        return;
    const ui::PlayerTitleLook main = ui::GetPlayerTitleLook(m_titles.main);
    // Comes before the child lookups below, since the symbol decides which children the plate has.
    plate->SetSymbol(main.plateSymbol);
    // The plate's own frame shows for every main title, also for those that have no picture on it.
    if (QZ2D::CMovieClip* frame = plate->HasChild(kPlateClip) ? plate->GetChild(kPlateClip) : nullptr) {
        // Not a slip in the name: the plate holds a child called frame_usr, just as it is itself
        // called within the card.
        if (!main.frame.empty())
            frame->SetTextureByName(main.frame);
        frame->SetVisible(IsPlateShown());
    }
    // Goes through all three slots even when fewer titles were decoded; the rest get a default
    // look, so they are not left with an earlier title's pictures. Clip names count from 1: slot 0
    // is floor_saiyou01_usr.
    for (std::size_t slot = 0; slot < kFloorSlotCount; ++slot) {
        const ui::PlayerTitleLook look =
            slot < m_titles.floor.size() ? ui::GetPlayerTitleLook(m_titles.floor[slot]) : ui::PlayerTitleLook{};
        ShowOnPlate(*plate, FixedFormatString("floor_saiyou0%zu_usr", slot + 1), look.slot);
        ShowOnPlate(*plate, FixedFormatString("s_floor_saiyou0%zu_usr", slot + 1), look.smallSlot);
    }
}

// Both parts sit below the item's clip: for "list/item" the message goes on "list/item/text_usr"
// and the card on "list/item/card_usr".
AppealCardListItem::AppealCardListItem(QZ2D::CLayerBase* layer, std::string_view clipPath, QZ2D::Priority priority,
                                       FontSet& messageFont) {
    text.SetupOnClip(layer, std::string(clipPath) + "/text_usr", priority);
    text.SetFont(messageFont);
    card.Init(layer, std::string(clipPath) + "/card_usr");
}
