/*
 * Lets the player put the own deck in order and then choose a card from the rival's, as two runs
 * of one state machine that starts and ends idle. The first goes from OwnIn to OwnOrder and,
 * unless the player turns back, to OwnCommit; the second goes from RivalIn through RivalPick to
 * Exchange. Both close through Out. Edits are made on m_cards, a copy that is handed back to the
 * conductor on leaving, so its decks do not change while a knob is turned. Exchange fills the
 * intro with one cabinet's choice and the outro with the other's.
 */
#include "scene/music_select/megamix_deck_select.h"

#include <algorithm>
#include <utility>

#include "gamedata/music/chart_availability.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "network/peer/network_system.h"
#include "platform/math/random.h"
#include "platform/wire.h"
#include "scene/music_select/battle_deck_conductor.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/level_select/level_select.h"
#include "ui/overlays/system_overlay.h"

namespace MusicSelectComponent {
namespace {

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

constexpr const char* kLogCategory = "MegamixDeckSelect";
constexpr int kOpenSound = 5;
constexpr int kDecideSound = 150;
constexpr int kCloseSound = 4;
constexpr int kCursorSound = 1;
constexpr int kChartSound = 2;
constexpr int kMoveSound = 195;
constexpr std::uint32_t kLastSeconds = 10;
constexpr std::uint32_t kRivalSeconds = 30;
constexpr int kLastChart = 4;
constexpr network::P2PMessage kPickMessage = network::P2PMessage::MusicList;

/// The pick of a card of the rival's deck, as the other cabinet is told it.
struct PickMessage {
    std::uint16_t slot = 0;
    // A place in the receiver's own deck, not a music id, so both cabinets must hold that deck in
    // the same order.
    std::uint8_t index = 0;
    // The order and widths of the fields are the wire format, so both cabinets must agree on them.
    void Fields(auto& wire) { wire(slot, index); }
};

bool IsLinked() {
    return network::GetNetworkSystem().IsSessionActive();
}

}  // namespace

MegamixDeckSelect::MegamixDeckSelect(std::shared_ptr<MusicSelectBattleDeckConductor> conductor,
                                     std::weak_ptr<IMusicSelectLanePreview> lanePreview, std::uint32_t side,
                                     bool openRival, bool firstCard)
    : m_conductor(std::move(conductor)),
      m_view(CreateMegamixLevelSelectView()),
      m_lanePreview(std::move(lanePreview)),
      m_firstCard(firstCard),
      m_side(side),
      m_openRival(openRival) {
    m_runner.Start(this, &MegamixDeckSelect::StateFuncIdle);
}

void MegamixDeckSelect::Update() {
    m_runner.Update();
    m_view->Update();
}

MusicPick MegamixDeckSelect::ChooseRivalPick(const std::vector<MusicPick>& ownDeck, std::optional<std::int32_t> index,
                                             bool firstCard) {
    // With three cards, 0 to 2 are taken; 3 or a negative index falls through to the machine's
    // choice.
    if (index && *index >= 0 && *index < std::ssize(ownDeck))
        return ownDeck[static_cast<std::size_t>(*index)];
    // Tested before the picks below, which need at least one card.
    if (ownDeck.empty())
        return kFallbackPick;
    if (firstCard)
        return ownDeck.front();
    return ownDeck[GetRandomEngine().Below(static_cast<std::uint32_t>(ownDeck.size()))];
}

void MegamixDeckSelect::Redraw(bool iconsOnPick, bool arrows, bool allDeselected) {
    for (std::uint32_t i = 0; i < m_cards.size(); ++i) {
        const auto card = m_view->GetCard(static_cast<std::int32_t>(i));
        if (!card)
            continue;
        if (i == m_cursor && !allDeselected) {
            // A card already past its selected label is not selected again, so a redraw after a
            // chart change leaves its animation alone.
            if (!card->IsPastSelectLabel(1))
                card->SetSelected(1);
        } else {
            card->SetSelected(0);
        }
        card->SetTrackIcon(iconsOnPick && i == m_pick ? (m_side == 0 ? 1 : 2) : 0);
        card->SetMusic(static_cast<std::uint32_t>(m_cards[i].musicId), static_cast<std::uint32_t>(m_cards[i].chart));
        card->SetCursorVisible(arrows);
    }
}

void MegamixDeckSelect::WriteOwnDeck() {
    MusicSelectBattleDeckConductor::Deck& own = m_conductor->GetOwnDeck();
    if (!own.IsDecided())
        own.SetPicks(m_cards);
    own.Notify();
}

void MegamixDeckSelect::SetCountdown(std::uint32_t seconds) {
    // Without an overlay there is no clock, and the states that watch it do not time out.
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetTimeLeft(seconds);
        overlay->ResumeTimer();
    }
}

