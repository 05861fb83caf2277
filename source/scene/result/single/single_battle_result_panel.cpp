/*
 * Runs the result screen of a one-against-one battle. `LoadData` loads packages and reads ahead
 * what the player panels need, `Create` reads the battle, pays the track's rewards and builds the
 * layers hidden, and `Start` sets a chain of states going. The chain leads through music, panel
 * and banner, Kelvance, unlock window and the wait for the player to the synchronisation with the
 * peers and the hand-over. `Update` advances the chain by a frame, and `m_final` and `m_outcome`,
 * read once in `Create`, choose its branches. The layers may be missing, and the states are
 * written to go on without them.
 */
#include "scene/result/single/single_battle_result_panel.h"

#include <algorithm>
#include <array>
#include <random>

#include "assets/pictures/loose_pictures.h"
#include "assets/sound/sound_control.h"
#include "framework/data_error.h"
#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/peer/network_system.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/math/random.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "scene/result/panels/battle_panel_factory.h"
#include "scene/result/rewards/result_block.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_component.h"
#include "ui/overlays/system_overlay.h"

namespace {

namespace Bank = Sound::Bank;
using Outcome = CResultAllComponentSingleBattle::Outcome;

constexpr int kPackages[] = {368, 369, 355, 356};
constexpr int kPanelPackage = 368;
constexpr int kWindowPackage = 322;
constexpr QZ2D::Priority kPanelOffset = 39;
constexpr QZ2D::Priority kConnectOffset = 30;
constexpr QZ2D::Priority kBannerOffset = 34;
constexpr QZ2D::Priority kRisePriority = 34;
constexpr std::uint32_t kOverlayKind = 4;
constexpr QZ2D::Priority kOverlayPriority = 30;
constexpr std::uint32_t kResultSeconds = 15;
constexpr std::uint32_t kLoadingSeconds = 10;
constexpr int kSyncFrames = 7200;
// The value of a slot that is not taken. It also bounds the index into the matching table in
// `ReadPlayer`.
constexpr int kNoSlot = 5;
// Added or taken once per update, so a full fade takes 20 updates.
constexpr float kFadeStep = 0.05f;
constexpr int kBannerSoundDelay = 30;
constexpr int kResultMusic = 2;
constexpr int kEntrySound = 2;
constexpr int kConnectSound = 5;
constexpr int kConnectEndSound = 4;
constexpr int kBannerSound = 3;
constexpr gamedata::TextId kConnectText = gamedata::TextId::WaitingForOpponents;
constexpr std::size_t kTeamColourCount = 9;
constexpr char kLogCategory[] = "CResultAllComponentSingleBattle";

/// By team number; 0 is no colour.
constexpr std::array<std::uint32_t, kTeamColourCount> kTeamColours = {
    0xffffffff, 0xff0057b5, 0xffb8d6f5, 0xfffdcf18, 0xffc9c9c9, 0xff3c0091, 0xff700009, 0xffd80c18, 0xffff1d84};
constexpr QZ2D::ColorF kFirstSlotColour = QZ2D::MakeColorF(0.2078f, 0.9333f, 1.0f, 1.0f);
constexpr QZ2D::ColorF kOtherSlotColour = QZ2D::MakeColorF(1.0f, 0.1098f, 0.8118f, 1.0f);

// Indexed by track number, so there must be a clip for each index below `kTrackCount`.
constexpr const char* kTrackClips[] = {"info_track_usr/track_1_usr", "info_track_usr/track_2_usr",
                                       "info_track_usr/track_3_usr"};
constexpr const char* kLeftPanel = "info_player_usr/player_left_usr";
constexpr const char* kRightPanel = "info_player_usr/player_right_usr";

// After the panel, the end of a set goes through `Banner` and, if there are kinds to show,
// `Rankup`; a result within the set goes straight to `Leave`.
enum class ResultStep { Panel, Banner, Rankup, Leave };
enum class KelvanceStep { Rise, Done };
// `Alive` and `Sync` are entered only when a peer connection is open and another stage follows;
// otherwise `Window` leads directly to `WindowOut`.
enum class NextStep { Window, Alive, Sync, WindowOut, HandOver };

const char* BannerSymbol(Outcome outcome) {
    return outcome == Outcome::Win    ? "total_result_winner"
           : outcome == Outcome::Lose ? "total_result_lose"
                                      : "total_result_draw";
}

const char* VictoryMark(Outcome outcome) {
    return outcome == Outcome::Win ? "syouhai_win" : outcome == Outcome::Lose ? "syouhai_lose" : "syouhai_draw";
}

const char* OutcomeName(Outcome outcome) {
    return outcome == Outcome::Win ? "win" : outcome == Outcome::Lose ? "loss" : "draw";
}

Outcome Opposite(Outcome outcome) {
    return outcome == Outcome::Win ? Outcome::Lose : outcome == Outcome::Lose ? Outcome::Win : Outcome::Draw;
}

bool IsMatchingOpen() {
    const CNetworkSystem& peers = network::GetNetworkSystem();
    return peers.IsLocalActive() || peers.IsOnlineActive();
}

bool HasNextStage() {
    return GetBattleProgressData()->GetArenaProgress()->GetCurrentStageMusic().has_value();
}

// A slot without a result in this stage counts as 0, so a row can still be shown against an
// opponent who has none.
int StageScore(const FinishedStage& stage, int slot, bool exScore) {
    for (const StageResult& result : stage.results) {
        if (result.slot == slot)
            return exScore ? result.exScore : result.score;
    }
    return 0;
}

}  // namespace

