/*
 * Builds one card for each bonus line worth showing, slides the cards in and scrolls them with the
 * knobs. SetBonusList fills the cards from the front, SetDisplayArea picks the area and starts the
 * slide, and UpdateDisplay then runs the state and the scroll each frame. The loops trust the card
 * count: each slot below it has a layer. The scroll position links the knobs, the card positions
 * and the signs for hidden cards.
 */
#include "scene/result/panels/result_bonus_display.h"

#include <algorithm>
#include <array>

#include "io/input.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/text_types.h"

namespace {

constexpr int kPackage = 44;
constexpr int kSlideStartFrame = 60;
constexpr int kSlideFramesApart = 10;
constexpr int kSlideSpeed = 11;
constexpr int kFarthestSlide = 1080;
constexpr int kRestingSlide = 5;
constexpr int kMostScroll = 10000;
constexpr float kScrollEase = 0.3f;
constexpr float kTextLift = 4;
// Less than this of a card out of sight counts as none, so that the eased scroll's last fraction shows no sign.
constexpr float kHiddenSlack = 1.0f;
constexpr std::string_view kMoreAboveClip = "others_usr/bonus_more_above_usr";
constexpr std::string_view kMoreBelowClip = "others_usr/bonus_more_below_usr";

// Takes the width from corners 0 and 1 and the height from corners 0 and 2, which fits an upright
// clip only. A null clip, or one that gives no corners, yields an empty rectangle.
QZ2D::Rect GetClipRect(const QZ2D::CMovieClip* clip) {
    std::array<QZ2D::PointF, 4> corners{};
    if (!clip || !clip->GetScreenCorners(corners))
        return {};
    return {static_cast<int>(corners[0].x), static_cast<int>(corners[0].y),
            static_cast<int>(corners[1].x - corners[0].x), static_cast<int>(corners[2].y - corners[0].y)};
}

}  // namespace

namespace scene {

// Card 0 starts at 660, moves 11 a frame and rests at 5 from frame 60; card 1 rests from frame 70.
// Card 4 would start at 1100 and is held at 1080 until the formula falls below that.
int GetBonusCardSlide(int index, int frame) {
    return std::clamp((kSlideStartFrame + kSlideFramesApart * index - frame) * kSlideSpeed, kRestingSlide,
                      kFarthestSlide);
}

// Twelve cards of 30 in an area of 200 can scroll 160; cards that fit give 0.
int GetBonusScrollLimit(int cards, int areaHeight) {
    return std::clamp(cards * CResultBonusDisplay::kCardHeight - areaHeight, 0, kMostScroll);
}

BonusMoreSigns GetBonusMoreSigns(float scroll, int limit) {
    return {scroll >= kHiddenSlack, static_cast<float>(limit) - scroll >= kHiddenSlack};
}

}  // namespace scene

CResultBonusDisplay::CResultBonusDisplay() = default;

CResultBonusDisplay::~CResultBonusDisplay() {
    Release();
}

// On failure the card has no layer, and the caller must not count it.
bool CResultBonusDisplay::CreateCard(CResultBonusDisplayFuda& card, const std::string& name, int value,
                                     QZ2D::Priority priority) {
    card.layer.reset(GraphicUtility::CreateLayerById(kPackage, "bonus_fuda", priority));
    if (!card.layer)
        return false;
    card.name.SetupOnClip(card.layer.get(), "bonus_text_usr", priority, "[f:12][sz:14][c:FFFFFF]" + name);
    card.name.SetAlign(TextAlign::kLeft);
    card.name.SetOffset(0, kTextLift);
    card.value.SetupOnClip(card.layer.get(), "bonus_num_usr", priority);
    card.value.SetTextF("[f:12][sz:18][c:FFFFFF]%d", value);
    card.value.SetAlign(TextAlign::kRight);
    card.value.SetOffset(0, kTextLift);
    // The card stays unseen until the slide state has given it a position and sets this first
    // argument to 100.
    card.layer->SetColorMulPercent(0, 1, 1, 1);
    card.layer->Stop(true);
    return true;
}

void CResultBonusDisplay::SetBonusList(QZ2D::Priority priority, const ResultBonusList& list) {
    m_cardCount = 0;
    // Empty at first, so the first line can never pass for a repeat.
    std::optional<ResultBonusId> previousKind;
    std::string previousName;
    for (const ResultBonusEntry& entry : list.lines) {
        if (m_cardCount >= static_cast<int>(m_cards.size()))
            break;
        // A run of lines of one kind and name shows the name on its first card only.
        const bool repeated = previousKind == entry.id && previousName == entry.name;
        // The count moves on only after a card was made, so a line of value 0 or a failed layer
        // leaves no gap in the array.
        if (entry.value != 0 && CreateCard(m_cards[static_cast<std::size_t>(m_cardCount)],
                                           repeated ? std::string() : entry.name, entry.value, priority))
            ++m_cardCount;
        previousKind = entry.id;
        previousName = entry.name;
    }
    m_runner.Start(this, &CResultBonusDisplay::StateFuncIdle);
}

