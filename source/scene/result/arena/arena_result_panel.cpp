/*
 * Shows the result of an arena match: the standings, the player's own summary and the windows
 * around them. Create reads the match first, then applies the stage's rewards, and then builds the
 * layers, whose choice depends on the place just read; it leaves the runner idle until Start.
 * Update and Draw then run over the same optional members, each tested for null, and m_alpha fades
 * the panel in or out as m_visible asks. The static helpers turn places, points and stars into
 * symbol names without touching the panel's state. Destroy drops the parts again and also runs
 * from the destructor.
 */
#include "scene/result/arena/arena_result_panel.h"

#include <algorithm>
#include <iterator>

#include "gamedata/battle/arena_progress.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/text/localized_text.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/math/random.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "scene/result/panels/battle_panel_factory.h"
#include "scene/result/rewards/result_block.h"
#include "ui/level_select/level_select.h"
#include "ui/overlays/system_overlay.h"

namespace {

constexpr int kPackages[] = {44, 45, 318, 319, 320, 191, 192, 36, 355, 356};
constexpr int kResultPackage = 44;
constexpr int kWindowPackage = 322;
constexpr int kStatusPackage = 352;
constexpr QZ2D::Priority kMainOffset = 39;
constexpr QZ2D::Priority kSummaryOffset = 40;
constexpr QZ2D::Priority kConnectOffset = 30;
constexpr QZ2D::Priority kStreakPriority = 39;
constexpr QZ2D::Priority kLevelSelectPriority = 31;
constexpr std::uint32_t kOverlayKind = 4;
constexpr QZ2D::Priority kOverlayPriority = 30;
constexpr std::uint32_t kResultSeconds = 15;
// The change in m_alpha per update, so a full fade takes about 20 updates (1 / 0.05).
constexpr float kFadeStep = 0.05f;
// A single win is not yet a streak; the display starts at two in a row.
constexpr int kMinStreakShown = 2;

/// Whether the stage just played was the set's last: no track is left to choose.
bool IsSetOver() {
    // Asks the match data afresh, which lets LoadData use it before ReadBattle has stored the
    // answer in m_final.
    return !GetBattleProgressData()->GetArenaProgress()->GetCurrentStageMusicData().has_value();
}

}  // namespace

CResultAllComponentArena::CResultAllComponentArena() : ResultPanelBase(true) {}

// Covers a panel that is dropped without a call to Destroy; the shared system overlay is ended
// with it.
CResultAllComponentArena::~CResultAllComponentArena() {
    Destroy();
}

bool CResultAllComponentArena::LoadData() {
    ShutterLog::Printf("<ResultAllComponentArena LoadData>");
    LoadPanelPackages(kPackages);
    // So that the scene's load makes the main screen's font texture as tall as the summary needs, and the frame that
    // shows it only draws.
    if (IsSetOver())
        LayOutOwnSummary();
    ShutterLog::Printf("<ResultAllComponentArena LoadData Fin>");
    return true;
}

// Applies no rewards itself: they are applied in Create, through ApplyBattleTrackRewards.
void CResultAllComponentArena::PayRewards() {
    ReadCrewIconsAhead();
}

int CResultAllComponentArena::ChooseVoice(int finishedStages, int ownPlace, float draw) {
    const bool upper = draw > 0.5f;
    if (finishedStages < 2)
        return upper ? 4 : 3;
    // Only a first place is a lead: a player missing from the standings is not.
    if (ownPlace != 1)
        return upper ? 6 : 5;
    return upper ? 2 : 1;
}

// A smaller place is a better one: moving from 3 to 1 gives the upward arrow.
const char* CResultAllComponentArena::ArrowSymbol(int place, int previousPlace) {
    return place == previousPlace ? "arena_arrow_equal" : place < previousPlace ? "arena_arrow_up" : "arena_arrow_down";
}

// Returns the figure that decides the match, then the other one, then the gap to the leader in the
// deciding figure. With totals of 9,800,000 for the leader and 9,650,000 for the entry the gap is
// 150,000; the leader's own row gives 0.
CResultAllComponentArena::Figures CResultAllComponentArena::RowFigures(const StageResult& entry,
                                                                       const StageResult& leader, bool exScored) {
    const auto main = [exScored](const StageResult& result) {
        return exScored ? result.totalExScore : result.totalScore;
    };
    return {main(entry), exScored ? entry.totalScore : entry.totalExScore, main(leader) - main(entry)};
}

