/*
 * Shows one chart as a tile: a single layer whose named clips are bound to textures, level digits,
 * texts and two controls. SetChart stores the chart, then Refresh asks the panel model what to
 * show and writes the answer into those bindings. Update rechecks the few facts that can change
 * while the chart stays the same, and Draw updates the textures before it draws the digits and
 * texts. A state machine runs the entrance and the fade-out, and whether it is idle decides if a
 * new chart also replays the layer. Nothing can show until Initialize has created the layer.
 */
#include "scene/music_select/music_panel.h"

#include <algorithm>
#include <string_view>

#include "gamedata/music/music_record_game_data.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/registry.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/types.h"
#include "scene/music_select/info_texts.h"
#include "scene/music_select/model/static_tables.h"
#include "scene/music_select/scene_layout.h"

namespace MusicSelectComponent {
namespace {

using namespace MusicSelectLayout;

// Length of the fade-out in frames of the state: StateFuncOut dims the layer on frames 0 to 5 and
// hides it on frame 6.
constexpr std::uint32_t kOutFrames = 6;

// Indexed by CMusicPanel::Element, so the order and the number of names must match that enum:
// kGrade is 5 and finds "grade_usr". A new element needs its clip at the same place here.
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
// Subtracted from the panel's own priority, so a panel at 50 gives its texts 49.
constexpr QZ2D::Priority kTextBelowPanel = 1;
constexpr float kWeeklyOffset = -4;

// Brings the millisecond clock down to the seconds that FormatWeeklyText is given.
constexpr std::int64_t kMsPerSecond = 1000;

}  // namespace

// Gives the runner a state from the start, so IsIdle already holds before Initialize has run.
CMusicPanel::CMusicPanel() {
    m_runner.Start(this, &CMusicPanel::StateFuncIdle);
}

CMusicPanel::~CMusicPanel() {
    Release();
}

// The jacket has a type of its own and lives outside the array, so the array's kJacket slot is
// never bound. Loops over the elements must come through here, or they would touch that empty slot
// and miss the jacket.
CULTexture& CMusicPanel::GetElement(Element element) {
    return element == kJacket ? m_jacket : m_elements[element];
}

bool CMusicPanel::Initialize(QZ2D::Priority priority) {
    // Lets Initialize run again on a panel in use: the old bindings go before the new layer is
    // created.
    Release();
    CMenuComponentBase::Initialize(0);
    const CLayerSet::Row row = {kMusicSelectPackage, "panel_music", 0};
    // Everything below binds to this layer, so a failed creation leaves with the bindings still
    // released.
    if (!m_layers.Create({&row, 1}, priority))
        return false;
    m_layers.Stop();
    QZ2D::CLayerBase* layer = GetLayer();
    layer->SetEffectFilter(QZ2D::kSmoothFilter);
    layer->SetClipRect(kListViewport);
    layer->SetClipVisible("ap_select_usr", false);
    layer->SetClipVisible("pawadv_usr", false);
    // Applies the stored m_selectHidden, which Release does not reset, so a choice made before the
    // layer existed still takes effect.
    ShowSelectFrame();
    // Comes before the bindings because the level label and the digit clips are addressed by paths
    // inside level_usr.
    GraphicUtility::SetClipSymbol(layer, "level_usr", kLevelPackage, "level_panel");
    for (int element = 0; element < kElementCount; ++element)
        GetElement(static_cast<Element>(element)).Init(layer, kElementClips[element]);
    // The format names one texture per digit: a 7 becomes num_level_7. Refresh exchanges it for
    // charts with an unknown level.
    m_level.Init(layer, kLevelDigitCount, kLevelZeroFill, true, kLevelDigitClips, "num_level_%d");
    m_level.packageId = kDigitPackage;
    m_level.SetStyleB(-1, 1, 1, 1);
    const QZ2D::Priority textPriority = priority - kTextBelowPanel;
    m_texts[kTitle].SetupOnClip(layer, "title_usr", textPriority, {}, vem::kWhite, false, qz2d::Marquee{});
    m_texts[kTitle].SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    m_texts[kLimit].SetupOnClip(layer, "shop_usr/limit_tx", textPriority);
    m_texts[kWeekly].SetupOnClip(layer, "blaster_bonus_usr/text_usr", textPriority);
    m_texts[kWeekly].SetOffset(kWeeklyOffset, 0);
    for (CULKazariFont& text : m_texts)
        text.SetClipRect(kListViewport);
    m_shop.Init(layer, "shop_usr", {}, CULControl::kNoFrame, false, false);
    m_weeklyBonus.Init(layer, "blaster_bonus_usr", {}, CULControl::kNoFrame, false, true);
    // A panel that was initialized again in the middle of an entrance or a fade starts over from
    // idle.
    m_runner.Start(this, &CMusicPanel::StateFuncIdle);
    return true;
}

// Lets the bindings go before the layer that they point into. The chart is cleared too, so Draw
// and the live badges stop, but the slot alpha and the flags set by the list are kept for the next
// Initialize.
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

// The value is kept even without a layer. During the fade-out it is only stored, because
// StateFuncOut multiplies it into its own colour and a direct write would break the fade for a
// frame. An alpha of 0.5 becomes 50 percent.
void CMusicPanel::SetSlotAlpha(float alpha) {
    m_slotAlpha = alpha;
    if (QZ2D::CLayerBase* layer = GetLayer(); layer && !m_runner.Is(&CMusicPanel::StateFuncOut))
        layer->SetColorMulPercent(static_cast<int>(alpha * 100), 1, 1, 1);
}

void CMusicPanel::SetSelectHidden(bool hidden) {
    if (hidden == m_selectHidden)
        return;
    m_selectHidden = hidden;
    ShowSelectFrame();
}

/// The selection frame is one picture with the panel's body, which shows alone while the frame hides.
void CMusicPanel::ShowSelectFrame() {
    if (QZ2D::CLayerBase* layer = GetLayer()) {
        layer->SetClipVisible("f_select_usr", !m_selectHidden);
        layer->SetClipVisible("body_usr", m_selectHidden);
    }
}

// Skips the work when the chart is unchanged, unless redraw asks for it because something other
// than the chart has changed. The chart is stored before the layer is checked, so GetChart answers
// correctly even on a panel without a layer.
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
    // An idle panel gets its new content but waits for StartIn to appear. In the other states the
    // layer is made visible here, which is needed after an empty chart has hidden it.
    if (!IsIdle())
        Replay();
}

