/*
 * Builds, runs and tears down the standard result panel. LoadData loads packages and lays out
 * texts, PayRewards reads the play and applies its rewards once, and Create makes the layers and
 * leaves the state runner idle until Start. Update and Draw then run the parts frame by frame.
 * PrepareAsSecondary takes the place of Create for a view that starts hidden. The play's figures
 * in m_block, the rewards in m_rewards and the text slots in m_texts are shared by nearly every
 * step, so the first two must be filled before SetupLayers reads them.
 */
#include "scene/result/standard/standard_result_panel.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "assets/pictures/jacket_loader.h"
#include "assets/sound/sound_control.h"
#include "framework/test_mode.h"
#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/stage_rules.h"
#include "gamedata/text/translations.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "live2d/crew/crew_component_base.h"
#include "platform/config.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/math/random.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/result/rewards/result_block.h"
#include "scene/result/standard/play_result_view.h"
#include "scene/result/standard/player_panels_view.h"
#include "scene/result/standard/result_packages.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/credit_packages.h"
#include "ui/options/option_select.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace {

constexpr int kBetweenTracksOptions = 2;
constexpr std::uint32_t kOverlayKind = 4;
constexpr QZ2D::Priority kOverlayPriority = 30;
/// Its result layer, two above the base, lies before the panel's main layer.
constexpr QZ2D::Priority kAdventurePopupPriority = scene::kResultLayerPriority - 3;
constexpr QZ2D::Priority kZudaRozudPopupPriority = 34;
constexpr std::uint32_t kCountdownSeconds = 15;
constexpr char kBlocksStyle[] = "[f:12][sz:18]";
// The characters that the block count can show: its digits and the PCB after them.
constexpr char kBlocksFigures[] = "0123456789PCB";

bool IsCardPlayer() {
    return gamedata::GetPlayerInfo().hasCard;
}

constexpr int kCrewPriority = 44;
constexpr std::uint32_t kResultSceneNumber = 16;
/// Where a crew's figure would stand: behind the panels.
constexpr QZ2D::Priority kIllustrationPriorityOffset = kCrewPriority - scene::kResultLayerPriority;

/// The number of the crew's result illustration; 0 for none.
int GetResultIllustration(int crewId) {
    const CrewData* crew = GetCrewData(crewId, 0);
    return crew ? crew->resultIllustration : 0;
}

/// What the player's own skill panel shows.
CSkillPanelComponent::Params OwnSkill() {
    // Only the lowest bit of the skill type is passed on.
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    return {static_cast<std::uint32_t>(GetPlayerSkillLevel(player)), static_cast<std::uint32_t>(player.skillNameId),
            static_cast<std::uint32_t>(player.skillType & 1), std::nullopt};
}

// The option values 0 and 2 count as not inverted; any other value, such as 1, does.
bool InvertedTimingColours() {
    const int colours = GetPlayerOptionParam(gamedata::Param::EarlyColor, 0);
    return colours != 0 && colours != 2;
}

}  // namespace

CResultAllComponentCommon::CResultAllComponentCommon() : ResultPanelBase(true) {}

// Destroy can thus run a second time after an explicit call, so each of its steps must bear being
// repeated on parts already released.
CResultAllComponentCommon::~CResultAllComponentCommon() {
    Destroy();
}

// Reports success in any case. The crew's id is settled here, and SetupLayers and SetupCrew use
// the stored one, so the illustration loaded here belongs to the crew that is shown later.
bool CResultAllComponentCommon::LoadData() {
    ShutterLog::Printf("<ResultAllComponentCommon LoadData>");
    LoadPanelPackages(ui::GetResultPanelPackages());
    // The adventure pop-up's character, which the panel may show between tracks.
    const PawletAdventure::CharacterPackageIds adventure =
        PawletAdventure::GetCharacterPackageIds(PawletAdventure::GetSelectedCharacter());
    LoadPanelPackages(std::array{adventure.common, adventure.character});
    // Create offers the options in this app mode only, so their packages and pictures are loaded
    // for it alone.
    if (IsAppModeQXR()) {
        LoadPanelPackages(ui::GetResultPanelOptionPackages());
        COptionSelect::CreateTextureCache();
    }
    ShutterLog::Printf("VemFileLoad Fin");
    m_crewId = GetSelectedCrewId();
    GetCrewData(m_crewId, 0);
    // A crew without an illustration leaves m_illustration empty, and SetupCrew makes the moving
    // figure instead.
    if (const int illustration = GetResultIllustration(m_crewId))
        m_illustration =
            GraphicUtility::LoadIfsByPath(gamedata::GetResultIllustrationPackage(illustration), qz2d::kIfsGroupScene);
    ShutterLog::Printf("CrewComponent Load Fin");
    LayOutPanelTexts();
    ShutterLog::Printf("<ResultAllComponentCommon LoadData Fin>");
    return true;
}