const char* CResultAllComponentArena::PlaceTexture(int place) {
    constexpr const char* kNamedPlaces[] = {"arena_1st", "arena_2nd", "arena_3rd"};
    // Places count from 1 and the table from 0. Any place outside 1 to 3, 0 included, gets the
    // fourth texture, so the index stays in range.
    return place >= 1 && place <= static_cast<int>(std::size(kNamedPlaces)) ? kNamedPlaces[place - 1] : "arena_4th";
}

std::array<const char*, CResultAllComponentArena::kStarCount> CResultAllComponentArena::StarSymbols(int total,
                                                                                                    int gained) {
    std::array<const char*, kStarCount> symbols{};
    // The gained stars are the last ones of the total. With a total of 3 and 1 gained, stars 0 and
    // 1 are old, star 2 is new and the rest stay null, meaning no star. A total above kStarCount
    // fills the array and goes no further.
    for (int star = 0; star < kStarCount; ++star) {
        if (star < total)
            symbols[static_cast<std::size_t>(star)] = star < total - gained ? "star_old" : "star_new";
    }
    return symbols;
}

// A threshold of 0 means that there is no such border. Reaching a border exactly counts: 90
// points, a change of 10 and an upper threshold of 100 give the rank-up icon. The lower border is
// tested first and wins if both are met; null means that the rank stays.
const char* CResultAllComponentArena::RankChangeSymbol(int point, int change, int upThreshold, int downThreshold) {
    if (downThreshold != 0 && point + change <= downThreshold)
        return "icon_rank_down";
    if (upThreshold != 0 && point + change >= upThreshold)
        return "icon_rank_up";
    return nullptr;
}

// The final flag outweighs the count, so a set that ends after its third stage shows the final
// symbol and not round 3. Counts other than 2 and 3 fall back to round 1.
const char* CResultAllComponentArena::RoundSymbol(bool final, int finishedStages) {
    if (final)
        return "arena_roundfinal";
    return finishedStages == 3 ? "arena_round3" : finishedStages == 2 ? "arena_round2" : "arena_round1";
}

void CResultAllComponentArena::ReadBattle() {
    const auto battle = GetBattleProgressData();
    const auto arena = battle->GetArenaProgress();
    m_ownSlot = battle->GetOwnSlot();
    m_exScore = gamedata::IsExScoreMatchMode(battle->GetKind());
    m_ranked = gamedata::IsRatedMatchMode(battle->GetKind());
    // If the player's slot is not among the results, m_ownPlace keeps the value it had.
    for (const StageResult& result : arena->GetLastStageResults()) {
        if (result.slot == m_ownSlot) {
            m_ownPlace = result.place;
            break;
        }
    }
    m_final = IsSetOver();
    // Needs the own place from the loop above. The draw happens once here and the choice is
    // stored, so later readers of m_voice agree.
    m_voice = ChooseVoice(static_cast<int>(arena->GetFinishedStages().size()), m_ownPlace, GetRandomEngine().Unit());
}

bool CResultAllComponentArena::Create() {
    ShutterLog::Printf("CResultAllComponentArena::Create");
    // Must come first: SetupLayers picks the summary layout by m_ownPlace, and the overlay and the
    // streak depend on m_final and m_ranked.
    ReadBattle();
    if (const StageRecord* stage = gamedata::GetStageResults().GetLastStage()) {
        // The record merge, the bonus and the unlocks are paid here, once; the standard panel behind only shows them.
        m_rewards = scene::ApplyBattleTrackRewards(*stage, scene::GetStageChartRecord(*stage), true);
        m_kelvanceBefore = m_rewards.kelvanceBefore;
        // Compares the total from before the rewards with the player's current one, so it has to
        // follow the call that applies them. An unchanged total does not count as a rise.
        m_kelvanceUp = m_kelvanceBefore < gamedata::GetPlayerInfo().kelvanceTotal;
    }
    SetupLayers();
    m_runner.Start(this, &CResultAllComponentArena::StateFuncIdle);
    return true;
}

