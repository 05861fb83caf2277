/*
 * Drives a megamix battle frame by frame: takes the card choices and level notices of the other
 * cabinets, closes the own choice, handles the touch page and the buttons, and reacts to turn
 * changes and decided turns. Update is the entry point and its order matters: messages and choices
 * fill m_queue, LoadFinishedPiece turns the queue into pieces, the collector reports decided turns
 * to OnCommit, and the bots are made last from the targets that OnCommit has just added.
 * m_kastroLevels holds the levels spent by segment and player, written both by ChangeTurn and by
 * received messages. Once the last turn is decided, OnCommit sets a deadline after which RunChat
 * takes over the buttons for emotions and stamps.
 */
#include <algorithm>

#include "assets/sound/chat_stamp_voice_player.h"
#include "framework/sub_monitor.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/core/playback/bot_updater.h"
#include "game/core/time/game_timer.h"
#include "game/world/audio/game_audio.h"
#include "game/world/megamix/turn_sequence.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace Game {
namespace {

using Gear = framework::ISubMonitorMegamixStagePage::Gear;
using Mirror = framework::ISubMonitorMegamixStagePage::Mirror;

constexpr int kTurnSound = 6;
constexpr int kTurnSoundVolume = 96;
constexpr int kKastroSound = 7;
constexpr int kKastroSoundVolume = 63;
constexpr int kChatSound = 39;
constexpr std::int64_t kChatDelaySeconds = 5;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr float kBehindRateStep = 0.15f;
constexpr float kBehindTargetStep = 0.001f;
constexpr std::int64_t kGaugePerTurn = 3000;
constexpr std::int64_t kScaledMax = 10000000;
constexpr std::int32_t kTargetFloor = 8000000;
// The position in this array carries meaning in three places: it is the jacket that the button
// selects, the emotion that it sends, and, plus one, the palette slot of its stamp. Reordering the
// buttons changes all three.
constexpr IOUtility::Switch kButtons[] = {IOUtility::Switch::BtA, IOUtility::Switch::BtB, IOUtility::Switch::BtC,
                                          IOUtility::Switch::BtD};
constexpr int kStampsPerPalette = 4;
constexpr int kNoEmotion = -1;
// Emotions run from 0 to this, one for each entry of kButtons.
constexpr int kLastEmotion = 3;

// Null when there is no sub monitor or it has no stage page, so callers check the result before
// they use it.
framework::ISubMonitorMegamixStagePage* FindPage() {
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    return subMonitor ? subMonitor->GetMegamixStagePage() : nullptr;
}

// Whole seconds, rounded down, so a delay measured with it can end up to a second early: a
// deadline set at 10.9 s with 5 s to wait is 15, which is reached after 4.1 s.
std::int64_t NowSeconds() {
    return zel_time_tick_msec() / kMillisecondsPerSecond;
}

}  // namespace

void MegamixBattleCompositeSequence::Update() {
    const float time = m_clock->GetTime();
    const MegamixSegment* last = m_chart->FindSegment(m_chart->GetLastSegmentIndex());
    // The choice for the next piece closes when the clock passes the hand-over time of the last
    // piece loaded, which need not be the piece that is playing.
    const bool crossed = time > (last ? last->handOver : 0.0f);
    if (m_chatDeadline && NowSeconds() >= *m_chatDeadline)
        RunChat();
    for (const auto& [player, bots] : m_bots)
        bots->Update();
    UpdateMirror();
    // SelectCard checks a card against the owner of the last loaded segment. While a piece is in
    // flight that segment is still the earlier one, so a card for the turn after it would be
    // refused; messages are therefore left waiting until the piece has been appended. Receiving
    // comes before TakeChoices so that a choice that has arrived goes ahead of the one made for a
    // lost player.
    if (!m_inFlight) {
        ReceiveMessages();
        if (crossed)
            TakeChoices(time);
    }
    if (m_chart->HasSegmentChanged())
        ChangeTurn();
    else if (m_maySelect)
        ReadCardChoice();
    UpdatePageButtons();
    UpdateKastroDisplay();
    LoadFinishedPiece();
    m_conductor->Tick();
    // OnCommit runs inside this call and appends the bots' target, and TakeLostPlayers then asks
    // the collector which turns a lost player has reported. CreateBots needs both, so it stays
    // after them.
    m_collector->Update([this](const MatchingScoreCollector::Commit& commit) { OnCommit(commit); });
    TakeLostPlayers();
    CreateBots();
    // The inner cast drops the fraction, so listeners see whole gauge points: 1234.7 is sent as
    // 1234.
    m_links.events->PushEvent(
        Event::GaugeState{.value = static_cast<float>(static_cast<int>(m_links.gauge->GetValue()))});
}