void CMusicPanel::Update() {
    m_runner.Update();
    if (!m_entry.IsEmpty() && m_entry.chart != gamedata::kNoChart)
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
    // The element textures get their Update here and not in Update(), so only a panel with a layer
    // and a chart spends time on them.
    for (int element = 0; element < kElementCount; ++element)
        GetElement(static_cast<Element>(element)).Update();
    m_level.Draw();
    for (CULKazariFont& text : m_texts)
        text.Draw();
}

void CMusicPanel::StateFuncIn() {
    // An empty tile has no entrance to play. It goes straight to the waiting state, so that IsMain
    // becomes true for it as well.
    if (m_entry.IsEmpty()) {
        m_runner.ChangeState(&CMusicPanel::StateFuncWait);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        Replay();
        return;
    }
    // Checked from the second frame on, after Replay has set the layer going. A missing layer
    // counts as finished, or the state would never end.
    if (QZ2D::CLayerBase* layer = GetLayer();
        !layer || layer->RootClip().GetCurrentFrame() >= layer->RootClip().GetLabelFrame("in_end"))
        m_runner.ChangeState(&CMusicPanel::StateFuncWait);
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
        // The fade is multiplied by the clip's own alpha and by the slot's: on frame 3 with both
        // at 1 the layer gets 50 percent, with a slot alpha of 0.5 it gets 25.
        layer->SetColorMulPercent(static_cast<int>(fade * layer->RootClip().GetScreenAlpha() * m_slotAlpha * 100), 1, 1,
                                  1);
        return;
    }
    // Puts the colour back before hiding, since the entrance does not set it and would otherwise
    // begin with the almost transparent value of the last fade frame.
    layer->SetColorMulPercent(static_cast<int>(m_slotAlpha * 100), 1, 1, 1);
    layer->SetPlayRate(0);
    layer->SetVisible(false);
    m_runner.ChangeState(&CMusicPanel::StateFuncIdle);
}

