/*
 * Rebuilds the information panel for the chart in m_entry. Refresh first works out the locks and
 * the chart slots, from which jackets, level plates and their overlays follow, then calls the
 * narrower refresh methods in a fixed order. RefreshTexts empties all texts, so the rankings and
 * the unlock panel, which write into the same array, must run after it. The lock flags and slots
 * are kept in members, where the main selection reads them through the getters.
 */
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_badges.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/music_select/chart_flags.h"
#include "scene/music_select/info_layout.h"
#include "scene/music_select/model/info_locks.h"
#include "scene/music_select/model/music_panel_model.h"
#include "scene/music_select/music_info.h"
#include "scene/music_select/music_title.h"
#include "ui/profile/radar_chart.h"

namespace MusicSelectComponent {

using namespace MusicInfoLayout;

namespace {

constexpr const char* kTitleStyle = "[f:12][c:FFFFFFFF][sz:22]";
constexpr const char* kCreditStyle = "[f:12][c:FFFFFFFF][sz:16][esc:]";
constexpr const char* kRateStyle = "[f:11][c:ffffff][sz:20]";
constexpr const char* kPriceFormat = "[f:11][c:FFFFFF][sz:24]%d";
constexpr const char* kLockedDigits = "ms_diff_num_hy_i_orb";
constexpr int kRollFrames = 6;
constexpr int kDimmedPercent = 50;
constexpr EventSwitchId kBestRatingEvent = EventSwitchId::KELVANCE_ENABLE;

bool IsSelectedChartSafe(int musicId, int chart, bool specialFolder) {
    // The special folder takes precedence over the gauge: in it the gauge option is not looked at.
    const gamedata::SafeRule rule = specialFolder                                    ? gamedata::SafeRule::SpecialFolder
                                    : gamedata::GetPlayerSettings().gaugeOption == 1 ? gamedata::SafeRule::Hard
                                                                                     : gamedata::SafeRule::Normal;
    return IsChartSafe(rule, musicId, chart);
}

}  // namespace

void CMusicInfo2::Refresh() {
    const int musicId = m_entry.musicId;
    const int chart = m_entry.chart;
    // The lookup can give null; the steps below that dereference the entry test it first.
    const MusicInfoEntry* music = FindMusic(musicId);
    const std::uint32_t lockFlags = GetChartEntryLockFlags(music, chart);
    const bool generated = gamedata::IsSpecialTrackMusic(musicId);
    const int price = MusicSelect::GetChartFlags(m_entry).price;

    // One decision feeds both the flags kept here and the unlock panel further down, so the text
    // shown there agrees with what CanInput and IsLimited answer.
    const MusicSelect::InfoLocks locks = MusicSelect::DecideInfoLocks(
        lockFlags, m_specialFolder, generated, price, static_cast<int>(gamedata::GetPlayerInfo().gamecoinBlock));
    m_limited = locks.limited;
    m_chartFree = locks.chartFree;
    m_canInput = locks.canInput;
    // The locks can rule out the safe mark before the chart itself is asked about.
    const bool safe = locks.safeAllowed && IsSelectedChartSafe(musicId, chart, m_specialFolder);

    m_slots = MusicInfoTexts::BuildChartSlots(music, m_specialFolder);
    const int selected = GetSelectedSlot();
    const ChartSlot& shownSlot = m_slots[static_cast<std::size_t>(selected)];
    const bool shownPlayable = shownSlot.present && shownSlot.playable;
    // Both jackets follow the selected slot. When that slot is absent or not playable, music 0 and
    // chart 0 are requested, so the jacket of a locked chart is not revealed.
    m_jackets[kBackJacket].SetSource(MakeJacketBitmapSource(
        shownPlayable ? musicId : 0, shownPlayable ? shownSlot.chart : 0, assets::JacketSize::Big));
    m_jackets[kInfoJacket].SetSource(MakeJacketBitmapSource(
        shownPlayable ? musicId : 0, shownPlayable ? shownSlot.chart : 0, assets::JacketSize::Normal));
    for (const int jacket : {kBackJacket, kInfoJacket})
        GetTexture(jacket).SetVisible(true);
    for (int plate = 0; plate < kPlateCount; ++plate) {
        const ChartSlot& slot = m_slots[static_cast<std::size_t>(plate)];
        // A present but locked chart keeps its plate and loses only the difficulty label.
        GetTexture(kFirstPlate + plate).SetVisible(slot.present);
        CULTexture& label = GetTexture(kFirstPlateLabel + plate);
        label.SetVisible(slot.playable);
        if (music)
            label.SetTextureName(
                GetDifficultyFrameLabel(LevelDisplayStyle::Select, GetDifficultyType(*music, slot.chart)));
    }
    const bool best = IsEventEnabled(kBestRatingEvent) && IsChartInBestKelvance(musicId, chart);
    // Without a class icon the texture keeps the name it had; whether it is visible depends on
    // best alone.
    if (const std::optional<std::string> icon = MusicSelect::GetClassIconName())
        GetTexture(kBestIcon).SetTextureName(*icon);
    GetTexture(kBestIcon).SetVisible(best);
    // Has to follow the changes of names, sources and visibility above, jackets included.
    for (int texture = 0; texture < kTextureCount; ++texture)
        GetTexture(texture).ResetApplied();
    if (m_parent) {
        m_parent->SetClipVisible("info_usr/best_usr", best);
        // The fifth slot shares the fourth plate, whose marks stay those of the fourth.
        for (int slot = 0; slot < kPlateCount; ++slot) {
            const ChartSlot& plate = m_slots[static_cast<std::size_t>(slot)];
            if (!plate.present)
                continue;
            // At most one overlay shows on a plate: lock hides input, and either of them hides
            // limit. A slot with both lock and limit set shows only the lock.
            m_parent->SetClipVisible(PlateClip(slot, "/lock_usr"), plate.lockOverlay);
            m_parent->SetClipVisible(PlateClip(slot, "/input_usr"), plate.inputOverlay && !plate.lockOverlay);
            m_parent->SetClipVisible(PlateClip(slot, "/limit_usr"),
                                     plate.limitOverlay && !plate.lockOverlay && !plate.inputOverlay);
        }
        m_parent->SetClipVisible("info_usr/safe_usr", safe);
        m_parent->SetClipVisible("info_usr/matching_usr", IsMatchingTargetMusic(musicId));
    }
    RefreshLevelNumbers();
    // Every text is emptied before it is filled, the rows of the rankings too: they come after.
    RefreshTexts(music);
    RefreshRankings(music);
    // Needs the texts already emptied: it fills only those its panel uses, so a price from the
    // previous chart would otherwise remain.
    RefreshUnlockPanel(locks, price);
    // Without a music entry the radar gets an empty map, so it does not keep the previous chart's
    // values.
    if (m_radar)
        m_radar->SetValues(music ? GetChartRadar(*music, chart) : gamedata::RadarMap{});
    RefreshRecord();
    if (m_parent)
        GraphicUtility::SetClipFrameLabel(m_parent, "bg_jacket_usr", "in", true, true);
}

void CMusicInfo2::RefreshLevelNumbers() {
    for (int plate = 0; plate < kPlateCount; ++plate) {
        const ChartSlot& slot = m_slots[static_cast<std::size_t>(plate)];
        CULNumberTexture& number = m_levels[static_cast<std::size_t>(plate)];
        // A reference into m_levelPlayable, so the assignment below overwrites the old state;
        // rebuild and hadPlainDigits have to be taken before it.
        bool& shownPlayable = m_levelPlayable[static_cast<std::size_t>(plate)];
        const bool rebuild = shownPlayable != slot.playable;
        const bool hadPlainDigits = shownPlayable;
        shownPlayable = slot.playable;
        // The locked name has no place for a digit, so it stays the same whatever the level is.
        number.SetDigitFormat(slot.playable ? "num_level_%d" : kLockedDigits);
        // The number rolls over six frames only from plain digits to plain digits. A plate that
        // was locked, or becomes locked, changes at once.
        number.SetNumber(slot.level, slot.playable && hadPlainDigits ? kRollFrames : 0);
        number.SetStyleA(slot.playable ? 100 : kDimmedPercent, 1, 1, 1);
        if (rebuild)
            number.Rebuild(slot.level);
    }
}

void CMusicInfo2::RefreshTexts(const MusicInfoEntry* music) {
    // Clears the ranking and unlock texts as well, so that nothing of the previous chart survives
    // in a text that is not filled again.
    for (CULKazariFont& text : m_texts)
        text.SetText({});
    // With no music only the BPM is filled, formatted from zeros; the other texts stay empty.
    if (!music) {
        m_texts[kBpm].SetText(MusicInfoTexts::FormatBpm(0, 0));
        return;
    }
    const int chart = m_entry.chart;
    m_texts[kTitle].SetTextF("%s%s", kTitleStyle, scene::GetMusicTitle(music->id, chart).c_str());
    m_texts[kArtist].SetTextF("%s%s", kTitleStyle, scene::GetMusicArtist(music->id, chart).c_str());
    // The chart is used as an index into effected_by, so one outside the chart slots gets an empty
    // credit.
    m_texts[kEffector].SetTextF(
        "%s%s", kCreditStyle,
        gamedata::IsChartSlot(chart) ? music->effected_by[static_cast<std::size_t>(chart)].c_str() : "");
    m_texts[kIllustrator].SetTextF("%s%s", kCreditStyle, GetChartIllustrator(*music, chart).c_str());
    for (const Text text : {kTitle, kArtist, kEffector, kIllustrator})
        m_texts[text].RestartMarquee();
    m_texts[kBpm].SetText(MusicInfoTexts::FormatBpm(music->bpm_min, music->bpm_max));
    m_texts[kUnlockText].SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    // Special track music is not looked up in the hiscores; it shows a clear rate of 0, as does a
    // chart without an entry.
    const HiscoreEntry* hiscore = gamedata::IsSpecialTrackMusic(music->id)
                                      ? nullptr
                                      : gamedata::GameData<CMusicHiscoreGameData>().GetEntry(music->id, chart);
    m_texts[kRate].SetTextF("%s%s", kRateStyle,
                            MusicInfoTexts::FormatClearRate(hiscore ? hiscore->clearRate : 0).c_str());
}

void CMusicInfo2::RefreshUnlockPanel(const MusicSelect::InfoLocks& locks, int price) {
    // Stays -1 when nothing has to be unlocked, which hides the three text layers at the end.
    int chosen = -1;
    const char* symbol = nullptr;
    switch (locks.panel) {
        case MusicSelect::InfoUnlockPanel::None: break;
        case MusicSelect::InfoUnlockPanel::Condition: {
            chosen = kInfoLockText;
            const CatalogEntry* entry =
                gamedata::GameData<CCatalogInfoGameData>().FindEntryByItem(m_entry.musicId, m_entry.chart);
            // Lives to the end of the case, so the reference below stays valid when no catalog
            // entry is found.
            const std::string empty;
            const std::string& condition = !entry                      ? empty
                                           : platform::IsJapanRegion() ? entry->conditionText
                                                                       : entry->conditionTextEnglish;
            m_texts[kUnlockText].SetText(condition);
            symbol = "info_lock";
            break;
        }
        // The price is shown even when the player cannot pay it; only the sentence beside it
        // changes with canInput.
        case MusicSelect::InfoUnlockPanel::Input:
            chosen = kInputText;
            m_texts[kPrice].SetTextF(kPriceFormat, price);
            m_texts[kUnlockText].SetText(
                GetLocalizedText(locks.canInput ? gamedata::TextId::CanBeInput : gamedata::TextId::NotEnoughPcb));
            symbol = "input";
            break;
        case MusicSelect::InfoUnlockPanel::Limit:
            chosen = kLockText;
            m_texts[kUnlockText].SetText(GetLocalizedText(
                locks.finalTrack ? gamedata::TextId::PlayableOnFinalTrack : gamedata::TextId::PlayableFromSecondTrack));
            symbol = "lock";
            break;
    }
    if (m_parent) {
        // The lock clip is hidden when there is no symbol, so its old symbol can stay.
        if (symbol)
            GraphicUtility::SetClipSymbol(m_parent, "info_usr/info_lock_usr", kMusicSelectPackage, symbol);
        m_parent->SetClipVisible("info_usr/info_lock_usr", symbol != nullptr);
    }
    if (chosen >= 0) {
        // The unlock text and the price are shared by the three panels and move to the layer of
        // the chosen one. Without a choice they stay where they were, on a layer hidden below.
        for (const Text text : {kUnlockText, kPrice})
            m_texts[text].SetLayer(GetLayer(static_cast<Layer>(chosen)));
    }
    // Shows the chosen layer and hides the other two, or hides all three for -1. The ranking layer
    // is not part of this choice.
    for (const Layer layer : {kLockText, kInputText, kInfoLockText}) {
        if (QZ2D::CLayerBase* textLayer = GetLayer(layer))
            textLayer->SetVisible(layer == chosen);
    }
}

}  // namespace MusicSelectComponent