// Without a last stage there are no names to lay out, but the figures that do not depend on a play
// still are.
void CResultAllComponentCommon::LayOutPanelTexts() {
    if (const StageRecord* stage = gamedata::GetStageResults().GetLastStage())
        scene::LayOutPlayerPanelTexts(*stage);
    CKelvanceComponent::LayOutFigures(CKelvanceComponent::Style::Small);
    FontEx::GetStaticFontSet().LayoutText(std::string(kBlocksStyle) + kBlocksFigures);
}

// Adds the player's own skill name first and then one for each partner of the last stage. The
// partners' names come from the same SkillOf that describes their panels.
void CResultAllComponentCommon::CollectSkillPanelNames(std::vector<std::string>& names) const {
    names.push_back(CSkillPanelComponent::NameOf(OwnSkill()));
    if (const StageRecord* stage = gamedata::GetStageResults().GetLastStage()) {
        for (const PartnerEntry& partner : stage->GetPartners())
            names.push_back(CSkillPanelComponent::NameOf(scene::ResultMemberWidgets::SkillOf(partner)));
    }
}

// The record passed in is the chart's as it stood before this play, since the result is read
// against it. m_sCritical must be set before the EX score view, which depends on it.
void CResultAllComponentCommon::LoadPlayResult(const StageRecord& stage, const ChartRecord& before) {
    m_musicId = stage.musicId;
    m_block = scene::ReadResultBlock(stage, before);
    m_sCritical = stage.sCriticalMode;
    // The EX skill analyzer gauge shows EX scores whatever the option says. Otherwise both
    // m_sCritical and the display option at 1 are needed.
    m_exScoreView = stage.display.gaugeType == gamedata::GaugeType::ExSkillAnalyzer ||
                    (m_sCritical && GetExScoreDisplayOption() == 1);
}

// Create calls this too, so it may run ahead of Create or not at all. The flag lets the rewards be
// applied once. The stage is tested first, so a call without a stage does not use up the flag.
void CResultAllComponentCommon::PayRewards() {
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (!stage || std::exchange(m_rewardsPaid, true))
        return;
    // Copied before ApplyTrackRewards runs, so that the result and the rewards are worked out from
    // the same earlier record.
    const ChartRecord before = scene::GetStageChartRecord(*stage);
    LoadPlayResult(*stage, before);
    m_rewards = scene::ApplyTrackRewards(*stage, before);
}

// Having no stage is not an error: it returns true with nothing built and the runner not started.
// The other methods therefore test for the main layer and the optional parts.
bool CResultAllComponentCommon::Create() {
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (!stage)
        return true;
    PayRewards();
    // The gains must be known before SetupLayers, which takes them off the player's energy so that
    // the gauges open at their value from before the track.
    m_blasterPending = m_rewards.blasterGain;
    m_exTrackPending = m_rewards.exTrackGain;
    SetupLayers(*stage);
    SetupOverlay();
    m_bonusDisplay.SetBonusList(scene::kBonusPriority, m_rewards.bonus);
    if (QZ2D::CLayerBase* main = GetMainLayer()) {
        main->SetClipVisible("others_usr/switch_result_type_usr", false);
        m_bonusDisplay.SetMoreSigns(*main);
    }
    m_unlockWindow.Initialize(0);
    m_zudaRozudPopup = MakeZudaRozudPopUp(*stage, kZudaRozudPopupPriority);
    const gamedata::GameMode mode = CurrentGameMode();
    // The index of the track just played, the last one counted.
    const int stageIndex = gamedata::GetStageResults().GetStageCount() - 1;
    // Options are offered where another track may follow: in premium time, and in the skill
    // analyzer as long as the track was not of the final stage type.
    if (IsAppModeQXR() &&
        (mode == gamedata::GameMode::PremiumTime ||
         (mode == gamedata::GameMode::SkillAnalyzer && GetStageType(stageIndex) != gamedata::StageType::Final))) {
        m_optionSelect = std::make_unique<COptionSelect>(nullptr, kBetweenTracksOptions);
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
            overlay->SetOperationLabel("operation_03");
    }
    SetupCrew();
    // The panel waits in the idle state; Start moves it on.
    m_runner.Start(this, &CResultAllComponentCommon::StateFuncIdle);
    return true;
}