// Takes at most one card and one turn change a call. A message that fails its checks is logged and
// dropped without touching the battle's state.
void MegamixBattleCompositeSequence::ReceiveMessages() {
    MegamixLink& link = *m_links.link;
    const auto card = ReceiveFromOthers<MegamixCardMessage>(link, kMegamixCardMessage, m_ownId);
    if (card && !SelectCard(card->player, card->handIndex))
        zel_log_warning("MegamixBattle",
                        "A card from player %d names place %d of its hand: it is left out, as only the owner of the "
                        "turn in play plays, from what its hand holds, and only before the closing piece",
                        card->player, card->handIndex);
    // A level of 0 means that the sender spent nothing. It is valid but not stored, so an entry in
    // m_kastroLevels always stands for a level that was spent.
    if (const auto turn = ReceiveFromOthers<MegamixTurnMessage>(link, kMegamixTurnMessage, m_ownId)) {
        // Only a player of the battle, a segment of it and a level that exists are taken.
        const std::uint32_t end = m_turns.GetEndSegment();
        const bool valid = m_players.contains(turn->player) && turn->segment >= 1 &&
                           static_cast<std::uint32_t>(turn->segment) <= end && turn->level >= 0 &&
                           turn->level <= MegamixKastroGauge::kHighestLevel;
        if (!valid)
            zel_log_warning(
                "MegamixBattle",
                "A turn change from player %d names segment %d and kastro level %d: it is left out, as only "
                "a player of the battle, segments 1 to %u and levels 0 to %d are taken",
                turn->player, turn->segment, turn->level, end, MegamixKastroGauge::kHighestLevel);
        else if (turn->level != 0)
            m_kastroLevels[static_cast<std::uint32_t>(turn->segment)][turn->player] = turn->level;
    }
}

// Queues the card of the next piece once the choice has closed. It runs on every frame past the
// hand-over while nothing is in flight; the queued card is thrown by LoadFinishedPiece later in
// the same Update, which sets m_inFlight and so keeps a second card from being chosen for the same
// turn.
void MegamixBattleCompositeSequence::TakeChoices(float) {
    if (IsAtFinal()) {
        // The exchange empties m_closingCard, so the closing piece is queued once however many
        // frames come here.
        if (m_queue.empty() && m_closingCard)
            m_queue.push_back(*std::exchange(m_closingCard, std::nullopt));
        return;
    }
    const std::uint32_t segment = m_chart->GetLastSegmentIndex();
    if (IsMyTurn(segment)) {
        const auto own = static_cast<std::int32_t>(m_ownId);
        const auto handSize = static_cast<std::int32_t>(GetHand(own).size());
        // Without a selection the first card is played. The empty hand is handled apart because
        // std::clamp needs its upper bound not below its lower one, and handSize - 1 would be -1;
        // SelectCard then plays a bridge for index 0.
        const std::int32_t index = handSize == 0 ? 0 : std::clamp(m_selected.value_or(0), 0, handSize - 1);
        // The message goes before the card leaves the hand, so that its index is the hand that the others hold. The
        // cabinets still linked are told also once a rival has left, as they play this choice only when it comes.
        if (m_links.link->IsSessionOpen())
            m_links.link->SendToHost(kMegamixCardMessage, platform::ToWire(MegamixCardMessage{
                                                              static_cast<std::int16_t>(m_ownId),
                                                              static_cast<std::int16_t>(m_selected.value_or(0))}));
        SelectCard(own, index);
        m_selected.reset();
        m_maySelect = false;
        m_links.events->PushEvent(Event::HandChanged{m_maySelect, GetOwnHandCards()});
    } else if (const auto owner = OwnerOf(segment); owner && IsLost(*owner) && m_queue.empty()) {
        // A player who has left chooses nothing: the first card of its hand is played for it, unless the choice that
        // it sent before it left came in this frame.
        SelectCard(*owner, 0);
    }
}

