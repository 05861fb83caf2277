/*
 * Shows the drawn appeal cards as a row of small layers around a clip of the owner's layer, then
 * brings the focused one up large with its message. Initialize comes before Bind, so that the
 * message gets its own font set. Show runs StateShow, which passes to StateSlide; that state
 * follows the focus until Gather starts StateGather, which leads through StateFocus to idle. The
 * states place the cards and set their alpha and brightness fields, and Draw passes these values
 * on to the layers. Card positions are relative to the centre card, with m_smoothFocus as the
 * moving scroll position.
 */
#include "scene/station/gacha/station_gacha_unlock_item.h"

#include <algorithm>
#include <cmath>

#include "assets/pictures/appeal_card_textures.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"

namespace {

constexpr int kCardPackages[] = {61, 63, 65, 67, 109};
constexpr int kCardStep = 60;
constexpr QZ2D::Priority kFocusedPriority = 41;
constexpr QZ2D::Priority kPriorityPerStep = 2;
constexpr float kDimmed = 0.4f;
constexpr int kShowFrames = 6;
constexpr float kSlideEase = 0.4f;
constexpr float kGatherPerCard = 7.5f;
constexpr int kGatherFrames = 8;
constexpr int kRiseFrames = 8;
constexpr int kRise = 60;
constexpr int kCardOffsetX = -95;
constexpr int kCardOffsetY = 26;
constexpr float kMessageWidth = 160;
constexpr QZ2D::Priority kMessagePriority = 42;
constexpr int kMessageGlyphs = 3072;
constexpr int kMessageChipTexture = 512;
/// The font set counts its usage in hundredths of a percent.
constexpr double kHundredths = 100.0;
constexpr const char* kMessageStyle = "[p:-2][sx:90][sy:90][sz:22][c:373737]";

}  // namespace

namespace station {

int FindLoadedCardPackage() {
    // The packages are tried in the order of the table. A result of 0 means that none is loaded,
    // and AddCard then takes no cards.
    for (const int package : kCardPackages) {
        if (GraphicUtility::IsIfsLoaded(package))
            return package;
    }
    return 0;
}

std::string GetAppealCardMessage(int cardId) {
    const AppealCardInfo* card = gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId);
    return card ? std::string(card->GetShownMessage(0)) : std::string();
}

}  // namespace station

CStationGachaUnlockItem::CStationGachaUnlockItem() {
    m_runner.Start(this, &CStationGachaUnlockItem::StateIdle);
}

CStationGachaUnlockItem::~CStationGachaUnlockItem() {
    Release();
}

bool CStationGachaUnlockItem::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_runner.Start(this, &CStationGachaUnlockItem::StateIdle);
    // A second call without Release in between keeps the existing font set and only returns the
    // state to idle.
    if (!m_fontSet)
        m_fontSet = FontEx::CreateOwnFontSet(kMessageGlyphs, kMessageChipTexture, FontFace::kStandard);
    return true;
}

void CStationGachaUnlockItem::Release() {
    m_cardTexture.Detach();
    m_newMark.Detach();
    m_messageArea.Detach();
    // The message was given m_fontSet in Bind, so it is dropped before the set is released below.
    // The check on m_fontSet lets Release run twice, as it does when the owner calls it before the
    // destructor.
    m_message = {};
    m_cards.clear();
    m_hostLayer = nullptr;
    focus = 0;
    m_smoothFocus = 0;
    if (m_fontSet) {
        zel_log_misc("CStationGachaUnlockItem::Destroy",
                     "AppealCardMessage Font TextureUsage = %2.2f%%, CharacterMemoryUsage = %2.2f%%",
                     m_fontSet->GetTextureUsagePercent() / kHundredths,
                     m_fontSet->GetCharacterMemoryUsagePercent() / kHundredths);
        m_fontSet->Release();
        m_fontSet.reset();
    }
}

void CStationGachaUnlockItem::Bind(QZ2D::CLayerBase* hostLayer) {
    m_hostLayer = hostLayer;
    m_cardTexture.Init(hostLayer, "usr_card");
    m_newMark.Init(hostLayer, "new_card_usr");
    m_messageArea.Init(hostLayer, "apcard_text_usr");
    m_message.SetupOnClip(hostLayer, "message_naka_usr", kMessagePriority);
    // Before Initialize, or after Release, there is no set of its own, and the message falls back
    // to the shared static one.
    m_message.SetFont(m_fontSet ? *m_fontSet : FontEx::GetStaticFontSet());
    if (!gamedata::GetPlayerInfo().hasCard)
        m_messageArea.SetTextureName("text_nocard");
    ShowFocusedCard(false);
}

int CStationGachaUnlockItem::GetFocusedCard() const {
    // The clamp keeps the index inside the list even if the focus does not match the number of
    // cards.
    return m_cards.empty() ? kUnknownCard : m_cards[std::clamp(focus, 0, GetCardCount() - 1)].cardId;
}