// Reads the grade from m_block and the illustration's layer from m_layers, so it comes after
// LoadPlayResult and SetupLayers.
void CResultAllComponentCommon::SetupCrew() {
    if (GetResultIllustration(m_crewId)) {
        // A crew with an illustration shows it in place of its moving figure.
        QZ2D::CLayerBase* layer = GetIllustrationLayer();
        QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip("result_chara_usr") : nullptr;
        // Without the loaded file the layer still plays, with the picture that its layout holds.
        if (m_illustration && clip)
            clip->SetTextureFromFileData(*m_illustration, "chara_illust");
        if (layer)
            layer->Play(true);
        return;
    }
    // There may be no figure for the crew, so later uses of m_crew test it first.
    m_crew = live2d::ObtainCrewComponent(m_crewId);
    if (!m_crew)
        return;
    m_crew->SetCrew(static_cast<std::uint32_t>(m_crewId), kResultSceneNumber);
    m_crew->Create(kCrewPriority, 0, 0);
    m_crew->SetPriority(kCrewPriority);
    m_crew->SetVisible(true);
    m_crew->SetPositionForResult();
    m_crew->PlayResultForGrade(m_block.grade);
}

// Used in place of Create when the panel is the hidden second view. It pays no rewards and makes
// no overlay, bonus list, unlock window or pop-up, so the caller has to supply the chart's earlier
// record.
void CResultAllComponentCommon::PrepareAsSecondary(const ChartRecord& before) {
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (!stage)
        return;
    LoadPlayResult(*stage, before);
    // With no rewards applied here, the current totals serve as the starting values that
    // SetupLayers shows.
    m_rewards.kelvanceBefore = gamedata::GetPlayerInfo().kelvanceTotal;
    m_rewards.blocksBefore = gamedata::GetPlayerInfo().gamecoinBlock;
    // Made out of sight, its skill panels draw their names in the frames after this one.
    m_skillPanel.nameWhenNeeded = true;
    m_memberWidgets.skillNamesWhenNeeded = true;
    SetupLayers(*stage);
    if (QZ2D::CLayerBase* main = GetMainLayer())
        main->SetClipVisible("others_usr/switch_result_type_usr", true);
    SetupCrew();
    // The runner starts idle and goes straight to the operation state below, without the opening
    // that Start leads to.
    m_runner.Start(this, &CResultAllComponentCommon::StateFuncIdle);
    RestartMainLayer();
    m_secondView = true;
    m_runner.ChangeState(&CResultAllComponentCommon::StateFuncOperation);
    // Comes after RestartMainLayer, which shows the texts again if m_alpha is still above one
    // half.
    SetVisible(false);
    m_alpha = 0;
    if (QZ2D::CLayerBase* main = GetMainLayer())
        main->SetColorMulPercent(0, 1, 1, 1);
    // Reads m_alpha, so it must follow the line that sets it to 0.
    FadeFigure();
}

void CResultAllComponentCommon::FadeFigure() {
    // Behind a battle's panel the navigator and the grade's shine go with this view, or they would show through.
    const int percent = static_cast<int>(m_alpha * 100);
    for (QZ2D::CLayerBase* layer : {GetShineLayer(), GetIllustrationLayer()}) {
        if (layer)
            layer->SetColorMulPercent(percent, 1, 1, 1);
    }
    // The figure is not faded by degrees: it stays fully visible until m_alpha reaches 0. The two
    // layers above follow the percentage, 25 for an alpha of 0.25.
    if (m_crew)
        m_crew->SetVisible(m_alpha > 0);
}

