#include "scene/music_select/music_panel.h"

#include <algorithm>
#include <string_view>

#include "gamedata/credit_state.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_badges.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/music_select/info_texts.h"
#include "scene/music_select/model/static_tables.h"
#include "scene/music_select/music_title.h"
#include "scene/music_select/scene_layout.h"
#include "ui/level_select/level_title_overrides.h"

namespace MusicSelectComponent {
namespace {

using namespace MusicSelectLayout;

constexpr std::uint32_t kPanelEffectFilter = 0x80000001;
constexpr std::uint32_t kOutFrames = 6;
constexpr int kMaxLevelShown = 99;

constexpr std::string_view kElementClips[] = {
    "matching_usr", "jacket_usr", "new_usr", "safe_usr", "mark_usr",  "grade_usr",         "level_usr/level_usr",
    "fav_usr",      "lock_usr",   "rec_usr", "best_usr", "best2_usr", "best_usr/icon_usr", "select_usr",
};
constexpr const char* kLevelDigitClips[] = {"level_usr/num_01_usr", "level_usr/num_10_usr"};

constexpr const char* kTitleStyleOpaque = "[f:12][c:FFFFFFFF][sz:22]";
constexpr const char* kTitleStyleFaded = "[f:12][c:80FFFFFF][sz:22]";
constexpr const char* kLimitStyle = "[c:FFFFFFFF][sz:14]";
constexpr const char* kWeeklyStyle = "[f:12][c:ff5a01][sz:14][ol:3][olc:551c00]";
constexpr const char* kMixIdTitle = "[c:FF545754][sz:16]MIX ID INPUT";
constexpr QZ2D::Priority kTextBelowPanel = 1;
constexpr float kWeeklyOffset = -4;

constexpr std::int64_t kMsPerSecond = 1000;
constexpr int kClassIconCount = 10;
constexpr int kBestRatingEvent = 20;

const WeeklyMusic* FindWeeklyMusic(int musicId) {
    if (CurrentGameMode() == GameMode::MegamixBattle)
        return nullptr;
    const auto& weekly = GameData<CCommonGameData>().weeklyMusics;
    const auto found = std::ranges::find(weekly, musicId, &WeeklyMusic::music_id);
    return found != weekly.end() ? &*found : nullptr;
}

}  // namespace

CMusicPanel::CMusicPanel() {
    m_runner.Start(this, &CMusicPanel::StateFuncIdle);
}

CMusicPanel::~CMusicPanel() {
    Release();
}

CULTexture& CMusicPanel::GetElement(Element element) {
    return element == kJacket ? m_jacket : m_elements[element];
}

bool CMusicPanel::Initialize(QZ2D::Priority priority) {
    Release();
    CMenuComponentBase::Initialize(0);
    const CLayerSet::Row row = {kMusicSelectPackage, "panel_music", 0};
    if (!m_layers.Create({&row, 1}, priority))
        return false;
    m_layers.Stop();
    QZ2D::CLayerBase* layer = GetLayer();
    layer->SetEffectFilter(kPanelEffectFilter);
    layer->SetClipVisible("ap_select_usr", false);
    layer->SetClipVisible("pawadv_usr", false);
    GraphicUtility::SetClipSymbol(layer, "level_usr", kLevelPackage, "level_panel");
    for (int element = 0; element < kElementCount; ++element)
        GetElement(static_cast<Element>(element)).Init(layer, kElementClips[element]);
    m_level.Init(layer, 2, false, true, kLevelDigitClips, "num_level_%d");
    m_level.packageId = kDigitPackage;
    m_level.SetStyleB(-1, 1, 1, 1);
    const QZ2D::Priority textPriority = priority - kTextBelowPanel;
    m_texts[kTitle].SetupOnClip(layer, "title_usr", textPriority, {}, vem::kWhite, false, Marquee{});
    m_texts[kTitle].SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    m_texts[kLimit].SetupOnClip(layer, "shop_usr/limit_tx", textPriority);
    m_texts[kWeekly].SetupOnClip(layer, "blaster_bonus_usr/text_usr", textPriority);
    m_texts[kWeekly].SetOffset(kWeeklyOffset, 0);
    m_shop.Init(layer, "shop_usr", {}, CULControl::kNoFrame, false, false);
    m_weeklyBonus.Init(layer, "blaster_bonus_usr", {}, CULControl::kNoFrame, false, true);
    m_runner.Start(this, &CMusicPanel::StateFuncIdle);
    return true;
}

void CMusicPanel::Release() {
    m_texts = {};
    m_level.Release();
    m_elements = {};
    m_jacket = {};
    m_shop.Release();
    m_weeklyBonus.Release();
    m_entry = {};
    m_layers.Release();
}

void CMusicPanel::SetPosition(int x, int y) {
    CMenuComponentBase::SetPosition(x, y);
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetPosition(x, y);
}

void CMusicPanel::SetSlotAlpha(float alpha) {
    m_slotAlpha = alpha;
    if (QZ2D::CLayerBase* layer = GetLayer(); layer && !m_runner.Is(&CMusicPanel::StateFuncOut))
        layer->SetColorMulPercent(static_cast<int>(alpha * 100), 1, 1, 1);
}

void CMusicPanel::SetChart(const MusicSelect::ChartSelection& chart, bool redraw) {
    if (!redraw && chart == m_entry && chart.musicId == m_entry.musicId)
        return;
    m_entry = {};
    m_entry.Assign(chart);
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    if (m_entry.IsEmpty()) {
        layer->SetVisible(false);
        return;
    }
    Refresh();
    if (!IsIdle())
        Replay();
}

void CMusicPanel::Update() {
    m_runner.Update();
    if (!m_entry.IsEmpty() && m_entry.chart != kNoChart)
        UpdateLiveBadges();
    m_shop.Update();
    m_weeklyBonus.Update();
    m_level.Update();
    for (CULKazariFont& text : m_texts)
        text.UpdateFromClip();
}

void CMusicPanel::Draw() {
    if (!GetLayer() || m_entry.IsEmpty())
        return;
    for (int element = 0; element < kElementCount; ++element)
        GetElement(static_cast<Element>(element)).Update();
    m_level.Draw();
    for (CULKazariFont& text : m_texts)
        text.Draw();
}

void CMusicPanel::StateFuncIn() {
    if (m_entry.IsEmpty()) {
        m_runner.ChangeState(&CMusicPanel::StateFuncWait);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        Replay();
        return;
    }
    if (QZ2D::CLayerBase* layer = GetLayer();
        !layer || layer->RootClip().GetCurrentFrame() >= layer->RootClip().GetLabelFrame("in_end"))
        m_runner.ChangeState(&CMusicPanel::StateFuncWait);
}

void CMusicPanel::StateFuncWait() {
    if (m_runner.IsFirstFrameOfState())
        m_runner.ChangeStep(1);
}

void CMusicPanel::StateFuncOut() {
    QZ2D::CLayerBase* layer = GetLayer();
    const std::uint32_t frame = m_runner.GetFramesInState();
    if (!layer) {
        m_runner.ChangeState(&CMusicPanel::StateFuncIdle);
        return;
    }
    if (frame < kOutFrames) {
        const float fade = 1.0f - static_cast<float>(frame) / static_cast<float>(kOutFrames);
        layer->SetColorMulPercent(static_cast<int>(fade * layer->RootClip().GetScreenAlpha() * m_slotAlpha * 100), 1, 1,
                                  1);
        return;
    }
    layer->SetColorMulPercent(static_cast<int>(m_slotAlpha * 100), 1, 1, 1);
    layer->SetPlayRate(0);
    layer->SetVisible(false);
    m_runner.ChangeState(&CMusicPanel::StateFuncIdle);
}

void CMusicPanel::Replay() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    layer->SetPlayRate(1);
    layer->SetVisible(true);
    for (int element = 0; element < kElementCount; ++element)
        GetElement(static_cast<Element>(element)).ResetApplied();
    m_level.ResetApplied();
}