// Undoes the stop and the hiding at the end of StateFuncOut.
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

void CMusicPanel::ShowBadges(const MusicSelect::PanelBadges& badges) {
    // Remembered so that UpdateLiveBadges can tell when the badges differ from those on screen.
    m_badges = badges;
    GetElement(kNew).SetVisible(badges.isNew);
    GetElement(kSafe).SetVisible(badges.safe);
}

void CMusicPanel::ShowLocks(const MusicSelect::PanelLocks& locks) {
    using MusicSelect::PanelLockIcon;
    using MusicSelect::PanelShopSign;
    const bool lockShown = locks.icon != PanelLockIcon::None;
    GetElement(kLock).SetVisible(lockShown);
    if (lockShown) {
        // Any icon other than Condition and ForSale ends up as "icon_limit", so a new
        // PanelLockIcon value needs its own case here. The layer is not tested because Refresh,
        // the caller, has already returned without one.
        GetLayer()->SetClipTexture("lock_usr/icon_usr", locks.icon == PanelLockIcon::Condition ? "icon_lock"
                                                        : locks.icon == PanelLockIcon::ForSale ? "icon_input"
                                                                                               : "icon_limit");
    }
    const char* limitText = locks.limit == MusicSelect::PanelLimitLine::None ? ""
                            : locks.limit == MusicSelect::PanelLimitLine::FromSecondTrack
                                ? GetLocalizedText(gamedata::TextId::PlayableFromSecondTrack)
                                : GetLocalizedText(gamedata::TextId::PlayableOnFinalTrack);
    m_texts[kLimit].SetTextF("%s%s", kLimitStyle, limitText);
    m_texts[kLimit].SetFitWidth(true);
    m_shop.SetLabel(locks.shop == PanelShopSign::Lock    ? "lock_loop"
                    : locks.shop == PanelShopSign::Limit ? "limit_loop"
                                                         : "no");
    m_shop.SetVisible(locks.shop != PanelShopSign::None);
    m_shop.SetPlaying(true);
}