void CResultAllComponentArena::SetupLayers() {
    const std::vector<CLayerSet::Row> rows{
        {kResultPackage, "result_all_arena", kMainOffset},
        {kResultPackage, m_ownPlace == 1 ? "arena_totalresult_win" : "arena_totalresult_lose", kSummaryOffset},
        {kWindowPackage, "win_connect", kConnectOffset}};
    m_layers.Create(rows, 0);
    // The layers are held still after creation; any of them may be missing, hence the test.
    for (QZ2D::CLayerBase* layer : {GetMainLayer(), GetSummaryLayer(), GetConnectLayer()}) {
        if (layer)
            layer->Stop(false);
    }
    if (QZ2D::CLayerBase* summary = GetSummaryLayer()) {
        const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
        m_ownCard.emplace(summary, "apica_usr", true, false);
        // A card id that the catalogue doesn't know is not taken over, and the card keeps its
        // default one.
        if (gamedata::GameData<CAppealCardInfoGameData>().FindCard(own.appealCardId))
            m_ownCard->appealCardId = own.appealCardId;
        m_ownCard->UpdateTitle(own.creatorItemMask);
    }
    SetupOverlay();
    SetupOwnWinStreak();
    m_unlockWindow.Initialize(0);
    m_levelSelect = MusicSelectComponent::CreateLevelSelect(kLevelSelectPriority, nullptr);
    SwitchResultType(false);
    SetupPlayerRows();
    SetupRound();
}

void CResultAllComponentArena::SetupOverlay() {
    const auto timer =
        GetSharedCountdown().HasTimeLeft() ? CmnSysOverlay::TimerMode::PremiumTime : CmnSysOverlay::TimerMode::Seconds;
    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, timer, kOverlayPriority);
    overlay.SetTitleVisible(false);
    overlay.SetOperation("operation_result");
    // The operation guide shows only while another track is still to be chosen; after the last
    // stage it is hidden and gets no label.
    overlay.SetOperationVisible(!m_final);
    if (!m_final)
        overlay.SetOperationLabel("operation_03");
    overlay.SetupTimer(kResultSeconds, gamedata::IsNormalOperation(), true);
}

void CResultAllComponentArena::SetupOwnWinStreak() {
    QZ2D::CLayerBase* summary = GetSummaryLayer();
    // Before the set's last stage the streak clip is left untouched, neither shown nor hidden.
    if (!summary || !m_final)
        return;
    const int streak = static_cast<int>(gamedata::GetPlayerParam(gamedata::Param::WinStreak));
    // The streak needs a first place, a rated match and at least two wins; if one of them fails
    // the clip is hidden. A winner with a streak of 1 sees none.
    if (m_ownPlace != 1 || !m_ranked || streak < kMinStreakShown) {
        summary->SetClipVisible("win_status_usr", false);
        return;
    }
    // The symbol goes in first, since the text below is bound to a clip inside it.
    GraphicUtility::SetClipSymbol(summary, "win_status_usr", kStatusPackage, "win_status");
    summary->SetClipVisible("win_status_usr", true);
    m_ownWinStreak = MakeText(summary, "win_status_usr/text_usr", kStreakPriority, TextAlign::kCentered, -2,
                              gamedata::FormatLocalizedText(gamedata::TextId::WinStreak, {streak}));
}

// The caller owns the text. Update and Draw reach it only through the members they list, so a text
// kept elsewhere would neither move nor show.
std::unique_ptr<CULKazariFontMcOff> CResultAllComponentArena::MakeText(QZ2D::CLayerBase* layer, const std::string& clip,
                                                                       QZ2D::Priority priority, std::uint32_t align,
                                                                       float offsetY, const std::string& text) const {
    auto font = std::make_unique<CULKazariFontMcOff>();
    font->SetupOnClip(layer, clip, priority);
    font->SetAlign(align);
    font->SetOffset(0, offsetY);
    font->SetText(text);
    return font;
}

void CResultAllComponentArena::SwitchResultType(bool on) {
    if (QZ2D::CLayerBase* main = GetMainLayer()) {
        main->SetClipVisible("switch_result_type_usr", on);
        // Compares with the former state, which is why m_switchable is set last. The hint plays in
        // just on the change from off to on; repeated calls with true don't restart it.
        if (on && !m_switchable)
            if (QZ2D::CMovieClip* hint = main->GetMovieClip("switch_result_type_usr"))
                hint->SetFrameLabel("in", true, true);
    }
    m_switchable = on;
}

// A missing layer counts as past the label, so a state that waits for an animation goes on instead
// of waiting forever. The log line names the label by length, because a string_view need not end
// in a zero.
bool CResultAllComponentArena::IsPast(const QZ2D::CLayerBase* layer, std::string_view label) const {
    if (!layer) {
        ShutterLog::Printf("<ResultAllComponentArena no layer for %.*s>", static_cast<int>(label.size()), label.data());
        return true;
    }
    return layer->IsPastLabel(label);
}