CResultAllComponentSingleBattle::CResultAllComponentSingleBattle() : ResultPanelBase(false) {}

CResultAllComponentSingleBattle::~CResultAllComponentSingleBattle() {
    Destroy();
}

bool CResultAllComponentSingleBattle::LoadData() {
    ShutterLog::Printf("<ResultAllComponentSingleBattle LoadData>");
    // A package that fails to load is recorded as a data error, but loading goes on and the
    // function still returns true.
    for (const int id : kPackages) {
        if (!GraphicUtility::LoadIfs(id))
            framework::RecordDataError(framework::DataErrorKind::Graphic);
        ShutterLog::Printf("pid:%d", id);
    }
    // The players' crew icons and names, for the frame that makes their panels.
    ReadSlots();
    // The slots have just been read because `ReadPlayer` compares against `m_ownSlot`. The same
    // `ShowsPlayerPanels` test guards the later building of the panels, so nothing is read ahead
    // for panels that will not be made.
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (stage && ShowsPlayerPanels()) {
        for (const int slot : {m_ownSlot, m_rivalSlot}) {
            if (const auto player = ReadPlayer(slot, *stage)) {
                scene::BattlePlayerPanel::ReadCrewIconAhead(*player);
                scene::BattlePlayerPanel::LayOutName(*player);
            }
        }
    }
    ShutterLog::Printf("<ResultAllComponentSingleBattle LoadData Fin>");
    return true;
}

// Looks at the last finished stage alone, taking its `totalPoints` as the standing of the set.
// Totals of 2 against 1 give `Win`, and equal totals give `Draw`, as does an empty list. A side
// without a result counts as 0. When the rival slot is `kNoSlot`, a result from any slot but the
// own one is taken as the rival's.
CResultAllComponentSingleBattle::Outcome CResultAllComponentSingleBattle::DecideOutcome(
    std::span<const FinishedStage> stages, int ownSlot, int rivalSlot) {
    if (stages.empty())
        return Outcome::Draw;
    int own = 0;
    int rival = 0;
    for (const StageResult& result : stages.back().results) {
        if (result.slot == ownSlot)
            own = result.totalPoints;
        else if (result.slot == rivalSlot || rivalSlot == kNoSlot)
            rival = result.totalPoints;
    }
    return rival < own ? Outcome::Win : own < rival ? Outcome::Lose : Outcome::Draw;
}

QZ2D::ColorF CResultAllComponentSingleBattle::GetPanelColour(std::uint8_t first, std::uint8_t second, int slot) {
    // The first team wins over the second even when its number is beyond the table: 0 and 3 give
    // colour 3, while 12 and 3 give the slot colour, because the second is not tried again.
    std::size_t index = first != 0 ? first : second;
    // A team number beyond the table, which a peer may send, is no colour.
    if (index >= kTeamColourCount)
        index = 0;
    if (index == 0)
        return slot == 0 ? kFirstSlotColour : kOtherSlotColour;
    return QZ2D::MakeColorFromARGB(kTeamColours[index]);
}

