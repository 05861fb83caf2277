/*
 * Builds what the scene hands to its components while it is set up, namely the list's parts, the
 * lane preview's callbacks and the texts on the layer rows, and holds small helpers that pass
 * values on to the list, its preview player and the sub monitor. The list has to exist before the
 * texts are set up, because the sort name comes from it. The callbacks share m_lanePreviewActive:
 * opening sets it, closing clears it.
 */
#include <algorithm>

#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/log.h"
#include "network/peer/network_system.h"
#include "platform/config.h"
#include "scene/music_select/model/static_tables.h"
#include "scene/music_select/music_info.h"
#include "scene/music_select/music_list.h"
#include "scene/music_select/music_panel.h"
#include "scene/music_select/music_select_scene.h"
#include "scene/music_select/scene_layout.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/options/option_select.h"
#include "ui/overlays/system_overlay.h"
#include "ui/preview/music_preview_player.h"

using namespace MusicSelectLayout;

namespace {

constexpr QZ2D::Priority kCategoryFont = 59;
constexpr QZ2D::Priority kCurrencyFont = 56;
constexpr float kCurrencyOffsetY = -4;
// The sound banks that fall silent when the lane preview opens.
constexpr std::uint32_t kLoopingBanks[] = {Sound::Bank::Preview, Sound::Bank::MenuMusic, Sound::Bank::ZudaRozud};

}  // namespace

bool CMusicSelectScene::IsBattleMode() const {
    return gamedata::IsBattleMode(CurrentGameMode());
}

// Ownership of the panels and the info display passes to the caller with the returned parts; the
// scene keeps only a plain pointer to the info display.
MusicSelectComponent::MusicListParts CMusicSelectScene::MakeMusicListParts() {
    MusicSelectComponent::MusicListParts parts;
    for (auto& slot : parts.panels) {
        auto panel = std::make_unique<MusicSelectComponent::CMusicPanel>();
        panel->Initialize(kPanelPriority);
        slot = std::move(panel);
    }
    auto info = std::make_unique<MusicSelectComponent::CMusicInfo2>();
    info->Create(GetRow(kRowMain));
    // This has to come before the move, after which the local pointer is empty.
    m_info = info.get();
    parts.info = std::move(info);
    return parts;
}

// The callbacks capture this scene, so they must not be called once it is gone.
MusicSelectComponent::CMusicSelectLanePreview::Callbacks CMusicSelectScene::MakeLanePreviewCallbacks() {
    MusicSelectComponent::CMusicSelectLanePreview::Callbacks callbacks;
    callbacks.mayOpen = [this] {
        // A peer's choice or a finished countdown refuses the preview in every app mode, before
        // the touch screen's settings are looked at.
        if (HasPeerChoice() || CmnSysOverlay::IsCountdownOver())
            return false;
        if (!IsAppModeWLK())
            return true;
        framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
        const bool pageAllows = subMonitor && subMonitor->GetSettingPage().IsLanePreviewAvailable() &&
                                subMonitor->GetSettingPage().IsLanePreviewOn();
        // In this mode the setting page must both offer the preview and have it switched on,
        // unless the option select is in use. That second way also works without a sub monitor.
        return pageAllows || (m_optionSelect && !m_optionSelect->IsIdle());
    };
    callbacks.isActive = [this] { return m_lanePreviewActive; };
    callbacks.onOpen = [this] {
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
            overlay->SetPriority(kOverlayPreviewPriority);
            overlay->SetOperationVisible(false);
        }
        for (const std::uint32_t bank : kLoopingBanks)
            CtrlSound::StopBank(static_cast<int>(bank));
        CtrlSound::GetInstance().GetBgmPlayer().Stop();
        // Both the list and its preview player may be absent, so each is tested before the running
        // preview is stopped.
        if (m_list)
            if (MusicPreviewPlayer* preview = m_list->GetPreview())
                preview->StopNow();
        m_lanePreviewActive = true;
        zel_log_info(kLogCategory, "the lane preview opens");
        // The page is told here too, because the preview can also open by way of the option select
        // while the page has it switched off.
        if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
            subMonitor->GetSettingPage().SetLanePreviewOn(true);
    };
    // Undoes onOpen: the overlay gets back its priority and its operation display, and the page is
    // told that the preview is off. No bank is started here; the music is left to the list, which
    // learns whether the folder is a Zuda Rozud one.
    callbacks.onClose = [this] {
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
            overlay->SetPriority(kOverlaySelectPriority);
            overlay->SetOperationVisible(true);
        }
        if (m_list)
            m_list->ResetMusic(IsZudaRozudFolder(), false);
        m_lanePreviewActive = false;
        if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
            subMonitor->GetSettingPage().SetLanePreviewOn(false);
    };
    return callbacks;
}