// With either clip missing nothing changes, and the display stays in the state it was in.
void CResultBonusDisplay::SetDisplayArea(const QZ2D::CMovieClip* area, const QZ2D::CMovieClip* alternative) {
    if (!area || !alternative)
        return;
    m_area = GetClipRect(area);
    if (m_cardCount * kCardHeight - m_area.height > 0)
        m_area = GetClipRect(alternative);
    m_runner.ChangeState(&CResultBonusDisplay::StateFuncSlideIn);
}

void CResultBonusDisplay::SetMoreSigns(QZ2D::CLayerBase& layer) {
    // The layer is borrowed, so it must stay alive until Release forgets it.
    m_signLayer = &layer;
    // Forgetting the last signs makes the next call write both clips, whatever they showed before.
    m_shownSigns.reset();
    ShowMoreSigns(0);
}

void CResultBonusDisplay::ShowMoreSigns(int scrollLimit) {
    if (!m_signLayer)
        return;
    scene::BonusMoreSigns signs = scene::GetBonusMoreSigns(m_scrollPosition, scrollLimit);
    signs.above = signs.above && m_visible;
    signs.below = signs.below && m_visible;
    // The clips are touched only when a sign changes, though this runs each frame.
    if (m_shownSigns == signs)
        return;
    m_shownSigns = signs;
    m_signLayer->SetClipVisible(kMoreAboveClip, signs.above);
    m_signLayer->SetClipVisible(kMoreBelowClip, signs.below);
}

// The state runs before the scroll moves, so cards are placed with the position of the frame
// before.
void CResultBonusDisplay::UpdateDisplay() {
    m_runner.Update();
    const int ticks = IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left);
    const int limit = scene::GetBonusScrollLimit(m_cardCount, m_area.height);
    // One knob tick is one card height, and both knobs add up. Clamping the target keeps the eased
    // position within the limit too.
    m_scrollTarget =
        std::clamp(m_scrollTarget + static_cast<float>(ticks * kCardHeight), 0.0f, static_cast<float>(limit));
    // Covers 30% of the remaining way each frame: towards 30 it goes 0, 9, 15.3, 19.7.
    m_scrollPosition += (m_scrollTarget - m_scrollPosition) * kScrollEase;
    // Before the slide starts the area may still have height 0, which would count all the cards as
    // hidden; a limit of 0 avoids that.
    ShowMoreSigns(m_runner.Is(&CResultBonusDisplay::StateFuncIdle) ? 0 : limit);
    for (int i = 0; i < m_cardCount; ++i) {
        m_cards[static_cast<std::size_t>(i)].name.Update();
        m_cards[static_cast<std::size_t>(i)].value.Update();
    }
}

// No state follows this one. It keeps placing the cards after they have arrived, and that is how
// scrolling reaches them.
void CResultBonusDisplay::StateFuncSlideIn() {
    const int frame = static_cast<int>(m_runner.GetFramesInState());
    for (int i = 0; i < m_cardCount; ++i) {
        CResultBonusDisplayFuda& card = m_cards[static_cast<std::size_t>(i)];
        card.layer->SetPosition(m_area.x + scene::GetBonusCardSlide(i, frame),
                                m_area.y - static_cast<int>(m_scrollPosition) + kCardHeight * i);
        card.layer->SetColorMulPercent(100, 1, 1, 1);
        card.layer->RootClip().SetClipRect(&m_area);
        // The texts are drawn apart from the layer, in Draw, so they need the area's clipping
        // themselves.
        card.name.SetClipRect(m_area);
        card.value.SetClipRect(m_area);
    }
}

void CResultBonusDisplay::Draw() {
    for (int i = 0; i < m_cardCount; ++i) {
        m_cards[static_cast<std::size_t>(i)].name.Draw();
        m_cards[static_cast<std::size_t>(i)].value.Draw();
    }
}

void CResultBonusDisplay::Release() {
    for (int i = 0; i < m_cardCount; ++i)
        m_cards[static_cast<std::size_t>(i)] = {};
    m_cardCount = 0;
    m_signLayer = nullptr;
}

void CResultBonusDisplay::SetVisible(bool visible) {
    // ShowMoreSigns reads this flag, so the signs follow at the next UpdateDisplay.
    m_visible = visible;
    for (int i = 0; i < m_cardCount; ++i) {
        CResultBonusDisplayFuda& card = m_cards[static_cast<std::size_t>(i)];
        card.layer->SetVisible(visible);
        card.name.SetVisible(visible);
        card.value.SetVisible(visible);
    }
}