void CResultAllComponentSingleBattle::ReadSlots() {
    const auto battle = GetBattleProgressData();
    m_ownSlot = battle->GetOwnSlot();
    // With several other slots the last one stays as the rival. With none, `m_rivalSlot` keeps the
    // value it had.
    for (const int slot : battle->GetSlots()) {
        if (slot != m_ownSlot)
            m_rivalSlot = slot;
    }
}

void CResultAllComponentSingleBattle::ReadBattle() {
    ReadSlots();
    const auto battle = GetBattleProgressData();
    const auto arena = battle->GetArenaProgress();
    // The set is over when the arena has no music for a current stage. This picks the title, the
    // victory marks, the voices and whether the banner is shown.
    m_final = !arena->GetCurrentStageMusicData().has_value();
    // Has to be known before the track rows are set up, since it decides which of the two scores
    // they read and how many digits they show.
    m_exScore = gamedata::IsExScoreMatchMode(battle->GetKind());
    m_outcome = DecideOutcome(arena->GetFinishedStages(), m_ownSlot, m_rivalSlot);
    if (m_final)
        zel_log_info(kLogCategory, "the set ends in a %s", OutcomeName(m_outcome));
}

bool CResultAllComponentSingleBattle::Create() {
    ShutterLog::Printf("CResultAllComponentSingleBattle::Create");
    // Comes first because the banner's symbol in the rows below depends on the outcome.
    ReadBattle();
    const std::vector<CLayerSet::Row> rows{{kPanelPackage, "result_all_single", kPanelOffset},
                                           {kWindowPackage, "win_connect", kConnectOffset},
                                           {kPanelPackage, BannerSymbol(m_outcome), kBannerOffset}};
    m_layers.Create(rows, 0);
    if (QZ2D::CLayerBase* main = GetMainLayer()) {
        GraphicUtility::SetClipSymbol(main, kLeftPanel, kPanelPackage, "player_single_left");
        GraphicUtility::SetClipSymbol(main, kRightPanel, kPanelPackage, "player_single_right");
        // The layers stay hidden after creation; `StateFuncResult` and `StateFuncNextStage` bring
        // them in when their turn comes.
        main->SetVisible(false);
    }
    if (QZ2D::CLayerBase* connect = GetConnectLayer())
        connect->SetVisible(false);
    if (QZ2D::CLayerBase* banner = GetBannerLayer())
        banner->SetVisible(false);
    if (const StageRecord* stage = gamedata::GetStageResults().GetLastStage()) {
        // A copy on purpose: `GetStageChartRecord` returns a reference, and the rewards below
        // write to the player's record. With a reference, the bonus would compare the play with
        // itself.
        const ChartRecord before = scene::GetStageChartRecord(*stage);
        // Read before the rewards are applied; its scores are used again in `StateFuncEnd`.
        m_block = scene::ReadResultBlock(*stage, before);
        // The record merge and the bonus are paid here, once; the standard panel behind only shows them.
        m_rewards = scene::ApplyBattleTrackRewards(*stage, before, true);
        SetupTrackRows();
        SetupPlayerPanels(*stage);
    }
    SetupColoursAndMarks();
    if (QZ2D::CLayerBase* main = GetMainLayer())
        GraphicUtility::SetClipSymbol(main, "title_usr", kPanelPackage, m_final ? "title_final" : "title_midterm");
    m_unlockWindow.Initialize(0);
    SetupOverlay();
    SetupBanner();
    SetSwitchable(false);
    // The runner waits in the idle state until `Start` moves it on, so building the panel and
    // showing it can happen at different times.
    m_runner.Start(this, &CResultAllComponentSingleBattle::StateFuncIdle);
    return true;
}

void CResultAllComponentSingleBattle::SetupTrackRows() {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main)
        return;
    const auto stages = GetBattleProgressData()->GetArenaProgress()->GetFinishedStages();
    const int played = gamedata::GetStageResults().GetStageCount();
    for (int track = 0; track < kTrackCount; ++track) {
        // Visibility follows the number of stages played, while the contents come from the arena's
        // finished stages. A track without a finished stage gets no row object.
        main->SetClipVisible(kTrackClips[track], track < played);
        if (track >= std::ssize(stages))
            continue;
        const FinishedStage& stage = stages[static_cast<std::size_t>(track)];
        const scene::BattleTrackRow::Play play{.musicId = stage.pick.musicId,
                                               .chart = stage.pick.chart,
                                               .leftScore = StageScore(stage, m_ownSlot, m_exScore),
                                               .rightScore = StageScore(stage, m_rivalSlot, m_exScore),
                                               .points = 1};
        zel_log_info(kLogCategory, "track %d: music %d chart %d, %d against %d", track + 1, play.musicId, play.chart,
                     play.leftScore, play.rightScore);
        // The row is set up in place, after it has been stored, so the texts it makes belong to
        // the stored object.
        m_rows.emplace_back(main, kTrackClips[track], play).Setup(m_exScore);
    }
}