// Binds each text to its clip, then fills in the first values. A row that is missing only skips
// the binding of its texts; their values are set all the same. Needs m_list, which is used without
// a test, and both gauge flags, which must be decided before this runs.
void CMusicSelectScene::SetupTexts() {
    const qz2d::Marquee scrolling{};
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    if (QZ2D::CLayerBase* row = GetRow(kRowCategorySort)) {
        m_texts[kCategory1].SetupOnClip(row, "category_01_usr/text_usr", kCategoryFont, {}, vem::kWhite, false,
                                        scrolling);
        m_texts[kCategory2].SetupOnClip(row, "category_02_usr/text_usr", kCategoryFont, {}, vem::kWhite, false,
                                        scrolling);
        m_texts[kSortName].SetupOnClip(row, "sort_usr/text_usr", kCategoryFont);
    }
    if (QZ2D::CLayerBase* row = GetRow(kRowCurrency)) {
        m_texts[kPackets].SetupOnClip(row, "pcb_usr/num_usr", kCurrencyFont);
        m_texts[kBlocks].SetupOnClip(row, "le_usr/num_usr", kCurrencyFont);
        row->SetClipVisible("le_usr", false);
    }
    // Stands outside the test of the row, so that the text is hidden even when there is no row
    // whose clip could be hidden.
    m_texts[kBlocks].SetVisible(false);
    for (const Text text : {kPackets, kBlocks})
        m_texts[text].SetOffset(0, kCurrencyOffsetY);
    m_texts[kPackets].SetAlign(TextAlign::kRight | TextAlign::kMiddle);
    SetSortNameText(static_cast<int>(m_list->GetSortIndex()));
    SetPacketsText();
    m_texts[kBlocks].SetTextF(kCurrencyFormat, static_cast<int>(player.gamecoinPacket));
    if (QZ2D::CLayerBase* main = GetRow(kRowMain)) {
        // A gauge that is not shown leaves its percent text unbound, though alignment and value
        // are still set below.
        if (m_blasterGaugeShown)
            m_texts[kBlasterPercent].SetupOnClip(main, "gauge_blaster_usr/gauge_usr/percent_usr/num_usr",
                                                 kCategoryFont);
        if (m_exTrackGaugeShown)
            m_texts[kExTrackPercent].SetupOnClip(main, "gauge_extrack_usr/gauge_usr/percent_usr/num_usr",
                                                 kCategoryFont);
        for (const Text text : {kBlasterPercent, kExTrackPercent})
            m_texts[text].SetAlign(TextAlign::kRight | TextAlign::kMiddle);
        // The clip for ending the game is visible in premium time and in no other mode.
        main->SetClipVisible("pt_gameend_usr", CurrentGameMode() == gamedata::GameMode::PremiumTime);
    }
    // A tournament shows an empty gauge, whatever energy the player has stored.
    const int gauge = gamedata::GetOperationMode() == gamedata::OperationMode::Tournament
                          ? 0
                          : static_cast<int>(player.blasterEnergy);
    // Whole percents and one decimal, cut off and not rounded: an energy of 4567 gives 45 and 6,
    // one of 1005 gives 10 and 0.
    m_texts[kBlasterPercent].SetTextF(kGaugePercentFormat, gauge / 100, gauge % 100 / 10);
    // The EX track's gauge counts whole percents, the blaster gauge hundredths of one.
    m_texts[kExTrackPercent].SetTextF(kGaugePercentFormat, static_cast<int>(player.extrackEnergy), 0);
}

// The style goes in front of the name within the same string, so it has to be written again with
// each new name.
void CMusicSelectScene::SetSortNameText(int sort) {
    m_texts[kSortName].SetTextF("%s%s", kSortNameStyle,
                                MusicSelect::GetSortName(static_cast<std::uint32_t>(sort)).c_str());
}

void CMusicSelectScene::SetPacketsText() {
    m_texts[kPackets].SetTextF(kCurrencyFormat, static_cast<int>(gamedata::GetPlayerInfo().gamecoinBlock));
}

void CMusicSelectScene::RequestPreview(const MusicSelect::ChartSelection& chart) const {
    // The generated track has no sound until its stage makes it.
    if (chart.musicId == gamedata::kGeneratedMusicId)
        return;
    // Without a list, or without a player in it, the request is dropped and not kept for later.
    if (MusicPreviewPlayer* preview = m_list ? m_list->GetPreview() : nullptr)
        preview->Request(static_cast<std::uint32_t>(chart.musicId), static_cast<std::uint32_t>(chart.chart));
}

void CMusicSelectScene::SetListAuxiliaryDisplay(bool shown) {
    if (m_list)
        m_list->SetActive(shown);
}

// Does nothing where there is no sub monitor.
void CMusicSelectScene::TellSelectionActive(bool active) const {
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->GetSettingPage().SetSelectionActive(active);
}

// Gives kNoLevel when the stored music is not found or the stored chart type is not a valid slot.
// The slot is tested before it is used as an index, which keeps a stored value out of range from
// reading past the level array.
int CMusicSelectScene::GetLevelOfLastChart() const {
    const PlayerSettings& settings = gamedata::GetPlayerSettings();
    const MusicInfoEntry* music = FindMusic(settings.lastMusicId);
    return music && gamedata::IsChartSlot(settings.lastMusicType)
               ? music->level[static_cast<std::size_t>(settings.lastMusicType)]
               : gamedata::kNoLevel;
}