// Runs on the frame in which the chart moves to another segment: spends the gauge, tells the other
// cabinets, announces the turn and prepares the next choice.
void MegamixBattleCompositeSequence::ChangeTurn() {
    const std::uint32_t segment = m_chart->GetCurrentIndex();
    const bool atEnd = segment == m_turns.GetEndSegment();
    // On most segments a level is spent only if the player armed it; on the end segment a charged
    // gauge is spent without arming, as no later turn could use it.
    if ((m_kastroArmed || atEnd) && m_links.gauge->IsCharged()) {
        if (const auto level = m_links.gauge->TakeLevel(atEnd)) {
            m_kastroLevels[segment][static_cast<std::int32_t>(m_ownId)] = *level;
            m_kastroArmed = false;
            m_links.events->PushEvent(Event::KastroArmed{false});
            if (atEnd)
                m_links.gauge->SetRate(0.0f);
        }
    }
    // The level spent goes to every cabinet still linked, also once a rival has left: each decides the turn with it.
    if (m_links.link->IsSessionOpen()) {
        // The subscript creates an empty entry when nobody has spent a level on this segment, and
        // the check below removes it again. The reference is dead after that erase, so nothing may
        // read levels beyond it.
        const auto& levels = m_kastroLevels[segment];
        const auto own = levels.find(static_cast<std::int32_t>(m_ownId));
        m_links.link->SendToHost(
            kMegamixTurnMessage,
            platform::ToWire(MegamixTurnMessage{static_cast<std::int16_t>(m_ownId), static_cast<std::int16_t>(segment),
                                                static_cast<std::int8_t>(own == levels.end() ? 0 : own->second)}));
        if (levels.empty())
            m_kastroLevels.erase(segment);
    }
    m_maySelect = IsMyTurn(segment);
    m_links.events->PushEvent(Event::TurnChanged{static_cast<std::int32_t>(segment), m_maySelect, OwnerOf(segment)});
    m_links.events->PushEvent(Event::HandChanged{m_maySelect, GetOwnHandCards()});
    CtrlSound::SetVolume(Sound::Bank::Big, kTurnSound, kTurnSoundVolume);
    CtrlSound::Play(Sound::Bank::Big, kTurnSound);
    // The clock's value times 1000, so 12.5 becomes 12500. The maximum comes first because
    // converting a negative float to an unsigned integer is undefined.
    if (m_links.audio)
        m_links.audio->SeekMusic(static_cast<std::uint32_t>(std::max(m_clock->GetTime(), 0.0f) * 1000));
    // AppendPiece clears the candidates, so they are normally made anew here for the choice that
    // this turn opens. Ones that are still there stay, as their positions belong to the routes
    // reserved with the conductor.
    if (m_candidates.empty())
        PrepareCandidates();
    // Forgetting what was shown makes UpdateKastroDisplay announce the new segment's levels even
    // when the same player spent one on the segment before.
    m_shownLevels.clear();
}