// Releases the parts but leaves plain values such as m_ownPlace, m_final and m_alpha as they are.
void CResultAllComponentArena::Destroy() {
    ShutterLog::Printf("<ResultAllComponentArena Destroy Start>");
    m_layers.Release();
    for (RowTexts& texts : m_texts)
        texts = {};
    m_ownName.reset();
    m_ownTitle.reset();
    m_ownWinStreak.reset();
    m_connectText.reset();
    CmnSysOverlay::Destroy();
    m_unlockWindow.Release();
    m_rankup.reset();
    m_levelSelect.reset();
    if (m_ownKelvance)
        m_ownKelvance->Release();
    m_ownKelvance.reset();
    // Each effect is released before its row is cleared, because the assignment drops the pointer
    // to it.
    for (Row& row : m_rows) {
        if (row.kelvance)
            row.kelvance->Release();
        row = {};
    }
    m_ownCard.reset();
    m_crewIcons.clear();
    m_ownCrewIcon.reset();
    ShutterLog::Printf("<ResultAllComponentArena Destroy Fin>");
}

void CResultAllComponentArena::UpdateFade() {
    // The clamp lets this run on every update, at either end of the fade, without passing 0 or 1.
    m_alpha = std::clamp(m_alpha + (m_visible ? kFadeStep : -kFadeStep), 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest percent: a product of 34.9999 gives 35, where the bare cast
    // would give 34.
    const int percent = static_cast<int>(m_alpha * 100 + 0.5f);
    QZ2D::CLayerBase* ownRise = m_ownKelvance ? m_ownKelvance->GetEffectLayer() : nullptr;
    // The connect window's layer is not in this list, so it doesn't fade with the panel.
    for (QZ2D::CLayerBase* layer : {GetMainLayer(), GetSummaryLayer(), ownRise}) {
        if (layer)
            layer->SetColorMulPercent(percent, 1, 1, 1);
    }
}

void CResultAllComponentArena::Update() {
    // The state runs before the fade, so a change it makes to m_visible takes effect in the same
    // update.
    m_runner.Update();
    UpdateFade();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    m_unlockWindow.Update();
    if (m_ownKelvance)
        m_ownKelvance->Update();
    if (m_rankup)
        m_rankup->Update();
    if (m_levelSelect)
        m_levelSelect->Update();
    for (Row& row : m_rows) {
        if (row.kelvance)
            row.kelvance->Update();
        if (row.skill)
            row.skill->Update();
        if (row.rank) {
            // Draw doesn't call the rank, so this flag is what hides it once the panel has faded
            // out.
            row.rank->visible = m_alpha > 0;
            row.rank->Update();
        }
        if (row.card)
            row.card->Update();
    }
    if (m_ownCard)
        m_ownCard->Update();
    for (RowTexts& texts : m_texts) {
        // The same five texts are listed in Draw; a text added to RowTexts has to go into both
        // lists.
        for (auto* text : {texts.name.get(), texts.title.get(), texts.subScore.get(), texts.difference.get(),
                           texts.winStreak.get()}) {
            if (text)
                text->Update();
        }
    }
    for (auto* text : {m_ownName.get(), m_ownTitle.get(), m_ownWinStreak.get(), m_connectText.get()}) {
        if (text)
            text->Update();
    }
}

void CResultAllComponentArena::Draw() {
    // These four are drawn before the alpha test and so still show while the panel itself is faded
    // out.
    m_unlockWindow.Draw();
    if (m_rankup)
        m_rankup->Draw();
    if (m_levelSelect)
        m_levelSelect->Draw();
    if (m_connectText)
        m_connectText->Draw();
    // Hidden behind the standard view, the panel draws none of its texts.
    if (m_alpha <= 0)
        return;
    if (m_ownKelvance)
        m_ownKelvance->Draw();
    for (Row& row : m_rows) {
        if (row.kelvance)
            row.kelvance->Draw();
    }
    for (RowTexts& texts : m_texts) {
        for (auto* text : {texts.name.get(), texts.title.get(), texts.subScore.get(), texts.difference.get(),
                           texts.winStreak.get()}) {
            if (text)
                text->Draw();
        }
    }
    for (auto* text : {m_ownName.get(), m_ownTitle.get(), m_ownWinStreak.get()}) {
        if (text)
            text->Draw();
    }
}

// Takes the runner out of the idle state in which Create left it, so Create must have run before.
void CResultAllComponentArena::Start() {
    m_runner.ChangeState(&CResultAllComponentArena::StateFuncStart);
}

namespace scene {

void InstallArenaResultPanel() {
    // Has to run before an arena panel is asked for. The mode argument is ignored, as the factory
    // is registered for this one mode, and each call makes a new panel that belongs to the caller.
    SetBattlePanelFactory(ResultMode::Arena, [](ResultMode) { return std::make_unique<CResultAllComponentArena>(); });
}

}  // namespace scene