void CMusicPanel::Refresh() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    // The input form takes precedence over the chart. Everything is hidden and emptied first, and
    // then the title and the jacket alone are filled again; the order matters because the loop
    // hides the jacket too.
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
    const std::optional<MusicSelect::MusicPanelModel> model = MusicSelect::DecideMusicPanel(m_entry, m_showAsUnlocked);
    // Without a model the tile keeps its previous content.
    if (!model)
        return;
    m_favourite = model->favourite;

    GetElement(kMatching).SetVisible(model->matching);
    ShowBadges(model->badges);
    GetElement(kLevelLabel).SetVisible(true);
    GetElement(kLevelLabel).SetTextureName(GetDifficultyFrameLabel(LevelDisplayStyle::Panel, model->difficulty));
    GetElement(kFavourite).SetVisible(m_favourite);
    GetElement(kRecord).SetVisible(false);
    GetElement(kBest).SetVisible(model->best);
    GetElement(kBest).SetTextureName("best_1s", kMusicSelectPackage);
    GetElement(kBest2).SetVisible(false);
    GetElement(kBest2).SetTextureName("best_2s", kMusicSelectPackage);
    // The icon needs both a best record and a class; its texture is changed only when there is a
    // class to name.
    GetElement(kClassIcon).SetVisible(model->best && model->classIcon);
    if (model->classIcon)
        GetElement(kClassIcon).SetTextureName(*model->classIcon);
    GetElement(kPicked).SetVisible(false);
    ShowLocks(model->locks);

    if (model->track) {
        // A generated track shows the jackets of the charts that it was made from.
        std::vector<assets::JacketReference> sources;
        for (const GenerateParam::Music& source : model->track->generate_param.musics)
            sources.push_back({source.musicId, source.grade});
        m_jacket.SetJackets(sources);
    } else {
        m_jacket.SetJacket(m_entry.musicId, m_entry.chart, assets::JacketSize::Normal);
    }
    m_levelShown = true;
    m_level.visible = true;
    m_level.SetNumber(model->level);
    m_level.Rebuild(model->level);

    m_texts[kTitle].SetTextF("%s%s", model->locks.titleFaded ? kTitleStyleFaded : kTitleStyleOpaque,
                             model->title.c_str());
    m_texts[kTitle].RestartMarquee();
    // The formatted weekly text is a temporary that lives until the end of this whole call, so its
    // c_str() must not be moved into a variable beforehand.
    m_texts[kWeekly].SetTextF(
        "%s%s", kWeeklyStyle,
        model->weeklyEnd
            ? MusicInfoTexts::FormatWeeklyText(*model->weeklyEnd, zel_time_now_msec() / kMsPerSecond).c_str()
            : "");

    m_weeklyBonus.SetVisible(model->weeklyEnd.has_value());
    m_weeklyBonus.SetPlaying(true);
    // SetMarked only stores m_picked; this is where it reaches the screen. It is separate from
    // kPicked, which UpdateLiveBadges derives from the mix slots.
    layer->SetClipVisible("ap_select_usr", m_picked);
    layer->SetClipVisible("pawadv_usr", false);
    if (model->levelUnknown) {
        // This format has no %d, so every digit gives the same texture name. The rebuild after it
        // replaces the digits that were built from the level above.
        m_level.SetDigitFormat("ms_diff_num_s_que");
        m_level.Rebuild(0);
    } else {
        m_level.SetDigitFormat("num_level_%d");
    }
    RefreshClearMarkAndGrade();
}

void CMusicPanel::RefreshClearMarkAndGrade() {
    // Stored along with the marks drawn from it, so that UpdateLiveBadges redraws them when the
    // option is switched.
    m_crossLink = IsCrossLinkOptionOn();
    const MusicSelect::PanelClear clear = MusicSelect::DecidePanelClear(m_entry, m_crossLink);
    MusicSelectLayout::ShowClearMark(GetElement(kMark), clear.mark);
    MusicSelectLayout::ShowGrade(GetElement(kGrade), clear.grade);
}

// Runs every frame for a tile with a chart. Matching and picked are simply set again, while
// badges, favourite and cross link are compared with the stored values and touched only on a
// change.
void CMusicPanel::UpdateLiveBadges() {
    GetElement(kMatching).SetVisible(IsMatchingTargetMusic(m_entry.musicId));
    if (const MusicSelect::PanelBadges badges = MusicSelect::DecidePanelBadges(m_entry); badges != m_badges)
        ShowBadges(badges);
    if (const bool favourite = MusicSelect::IsPanelFavourite(m_entry); favourite != m_favourite) {
        m_favourite = favourite;
        GetElement(kFavourite).SetVisible(favourite);
    }
    const std::vector<std::uint32_t>& picks = MusicSelect::MixSlotMusicIds();
    GetElement(kPicked).SetVisible(std::ranges::count(picks, static_cast<std::uint32_t>(m_entry.musicId)) > 0);
    if (IsCrossLinkOptionOn() != m_crossLink)
        RefreshClearMarkAndGrade();
}

}  // namespace MusicSelectComponent