// The mirror can be switched only in the closing window or while the clock is stopped; at other
// times the page shows it as unavailable. A switch rebuilds the last loaded chart with the new
// lanes.
void MegamixBattleCompositeSequence::UpdateMirror() {
    framework::ISubMonitorMegamixStagePage* page = FindPage();
    const bool allowed = m_chart->IsInClosingWindow() || m_clock->IsStopped();
    const bool before = m_mirror;
    if (allowed && page && page->IsMirrorClicked())
        m_mirror = !m_mirror;
    if (m_mirror != before) {
        m_links.events->PushEvent(Event::MirrorChanged{m_mirror});
        m_chart->ReloadLastChart(GetLaneOptions());
    }
    if (page)
        page->SetMirrorText(allowed ? (m_mirror ? Mirror::On : Mirror::Off) : Mirror::Unavailable,
                            allowed && m_mirror != before);
}

// Touching a jacket selects at any time while choosing is allowed; the buttons do so only in the
// closing window and when the player has turned them on. The loop does not stop at a hit, so of
// two jackets chosen in one frame the later one counts.
void MegamixBattleCompositeSequence::ReadCardChoice() {
    framework::ISubMonitorMegamixStagePage* page = FindPage();
    // The hand can be smaller than the page's row of jackets, and a place past its end must not be
    // selectable.
    const std::size_t shown = std::min<std::size_t>(framework::ISubMonitorMegamixStagePage::kJackets,
                                                    GetHand(static_cast<std::int32_t>(m_ownId)).size());
    bool chosen = false;
    for (std::size_t i = 0; i < shown; ++i) {
        const bool touched = page && page->IsJacketClicked(static_cast<int>(i));
        const bool pressed = m_selectByButtons && m_chart->IsInClosingWindow() && IOUtility::IsTriggered(kButtons[i]);
        if (touched || pressed) {
            m_selected = static_cast<std::int32_t>(i);
            chosen = true;
        }
    }
    if (chosen)
        m_links.events->PushEvent(Event::CardSelected{m_selected});
}

void MegamixBattleCompositeSequence::UpdatePageButtons() {
    framework::ISubMonitorMegamixStagePage* page = FindPage();
    if (!page)
        return;
    if (page->IsSelectClicked()) {
        m_selectByButtons = !m_selectByButtons;
        // The setting is stored as 2 for on and 1 for off, not as 1 and 0.
        gamedata::SetPlayerParam(gamedata::Param::MegamixSelectByButtons, m_selectByButtons ? 2 : 1);
        page->SetSelectText(m_selectByButtons, true);
    }
    const bool charged = m_links.gauge->IsCharged();
    if (page->IsGearClicked() && charged) {
        m_kastroArmed = !m_kastroArmed;
        if (page->GetGearState() != Gear::Locked)
            page->SetGearState(m_kastroArmed ? Gear::Armed : Gear::Ready);
        m_links.events->PushEvent(Event::KastroArmed{m_kastroArmed});
    }
    const Gear gear = page->GetGearState();
    if (charged && gear == Gear::Locked) {
        page->SetGearState(Gear::Ready);
    } else if (charged && !m_kastroArmed && gear == Gear::Armed) {
        // A toggle above already moves the page out of the armed state. It is still armed here
        // when ChangeTurn has spent a level and the gauge remains charged, and then the page goes
        // through locked before it is ready again.
        page->SetGearState(Gear::Locked);
        page->SetGearState(Gear::Ready);
    } else if (!charged && gear != Gear::Locked) {
        page->SetGearState(Gear::Locked);
    }
}

// Announces who has spent a level on the current segment, with the segment's start and end, and
// plays the sound for it. It compares against m_shownLevels so that the events go out on a change
// and not on each frame.
void MegamixBattleCompositeSequence::UpdateKastroDisplay() {
    const std::uint32_t segment = m_chart->GetCurrentIndex();
    const auto found = m_kastroLevels.find(segment);
    const std::map<std::int32_t, std::int32_t> levels =
        found == m_kastroLevels.end() ? decltype(levels){} : found->second;
    // The number of players and the lowest id are compared, not the levels: from none to {2: 1}
    // the sizes 0 and 1 differ, so the display is refreshed.
    const bool changed =
        levels.size() != m_shownLevels.size() ||
        (!levels.empty() && !m_shownLevels.empty() && levels.begin()->first != m_shownLevels.begin()->first);
    if (!changed)
        return;
    const MegamixSegment& current = m_chart->GetCurrentSegment();
    m_links.events->PushEvent(Event::KastroLevels{levels, current.start, current.end});
    m_links.events->PushEvent(Event::ExScoreDisplay{!levels.empty()});
    if (!levels.empty()) {
        CtrlSound::Stop(Sound::Bank::Big, kTurnSound);
        CtrlSound::SetVolume(Sound::Bank::Big, kKastroSound, kKastroSoundVolume);
        CtrlSound::Play(Sound::Bank::Big, kKastroSound);
    }
    m_shownLevels = levels;
}