// Only builds the pop-up. Update starts it once nothing else covers its place.
void CResultAllComponentCommon::ShowAdventurePopup() {
    const PawletAdventure::FoodBonus& food = PawletAdventure::GetFoodBonus();
    std::vector<scene::AdventureBonusLine> lines;
    int track = 0;
    for (const PawletAdventure::FoodBonusEntry& entry : food.GetTrackLabels()) {
        lines.push_back({std::string(gamedata::TranslateText(entry.GetLabel())), entry.value});
        track += entry.value;
    }
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    m_adventurePopup = std::make_unique<PawletAdventureResultPopUp>();
    // The total already contains the labelled values, so they are taken off to avoid counting them
    // twice: a total of 120 with lines of 30 and 20 leaves 70. The flag after the lines tells
    // whether anyone, online or local, played along.
    m_adventurePopup->Create(kAdventurePopupPriority, food.GetTracksTotal() - track, std::move(lines),
                             stage && CountOnlineMembers(*stage) + CountLocalMembers(*stage) > 0, false);
    m_adventurePopupStarted = false;
}

// Expects m_block, the rewards' earlier values, the pending gains and the crew's id to be set. The
// texts are hidden at the end, and SetTextsShown brings them in later.
void CResultAllComponentCommon::SetupLayers(const StageRecord& stage) {
    const std::string_view shine = scene::GetShineSymbol(m_block.grade);
    // An absent shine or illustration keeps its row with no package, so that the row behind it
    // does not move up. The illustration's offset is 44 - 42 = 2, which puts it at the priority of
    // the moving figure.
    const CLayerSet::Row rows[] = {
        {scene::kResultPackage, "result_all_default"},
        {shine.empty() ? CLayerSet::kNoPackage : scene::kResultPackage, shine},
        {GetResultIllustration(m_crewId) == 0 ? CLayerSet::kNoPackage : scene::kResultPackage, "result_crew",
         kIllustrationPriorityOffset},
        {}};
    m_layers.Create(rows, scene::kResultLayerPriority);
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main)
        return;
    // At rate 0 the layer is playing but stands still on its frame until RestartMainLayer restores
    // the rate.
    main->SetPlayRate(0.0f);
    main->Play(true);
    if (QZ2D::CLayerBase* shineLayer = GetShineLayer()) {
        // The shine is held back here, with its clip already matched to the clear type: above 1
        // counts as complete, anything else as a crash.
        shineLayer->Stop(false);
        GraphicUtility::SetClipSymbol(shineLayer, "shining_clear_type_usr", scene::kResultPackage,
                                      m_block.clearType > 1 ? "shining_track_complete" : "shining_track_crash");
    }

    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const bool testMode = framework::GetTestModeState().active;
    const int operation = static_cast<int>(gamedata::GetOperationMode());
    // The view refers to the layer, texts, stage and block but copies the three flags. Update
    // therefore makes a new view when the EX score flag changes.
    const scene::PlayResultView view{
        *main, m_texts, stage, m_block, m_sCritical, m_exScoreView, InvertedTimingColours()};
    view.SetupPremiumTimeIcons();

    m_texts[ResultText::kBlocks].SetupOnClip(main, "player_usr/pcb_text_usr", scene::kResultTextPriority);
    m_texts[ResultText::kBlocks].SetAlign(TextAlign::kRight | TextAlign::kMiddle);
    // The count from before the rewards, as the panel opens with the old values.
    m_texts[ResultText::kBlocks].SetTextF("%s%dPCB", kBlocksStyle, static_cast<int>(m_rewards.blocksBefore));

    const gamedata::GameMode mode = CurrentGameMode();
    const bool limitedMode = mode == gamedata::GameMode::SkillAnalyzer || mode == gamedata::GameMode::Blaster;
    // A card player sees the blaster gauge except in the skill analyzer and blaster modes. Test
    // mode shows it regardless.
    m_blasterShown = (IsCardPlayer() && !limitedMode) || testMode;
    main->SetClipVisible("player_usr/blaster_gauge_usr", m_blasterShown);
    // The pass marks lie with the gauge, so they need both the gauge shown and the pass enabled.
    main->SetClipVisible("player_usr/bpass_ef_usr", m_blasterShown && player.blasterPassEnable);
    main->SetClipVisible("player_usr/bpass_usr", m_blasterShown && player.blasterPassEnable);
    if (m_blasterShown) {
        // Operation mode 2 shows an empty gauge. The clamp below then matters, since the pending
        // gain is still subtracted: an energy of 5200 with a gain of 300 opens at 4900, shown as
        // 49.0, and 0 stays 0.
        const int energy = operation == 2 ? 0 : static_cast<int>(player.blasterEnergy);
        m_blasterValue = std::max(0, energy - m_blasterPending);
        GraphicUtility::SetClipSymbol(main, "player_usr/blaster_gauge_usr/blaster_gauge_usr", scene::kGaugePackage,
                                      "gauge_blaster");
        BindGaugePercent(ResultText::kBlasterPercent, "player_usr/blaster_gauge_usr/blaster_gauge_usr");
    }
    // Unlike the blaster gauge, this one does not depend on the game mode.
    m_exTrackShown = IsCardPlayer() || testMode;
    main->SetClipVisible("player_usr/ex_gauge_usr", m_exTrackShown);
    if (m_exTrackShown) {
        // The energy and its gain are whole percents here, while the gauge counts in hundredths:
        // 45 with a gain of 5 opens at 4000, shown as 40.0.
        m_exTrackValue = std::max(0, static_cast<int>(player.extrackEnergy) - m_exTrackPending) * 100;
        GraphicUtility::SetClipSymbol(main, "player_usr/ex_gauge_usr/ex_gauge", scene::kGaugePackage, "gauge_extrack");
        BindGaugePercent(ResultText::kExTrackPercent, "player_usr/ex_gauge_usr/ex_gauge");
    }

    view.SetupMusicInfo();
    view.SetupPlayResult();
    const scene::PlayerPanelsView players{*main, m_texts, stage, m_memberWidgets};
    players.SetupPlayerData();
    players.SetupMatchingMembers();
    SetupPlayerWidgets(stage);
    // Makes the next Update skip drawing a skill name, so that this work does not fall on the
    // frame that follows the building of the layers.
    m_skillNamesHeld = true;
    // The texts come in with the panel.
    SetTextsShown(false);
}