bool CStationGachaUnlockItem::IsFocusedCardNew() const {
    return !m_cards.empty() && m_cards[std::clamp(focus, 0, GetCardCount() - 1)].isNew;
}

void CStationGachaUnlockItem::AddCard(int cardId, bool isNew) {
    const int package = station::FindLoadedCardPackage();
    // The card is dropped silently here, so GetCardCount can be lower than the number of calls.
    if (package == 0 || GetCardCount() >= kMostCards)
        return;
    m_cards.push_back({.cardId = cardId, .isNew = isNew});
    // A new card can move the centre, so the whole row is set up again and each layer is created
    // anew. Focus and scroll position both jump to the new centre, which discards an earlier
    // SetFocus.
    const int centre = GetCentre();
    focus = centre;
    m_smoothFocus = static_cast<float>(centre);
    for (int i = 0; i < GetCardCount(); ++i)
        SetupCard(i, centre);
}

void CStationGachaUnlockItem::SetFocus(int index) {
    // The inner max keeps the upper bound at 0 for an empty row, since std::clamp needs a low
    // bound that is not above the high one.
    focus = std::clamp(index, 0, std::max(GetCardCount() - 1, 0));
    for (int i = 0; i < GetCardCount(); ++i) {
        if (QZ2D::CLayerBase* layer = m_cards[i].layer.get())
            layer->SetPriority(i == focus ? kFocusedPriority
                                          : kFocusedPriority + kPriorityPerStep * (1 + std::abs(focus - i)));
    }
}

void CStationGachaUnlockItem::SetupCard(int index, int centre) {
    UnlockCard& card = m_cards[index];
    // Four cards have their centre at index 1, (4 - 1) / 2, which puts them at -60, 0, 60 and 120.
    card.x = kCardStep * (index - centre);
    const QZ2D::Priority priority = kFocusedPriority + kPriorityPerStep * std::abs(index - centre);
    card.layer.reset(GraphicUtility::CreateLayerById(station::FindLoadedCardPackage(), "new_card", priority));
    // The layer stays hidden until PlaceCard gives it a position. Creation may yield no layer,
    // which is why later code checks for one.
    if (card.layer)
        card.layer->SetVisible(false);
    card.text = station::GetAppealCardMessage(card.cardId);
}

void CStationGachaUnlockItem::ShowFocusedCard(bool large) {
    // The large picture and the new mark depend on the flag, but the message of the focused card
    // is set in either case. Without cards the text is the style tag alone.
    m_cardTexture.SetVisible(large);
    m_newMark.SetVisible(large && IsFocusedCardNew());
    const std::string text = m_cards.empty() ? std::string() : m_cards[std::clamp(focus, 0, GetCardCount() - 1)].text;
    m_message.SetText(kMessageStyle + text);
}

void CStationGachaUnlockItem::Update() {
    m_message.UpdateFromClip();
    m_cardTexture.ResetApplied();
    m_runner.Update();
}

void CStationGachaUnlockItem::Reset() {
    m_cardTexture.ResetApplied();
    m_newMark.ResetApplied();
    m_messageArea.ResetApplied();
}

int CStationGachaUnlockItem::SlideOffset(const UnlockCard& card) const {
    // The row moves against the scroll position so that the focused card ends at the anchor. With
    // four cards and m_smoothFocus at 2, the card at index 2 has x = 60 and lands at 60 - 60 * (2
    // - 1) = 0.
    return card.x - static_cast<int>(kCardStep * (m_smoothFocus - static_cast<float>(GetCentre())));
}

void CStationGachaUnlockItem::PlaceCard(UnlockCard& card, int xs, int ys) {
    // The anchor is read anew on each call, so the cards follow the host layer while it animates.
    // Besides moving the card this also makes it visible, so it must not be called for a card that
    // should stay hidden.
    const QZ2D::CMovieClip* anchor = m_hostLayer ? m_hostLayer->GetMovieClip("message_naka_usr") : nullptr;
    if (!card.layer || !anchor)
        return;
    const QZ2D::PointF at = anchor->GetScreenPositionF();
    card.layer->SetVisible(true);
    card.layer->SetPosition(static_cast<int>(std::lround(at.x)) + kCardOffsetX + xs,
                            static_cast<int>(std::lround(at.y)) + kCardOffsetY + ys);
}

void CStationGachaUnlockItem::ShadeCards(float otherAlpha, float otherBrightness) {
    for (int i = 0; i < GetCardCount(); ++i) {
        const bool focused = i == focus;
        m_cards[i].alpha = focused ? 1.0f : otherAlpha;
        m_cards[i].brightness = focused ? 1.0f : otherBrightness;
    }
}