bool CResultAllComponentSingleBattle::ShowsPlayerPanels() {
    return !GetBattleProgressData()->GetArenaProgress()->GetFinishedStages().empty();
}

// The own player comes from the local display data, the other one from the partners stored with
// the stage. Gives nothing when no partner has that slot, and the callers then leave that panel
// out. A player without a name appears as GUEST.
std::optional<scene::BattlePlayerPanel::Player> CResultAllComponentSingleBattle::ReadPlayer(
    int slot, const StageRecord& stage) const {
    if (slot == m_ownSlot) {
        const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
        return scene::BattlePlayerPanel::Player{.name = own.name.empty() ? "GUEST" : own.name,
                                                .crewId = own.crewId,
                                                .crewVariant = own.crewCostume,
                                                .appealCardId = own.appealCardId,
                                                .titleBits = own.creatorItemMask,
                                                .kelvance = static_cast<int>(gamedata::GetPlayerInfo().kelvanceTotal)};
    }
    const auto partners = stage.GetPartners();
    const auto found = std::ranges::find_if(
        partners, [&](const PartnerEntry& entry) { return static_cast<int>(entry.memberId) == slot; });
    if (found == partners.end())
        return std::nullopt;
    const gamedata::BattleMatching matching = GetBattleProgressData()->GetMatchingInfo();
    // The opponent counts as a computer when the slot is out of range or nobody joined it. The
    // range test stands first because the slot is the index for the second test.
    return scene::BattlePlayerPanel::Player{.name = found->display.name,
                                            .crewId = found->display.crewId,
                                            .crewVariant = found->display.crewCostume,
                                            .appealCardId = found->display.appealCardId,
                                            .titleBits = found->creatorItemMask,
                                            .kelvance = static_cast<int>(found->display.kelvance),
                                            .computer = slot >= kNoSlot || !matching[slot].joined};
}

void CResultAllComponentSingleBattle::SetupPlayerPanels(const StageRecord& stage) {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main || !ShowsPlayerPanels())
        return;
    // The own player is placed on the left whatever the slot number is.
    for (const auto& [slot, path] : {std::pair{m_ownSlot, kLeftPanel}, std::pair{m_rivalSlot, kRightPanel}}) {
        const std::optional<scene::BattlePlayerPanel::Player> player = ReadPlayer(slot, stage);
        if (!player)
            continue;
        auto panel = std::make_unique<scene::BattlePlayerPanel>(main, std::string(path) + "/player_usr", *player);
        panel->Build();
        // `m_ownPanel` only points at the panel; `m_panels` owns it. The panels are held through
        // `unique_ptr`, so the address stays valid when the list grows.
        if (slot == m_ownSlot)
            m_ownPanel = panel.get();
        m_panels.push_back(std::move(panel));
    }
}

void CResultAllComponentSingleBattle::SetupColoursAndMarks() {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main)
        return;
    const gamedata::BattleMatching matching = GetBattleProgressData()->GetMatchingInfo();
    for (const auto& [slot, path] : {std::pair{m_ownSlot, kLeftPanel}, std::pair{m_rivalSlot, kRightPanel}}) {
        // A slot outside the table falls back to index 0 so that the lookup stays within bounds.
        const gamedata::PlayerDisplayData& record = matching[slot < gamedata::kBattleSlotCount ? slot : 0].record;
        // The last argument keeps the two sides in different colours when neither has a team. With
        // own slot 0 the own side passes 0 and the rival 1; with own slot 3 the own side passes 3
        // and the rival 0. So exactly one side gets the first slot's colour.
        const QZ2D::ColorF colour =
            GetPanelColour(record.proTeamId, record.supportTeamId, slot == m_ownSlot ? m_ownSlot : m_ownSlot == 0);
        if (QZ2D::CMovieClip* clip = main->GetMovieClip(std::string(path) + "/color_bg_usr"))
            clip->SetColor(colour.a, colour.r, colour.g, colour.b);
    }
    const std::string leftMark = std::string(kLeftPanel) + "/victory_usr";
    const std::string rightMark = std::string(kRightPanel) + "/victory_usr";
    const auto stages = GetBattleProgressData()->GetArenaProgress()->GetFinishedStages();
    // Victory marks belong to the end of a set. During the set, or without results to judge by,
    // both are hidden.
    if (!m_final || stages.empty() || stages.back().results.empty()) {
        main->SetClipVisible(leftMark, false);
        main->SetClipVisible(rightMark, false);
        return;
    }
    main->SetClipTexture(leftMark, VictoryMark(m_outcome));
    // The outcome is stored from the own player's view, so the rival's mark is the reverse; a draw
    // stays a draw on both sides.
    main->SetClipTexture(rightMark, VictoryMark(Opposite(m_outcome)));
}