// Uses the main layer without testing it, so it may be called only once SetupLayers has found one.
void CResultAllComponentCommon::SetupPlayerWidgets(const StageRecord& stage) {
    QZ2D::CLayerBase* main = GetMainLayer();
    const std::string base = "player_usr/player_data_usr";
    if (!main->GetMovieClip(base))
        return;
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    m_appealCard.emplace(main, base + "/appeal_card_usr", true, false);
    // A card id that the catalogue does not know falls back to the default card.
    const bool known = gamedata::GameData<CAppealCardInfoGameData>().FindCard(player.appealId) != nullptr;
    m_appealCard->appealCardId = known ? player.appealId : AppealCardView::kDefaultCard;
    m_appealCard->UpdateTitle(stage.display.creatorItemMask);
    m_skillPanel.Create(main, base + "/skill_usr", false, OwnSkill());
    // Starts from the total before the rewards, like the block count.
    m_kelvance = std::make_unique<CKelvanceComponent>();
    m_kelvance->Create(main, base + "/kelvance_usr", scene::kResultTextPriority, CKelvanceComponent::Style::Small,
                       static_cast<int>(m_rewards.kelvanceBefore));
}

// The one switch for texts and widgets. The flags kept here are read by Draw and by the widgets
// themselves.
void CResultAllComponentCommon::SetTextsShown(bool shown) {
    for (CULKazariFontMcOff& text : m_texts)
        text.SetVisible(shown);
    // The rating and the skill level are drawn over the layers: they come with the texts, not over a shine's veil.
    m_widgetsShown = shown;
    // Names still pending are drawn at once when the texts appear, since a panel must not be shown
    // without its name. When hiding, they stay pending and Update draws them one by one.
    while (shown && DrawPendingSkillName()) {
    }
    m_skillPanel.visible = shown;
    m_memberWidgets.shown = shown;
    // Comes after the loop over all texts, so that hidden locations stay hidden even though the
    // loop has just shown them.
    for (const int slot :
         {static_cast<int>(ResultText::kPlayerLocation), ResultText::MemberSlot(0, ResultText::kMemberLocation),
          ResultText::MemberSlot(1, ResultText::kMemberLocation),
          ResultText::MemberSlot(2, ResultText::kMemberLocation)})
        m_texts[slot].SetVisible(shown && !m_locationsHidden);
}

// The timer runs in premium-time mode while the shared countdown has time left, and counts seconds
// otherwise. The operation guide is prepared but kept invisible.
void CResultAllComponentCommon::SetupOverlay() {
    const Countdown& premium = GetSharedCountdown();
    const auto timer =
        premium.HasTimeLeft() ? CmnSysOverlay::TimerMode::PremiumTime : CmnSysOverlay::TimerMode::Seconds;
    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, timer, kOverlayPriority);
    overlay.SetTitleVisible(false);
    overlay.SetOperation("operation_result");
    overlay.SetOperationLabel("operation_01");
    overlay.SetOperationVisible(false);
    overlay.SetupTimer(kCountdownSeconds, gamedata::IsNormalOperation());
}

