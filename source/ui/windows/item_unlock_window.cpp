/*
 * Shows one item at a time on one of three layers, chosen by the item's type. Open refuses while a
 * display is running; otherwise SetItem fills the layer with its text and picture, and
 * m_layerIndex tells the states which layer to animate. StateOpen plays the entry, StateWait holds
 * it and StateClose plays the exit before the window is idle again. Texts are updated and drawn
 * here in every state, after the state has run.
 */
#include "ui/windows/item_unlock_window.h"

#include <string>
#include <utility>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/loose_pictures.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/titles.h"
#include "gamedata/text/localized_text.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"

namespace {

// The rows stand in the order of the Layer enum, whose values serve as indices into this set.
constexpr CLayerSet::Row kLayers[] = {
    {WidgetPackage::kWindow, "win_get_apcard", 1},
    {WidgetPackage::kWindow, "win_get_crew", 1},
    {WidgetPackage::kWindow, "win_yes_no", 1},
};
constexpr QZ2D::Priority kTextPriority = 0;
constexpr std::uint32_t kStayMs = 5000;
// Only the low 16 bits of a card item's id name the card: 0x10005 looks up card 5.
constexpr int kCardIdMask = 0xFFFF;
constexpr int kExtraCostume = 2;
/// To this window the type that the items give to printed cards means a title.
constexpr gamedata::ItemType kTitleItem{4};

// Bit 0 stands for the usual costume and wins over the extra one at bit 2: flags 4 give costume 2,
// while flags 5, 1 and 2 all give 0.
int CostumeOf(std::uint32_t flags) {
    return !(flags & 1) && (flags & 1 << kExtraCostume) ? kExtraCostume : 0;
}

gamedata::TextId CrewMessage(int crewId, int costume) {
    // The kind is read from costume 0, whichever costume was won. An id at or past the table's end
    // is not looked up and gets the general crew message.
    const CrewData* crew = crewId < gamedata::kCrewIdCount ? GetCrewData(crewId, 0) : nullptr;
    if (!crew || crew->kind != gamedata::CrewKind::Navigator)
        return gamedata::TextId::GotCrew;
    return costume == kExtraCostume ? gamedata::TextId::GotNavigatorCostume : gamedata::TextId::GotNavigator;
}

}  // namespace

bool CItemUnlockWindow::Initialize(QZ2D::Priority priority) {
    m_runner.Start(this, &CItemUnlockWindow::StateIdle);
    if (!m_layers.Create(kLayers, priority))
        return false;
    m_layers.Stop();
    m_layers.SetSmoothFilter();
    return true;
}

void CItemUnlockWindow::Release() {
    // The texts go before the layers on whose clips they were set up. The picture goes last,
    // because a layer clip was given its bitmap info.
    m_mainText = m_secondText = {};
    CLayeredComponent::Release();
    m_picture.reset();
}

void CItemUnlockWindow::Update() {
    m_runner.Update();
    m_mainText.Update();
    m_secondText.Update();
}

void CItemUnlockWindow::Draw() {
    m_mainText.Draw();
    m_secondText.Draw();
}

bool CItemUnlockWindow::Open(const Item& item, std::string_view message) {
    // The idle test must come first: SetItem already rewrites the texts and the layer index, which
    // would spoil a display in progress.
    if (!IsIdle() || !SetItem(item, message))
        return false;
    m_runner.ChangeState(&CItemUnlockWindow::StateOpen);
    return true;
}

bool CItemUnlockWindow::SetItem(const Item& item, std::string_view message) {
    switch (item.type) {
        case gamedata::ItemType::AppealCard: return SetCard(item.id & kCardIdMask, message);
        case gamedata::ItemType::Crew: return SetCrew(item.id, item.flags, message);
        case kTitleItem: SetTitle(item.id); return true;
        default: return false;
    }
}

bool CItemUnlockWindow::SetCard(int cardId, std::string_view message) {
    // The lookup precedes UseLayer, so an unknown card leaves the window's contents as they were.
    // SetCrew keeps the same order.
    if (!gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId))
        return false;
    UseLayer(kCardLayer, message.empty() ? GetLocalizedText(gamedata::TextId::GotAppealCard) : message);
    ShowPicture("card_usr", GetAppealCardTexture(cardId).texture);
    return true;
}

bool CItemUnlockWindow::SetCrew(int crewId, std::uint32_t flags, std::string_view message) {
    const int costume = CostumeOf(flags);
    const CrewData* crew = GetCrewData(crewId, costume);
    if (!crew)
        return false;
    UseLayer(kCrewLayer, message.empty() ? GetLocalizedText(CrewMessage(crewId, costume)) : message);
    ui::SetLayerClipTexture(GetLayer(kCrewLayer), "icon_usr", crew->iconImage);
    ShowPicture("crew_usr", LoadCrewIconTexture(crewId, costume));
    return true;
}

void CItemUnlockWindow::SetTitle(int partId) {
    // UseLayer clears m_secondText, so it has to run before the title itself is put there. The
    // title is built from this one part, with 0 for the other two.
    UseLayer(kTitleLayer, std::string("[f:12][sz:32]") + GetLocalizedText(gamedata::TextId::GotAppealTitle));
    m_secondText.SetupOnClip(GetLayer(kTitleLayer), "yes_no_usr", kTextPriority,
                             "[f:12][sz:28]" + BuildTitle({partId, 0, 0}));
}

// Selects the layer for ShowPicture and the states, so it runs before them. Clearing the second
// text keeps an earlier title from being drawn with a card or a crew.
void CItemUnlockWindow::UseLayer(Layer layer, std::string_view message) {
    m_layerIndex = layer;
    m_mainText.SetupOnClip(GetLayer(layer), "text_usr", kTextPriority, message);
    m_secondText = {};
}

void CItemUnlockWindow::ShowPicture(std::string_view clipName, qz2d::VemTexturePtr picture) {
    // The member keeps the texture alive while the clip shows its bitmap.
    m_picture = std::move(picture);
    if (QZ2D::CLayerBase* layer = GetLayer(m_layerIndex); layer && m_picture)
        layer->SetTextureOfClips(clipName, m_picture->GetBitmapInfo());
}

void CItemUnlockWindow::StateOpen() {
    if (m_runner.IsFirstFrameOfState()) {
        GraphicUtility::StartLayer(GetLayer(m_layerIndex));
        WidgetSound::kUnlock.Play();
    }
    if (ui::HasLayerReached(GetLayer(m_layerIndex), "in_end"))
        m_runner.ChangeState(&CItemUnlockWindow::StateWait);
}

void CItemUnlockWindow::StateWait() {
    if (m_runner.GetMsInState() >= kStayMs || IsStartTriggered())
        m_runner.ChangeState(&CItemUnlockWindow::StateClose);
}

void CItemUnlockWindow::StateClose() {
    QZ2D::CLayerBase* layer = GetLayer(m_layerIndex);
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(layer, "out");
        WidgetSound::kWindowClose.Play();
    }
    // Either the label or the last frame ends the display, and only then can Open take another
    // item.
    if (ui::HasLayerReached(layer, "out_end") || layer->RootClip().IsLastFrame())
        m_runner.ChangeState(&CItemUnlockWindow::StateIdle);
}