void CResultAllComponentSingleBattle::SetupOverlay() {
    // While the shared countdown still has time, the overlay's timer runs in the premium-time mode
    // instead of plain seconds.
    const auto timer =
        GetSharedCountdown().HasTimeLeft() ? CmnSysOverlay::TimerMode::PremiumTime : CmnSysOverlay::TimerMode::Seconds;
    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, timer, kOverlayPriority);
    overlay.SetTitleVisible(false);
    overlay.SetOperation("operation_result");
    overlay.SetOperationLabel("operation_03");
    overlay.SetupTimer(kResultSeconds, gamedata::IsNormalOperation(), true);
}

void CResultAllComponentSingleBattle::SetupBanner() {
    QZ2D::CLayerBase* banner = GetBannerLayer();
    if (!banner)
        return;
    m_bannerCard.emplace(banner, "apica_usr", true, false);
    const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
    // The id is set before the title is updated, and an id without a draw setting is replaced by
    // the default card.
    m_bannerCard->appealCardId =
        FindAppealCardDrawSetting(own.appealCardId) ? own.appealCardId : AppealCardView::kDefaultCard;
    m_bannerCard->UpdateTitle(own.creatorItemMask);
}

void CResultAllComponentSingleBattle::Destroy() {
    ShutterLog::Printf("<ResultAllComponentSingleBattle Destroy Start>");
    m_layers.Release();
    m_bannerName.reset();
    m_connectText.reset();
    CmnSysOverlay::Destroy();
    m_unlockWindow.Release();
    m_rankup.reset();
    m_rows.clear();
    // Cleared together with the panels it points into, so that `UpdateFade` cannot follow it to a
    // destroyed panel.
    m_ownPanel = nullptr;
    m_panels.clear();
    m_bannerCard.reset();
    ShutterLog::Printf("<ResultAllComponentSingleBattle Destroy Fin>");
}

void CResultAllComponentSingleBattle::SetSwitchable(bool switchable) {
    if (QZ2D::CLayerBase* main = GetMainLayer()) {
        main->SetClipVisible("switch_result_type_usr", switchable);
        // The hint's entry animation starts only on the change from off to on, so repeated calls
        // with true do not restart it.
        if (switchable && !m_switchable)
            if (QZ2D::CMovieClip* hint = main->GetMovieClip("switch_result_type_usr"))
                hint->SetFrameLabel("in", true, true);
    }
    m_switchable = switchable;
}

bool CResultAllComponentSingleBattle::IsPast(const QZ2D::CLayerBase* layer, std::string_view label) const {
    // A state that waited on a layer that is not there would never end.
    if (!layer) {
        ShutterLog::Printf("<ResultAllComponentSingleBattle no layer for %.*s>", static_cast<int>(label.size()),
                           label.data());
        return true;
    }
    return layer->IsPastLabel(label);
}

void CResultAllComponentSingleBattle::UpdateFade() {
    m_alpha = std::clamp(m_alpha + (m_visible ? kFadeStep : -kFadeStep), 0.0f, 1.0f);
    const int percent = static_cast<int>(m_alpha * 100 + 0.5f);
    QZ2D::CLayerBase* rise = m_ownPanel ? m_ownPanel->GetKelvance().GetEffectLayer() : nullptr;
    for (QZ2D::CLayerBase* layer : {GetMainLayer(), GetBannerLayer(), rise}) {
        if (layer)
            layer->SetColorMulPercent(percent, 1, 1, 1);
    }
}