// Undoes the standstill from SetupLayers and plays the panel from its first frame. The texts
// return only if the view is more than half faded in, so a hidden second view does not show them.
void CResultAllComponentCommon::RestartMainLayer() {
    if (QZ2D::CLayerBase* main = GetMainLayer()) {
        // The nested clips keep the frames that the values gave them.
        main->SetFrame(0, false, true);
        main->SetPlayRate(1.0f);
        main->Play(true);
    }
    m_memberWidgets.ReplayRanks();
    SetTextsShown(m_alpha > 0.5f);
}

void CResultAllComponentCommon::Start() {
    m_runner.ChangeState(&CResultAllComponentCommon::StateFuncStart);
    ReadNextStageJacketAhead();
}

// The texts and widgets are bound to clips of the layers, so they are dropped before m_layers is
// released. The crew and kelvance components get their Release before their pointers are reset.
void CResultAllComponentCommon::Destroy() {
    ShutterLog::Printf("<ResultAllComponentCommon Destroy Start>");
    CmnSysOverlay::Destroy();
    m_unlockWindow.Release();
    m_zudaRozudPopup.reset();
    m_bonusDisplay.Release();
    m_appealCard.reset();
    m_memberWidgets.Release();
    // The option pictures were loaded with the panel's data, whether or not the options were offered after it.
    m_optionSelect.reset();
    COptionSelect::ReleaseTextureCache();
    if (m_kelvance)
        m_kelvance->Release();
    m_kelvance.reset();
    if (m_crew)
        m_crew->Release();
    m_crew.reset();
    m_texts = {};
    m_layers.Release();
    // Jackets are released only while the stage loading is empty; ReleaseAll would otherwise also
    // drop one wanted for a coming track.
    if (ui::GetStageLoading().GetState() == CStageLoading::State::Empty)
        CIndividualJacketLoader::GetInstance().ReleaseAll();
    ShutterLog::Printf("<ResultAllComponentCommon Destroy Fin>");
}

// Draws at most one name a call, the player's own before the members', and returns whether there
// was one. SetTextsShown relies on the false at the end to leave its loop.
bool CResultAllComponentCommon::DrawPendingSkillName() {
    if (!m_skillPanel.IsNamePending())
        return m_memberWidgets.DrawPendingSkillName();
    m_skillPanel.DrawPendingName();
    return true;
}

// The state runs first, so the parts below are updated with what it changed in the same frame.
void CResultAllComponentCommon::Update() {
    m_runner.Update();
    // One name a frame spreads the cost of drawing them. The exchange clears the hold, so it skips
    // a single frame.
    if (!std::exchange(m_skillNamesHeld, false))
        DrawPendingSkillName();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    m_bonusDisplay.UpdateDisplay();
    if (m_zudaRozudPopup)
        m_zudaRozudPopup->Update();
    m_unlockWindow.Update();
    if (m_crew) {
        m_crew->PreUpdate();
        m_crew->Update();
    }
    if (m_appealCard)
        m_appealCard->Update();
    m_skillPanel.Update();
    if (m_kelvance)
        m_kelvance->Update();
    m_memberWidgets.Update();
    if (m_optionSelect)
        m_optionSelect->Update();
    if (m_adventurePopup) {
        const QZ2D::CLayerBase* main = GetMainLayer();
        // It would lie partly under the Zuda Rozud pop-up, and over the veil of a new grade's shine: it waits until
        // both have gone.
        const bool clear = (!m_zudaRozudPopup || m_zudaRozudPopup->IsDone()) && !IsBeforePanel();
        // Started once, when the way is clear and the main layer has passed its opening. Without a
        // main layer there is no opening to wait for.
        if (!m_adventurePopupStarted && clear && (!main || main->IsPastLabel("loop"))) {
            m_adventurePopup->Start();
            m_adventurePopupStarted = true;
        }
        m_adventurePopup->Update();
    }
    for (CULKazariFontMcOff& text : m_texts)
        text.Update();
    // Toggles the locations and applies the change at once. The player name's visibility stands
    // for whether the texts are shown, as hiding the locations never touches that slot.
    if (IOUtility::IsTenKeyTriggered(10)) {
        m_locationsHidden = !m_locationsHidden;
        SetTextsShown(m_texts[ResultText::kPlayerName].IsVisible());
    }
    // Worked out again every frame, because the display option can change while the panel is up. A
    // negative EX score rules the view out.
    const bool exView =
        m_block.exScore >= 0 &&
        (gamedata::GetStageResults().GetLastStage() &&
         (gamedata::GetStageResults().GetLastStage()->display.gaugeType == gamedata::GaugeType::ExSkillAnalyzer ||
          (m_sCritical && GetExScoreDisplayOption() == 1)));
    // The score list is rebuilt only when the answer changes. Without a main layer the old flag is
    // kept, so the change is still picked up once there is one.
    if (exView != m_exScoreView && GetMainLayer()) {
        m_exScoreView = exView;
        const scene::PlayResultView view{*GetMainLayer(),
                                         m_texts,
                                         *gamedata::GetStageResults().GetLastStage(),
                                         m_block,
                                         m_sCritical,
                                         m_exScoreView,
                                         InvertedTimingColours()};
        view.SetupScoreList();
    }
}