void CStationGachaUnlockItem::StateShow() {
    const QZ2D::CMovieClip* anchor = m_hostLayer ? m_hostLayer->GetMovieClip("message_naka_usr") : nullptr;
    // Without the anchor the state neither places cards nor ends; it tries again at the next
    // update.
    if (!anchor)
        return;
    const int f = static_cast<int>(m_runner.GetFramesInState());
    for (UnlockCard& card : m_cards) {
        // The cards fan out from the middle: at f = 3 a card with x = 60 is at 30. At f = 6 the
        // spread equals x, which is the place that SlideOffset gives, so StateSlide takes over
        // without a jump.
        const int spread = card.x * f / kShowFrames;
        PlaceCard(card, spread - static_cast<int>(kCardStep * (m_smoothFocus - static_cast<float>(GetCentre()))), 0);
    }
    ShadeCards(1.0f, kDimmed);
    ShowFocusedCard(false);
    if (f >= kShowFrames)
        m_runner.ChangeState(&CStationGachaUnlockItem::StateSlide);
}

void CStationGachaUnlockItem::StateSlide() {
    // Each update covers 40 percent of the gap that is left, so the row starts fast and settles
    // softly: from 1 towards 2 it goes to 1.4, 1.64 and 1.784. This state has no end of its own.
    m_smoothFocus += (static_cast<float>(focus) - m_smoothFocus) * kSlideEase;
    for (UnlockCard& card : m_cards)
        PlaceCard(card, SlideOffset(card), 0);
    ShadeCards(1.0f, kDimmed);
    ShowFocusedCard(false);
}

void CStationGachaUnlockItem::StateGather() {
    const int f = static_cast<int>(m_runner.GetFramesInState());
    for (int i = 0; i < GetCardCount(); ++i) {
        UnlockCard& card = m_cards[i];
        if (card.layer) {
            const QZ2D::Point at = card.layer->GetScreenPosition();
            // The move adds to the card's present position, so it builds up over the updates. A
            // direct neighbour moves 7 pixels each time, as 7.5 is cut to an integer, and a card
            // two places away moves 15.
            card.layer->SetPosition(at.x + static_cast<int>(kGatherPerCard * static_cast<float>(focus - i)), at.y);
        }
        card.alpha = card.brightness = 1.0f;
    }
    if (f >= kGatherFrames) {
        // The other cards now lie close to the focused one and are hidden. StateFocus calls
        // PlaceCard for the focused card only, so they stay hidden.
        for (int i = 0; i < GetCardCount(); ++i) {
            if (i != focus && m_cards[i].layer)
                m_cards[i].layer->SetVisible(false);
        }
        m_runner.ChangeState(&CStationGachaUnlockItem::StateFocus);
    }
}

void CStationGachaUnlockItem::StateFocus() {
    const int f = static_cast<int>(m_runner.GetFramesInState());
    for (int i = 0; i < GetCardCount(); ++i) {
        UnlockCard& card = m_cards[i];
        if (i == focus) {
            // The focused card rises from the row, 30 pixels at f = 4 and 60 at the end. Its small
            // layer has alpha 0 because the large picture, switched on below, takes its place.
            PlaceCard(card, SlideOffset(card), -kRise * f / kRiseFrames);
            card.alpha = 0;
            card.brightness = 1;
        } else {
            card.alpha = 1.0f - static_cast<float>(f) / kRiseFrames;
            card.brightness = kDimmed;
        }
    }
    ShowFocusedCard(true);
    if (f >= kRiseFrames)
        m_runner.ChangeState(&CStationGachaUnlockItem::StateIdle);
}

void CStationGachaUnlockItem::Draw() {
    // An empty row sets no picture, since GetFocusedCard would return the unknown card.
    if (!m_cards.empty())
        m_cardTexture.SetBitmapInfo(GetAppealCardTextureInfo(GetFocusedCard()));
    m_cardTexture.Update();
    m_newMark.Update();
    m_messageArea.Update();
    if (m_hostLayer) {
        const qz2d::TextBounds& extent = m_message.GetTextExtent();
        const float width = extent.IsEmpty() ? 0.0f : static_cast<float>(extent.right - extent.left);
        // A message wider than 160 is squeezed horizontally to fit: a width of 200 gives a scale
        // of 0.8. Shorter ones keep their size, and an empty extent counts as width 0, which also
        // avoids a division by zero.
        m_message.SetScale(width > kMessageWidth ? kMessageWidth / width : 1.0f, 1.0f);
        m_message.Draw();
    }
    for (UnlockCard& card : m_cards) {
        if (!card.layer || !card.layer->IsShown())
            continue;
        card.layer->SetTextureOfClips("card_usr", GetAppealCardTextureInfo(card.cardId));
        // Alpha is passed as a percentage, while the brightness goes in as a factor for the three
        // colours. The frame of a new card is switched off separately once its alpha reaches 0.
        card.layer->SetColorMulPercent(static_cast<int>(card.alpha * 100), card.brightness, card.brightness,
                                       card.brightness);
        card.layer->SetClipVisible("frame_usr", card.isNew && card.alpha > 0);
    }
}