void CResultAllComponentSingleBattle::Update() {
    // The state runs first, so what it creates or makes visible is already updated and faded in
    // the same frame.
    m_runner.Update();
    UpdateFade();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    for (scene::BattleTrackRow& row : m_rows)
        row.Update();
    for (auto& panel : m_panels)
        panel->Update();
    if (m_rankup)
        m_rankup->Update();
    for (auto* text : {m_bannerName.get(), m_connectText.get()}) {
        if (text)
            text->Update();
    }
    m_unlockWindow.Update();
    if (m_bannerCard)
        m_bannerCard->Update();
}

void CResultAllComponentSingleBattle::Draw() {
    // Before the first fade step and after a complete fade-out there is nothing to see, so the
    // texts and windows are not drawn at all.
    if (m_alpha <= 0)
        return;
    for (scene::BattleTrackRow& row : m_rows)
        row.Draw();
    for (auto& panel : m_panels)
        panel->Draw();
    if (m_rankup)
        m_rankup->Draw();
    for (auto* text : {m_bannerName.get(), m_connectText.get()}) {
        if (text)
            text->Draw();
    }
    m_unlockWindow.Draw();
}

void CResultAllComponentSingleBattle::Start() {
    m_runner.ChangeState(&CResultAllComponentSingleBattle::StateFuncBgm);
}

void CResultAllComponentSingleBattle::StateFuncBgm() {
    // Everything is stopped before the result music starts; the other way round the new music
    // would be silenced too. The state lasts a single frame.
    CtrlSound::StopAll();
    CtrlSound::SetVolume(Bank::MenuMusic, kResultMusic, CtrlSound::kFullVolume);
    CtrlSound::SetLevel(Bank::MenuMusic, kResultMusic, kMusicLevel);
    CtrlSound::Play(Bank::MenuMusic, kResultMusic, true);
    CtrlSound::Play(Bank::TransitionOut, kEntrySound);
    m_runner.ChangeState(&CResultAllComponentSingleBattle::StateFuncResult);
}

void CResultAllComponentSingleBattle::StateFuncResult() {
    // Set on every frame of this state; `UpdateFade` then raises the opacity over the following
    // frames.
    m_visible = true;
    QZ2D::CLayerBase* main = GetMainLayer();
    QZ2D::CLayerBase* banner = GetBannerLayer();
    auto& voices = CtrlSound::GetInstance().GetVoicePlayer();
    switch (m_runner.GetStep<ResultStep>()) {
        case ResultStep::Panel:
            if (m_runner.IsFirstFrameOfStep()) {
                ui::ShowLayerFrom(main, "in");
                if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
                    overlay->SetTimerVisible(true);
                    overlay->ShowTimer();
                }
                if (!m_final) {
                    // Each outcome has a pair of neighbouring voices, and a random number picks
                    // one of them: 1 or 2 for a win, 3 or 4 for a draw, 5 or 6 for a loss. At the
                    // end of the set the banner step speaks instead.
                    const int first = m_outcome == Outcome::Win ? 1 : m_outcome == Outcome::Draw ? 3 : 5;
                    voices.Play(assets::VoiceCategory::vo001_14_megamix,
                                first + (GetRandomEngine().Unit() > 0.5f ? 1 : 0));
                }
            }
            // With no main layer this holds at once, so the sequence moves on instead of stalling.
            if (IsPast(main, "in_end"))
                m_runner.ChangeStep(m_final ? ResultStep::Banner : ResultStep::Leave);
            break;
        case ResultStep::Banner:
            if (m_runner.IsFirstFrameOfStep()) {
                // The banner shows the own player's name and crew icon for a win and for a loss; a
                // draw has neither.
                if (banner && m_outcome != Outcome::Draw) {
                    const std::string& name = gamedata::GetPlayerInfo().name;
                    m_bannerName = std::make_unique<CULKazariFontMcOff>();
                    m_bannerName->SetupOnClip(banner, "name_usr", kBannerOffset);
                    m_bannerName->SetAlign(TextAlign::kCentered);
                    m_bannerName->SetOffset(0, -12);
                    m_bannerName->SetText("[f:11][sz:73]" + platform::EscapeMarkup(name.empty() ? "GUEST" : name));
                    const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
                    m_crewIcon = LoadCrewIconTexture(own.crewId, own.crewCostume);
                    if (m_crewIcon)
                        banner->SetTextureOfClipsNamed("crew_usr", m_crewIcon->GetBitmapInfo());
                }
                // A draw uses voice 7 of the same category as the interim voices, while a win and
                // a loss use 4 and 5 of the system category.
                if (m_outcome == Outcome::Draw)
                    voices.Play(assets::VoiceCategory::vo001_14_megamix, 7);
                else
                    voices.Play(assets::VoiceCategory::vo001_13_system, m_outcome == Outcome::Win ? 4 : 5);
                ui::ShowLayerFrom(banner, "in");
            }
            if (banner && banner->IsAtLabel("in", kBannerSoundDelay))
                CtrlSound::Play(Bank::Big, kBannerSound);
            if (IsPast(banner, "out_end")) {
                // The kinds are queued when the banner has left. The step changes in the same
                // frame, so the queue is filled once.
                for (const scene::RankupKind kind : scene::GetBattleRankupKinds(GetBattleProgressData()->GetKind()))
                    m_rankupKinds.push_back(kind);
                m_runner.ChangeStep(m_rankupKinds.empty() ? ResultStep::Leave : ResultStep::Rankup);
            }
            break;
        case ResultStep::Rankup:
            if (m_runner.IsFirstFrameOfStep()) {
                // One window per kind: the front of the queue is taken off and the new window
                // replaces the previous one.
                m_rankup = std::make_unique<CResultArenaRankupWindow>(m_rankupKinds.front());
                m_rankupKinds.pop_front();
                if (m_rankup->Initialize(kRisePriority))
                    m_rankup->Open();
                // The window opens with the next frame: until then it still reads as idle.
                break;
            }
            if (m_rankup->IsIdle()) {
                // Changing to `Rankup` again makes the next frame a first frame once more, which
                // is what opens the window for the next kind. An empty queue ends the loop.
                if (m_rankupKinds.empty())
                    m_runner.ChangeStep(ResultStep::Leave);
                else
                    m_runner.ChangeStep(ResultStep::Rankup);
            }
            break;
        case ResultStep::Leave:
            if (m_final && !HasNextStage())
                network::GetNetworkSystem().StartSync(kSyncFrames);
            if (voices.IsWaitOver(IOUtility::IsTriggered(IOUtility::Switch::Start)))
                m_runner.ChangeState(&CResultAllComponentSingleBattle::StateFuncKelvance);
            break;
    }
}