int CMusicPanel::GetNewSafeFlags() const {
    const MusicInfoEntry* music = FindMusic(m_entry.musicId);
    const bool isNew = music && IsMusicInPeriod(*music);
    const SafeRule rule = GetPlayerSettings().gaugeOption == 1 ? SafeRule::Hard : SafeRule::Normal;
    const bool safe = IsChartSafe(rule, m_entry.musicId, m_entry.chart);
    return (isNew ? 1 : 0) + (safe ? 2 : 0);
}

bool CMusicPanel::IsFavourite() const {
    if (m_entry.HasMix())
        return PlayerParamListContains(ParamRecord::FavouriteGeneratedTracks, *m_entry.mix);
    return PlayerParamListContains(ParamRecord::FavouriteMusics, m_entry.musicId) &&
           IsMusicAvailable(FindMusic(m_entry.musicId));
}

void CMusicPanel::Refresh() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    if (m_mixIdForm) {
        m_level.visible = false;
        for (int element = 0; element < kElementCount; ++element)
            GetElement(static_cast<Element>(element)).SetVisible(false);
        m_shop.SetLabel({});
        for (CULKazariFont& text : m_texts)
            text.SetText({});
        m_texts[kTitle].SetText(kMixIdTitle);
        m_jacket.SetTextureName("5_ap_id_jacket");
        m_jacket.SetVisible(true);
        return;
    }
    const MusicInfoEntry* music = FindMusic(m_entry.musicId);
    if (!music)
        return;
    const int chart = m_entry.chart;
    const ChartRecord* record = IsTableMusicId(m_entry.musicId) && IsChartSlot(chart)
                                    ? GameData<CMusicRecordGameData>().GetChartRecord(m_entry.musicId, chart)
                                    : nullptr;
    const std::shared_ptr<const AutomaMusicData> track =
        m_entry.HasMix() ? GameData<CAutomationTrackGameData>().GetTrack(m_entry.mix) : nullptr;
    m_badges = GetNewSafeFlags();
    const std::uint32_t lockFlags = record && !record->free ? record->lockFlags : 0;
    bool forSale = (lockFlags & LockFlag::kForSale) != 0;
    bool pending = (lockFlags & LockFlag::kConditionPending) != 0;
    bool limited = (lockFlags & (LockFlag::kOpensAtStage1 | LockFlag::kOpensAtStage2)) != 0;
    const bool untilSecondTrack = (lockFlags & LockFlag::kOpensAtStage1) != 0;
    const bool looksUnlocked = m_showAsUnlocked || lockFlags == 0;
    if (m_showAsUnlocked)
        forSale = pending = limited = false;
    const int level = track ? GetMaxSourceChartLevel(*track, GameData<CMusicInfoGameData>()) : music->level[chart];
    m_favourite = IsFavourite();
    const WeeklyMusic* weekly = FindWeeklyMusic(m_entry.musicId);
    const bool best =
        IsEventEnabled(static_cast<EventSwitchId>(kBestRatingEvent)) && IsChartInBestKelvance(m_entry.musicId, chart);
    const auto classIndex = static_cast<int>(GetPlayerInfo().kelvanceClass);

    GetElement(kMatching).SetVisible(IsMatchingTargetMusic(m_entry.musicId));
    GetElement(kNew).SetVisible(m_badges == 1 || m_badges == 3);
    GetElement(kSafe).SetVisible(m_badges == 2 || m_badges == 3);
    GetElement(kLevelLabel).SetVisible(true);
    GetElement(kLevelLabel)
        .SetTextureName(GetDifficultyFrameLabel(LevelDisplayStyle::Panel, GetDifficultyType(*music, chart)));
    GetElement(kFavourite).SetVisible(m_favourite);
    const bool lockShown = !m_showAsUnlocked && (!looksUnlocked || limited);
    GetElement(kLock).SetVisible(lockShown);
    GetElement(kRecord).SetVisible(false);
    GetElement(kBest).SetVisible(best);
    GetElement(kBest).SetTextureName("best_1s", kMusicSelectPackage);
    GetElement(kBest2).SetVisible(false);
    GetElement(kBest2).SetTextureName("best_2s", kMusicSelectPackage);
    GetElement(kClassIcon).SetVisible(best && classIndex < kClassIconCount);
    if (classIndex < kClassIconCount)
        GetElement(kClassIcon).SetTextureName(FormatString("em6_s%02d_i_orb", classIndex + 1));
    GetElement(kPicked).SetVisible(false);
    if (lockShown)
        layer->SetClipTexture("lock_usr/icon_usr", pending ? "icon_lock" : forSale ? "icon_input" : "icon_limit");

    if (track) {
        // A generated track shows the jackets of the charts that it was made from.
        std::vector<JacketReference> sources;
        for (const GenerateParam::Music& source : track->generate_param.musics)
            sources.push_back({source.musicId, source.grade});
        m_jacket.SetJackets(sources);
    } else {
        m_jacket.SetJacket(m_entry.musicId, chart, JacketSize::Normal);
    }
    m_levelShown = true;
    m_level.visible = true;
    m_level.SetNumber(std::clamp(level + 1, 0, kMaxLevelShown));
    m_level.Rebuild(std::clamp(level + 1, 0, kMaxLevelShown));

    const std::string title = track ? track->mix_name : GetMusicTitle(m_entry.musicId, chart);
    m_texts[kTitle].SetTextF(
        "%s%s", m_showAsUnlocked || (looksUnlocked && !limited) ? kTitleStyleOpaque : kTitleStyleFaded, title.c_str());
    m_texts[kTitle].RestartMarquee();
    const char* limitText = !limited           ? ""
                            : untilSecondTrack ? GetLocalizedText(TextId::PlayableFromSecondTrack)
                                               : GetLocalizedText(TextId::PlayableOnFinalTrack);
    m_texts[kLimit].SetTextF("%s%s", kLimitStyle, limitText);
    m_texts[kLimit].SetFitWidth(true);
    m_texts[kWeekly].SetTextF(
        "%s%s", kWeeklyStyle,
        weekly ? MusicInfoTexts::FormatWeeklyText(weekly->end, zel_time_now_msec() / kMsPerSecond).c_str() : "");

    m_shop.SetLabel(forSale || pending ? "lock_loop" : limited ? "limit_loop" : "no");
    m_shop.SetVisible(limited || forSale || pending);
    m_shop.SetPlaying(true);
    m_weeklyBonus.SetVisible(weekly != nullptr);
    m_weeklyBonus.SetPlaying(true);
    layer->SetClipVisible("ap_select_usr", m_picked);
    layer->SetClipVisible("pawadv_usr", false);
    if ((m_entry.musicId == kGeneratedMusicId && !m_entry.HasMix()) || m_entry.musicId == kParadiseMusicId) {
        m_level.SetDigitFormat("ms_diff_num_s_que");
        m_level.Rebuild(0);
    } else {
        m_level.SetDigitFormat("num_level_%d");
    }
    RefreshClearMarkAndGrade();
}