bool MegamixDeckSelect::HandleInput(bool chartChangeAllowed, bool pickFollowsCursor) {
    const int chartDelta = IOUtility::GetKnobDelta(IOUtility::Knob::Left, IOUtility::KnobResolution::Medium, false);
    // Turned by more than one step at once, the right knob moves further.
    const int cursorDelta = IOUtility::GetKnobDelta(IOUtility::Knob::Right, IOUtility::KnobResolution::Fine, true);
    bool changed = false;
    if (chartDelta != 0 && chartChangeAllowed && m_cursor < m_cards.size()) {
        MusicPick& card = m_cards[m_cursor];
        // The free charts in rising order, so a turn steps over the others: with 0, 2 and 4 free,
        // chart 2 goes to 0 or 4, and 4 stays on a right turn.
        std::vector<int> free;
        for (int chart = 0; chart <= kLastChart; ++chart) {
            if (IsChartEntryFree(FindMusic(card.musicId), chart))
                free.push_back(chart);
        }
        const auto at = std::ranges::find(free, card.chart);
        std::optional<int> taken;
        if (at == free.end())
            taken = chartDelta < 0 && !free.empty() ? std::optional(free.back()) : std::nullopt;
        else if (chartDelta < 0 && at != free.begin())
            taken = *std::prev(at);
        else if (chartDelta > 0 && std::next(at) != free.end())
            taken = *std::next(at);
        if (taken) {
            card.chart = *taken;
            CtrlSound::Play(Sound::Bank::Cursor, kChartSound);
            changed = true;
        }
    }
    if (cursorDelta != 0) {
        const int last = std::max(static_cast<int>(m_cards.size()) - 1, 0);
        // Signed arithmetic lets a left turn go below 0 before it is clamped: from card 1, a turn
        // of -3 stops at 0 and does not wrap.
        const auto target = static_cast<std::uint32_t>(std::clamp(static_cast<int>(m_cursor) + cursorDelta, 0, last));
        if (target != m_cursor) {
            if (!pickFollowsCursor && IOUtility::IsHeld(IOUtility::Switch::FxL)) {
                // The two cards trade places and those between stay: moving from 0 to 2 turns A,
                // B, C into C, B, A. The cursor then follows the moved card.
                std::swap(m_cards[target], m_cards[m_cursor]);
                CtrlSound::Play(Sound::Bank::System, kMoveSound);
            } else {
                CtrlSound::Play(Sound::Bank::Cursor, kCursorSound);
            }
            m_cursor = target;
            if (pickFollowsCursor)
                m_pick = target;
            changed = true;
        }
    }
    return changed;
}

void MegamixDeckSelect::StateFuncOwnIn() {
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::Play(Sound::Bank::TransitionIn, kOpenSound);
        m_view->PlayPhase(IMegamixLevelSelectView::kIn);
        m_view->SetBackHidden(m_timeUp);
        m_view->SetStartText(0);
        m_view->SetPickMode(0);
        m_deckOwner = m_conductor->GetOwnSlot();
        m_cards = m_conductor->GetOwnDeck().GetPicks();
        m_cursor = 0;
        Redraw(false, true);
        return;
    }
    if (m_view->IsPastPhase(IMegamixLevelSelectView::kInEnd))
        m_runner.ChangeState(&MegamixDeckSelect::StateFuncOwnOrder);
}

void MegamixDeckSelect::StateFuncOwnOrder() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (m_runner.IsFirstFrameOfState()) {
        m_takesStartLogged = false;
        // Coming back after time ran out, the player gets at least ten seconds again.
        if (m_timeUp && overlay && overlay->GetTimeLeft() < kLastSeconds)
            SetCountdown(kLastSeconds);
    }
    // The first expiry does not decide: it takes away the way back and grants ten more seconds.
    // The decision at the end of this state is meant for the next one.
    if (!m_timeUp && overlay && overlay->IsTimeUp()) {
        m_timeUp = true;
        SetCountdown(kLastSeconds);
    }
    m_view->SetBackHidden(m_timeUp);
    // Both FX buttons also close the lane preview, so the deck takes no input while it plays. The
    // decision by time waits as well.
    if (const auto preview = m_lanePreview.lock(); preview && preview->IsPlaying())
        return;
    if (!std::exchange(m_takesStartLogged, true))
        zel_log_info(kLogCategory, "the own deck takes START");
    if (HandleInput(true, false))
        Redraw(false, true);
    // Going back saves the order but neither locks the deck nor announces a decision.
    if (!m_timeUp && IOUtility::IsBothFxTriggered()) {
        WriteOwnDeck();
        m_runner.ChangeState(&MegamixDeckSelect::StateFuncOut);
        return;
    }
    if (IOUtility::IsTriggered(IOUtility::Switch::Start) || (m_timeUp && overlay && overlay->IsTimeUp())) {
        CtrlSound::Play(Sound::Bank::System, kDecideSound);
        m_runner.ChangeState(&MegamixDeckSelect::StateFuncOwnCommit);
    }
}