void CResultAllComponentSingleBattle::StateFuncKelvance() {
    switch (m_runner.GetStep<KelvanceStep>()) {
        case KelvanceStep::Rise: {
            // A set without finished stages has no panel to rise on.
            if (!m_ownPanel) {
                m_runner.ChangeStep(KelvanceStep::Done);
                break;
            }
            CKelvanceComponent& kelvance = m_ownPanel->GetKelvance();
            const int total = static_cast<int>(gamedata::GetPlayerInfo().kelvanceTotal);
            if (kelvance.shownValue >= total) {
                m_runner.ChangeStep(KelvanceStep::Done);
                break;
            }
            if (!kelvance.IsStarted())
                kelvance.SetValue(total, kRisePriority);
            if (kelvance.IsFinished())
                m_runner.ChangeStep(KelvanceStep::Done);
            break;
        }
        case KelvanceStep::Done: m_runner.ChangeState(&CResultAllComponentSingleBattle::StateFuncUnlock); break;
    }
}

void CResultAllComponentSingleBattle::StateFuncUnlock() {
    if (m_runner.IsFirstFrameOfState()) {
        // Returns right after opening so that the idle test is not made in the same frame, when
        // the window may still read as idle and would be skipped.
        m_unlockWindow.Open(m_rewards.unlocks);
        return;
    }
    if (m_unlockWindow.IsIdle())
        m_runner.ChangeState(&CResultAllComponentSingleBattle::StateFuncWait);
}

void CResultAllComponentSingleBattle::StateFuncWait() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (m_runner.IsFirstFrameOfState()) {
        // The timer was shown with the panel, but the player's time to leave is counted from here,
        // after the animations and windows.
        if (overlay)
            overlay->ResumeTimer();
        SetSwitchable(true);
    }
    // A Start press, an expired timer or a missing overlay ends the wait. Without the overlay
    // there is no timer that could run out, so the screen does not wait for one.
    const bool started = IOUtility::IsTriggered(IOUtility::Switch::Start) || !overlay || overlay->IsTimeUp();
    if (!IsPast(GetMainLayer(), "in_end") || !started)
        return;
    if (overlay)
        overlay->HoldTimer();
    // Switching is turned off before the connection window appears, so the hint is not left on
    // screen beneath it.
    SetSwitchable(false);
    m_runner.ChangeState(&CResultAllComponentSingleBattle::StateFuncNextStage);
}