// Points between the player and the best of the others, negative when the player leads. With
// totals of 3, 5 and 2, player 0 is 2 behind and player 1 gets -2. The player must be a valid
// index into the totals.
std::int32_t MegamixBattleCompositeSequence::PointsBehind(const MatchingScoreCollector::Commit& commit,
                                                          std::int32_t player) const {
    std::int32_t highest = 0;
    for (const std::int32_t other : m_players) {
        if (other != player && other >= 0 && other < MatchingScoreCollector::kMaxPlayers)
            highest = std::max(highest, commit.totalPoints[static_cast<std::size_t>(other)]);
    }
    return highest - commit.totalPoints[static_cast<std::size_t>(player)];
}

// The player whose result sets the bots' target: the first of m_players that no bot plays in this
// turn. It does not depend on which cabinet asks, except in the fallback to the own player.
std::int32_t MegamixBattleCompositeSequence::AimedAt(std::uint32_t turn) const {
    for (const std::int32_t player : m_players) {
        if (player >= 0 && player < MatchingScoreCollector::kMaxPlayers && !IsPlayedByBot(player, turn))
            return player;
    }
    return static_cast<std::int32_t>(m_ownId);
}

// Called by the collector for each decided turn. It refills the gauge, clears the level display,
// records the bots' next target and puts the mirror back to its default.
void MegamixBattleCompositeSequence::OnCommit(const MatchingScoreCollector::Commit& commit) {
    const auto own = static_cast<std::size_t>(m_ownId);
    const std::int32_t behind = PointsBehind(commit, static_cast<std::int32_t>(m_ownId));
    // A player who trails charges faster: 2 points behind gives 2 * 0.15 + 1 = 1.3, while a leader
    // stays at 1.
    const float rate = static_cast<float>(std::max(behind, 0)) * kBehindRateStep + 1.0f;
    m_links.gauge->SetRate(rate);
    // The count is read inside the callback, so the collector must have counted this turn by then
    // for the last commit to be recognised as the end.
    const bool over = m_collector->GetDecidedTurns() >= static_cast<std::int32_t>(m_turns.GetEndSegment());
    if (!over) {
        // A score of 9500000 gives 9500000 * 3000 / 10000000 = 2850. The product is far beyond 32
        // bits, hence the 64-bit arithmetic.
        const std::int64_t charge = static_cast<std::int64_t>(commit.turnScores[own]) * kGaugePerTurn / kScaledMax;
        m_links.gauge->AddCharge(static_cast<float>(charge));
    }
    const MegamixSegment& current = m_chart->GetCurrentSegment();
    m_links.events->PushEvent(Event::KastroLevels{{}, current.start, current.end});
    m_links.events->PushEvent(Event::ExScoreDisplay{false});
    // The gauge is the own player's, the bots' target the same on every cabinet.
    const auto turn = static_cast<std::uint32_t>(commit.turn);
    const std::int32_t aimedAt = AimedAt(turn);
    // Each point behind takes 0.1 percent off the target, and a lead adds nothing: 50 points
    // behind gives 0.95, which turns a score of 9000000 into about 8550000.
    const float factor =
        std::clamp(1.0f - kBehindTargetStep * static_cast<float>(PointsBehind(commit, aimedAt)), 0.0f, 1.0f);
    const auto& records = m_collector->GetRecords(aimedAt);
    const std::int32_t score = turn < records.size() ? records[turn].score : 0;
    // One entry is added for each commit, after the starting one at index 0, so the index is the
    // turn. TargetAfter and CreateBots rely on that. A score of 8200000 at 0.95 would fall to
    // 7790000 and is raised to the floor of 8000000.
    m_targetScores.push_back(std::max(static_cast<std::int32_t>(static_cast<float>(score) * factor), kTargetFloor));
    if (over)
        m_chatDeadline = NowSeconds() + kChatDelaySeconds;
    m_mirror = m_mirrorDefault;
    if (framework::ISubMonitorMegamixStagePage* page = FindPage())
        page->SetMirrorText(m_mirror ? Mirror::On : Mirror::Off, false);
    m_links.events->PushEvent(Event::MirrorChanged{m_mirror});
}

