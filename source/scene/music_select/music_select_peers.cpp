/*
 * Links the song choice of this cabinet with those of its peers. StateFuncConnect shows the
 * waiting window, sends the player's record, synchronizes and hands over to StateFuncSelect. After
 * that a choice travels as a MusicChoice message: SendOwnChoice sends it, TakePeerChoice pops one
 * from the inbox, and ApplyPeerChoice moves the list and changes the state. The host passes a
 * guest's choice on to all, which is the answer that the guest waits for. m_ownChoiceSent closes
 * the exchange, as TakePeerChoice takes nothing once it is set.
 */
#include "gamedata/progress/my_display_data.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "network/peer/session_messages.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_component.h"
#include "ui/overlays/system_overlay.h"

using namespace MusicSelectLayout;

namespace {

// Steps of StateFuncConnect, passed in this order without going back.
enum class ConnectStep { Opening, Waiting, Closing };

constexpr int kConnectInSound = 5;
constexpr int kConnectOutSound = 4;
constexpr gamedata::TextId kConnectText = gamedata::TextId::WaitingForOpponents;
constexpr QZ2D::Priority kConnectTextPriority = 56;

}  // namespace

// m_network is null before OnLoaded sets it and after OnSceneDetach clears it, so both times count
// as no session.
bool CMusicSelectScene::IsMatchingOpen() const {
    return m_network && m_network->IsSessionActive();
}

// Without a current matching this cabinet counts as a guest, and SendOwnChoice then addresses the
// first peer.
bool CMusicSelectScene::IsMatchingHost() const {
    const CBaseMatchingInfo* matching = m_network ? m_network->GetCurrentMatching() : nullptr;
    return matching && matching->isHost;
}

// Counts messages without reading them, so ReadPeerChoice can still fail after this returned true.
bool CMusicSelectScene::HasPeerChoice() const {
    return m_network && m_network->GetInbox().Count(network::P2PMessage::MusicChoice) != 0;
}

bool CMusicSelectScene::ReadPeerChoice(MusicSelect::ChartChoice& choice) {
    if (!m_network)
        return false;
    // Payloads that do not parse are popped and dropped. The loop stops at the first readable one
    // and leaves later messages in the inbox.
    while (const std::optional<RecvData> data = m_network->GetInbox().Pop(network::P2PMessage::MusicChoice)) {
        if (const std::optional<MusicSelect::ChartChoice> read = MusicSelect::ReadChartChoice(data->payload)) {
            choice = *read;
            return true;
        }
    }
    return false;
}

void CMusicSelectScene::ApplyPeerChoice(const MusicSelect::ChartChoice& choice) {
    const std::optional<int> difficulty = MusicSelect::ApplyChartChoiceUnlocks(choice);
    // The message has already left the inbox here, so a choice without a difficulty is dropped and
    // the state stays as it is.
    if (!difficulty)
        return;
    zel_log_info(kLogCategory, "the choice of slot %d moves the list to music %d, chart %d", choice.slot,
                 choice.musicId, *difficulty);
    m_list->SetSelection(MusicSelect::ChartSelection(choice.musicId, *difficulty), true);
    const CBaseMatchingInfo* matching = m_network ? m_network->GetCurrentMatching() : nullptr;
    // The slot survives the host's relay, so a guest knows its own choice when it comes back: a
    // guest with memberId 1 sends slot 1, the host finds another's slot and relays it, and the
    // guest reads slot 1 again. Without a matching each choice counts as another's.
    const bool own = matching && choice.slot == matching->memberId;
    if (!own) {
        m_ownChoiceSent = true;
        if (IsMatchingOpen() && IsMatchingHost())
            m_network->SendToAll(network::P2PMessage::MusicChoice, MusicSelect::WriteChartChoice(choice));
        SetListAuxiliaryDisplay(false);
        m_runner.ChangeState(&CMusicSelectScene::StateFuncLevelSelect);
        return;
    }
    // Read before the flag is set below. Through TakePeerChoice the flag is still false, so the
    // countdown alone decides: while it runs the choice goes to the decide state, once it is over
    // to the level select.
    const bool decide = !CmnSysOverlay::IsCountdownOver() || m_ownChoiceSent;
    m_runner.ChangeState(decide ? &CMusicSelectScene::StateFuncDecide : &CMusicSelectScene::StateFuncLevelSelect);
    m_ownChoiceSent = true;
}

bool CMusicSelectScene::IsPeerChoiceWaiting() const {
    return !m_ownChoiceSent && HasPeerChoice();
}