void CResultAllComponentSingleBattle::StateFuncNextStage() {
    QZ2D::CLayerBase* connect = GetConnectLayer();
    CNetworkSystem& peers = network::GetNetworkSystem();
    // This function runs every frame, so the text is made once and kept; the null check is what
    // prevents a new one each time.
    if (connect && !m_connectText) {
        m_connectText = std::make_unique<CULKazariFontMcOff>();
        m_connectText->SetupOnClip(connect, "text_usr", kConnectOffset);
        m_connectText->SetAlign(TextAlign::kCentered);
    }
    if (m_connectText)
        m_connectText->SetText(GetLocalizedText(kConnectText));
    switch (m_runner.GetStep<NextStep>()) {
        case NextStep::Window:
            if (m_runner.IsFirstFrameOfStep()) {
                ui::ShowLayerFrom(connect, "in");
                CtrlSound::Play(Bank::TransitionIn, kConnectSound);
            }
            // The lamps go off and the branch is chosen once the window has fully come in. Without
            // open matching or a next stage there is nobody to wait for, and the window leaves
            // again at once.
            if (IsPast(connect, "in_end")) {
                IOUtility::GetButtonLamps().SetAll(IOUtility::LampMode::Off);
                m_runner.ChangeStep(IsMatchingOpen() && HasNextStage() ? NextStep::Alive : NextStep::WindowOut);
            }
            break;
        case NextStep::Alive:
            // The session is kept alive before the synchronisation starts. This step lasts one
            // frame, so the sync and the waiting sound are started once.
            if (peers.IsSessionActive())
                peers.RefreshKeepAlive();
            peers.StartSync(kSyncFrames);
            CtrlSound::Play(Bank::Loop, Sound::kWaitingHum, true);
            m_runner.ChangeStep(NextStep::Sync);
            break;
        case NextStep::Sync:
            // Waiting ends when the sync is done, but also when matching closes or the session is
            // lost, so an opponent who drops out does not hold the screen.
            if (!IsMatchingOpen() || !peers.IsSessionActive() || peers.IsSyncDone())
                m_runner.ChangeStep(NextStep::WindowOut);
            break;
        case NextStep::WindowOut:
            if (m_runner.IsFirstFrameOfStep()) {
                // Also reached directly from `Window`, where the hum was not started.
                CtrlSound::Stop(Bank::Loop, Sound::kWaitingHum);
                CtrlSound::Play(Bank::TransitionOut, kConnectEndSound);
                ui::PlayLayerFrom(connect, "out");
                // The jacket is requested while the window is still leaving, which gives the read
                // some time before the hand-over begins.
                m_handOver.ReadJacketAhead();
            }
            if (IsPast(connect, "out_end")) {
                if (connect)
                    connect->SetVisible(false);
                m_runner.ChangeStep(NextStep::HandOver);
            }
            break;
        case NextStep::HandOver:
            if (m_runner.IsFirstFrameOfStep())
                m_handOver.Begin(kResultMusic);
            // Polled every frame until it reports that it is done; the callback supplies the
            // number of seconds for loading.
            if (m_handOver.Update([] { return kLoadingSeconds; }))
                m_runner.ChangeState(&CResultAllComponentSingleBattle::StateFuncEnd);
            break;
    }
}

void CResultAllComponentSingleBattle::StateFuncEnd() {
    // Uses the scores captured in `Create`, so it does not depend on stage data that may have
    // changed by the time the panel ends.
    KeepOwnHiscore(m_block.score, m_block.exScore);
    CtrlSound::FadeOutAll();
    // Set last, after the scores are kept and the fade-out has been asked for.
    m_finished = true;
}

namespace scene {

// Has to run before a single-battle result is requested, since it registers the function that
// creates this panel for that mode. Each request makes a new panel.
void InstallSingleBattleResultPanel() {
    SetBattlePanelFactory(ResultMode::SingleBattle,
                          [](ResultMode) { return std::make_unique<CResultAllComponentSingleBattle>(); });
}

}  // namespace scene