// Runs on each frame from the deadline on: takes one chat from the others, then sends at most one
// of its own.
void MegamixBattleCompositeSequence::RunChat() {
    for (const auto& [player, voice] : m_voices)
        voice->Update();
    if (auto message = m_links.link->ReceiveAs<MegamixChatMessage>(kMegamixChatMessage);
        message && message->player != static_cast<std::int32_t>(m_ownId)) {
        // Only another player of the battle, with an emotion that exists or none, is shown.
        if (m_players.contains(message->player) && message->emotion >= kNoEmotion && message->emotion <= kLastEmotion)
            ShowChat(*message);
        else
            zel_log_warning("MegamixBattle",
                            "A chat from player %d with emotion %d and stamp %d is left out, as only another player "
                            "of the battle, with an emotion of 0 to %d or none, is shown",
                            message->player, message->emotion, message->stamp, kLastEmotion);
    }
    std::optional<std::int8_t> emotion;
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        if (IOUtility::IsTriggered(kButtons[i]))
            emotion = static_cast<std::int8_t>(i);
    }
    std::optional<std::int16_t> stamp;
    const bool left = IOUtility::IsHeld(IOUtility::Switch::FxL);
    if (left || IOUtility::IsHeld(IOUtility::Switch::FxR)) {
        // Holding FxL picks palette 0, even with FxR held too, and FxR picks palette 1. Slots
        // count from 1, so BtA stands for slot 1. An empty slot reads as id 0 and sends no stamp.
        const auto palette = m_stamps.find(left ? 0 : 1);
        for (int k = 0; k < kStampsPerPalette && palette != m_stamps.end(); ++k) {
            const auto slot = palette->second.find(k + 1);
            const int id = slot == palette->second.end() ? 0 : slot->second.value_or(0);
            if (IOUtility::IsTriggered(kButtons[k]) && id > 0 && gamedata::GameData<ChatStampGameData>().GetStamp(id))
                stamp = static_cast<std::int16_t>(id);
        }
    }
    if (!stamp && !emotion)
        return;
    // A stamp wins over the emotion that the same button press has set. Dereferencing emotion
    // holds because the return above leaves at least one of the two set.
    const MegamixChatMessage message{static_cast<std::int16_t>(m_ownId), stamp ? std::int8_t{-1} : *emotion,
                                     stamp.value_or(0)};
    // The own chat is shown directly, since RunChat skips received messages that carry the own id.
    m_links.link->Send(kMegamixChatMessage, message);
    ShowChat(message);
}

void MegamixBattleCompositeSequence::ShowChat(const MegamixChatMessage& message) {
    const bool own = message.player == static_cast<std::int32_t>(m_ownId);
    if (message.emotion >= 0) {
        m_links.events->PushEvent(Event::Emotion{own, message.player, message.emotion});
        CtrlSound::Play(Sound::Bank::System, kChatSound);
    }
    if (message.stamp > 0) {
        m_links.events->PushEvent(Event::ChatStamp{own, message.player, StampKey{message.stamp}});
        if (const auto voice = m_voices.find(message.player); voice != m_voices.end())
            voice->second->Play(StampKey{message.stamp});
        CtrlSound::Play(Sound::Bank::System, kChatSound);
    }
}

}  // namespace Game