bool CMusicSelectScene::TakePeerChoice() {
    if (!IsPeerChoiceWaiting())
        return false;
    MusicSelect::ChartChoice choice;
    if (!ReadPeerChoice(choice))
        return false;
    // True is returned even if this drops the choice for want of a difficulty, so true does not
    // prove a change of state.
    ApplyPeerChoice(choice);
    return true;
}

void CMusicSelectScene::SendOwnChoice() {
    // A guest sends its choice once and waits for the host's answer, as long as IsHostAnswerOverdue says.
    if (m_choiceSentRefresh || !m_network)
        return;
    const CBaseMatchingInfo* matching = m_network->GetCurrentMatching();
    const MusicSelect::ChartSelection cursor = m_list->GetRememberedChartHere();
    const MusicSelect::ChartChoice choice = MusicSelect::MakeChartChoice(
        static_cast<std::uint16_t>(matching ? matching->memberId : 0), cursor.musicId, cursor.chart);
    const std::string payload = MusicSelect::WriteChartChoice(choice);
    if (IsMatchingHost())
        m_network->SendToAll(network::P2PMessage::MusicChoice, payload);
    else
        m_network->SendToFirstPeer(network::P2PMessage::MusicChoice, payload);
    // Serves both as the mark that stops a second send and as the start of the wait in
    // IsHostAnswerOverdue.
    m_choiceSentRefresh = m_refreshes;
}

/// 600 refreshes, 10 s at 60 Hz, however few frames come in them.
bool CMusicSelectScene::IsHostAnswerOverdue() const {
    constexpr std::uint32_t kHostAnswerRefreshes = 600;
    // A closed session is overdue at once, even with nothing sent. Otherwise the limit itself is
    // still in time: sent at refresh 1000, the answer is overdue from 1601 on.
    return !IsMatchingOpen() || (m_choiceSentRefresh && m_refreshes - *m_choiceSentRefresh > kHostAnswerRefreshes);
}

void CMusicSelectScene::SendPlayerSummary() {
    // Expects m_network to be set, unlike the choice methods, which test it.
    const CBaseMatchingInfo* matching = m_network->GetCurrentMatching();
    network::MemberRecordUpdateMessage summary;
    summary.record = GetMyPlayerDisplayData();
    summary.slot = matching ? matching->peerId : 0;
    summary.matching = m_network->IsOnlineActive() ? network::MemberRecordUpdateMessage::kOnline
                                                   : network::MemberRecordUpdateMessage::kLocal;
    const std::string payload = platform::ToWire(summary);
    m_network->SendToAll(network::P2PMessage::MemberRecordUpdate, payload);
    // The own record joins the peers' in the list, so that every cabinet's player is shown alike.
    m_network->GetInbox().Push(network::P2PMessage::MemberRecordUpdate, summary.slot, payload);
}

void CMusicSelectScene::RefreshPeerLink() {
    if (m_network && m_network->IsLinkActive())
        m_network->RefreshKeepAlive();
}

void CMusicSelectScene::StateFuncConnect() {
    QZ2D::CLayerBase* window = GetRow(kRowConnect);
    m_connectText.SetText(GetLocalizedText(kConnectText));
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<ConnectStep>()) {
        case ConnectStep::Opening:
            if (firstFrame) {
                ui::ShowLayerFrom(window, "in");
                CtrlSound::Play(Sound::Bank::TransitionIn, kConnectInSound);
                if (window)
                    m_connectText.SetupOnClip(window, "text_usr", kConnectTextPriority);
            } else if (!window || window->IsPastLabel("in_end")) {
                SendPlayerSummary();
                // Choices left in the inbox from before the sync would otherwise count as waiting
                // in IsPeerChoiceWaiting.
                m_network->GetInbox().Clear(network::P2PMessage::MusicChoice);
                RefreshPeerLink();
                m_network->StartSync(-1);
                CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
                m_runner.ChangeStep(ConnectStep::Waiting);
            }
            break;
        case ConnectStep::Waiting:
            // A session that closes also ends the wait, so a lost link does not hold the player
            // here. IsMatchingOpen comes first because it covers a null m_network.
            if (!IsMatchingOpen() || m_network->IsSyncDone())
                m_runner.ChangeStep(ConnectStep::Closing);
            break;
        case ConnectStep::Closing:
            if (firstFrame) {
                CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
                CtrlSound::Play(Sound::Bank::TransitionOut, kConnectOutSound);
                if (window)
                    window->SetFrameLabel("out", true, true);
            } else if (!window || !window->IsPlaying() || window->IsPastLabel("out_end")) {
                if (window)
                    window->SetVisible(false);
                m_connectText.SetVisible(false);
                EnterSelect();
                m_runner.ChangeState(&CMusicSelectScene::StateFuncSelect);
            }
            break;
    }
}
