/*
 * Raises a balloon, holds it for about a second and sends it out again. Show arms it, which enters
 * "mes_in" and clears the timer; from then on Update has to run each frame to keep it at its clip,
 * reveal what it holds and count the time. Either the timeout or Hide disarms it and enters
 * "mes_out". The shared m_armed flag makes sure that only one of them does so for each showing.
 */
#include "game/view/hud/balloons.h"

#include "assets/pictures/texture_managers.h"
#include "framework/frame_time.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/registry.h"
#include "qz2d/layers/layer_utility.h"

namespace Game::Hud {
namespace {

constexpr std::uint32_t kTimeoutMs = 1000;
constexpr int kContentDelayFrames = 10;
constexpr float kStampSpan = 200;
constexpr std::uint32_t kMessagesPerSet = 4;
constexpr std::uint32_t kMessageSets = 2;
constexpr std::string_view kMessageStyle = "[ds:0][dsc:373737][p:-1][sz:16][c:FFFFFF]";

// The search goes on after the inserted text, so a replacement that holds `from` is not replaced
// again. `from` must not be empty, as an empty text is found everywhere and the loop would not
// end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string GetAppealMessageText(std::uint16_t cardId, std::uint32_t messageSet, std::uint32_t index) {
    const auto* cards = gamedata::FindGameData<CAppealCardInfoGameData>();
    const AppealCardInfo* card = cards ? cards->FindCard(cardId) : nullptr;
    if (!card || messageSet >= kMessageSets || index >= kMessagesPerSet)
        return {};
    // The sets lie one after the other: set 1, index 2 is message 6. The checks above keep the
    // number within 0 to 7.
    std::string message(card->GetShownMessage(messageSet * kMessagesPerSet + index));
    ReplaceAll(message, "[br:0]", "[br:3]");
    return message;
}

// With u from 0 to 0.5 and a span of 200 the whole picture becomes 400 wide, so that the picked
// half covers 200. Width and height are worked out apart, so the picked part comes out square
// whatever its shape was.
bool FitPictureSpan(VEM_BITMAP_INFO& info, float span) {
    const float across = info.uRight - info.uLeft;
    const float down = info.vBottom - info.vTop;
    // Written as negations so that a NaN is turned away along with zero and reversed coordinates.
    if (!(across > 0) || !(down > 0))
        return false;
    info.width = static_cast<std::int32_t>(span / across);
    info.height = static_cast<std::int32_t>(span / down);
    return true;
}

BalloonBase::BalloonBase(SharedLayer owner, std::string placeholder, QZ2D::Priority layerPriority, bool useSecondSymbol,
                         bool hidePlaceholder, const BalloonSymbolSource& source)
    : m_owner(std::move(owner)),
      m_placeholder(std::move(placeholder)),
      m_hidePlaceholder(hidePlaceholder),
      m_balloon(Field::MakeIdleLayer(source.packageId, useSecondSymbol ? source.secondSymbol : source.firstSymbol,
                                     layerPriority)) {
    // Holds the layer still until Arm sets the rate to 1.
    m_balloon->SetPlayRate(0);
}

void BalloonBase::Place() {
    QZ2D::CMovieClip* clip = m_owner ? m_owner->GetMovieClip(m_placeholder) : nullptr;
    GraphicUtility::PlaceLayerAtClip(m_balloon.get(), clip, m_hidePlaceholder, offsetX, offsetY);
}

// Arming a balloon that is still up starts it over, with the whole time before it.
void BalloonBase::Arm() {
    m_balloon->SetPlayRate(1);
    m_balloon->Play(true);
    Field::EnterLabel(*m_balloon, "mes_in");
    m_timerMs = 0;
    m_armed = true;
}

bool BalloonBase::IsContentShown() const {
    return m_balloon->IsPastLabel("mes_in", kContentDelayFrames);
}

void BalloonBase::CountDown() {
    if (!m_armed)
        return;
    // Fractions of a millisecond are dropped each frame: 16.7 ms counts as 16, so at 60 frames a
    // second the timeout comes on the 63rd frame.
    m_timerMs += static_cast<std::uint32_t>(framework::GetMeasuredFrameDelta() / std::chrono::milliseconds(1));
    if (m_timerMs >= kTimeoutMs && !m_balloon->IsPastLabel("mes_out")) {
        Field::EnterLabel(*m_balloon, "mes_out");
        m_armed = false;
    }
}

void BalloonBase::Hide() {
    // Tests and clears the flag in one step, so a second call does not start "mes_out" again.
    if (!std::exchange(m_armed, false))
        return;
    Field::EnterLabel(*m_balloon, "mes_out");
}

HudAppealMessageWindow::HudAppealMessageWindow(SharedLayer owner, std::string placeholder, QZ2D::Priority textPriority,
                                               QZ2D::Priority layerPriority, bool useSecondSymbol, bool hidePlaceholder,
                                               const BalloonSymbolSource& source)
    : BalloonBase(std::move(owner), std::move(placeholder), layerPriority, useSecondSymbol, hidePlaceholder, source) {
    text.SetupOnClip(m_balloon.get(), "message_naka_usr", textPriority, {}, vem::kWhite, true);
}

void HudAppealMessageWindow::Update() {
    Place();
    text.Update();
    text.SetVisible(IsContentShown());
    CountDown();
}

// Reads messageSet now, so it must be set before the call. When no message is found the balloon
// still comes up, with the style tags alone as its text.
void HudAppealMessageWindow::Show(std::uint16_t cardId, std::uint32_t index) {
    Arm();
    text.SetVisible(false);
    text.SetText(std::string(kMessageStyle) + GetAppealMessageText(cardId, messageSet, index));
}

HudChatStampWindow::HudChatStampWindow(SharedLayer owner, std::string placeholder, QZ2D::Priority layerPriority,
                                       bool useSecondSymbol, bool hidePlaceholder, const BalloonSymbolSource& source)
    : BalloonBase(std::move(owner), std::move(placeholder), layerPriority, useSecondSymbol, hidePlaceholder, source) {}

void HudChatStampWindow::Update() {
    Place();
    m_balloon->SetVisibleOfClipsNamed("message_stamp_usr", IsContentShown());
    if (!m_armed)
        return;
    const auto* stamps = gamedata::FindGameData<ChatStampGameData>();
    const bool known = stamps && stamps->GetStamp(m_stampKey);
    const int stampId = known ? m_stampKey.value_or(0) : gamedata::kDefaultChatStampId;
    // Asked for again each frame while armed. As long as the picture has no usable area the clip
    // keeps the texture it has, and once disarmed the balloon goes out with the last one set.
    VEM_BITMAP_INFO picture = ThreadedTextureLoader::GetChatStampTextureManager().GetStampBitmapInfo(stampId);
    if (FitPictureSpan(picture, kStampSpan))
        m_balloon->SetTextureOfClipsNamed("message_stamp_usr", picture);
    CountDown();
}

void HudChatStampWindow::Show(ChatStampKey key) {
    const auto* stamps = gamedata::FindGameData<ChatStampGameData>();
    // Checked before Arm, so that an unknown key neither restarts a balloon that is up nor swaps
    // its stamp.
    if (!stamps || !stamps->GetStamp(key))
        return;
    Arm();
    m_stampKey = key;
}

}  // namespace Game::Hud