void MegamixDeckSelect::StateFuncOwnCommit() {
    if (m_runner.IsFirstFrameOfState()) {
        m_ownCommitted = true;
        // Must come before DecideIfFull, since WriteOwnDeck leaves a locked deck's picks alone and
        // the final order would be lost.
        WriteOwnDeck();
        MusicSelectBattleDeckConductor::Deck& own = m_conductor->GetOwnDeck();
        own.DecideIfFull();
        m_conductor->SetOwnDecision();
        m_view->SetStartText(1);
        m_view->SetBackHidden(true);
        Redraw(false, true, true);
    }
    if (m_conductor->IsFinished())
        m_runner.ChangeState(&MegamixDeckSelect::StateFuncOut);
}

void MegamixDeckSelect::StateFuncRivalIn() {
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::Play(Sound::Bank::TransitionIn, kOpenSound);
        m_view->PlayPhase(IMegamixLevelSelectView::kIn);
        m_view->SetStartText(0);
        // Modes 1 and 2 go with m_openRival, 3 and 4 with its absence; within each pair side 0
        // takes the lower.
        m_view->SetPickMode(m_openRival ? (m_side == 0 ? 1 : 2) : (m_side == 0 ? 3 : 4));
        m_view->SetBackHidden(true);
        // The own deck, the shared slot and empty decks are passed over. The loop does not stop at
        // a match, so of several the last is taken.
        for (const auto& [slot, picks] : m_conductor->GetDecks()) {
            if (slot != m_conductor->GetOwnSlot() && slot != MusicSelectBattleDeckConductor::kSharedSlot &&
                !picks.empty()) {
                m_cards = picks;
                m_deckOwner = slot;
            }
        }
        m_cursor = m_pick = 0;
        Redraw(true, m_openRival);
        return;
    }
    if (m_view->IsPastPhase(IMegamixLevelSelectView::kInEnd))
        m_runner.ChangeState(&MegamixDeckSelect::StateFuncRivalPick);
}

void MegamixDeckSelect::StateFuncRivalPick() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (m_runner.IsFirstFrameOfState()) {
        m_view->SetBackHidden(true);
        // Set from the start, so the first expiry of these thirty seconds decides, without the
        // extra time that the own deck gets.
        m_timeUp = true;
        SetCountdown(kRivalSeconds);
        zel_log_info(kLogCategory, "the rival's deck takes the choice");
    }
    if (HandleInput(m_openRival, true))
        Redraw(true, m_openRival);
    if (IOUtility::IsTriggered(IOUtility::Switch::Start) || (m_timeUp && overlay && overlay->IsTimeUp())) {
        m_conductor->SetDeckEntries(m_deckOwner, m_cards);
        CtrlSound::Play(Sound::Bank::System, kDecideSound);
        m_runner.ChangeState(&MegamixDeckSelect::StateFuncExchange);
    }
}

void MegamixDeckSelect::StateFuncExchange() {
    CNetworkSystem& network = network::GetNetworkSystem();
    const std::vector<MusicPick> own = m_conductor->GetOwnDeck().GetPicks();
    if (m_runner.IsFirstFrameOfState()) {
        m_view->SetStartText(1);
        // The fallback covers an empty deck, where a pick of 0 is already out of range. Side 0's
        // choice becomes the intro and the other side's the outro; the rival's choice later fills
        // the one left.
        const MusicPick mine = m_pick < m_cards.size() ? m_cards[m_pick] : kFallbackPick;
        (m_side == 0 ? m_introPick : m_outroPick) = mine;
        if (IsLinked())
            network.SendToAll(kPickMessage,
                              platform::ToWire(PickMessage{static_cast<std::uint16_t>(m_conductor->GetOwnSlot()),
                                                           static_cast<std::uint8_t>(m_pick)}));
        return;
    }
    std::optional<std::int32_t> index;
    if (const auto received = network.GetInbox().Pop(kPickMessage)) {
        const auto message = received->As<PickMessage>();
        // A message bearing the own slot is no answer; it is consumed and the wait goes on.
        if (message.slot == m_conductor->GetOwnSlot())
            return;
        index = message.index;
    } else if (IsLinked() && m_runner.GetMsInState() < kExchangeLimitMs) {
        // Waits only while linked and within the limit; otherwise index stays empty for the choice
        // below.
        return;
    }
    // A pick outside the deck, a silent cabinet and no link at all are treated alike: the machine picks.
    (m_side == 0 ? m_outroPick : m_introPick) = ChooseRivalPick(own, index, m_firstCard);
    m_runner.ChangeState(&MegamixDeckSelect::StateFuncOut);
}

void MegamixDeckSelect::StateFuncOut() {
    if (m_runner.IsFirstFrameOfState()) {
        m_view->PlayPhase(IMegamixLevelSelectView::kOut);
        CtrlSound::Play(Sound::Bank::TransitionOut, kCloseSound);
        return;
    }
    // Idle follows the end of the closing animation, not the request to close.
    if (m_view->IsPastPhase(IMegamixLevelSelectView::kOutEnd))
        m_runner.ChangeState(&MegamixDeckSelect::StateFuncIdle);
}

}  // namespace MusicSelectComponent