void CMusicPanel::RefreshClearMarkAndGrade() {
    const int chart = m_entry.chart;
    const bool counts = IsTableMusicId(m_entry.musicId) && IsChartSlot(chart) && !IsSpecialTrackMusic(m_entry.musicId);
    const ChartRecord* record =
        counts ? GameData<CMusicRecordGameData>().GetChartRecord(m_entry.musicId, chart) : nullptr;
    m_crossLink = IsCrossLinkOptionOn();
    int mark = 0;
    int grade = 0;
    if (record && !m_entry.HasMix()) {
        const RecordKind kind = m_crossLink ? RecordKind::BestOfAll : RecordKind::BestOfTwo;
        mark = static_cast<int>(GetRecordBestClear(*record, kind));
        grade = static_cast<int>(GetRecordBestValue(*record, kind));
    }
    MusicSelectLayout::ShowClearMark(GetElement(kMark), mark);
    MusicSelectLayout::ShowGrade(GetElement(kGrade), grade);
}

void CMusicPanel::UpdateLiveBadges() {
    GetElement(kMatching).SetVisible(IsMatchingTargetMusic(m_entry.musicId));
    if (const int badges = GetNewSafeFlags(); badges != m_badges) {
        m_badges = badges;
        GetElement(kNew).SetVisible(badges == 1 || badges == 3);
        GetElement(kSafe).SetVisible(badges == 2 || badges == 3);
    }
    if (const bool favourite = IsFavourite(); favourite != m_favourite) {
        m_favourite = favourite;
        GetElement(kFavourite).SetVisible(favourite);
    }
    const std::vector<std::uint32_t>& picks = MusicSelect::MixSlotMusicIds();
    GetElement(kPicked).SetVisible(std::ranges::count(picks, static_cast<std::uint32_t>(m_entry.musicId)) > 0);
    if (IsCrossLinkOptionOn() != m_crossLink)
        RefreshClearMarkAndGrade();
}

}  // namespace MusicSelectComponent