// The area is set only while the display is idle, so lines already running keep theirs.
void CResultAllComponentCommon::StartBonusLines() {
    m_bonusDisplay.SetVisible(true);
    if (QZ2D::CLayerBase* main = GetMainLayer(); main && m_bonusDisplay.IsIdle()) {
        const QZ2D::CMovieClip* area = main->GetMovieClip("others_usr/bonus_usr");
        m_bonusDisplay.SetDisplayArea(area, area);
    }
}

// Draws the parts in a fixed order. The kelvance component needs its own test of m_widgetsShown,
// as it is not one of the texts that SetTextsShown hides directly.
void CResultAllComponentCommon::Draw() {
    m_bonusDisplay.Draw();
    if (m_zudaRozudPopup)
        m_zudaRozudPopup->Draw();
    m_unlockWindow.Draw();
    if (m_crew)
        m_crew->Draw();
    if (m_kelvance && m_widgetsShown)
        m_kelvance->Draw();
    m_memberWidgets.Draw();
    if (m_optionSelect)
        m_optionSelect->Draw();
    // Hidden behind a battle's panel, the pop-up's counts would show through.
    if (m_adventurePopup && m_alpha > 0)
        m_adventurePopup->Draw();
    for (CULKazariFontMcOff& text : m_texts)
        text.Draw();
    DrawGauges();
}

// Reads the gauge values anew each frame, so whatever changes m_blasterValue or m_exTrackValue has
// nothing else to call.
void CResultAllComponentCommon::DrawGauges() {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main)
        return;
    // Values run from 0 to 10000 over the frames between the two labels and are rounded to the
    // nearest frame: 4950 over 60 frames makes 29.7, so frame 30. A negative result becomes 0.
    const auto place = [](QZ2D::CMovieClip* clip, int value) {
        if (!clip)
            return;
        const int span =
            static_cast<int>(clip->GetLabelFrame("100_per")) - static_cast<int>(clip->GetLabelFrame("0_per"));
        clip->SetFrame(static_cast<std::uint32_t>(std::max(0, static_cast<int>(value * 0.0001f * span + 0.5f))), false,
                       false);
    };
    if (m_blasterShown) {
        place(main->GetMovieClip("player_usr/blaster_gauge_usr/blaster_gauge_usr"), m_blasterValue);
        m_texts[ResultText::kBlasterPercent].SetText(scene::FormatEnergyPercentText(m_blasterValue));
    }
    if (m_exTrackShown) {
        place(main->GetMovieClip("player_usr/ex_gauge_usr/ex_gauge"), m_exTrackValue);
        m_texts[ResultText::kExTrackPercent].SetText(scene::FormatEnergyPercentText(m_exTrackValue));
    }
}

// The number's clip lies inside the gauge, so SetupLayers sets the gauge's symbol before calling
// this. DrawGauges supplies the text itself.
void CResultAllComponentCommon::BindGaugePercent(int slot, const std::string& gauge) {
    CULKazariFontMcOff& percent = m_texts[slot];
    percent.SetupOnClip(GetMainLayer(), gauge + "/percent_usr/num_usr", scene::kResultTextPriority);
    percent.SetAlign(TextAlign::kRight | TextAlign::kMiddle);
    percent.SetOffset(0, -3);
}
