/*
 * Shows the folder and chart list as a ring of slots that scrolls past a fixed cursor, each slot
 * having a chart panel and a folder view at the same position. The model holds the panels, the
 * cursor and the scroll followers, and asks for state changes, info and sound through the request
 * methods here. Update runs the current state, reports it back to the model, advances the
 * followers and lays the slots out from their values; Draw then draws the parts and the label
 * beside the scroll bar. Create needs a display, either prepared in advance or built on the spot,
 * and Release drops display and model together.
 */
#include "scene/music_select/music_list.h"

#include <cmath>
#include <cstdio>

#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/player_options.h"
#include "io/input.h"
#include "platform/text/markup.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/music_select/model/folder_tree.h"
#include "scene/music_select/model/sort_groups.h"
#include "scene/music_select/model/static_tables.h"
#include "scene/music_select/scene_layout.h"
#include "sound/ctrl_sound.h"

namespace MusicSelectComponent {

namespace {

using MusicSelect::ChartSelection;
using MusicSelect::FolderDescriptor;
using MusicSelect::ListState;

constexpr CLayerSet::Row kLayerRows[] = {
    {MusicSelectLayout::kMusicSelectPackage, "bar", 58, 1},
    {MusicSelectLayout::kMusicSelectPackage, "cursor", 62, 1},
};
constexpr QZ2D::Point kBarPosition = {1080, 450};
constexpr QZ2D::Priority kLabelBoxPriority = 54;
constexpr QZ2D::Priority kLabelTextPriority = 53;
constexpr int kLabelBoxCapacity = 16;
constexpr int kMixSlotFont = 62;

constexpr std::int32_t kPanelX = 540;
constexpr std::int32_t kPanelPitch = 174;
/// A panel is drawn centred on its row: its plate starts this far above the centre and is this tall.
constexpr std::int32_t kPanelDrawnTop = 75;
constexpr float kPanelDrawnHeight = 150.0f;
constexpr int kSlotsAfter = 7;  ///< Slots 0 to 6: the scroll position and the six below it.
constexpr std::int32_t kBarFrames = 1000;
constexpr int kScreenWidth = 1080;
constexpr int kLabelRight = 1050;
constexpr int kLabelPadX = 4;
constexpr int kLabelPadY = 5;
constexpr int kWideLabel = 46;
constexpr int kWideLabelShift = 18;
/// Where the information panel ends when it is open.
constexpr float kInfoPanelBottom = 616.0f;

constexpr int kSpecialLoopBank = 16;
constexpr int kSpecialLoop = 17;
constexpr int kPreviewBank = 5;
constexpr int kVoiceBank = 8;
constexpr std::uint32_t kSwitchCount = 17;
constexpr std::uint32_t kPlaceholderFolder = 142;
constexpr std::uint32_t kExcessiveGauge = 1;

const char* const kMixSlotFormat = "[f:11][c:FFFFFF][sz:24]";
const char* const kLabelFormat = "[f:12][ds:1][dsc:66666666:CC666666]";
constexpr std::string_view kKeepTagsMark = "[f:14]";

CtrlSound::BgmPlayer& Bgm() {
    return CtrlSound::GetInstance().GetBgmPlayer();
}

/// The loop of the folders that have their own, in place of the menu music; at full level, 1.0 on the 127 scale.
void PlaySpecialLoop() {
    // Leaves a running loop alone, so asking for it again does not start it over.
    if (CtrlSound::IsPlaying(kSpecialLoopBank, kSpecialLoop))
        return;
    CtrlSound::StopAll();
    // Levels run on the scale of volumes: full level is kFullVolume, not 1.
    CtrlSound::SetLevel(kSpecialLoopBank, kSpecialLoop, static_cast<float>(CtrlSound::kFullVolume));
    // When the sound is not loaded the result is silence, because everything else has already been
    // stopped.
    if (CtrlSound::IsSoundLoaded(kSpecialLoopBank, kSpecialLoop))
        CtrlSound::Play(kSpecialLoopBank, kSpecialLoop, true);
}

/// Back to the menu music unless it plays already.
void ResumeMenuMusic() {
    if (Bgm().IsPlaying())
        return;
    // Also ends the special loop, so the menu music never starts on top of it.
    CtrlSound::StopAll();
    Bgm().Play();
}

}  // namespace

namespace {

/// The panel of each slot, or none. Slot i asks for the position (s + p0) rem P, s being i for the slots from the
/// scroll position on and P - 13 + i for the six before it; the remainder keeps the dividend's sign, and a negative
/// one leaves the slot empty.
std::array<const MusicSelect::PanelParameter*, kVisiblePanelCount> MapVisibleSlots(
    std::span<const MusicSelect::PanelParameter> panels, std::int32_t positions, std::int32_t p0) {
    // The pointers refer to the caller's panels and hold only as long as those are not rebuilt.
    std::array<const MusicSelect::PanelParameter*, kVisiblePanelCount> slots{};
    for (int i = 0; i < kVisiblePanelCount; ++i) {
        // With 20 positions and p0 at 18, slots 0 to 6 ask for 18, 19, 0, 1 and so on up to 4, and
        // slots 7 to 12 ask for 12 to 17, the six just before the scroll position.
        const std::int32_t offset = i < kSlotsAfter ? i : positions - kVisiblePanelCount + i;
        // Short lists repeat around the ring. With 5 positions and p0 at 0, slots 5 and 6 show
        // positions 0 and 1 again, slot 7 has offset -1 and stays empty, and slots 8 to 12 show 0
        // to 4.
        const std::int32_t position = (offset + p0) % positions;
        if (position < 0)
            continue;
        const auto found = std::ranges::find_if(panels, [&](const MusicSelect::PanelParameter& panel) {
            // Only panels of the first column are matched; if two had the same position, the first
            // would win.
            return panel.column == 0 && panel.position == position;
        });
        if (found != panels.end())
            slots[static_cast<std::size_t>(i)] = &*found;
    }
    return slots;
}

ViewEntry MakeViewEntry(int slot, const MusicSelect::PanelParameter* panel, std::int32_t p0) {
    ViewEntry entry;
    entry.slot = static_cast<std::uint32_t>(slot);
    entry.x = kPanelX;
    // Positions are in list space; LayOutSlots subtracts the scroll. At p0 = 0, slot 0 lies at 870
    // and slot 6 at 1914, while slot 7 lies at -174 and slot 12 at 696, one pitch above slot 0.
    // The two branches thus form one unbroken column.
    entry.y = ((slot < kSlotsAfter ? p0 + 5 : p0 - 8) + slot) * kPanelPitch;
    // An empty slot keeps the entry's defaults. LayOutSlots dereferences the folder of empty slots
    // too, so the default has to point to a descriptor.
    if (panel) {
        entry.chart = panel->chart;
        entry.folder = &panel->folder;
        entry.group = panel->group;
    }
    return entry;
}

}  // namespace

std::array<ViewEntry, kVisiblePanelCount> BuildViewEntries(std::span<const MusicSelect::PanelParameter> panels,
                                                           std::uint32_t positions, float scroll) {
    std::array<ViewEntry, kVisiblePanelCount> entries;
    if (panels.empty())
        return entries;
    // Takes the whole part of the scroll, and 0 while it is negative. LayOutSlots applies the same
    // lower bound, and the two must agree or the rows would be displaced.
    const std::int32_t p0 = scroll < 0.0f ? 0 : static_cast<std::int32_t>(scroll);
    // At least one position, because the mapping divides by this count.
    const auto slots = MapVisibleSlots(panels, static_cast<std::int32_t>(std::max<std::uint32_t>(positions, 1)), p0);
    for (int i = 0; i < kVisiblePanelCount; ++i)
        entries[static_cast<std::size_t>(i)] = MakeViewEntry(i, slots[static_cast<std::size_t>(i)], p0);
    return entries;
}

float SlotAlphaAt(std::int32_t y) {
    // Fades a panel as it slides under the information panel. At y = 691 its top is exactly at the
    // panel's bottom edge and alpha is 1, at 616 half of it is covered and alpha is 0.5, and from
    // 541 upwards it is 0.
    const float top = static_cast<float>(y - kPanelDrawnTop);
    return std::clamp((top - kInfoPanelBottom + kPanelDrawnHeight) / kPanelDrawnHeight, 0.0f, 1.0f);
}

std::optional<QZ2D::Rect> GetLabelBox(const qz2d::TextBounds& bounds, std::int32_t barFrame) {
    // No box for an empty text, nor for one that starts beyond the right edge of the screen.
    if (bounds.IsEmpty() || bounds.left >= kScreenWidth)
        return std::nullopt;
    const int width = bounds.right - bounds.left + kLabelPadX;
    const int height = bounds.bottom - bounds.top + kLabelPadY;
    // Boxes end at x = 1050 for text measured from 0. From a width of 46 on they move 18 to the
    // right and 18 up: bounds 40 wide give a box from 1006 to 1050, bounds 60 wide one from 1004
    // to 1068.
    const int shift = width >= kWideLabel ? kWideLabelShift : 0;
    return QZ2D::Rect{bounds.left + kLabelRight - width + shift, bounds.top + kBarPosition.y + barFrame - shift, width,
                      height};
}

std::int32_t NextScrollBarFrame(std::int32_t frame, const MusicSelect::ScrollTween& cursor, std::size_t panelCount) {
    // Stays 0 for an empty list or a cursor without a target, which lets the bar glide back to the
    // start.
    float ratio = 0.0f;
    if (panelCount > 0 && cursor.target >= 0)
        ratio = std::clamp(cursor.value / static_cast<float>(panelCount), 0.0f, 1.0f);
    // Each call covers half of the remaining way. With the cursor at 5 of 10 panels the target is
    // 500, and from 0 the frames run 250, 375, 437 and on. The cast drops fractions, so the bar
    // comes to rest at 499.
    return static_cast<std::int32_t>(0.5f * static_cast<float>(frame) + 0.5f * kBarFrames * ratio);
}

// The model receives this object as its event receiver before the members here are constructed, so
// its constructor must not call back into it.
CMusicList::CMusicList(MusicListPartsFactory makeParts)
    : MusicListModel(static_cast<MusicSelect::IMusicListEvents&>(*this)), m_makeParts(std::move(makeParts)) {
    m_runner.Start(this, &CMusicList::StateFuncIdle);
}

CMusicList::~CMusicList() {
    Release();
}

void CMusicList::PrepareDisplay() {
    Release();
    CreateDisplay();
    // Set last, because Release clears the flag.
    m_displayPrepared = true;
}

bool CMusicList::Create(std::uint32_t folderId, std::uint32_t sort, bool startOpen) {
    if (!m_displayPrepared)
        PrepareDisplay();
    // A prepared display serves for one Create. The next one builds a new display unless
    // PrepareDisplay is called again.
    m_displayPrepared = false;
    // The model has to exist before the refresh, which reads its panels and its remembered chart.
    CreateModel(folderId, sort, startOpen);
    RefreshPanels();
    m_runner.Start(this, &CMusicList::StateFuncIdle);
    return true;
}

void CMusicList::CreateDisplay() {
    m_layers.Create(kLayerRows, 0);
    m_layers.Stop();
    m_alpha = 1.0f;
    if (QZ2D::CLayerBase* bar = m_layers.GetLayer(kBarLayerIndex)) {
        bar->AlignToAnchor(QZ2D::Anchor::End, QZ2D::Anchor::Start);
        bar->SetPosition(kBarPosition);
    }
    const bool megamix = CurrentGameMode() == gamedata::GameMode::MegamixBattle;
    // The layer can be missing, hence the test before its clip is touched.
    QZ2D::CLayerBase* cursor = m_layers.GetLayer(kCursorLayerIndex);
    if (cursor)
        cursor->SetClipVisible("mix_slot_usr", megamix);
    m_mixSlotText.emplace();
    m_mixSlotText->SetupOnClip(cursor, "mix_slot_usr/num_usr", kMixSlotFont);
    m_mixSlotText->SetOffset(0, -4.0f);
    m_mixSlotText->SetVisible(megamix);
    SetMixSlotText(0);

    // Without a factory the list runs with empty parts, which is why the panels and the info are
    // tested for null before each use.
    m_parts = m_makeParts ? m_makeParts() : MusicListParts();
    for (std::size_t i = 0; i < m_views.size(); ++i)
        m_views[i] = std::make_unique<FolderPanelView>();
    if (m_parts.info)
        m_parts.info->SetShown(false);
    m_preview = std::make_unique<MusicPreviewPlayer>(true, false, MusicPreviewPlayer::kDefaultDelay);
    m_labelBox = std::make_unique<QZ2D::CBoxFillPrim>();
    m_labelBox->Create(kLabelBoxPriority, kLabelBoxCapacity);
}

void CMusicList::SetMixSlotText(std::size_t count) {
    if (m_mixSlotText)
        m_mixSlotText->SetTextF("%s%d/%d", kMixSlotFormat, static_cast<int>(count),
                                static_cast<int>(MusicSelect::kMixSlotCount));
}

void CMusicList::SetMixSlots(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& slots) {
    MusicListModel::SetMixSlots(slots);
    // Counts the slots the model holds after the call, not the ones passed in.
    SetMixSlotText(GetMixSlots().size());
    RefreshPanels();
}

bool CMusicList::ToggleFolder() {
    if (!MusicListModel::ToggleFolder())
        return false;
    // Only after the model has accepted the change: the list goes out and is to come back in with
    // the new contents. A refused toggle leaves the state alone.
    RequestOut(true);
    return true;
}

bool CMusicList::CloseFolder() {
    if (!MusicListModel::CloseFolder())
        return false;
    RequestOut(true);
    return true;
}

void CMusicList::Release() {
    // Has to be cleared here, or Create would skip building a display that no longer exists.
    m_displayPrepared = false;
    m_parts = MusicListParts();
    for (auto& view : m_views)
        view.reset();
    m_mixSlotText.reset();
    if (m_labelBox)
        m_labelBox->Destroy();
    m_labelBox.reset();
    m_layers.Release();
    m_preview.reset();
    // The model goes last, after the panels and views that were filled from its data.
    ReleaseModel();
}

void CMusicList::RefreshPanels() {
    RefreshFolderContents();
    for (auto& panel : m_parts.panels) {
        if (panel)
            panel->Redraw();
    }
    // Lays the slots out at once, so they match the new contents before the next Update.
    LayOutSlots(false);
    if (m_parts.info)
        m_parts.info->SetChart(GetRememberedChart(), true);
}

// --- the model's requests

CMusicList::State CMusicList::StateOf(ListState state) {
    switch (state) {
        case ListState::Idle: return &CMusicList::StateFuncIdle;
        case ListState::In: return &CMusicList::StateFuncIn;
        case ListState::Main: return &CMusicList::StateFuncMain;
        case ListState::ChangeDifficulty: return &CMusicList::StateFuncChangeDifficulty;
        case ListState::SortWait: return &CMusicList::StateFuncSortWait;
        case ListState::Out: return &CMusicList::StateFuncOut;
    }
    // Reached only by a value outside the enumeration.
    return &CMusicList::StateFuncIdle;
}

void CMusicList::GoTo(State state, State afterOut) {
    // A null follow-up leaves the earlier one in place; it does not clear it.
    if (afterOut)
        m_afterOut = afterOut;
    m_runner.ChangeState(state);
}

void CMusicList::RequestState(ListState state, ListState afterOut) {
    // A follow-up counts only together with Out, and Idle as follow-up means that none was given.
    GoTo(StateOf(state), state == ListState::Out && afterOut != ListState::Idle ? StateOf(afterOut) : nullptr);
}

void CMusicList::RequestIn() {
    GoTo(&CMusicList::StateFuncIn);
}

void CMusicList::RequestOut(bool rebuild) {
    // Unlike GoTo, this always overwrites the follow-up, so going out without a rebuild cannot
    // pick up a target left by an earlier request.
    m_afterOut = rebuild ? &CMusicList::StateFuncIn : nullptr;
    m_runner.ChangeState(&CMusicList::StateFuncOut);
}

void CMusicList::RequestSortWait(std::uint32_t sort) {
    // The sort is stored before the state changes, so it is there when the waiting state begins.
    SetRequestedSort(sort);
    m_runner.ChangeState(&CMusicList::StateFuncSortWait);
}

void CMusicList::ShowChartInfo(const ChartSelection& chart, bool notify) {
    if (m_parts.info)
        m_parts.info->SetChart(chart, notify);
}

void CMusicList::SetInfoVisible(bool visible) {
    if (m_parts.info)
        m_parts.info->SetShown(visible);
}

void CMusicList::SetInfoRestricted(bool restricted) {
    if (m_parts.info)
        m_parts.info->SetRestricted(restricted);
}

void CMusicList::RequestPreview(const ChartSelection& chart) {
    // The generated track has no sound until a stage makes it.
    if (m_preview && chart.musicId != gamedata::kGeneratedMusicId)
        m_preview->Request(static_cast<std::uint32_t>(chart.musicId), static_cast<std::uint32_t>(chart.chart));
}

void CMusicList::PlaySound(int bank, int sound) {
    CtrlSound::Play(bank, sound);
}

void CMusicList::RefreshSubMonitorPage() {
    if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->GetMusicSearchPage().Refresh();
}

// --- every frame

std::uint32_t CMusicList::TriggeredSwitches() const {
    // Bit n stands for switch n, so switches 0 and 3 triggered together give 9. The 17 switches
    // fit in the 32 bits.
    std::uint32_t mask = 0;
    for (std::uint32_t id = 0; id < kSwitchCount; ++id) {
        if (IOUtility::IsTriggered(static_cast<IOUtility::Switch>(id)))
            mask |= 1u << id;
    }
    return mask;
}

void CMusicList::Update() {
    m_runner.Update();
    // The model learns the state after the runner has moved, so what follows in this frame sees
    // the current one. Any state not tested for is reported as Out.
    SetListState(IsIdle()                                              ? ListState::Idle
                 : IsInInState()                                       ? ListState::In
                 : IsInMainState()                                     ? ListState::Main
                 : m_runner.Is(&CMusicList::StateFuncChangeDifficulty) ? ListState::ChangeDifficulty
                 : m_runner.Is(&CMusicList::StateFuncSortWait)         ? ListState::SortWait
                                                                       : ListState::Out);
    // A change to Idle or In that is only pending already stops the layout, so the slots are not
    // moved once more under the old state.
    const State pending = m_runner.GetPendingState();
    const bool laidOut = !IsIdle() && pending != &CMusicList::StateFuncIdle && pending != &CMusicList::StateFuncIn;
    if (laidOut) {
        // Both followers advance before anything reads them: the scroll bar uses the cursor's
        // value and the layout uses the position's.
        CursorFollower().Step();
        PositionFollower().Step();
        UpdateScrollBar();
        LayOutSlots(false);
        UpdateCursorSymbol();
    }
    // From here on the work is done in every state, idle included.
    UpdatePanelSlots();
    if (m_mixSlotText)
        m_mixSlotText->UpdateFromClip();
    if (m_parts.info)
        m_parts.info->Update();
    if (m_preview)
        m_preview->Update();
    UpdateHiddenCommands(TriggeredSwitches());
    RunPendingStatistics();
}

void CMusicList::SetActive(bool active) {
    CMenuComponentBase::SetActive(active);
    // Only stored here; UpdatePanelSlots hands it to the panels and views on the next update.
    m_hideSelect = !active;
}

void CMusicList::UpdatePanelSlots() {
    for (auto& panel : m_parts.panels) {
        if (!panel)
            continue;
        panel->Update();
        panel->SetSelectHidden(m_hideSelect);
    }
    for (auto& view : m_views) {
        if (!view)
            continue;
        view->Update();
        view->SetSelectHidden(m_hideSelect);
    }
}

void CMusicList::UpdateScrollBar() {
    QZ2D::CLayerBase* bar = m_layers.GetLayer(kBarLayerIndex);
    if (!bar || !bar->IsShown())
        return;
    // The clip's own frame is the memory of the smoothing: it is read back, moved half way to the
    // target and written again.
    const auto frame = static_cast<std::int32_t>(bar->RootClip().GetCurrentFrame());
    bar->SetFrame(static_cast<std::uint32_t>(NextScrollBarFrame(frame, CursorFollower(), GetPanels().size())), false,
                  false);
    // Keeps the clip on the frame just set; otherwise it could play on and disturb the value read
    // next time.
    bar->RootClip().Stop();
}

void CMusicList::UpdateCursorSymbol() {
    QZ2D::CLayerBase* cursor = m_layers.GetLayer(kCursorLayerIndex);
    if (!cursor || !cursor->IsShown())
        return;
    if (QZ2D::CMovieClip* clip = cursor->GetMovieClip("cursor_usr"))
        clip->SetSymbol(gamedata::GetPlayerSettings().gaugeOption == kExcessiveGauge ? "cursor_excessive"
                                                                                     : "cursor_effective");
}

void CMusicList::ShowFolderOnView(FolderPanelView& view, const ViewEntry& entry, bool keepCount, bool force) {
    std::optional<std::uint32_t> count;
    std::int32_t clear = 0;
    std::int32_t grade = 0;
    // Passes the folder on without a count and without looking up statistics; LayOutSlots uses
    // this when the list comes in.
    if (keepCount) {
        view.SetFolder(*entry.folder, std::nullopt, 0, 0, force);
        return;
    }
    // Statistics may not be there yet. The folder then shows a count of 0 with clear and grade 0,
    // and since the layout runs repeatedly, the real figures appear once they are found.
    if (const auto statistics = FindFolderStatistics(entry.folder->folderId)) {
        const auto& result = statistics->At(GetDisplayDifficulty());
        // The cross link option selects the B results for both clear and grade, so the two come
        // from the same set.
        const bool crossLink = IsCrossLinkOptionOn();
        count = result.GetCount();
        clear = static_cast<std::int32_t>(crossLink ? result.lowestClearB : result.lowestClearA);
        grade = static_cast<std::int32_t>(crossLink ? result.lowestGradeB : result.lowestGradeA);
    } else {
        count = 0;
    }
    view.SetFolder(*entry.folder, count, clear, grade, force);
}

std::array<ViewEntry, kVisiblePanelCount> CMusicList::MakeViewEntries() {
    return BuildViewEntries(GetPanels(), GetPositionCount(), PositionFollower().value);
}

void CMusicList::LayOutSlots(bool fromIn) {
    const auto entries = MakeViewEntries();
    // Bounded like p0 in BuildViewEntries, so a negative scroll leaves the slots at their resting
    // places.
    const float scroll = std::max(PositionFollower().value, 0.0f);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ViewEntry& entry = entries[i];
        IMusicListPanel* panel = m_parts.panels[i].get();
        FolderPanelView* view = m_views[i].get();
        const bool marked = IsMarked(static_cast<std::uint32_t>(entry.chart.musicId));
        if (panel) {
            // All three conditions are needed: the right folder, the generated track and no mix on
            // the chart.
            panel->SetPlaceholder(GetFolderIndex() == kPlaceholderFolder &&
                                  entry.chart.musicId == gamedata::kGeneratedMusicId && !entry.chart.HasMix());
            panel->SetRestricted(IsRestrictedDifficulty());
            panel->SetMarked(marked);
            // A changed mark is passed on like coming in, because the chart itself can be the same
            // as in the last layout and would not show the difference.
            panel->SetChart(entry.chart, fromIn || marked != m_marked[i]);
        }
        // Remembered per slot, not per music, so scrolling can change it as well. It is stored
        // before the view is tested, so slots without a view keep it too.
        m_marked[i] = marked;
        if (!view)
            continue;
        ShowFolderOnView(*view, entry, fromIn, fromIn);
        view->SetSwitch(entry.folder->type == MusicSelect::FolderType::Switch && IsContentsShown());
        // Turns list space into screen space. At scroll 2.5, slot 0 has y = (2 + 5) * 174 = 1218,
        // less 435 gives 783, half a pitch above its resting place at 870. When the scroll reaches
        // 3, slot 0 takes over the next position and starts at 870 again, so the motion has no
        // jump.
        const auto y = static_cast<std::int32_t>(std::trunc(static_cast<float>(entry.y) - scroll * kPanelPitch + 0.5f));
        const float alpha = SlotAlphaAt(y);
        if (panel) {
            panel->SetPosition(entry.x, y);
            panel->SetSlotAlpha(alpha);
        }
        if (QZ2D::CLayerBase* layer = view->GetLayer())
            layer->SetPosition(entry.x, y);
        view->SetSlotAlpha(alpha);
    }
}

void CMusicList::Draw() {
    for (auto& panel : m_parts.panels) {
        if (panel)
            panel->Draw();
    }
    for (auto& view : m_views) {
        if (view)
            view->Draw();
    }
    if (m_mixSlotText)
        m_mixSlotText->Draw();
    if (m_parts.info)
        m_parts.info->Draw();
    if (!m_labelBox)
        return;
    // Cleared and committed in each drawn frame, also when no label is due, so the box of an
    // earlier frame does not stay behind.
    m_labelBox->Clear();
    // FillLabelBox reads the current panel, so the cursor has to be valid before it is called.
    if (GetCursor() >= 0 && GetSortIndex() != 0xFFFFFFFF && !IsInOutState() && !IsIdle())
        FillLabelBox();
    m_labelBox->Commit();
}

void CMusicList::FillLabelBox() {
    QZ2D::CLayerBase* bar = m_layers.GetLayer(kBarLayerIndex);
    const auto barFrame = bar ? static_cast<int>(bar->RootClip().GetCurrentFrame()) : 0;
    const MusicSelect::PanelParameter& panel = GetCurrentPanel();
    std::string label;
    // A chart shows the label of its sort group. A folder shows its name, normally without tags so
    // that the label format decides the look; a name containing the mark keeps its tags.
    if (panel.IsMusic())
        label = MusicSelect::GetSortGroupLabel(panel.chart, GetEffectiveSort(), GetFolderIndex(), false);
    else if (panel.folder.name.find(kKeepTagsMark) != std::string::npos)
        label = panel.folder.name;
    else
        label = StripTags(panel.folder.name);
    char text[128];
    // Cuts the text to 127 bytes including the format prefix; a long folder name loses its end but
    // stays terminated.
    std::snprintf(text, sizeof text, "%s%s", kLabelFormat, label.c_str());

    FontSet& font = FontEx::GetStaticFontSet();
    // The formatted text is measured, the same one that is drawn, so that the box fits the font
    // and size set by the prefix.
    const std::optional<QZ2D::Rect> box = GetLabelBox(font.Measure(text), barFrame);
    if (!box)
        return;
    // The offset of 2 and 1 places the text within the 4 and 5 that GetLabelBox adds to width and
    // height.
    font.DrawText(static_cast<float>(box->x + 2), static_cast<float>(box->y + 1), kLabelTextPriority, text);
    const QZ2D::ColorF light{0, 0, 0, 0.4f};
    const QZ2D::ColorF dark{0, 0, 0, 0.8f};
    m_labelBox->AddBox(box->x, box->y, box->width, box->height, light, dark, light, dark);
}

bool CMusicList::AreSlotsIn() const {
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        const bool panelIn = m_parts.panels[i] && m_parts.panels[i]->IsMain();
        const bool viewIn = m_views[i] && m_views[i]->IsShown();
        // Either of the two is enough for a slot. A slot that has neither a panel nor a view never
        // counts as in, so the result is then false.
        if (!panelIn && !viewIn)
            return false;
    }
    return true;
}

bool CMusicList::AreSlotsOut() const {
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        // Stricter than AreSlotsIn: panel and view both have to be idle. One that does not exist
        // counts as out.
        if (m_parts.panels[i] && !m_parts.panels[i]->IsIdle())
            return false;
        if (m_views[i] && !m_views[i]->IsIdle())
            return false;
    }
    return true;
}

// --- music

void CMusicList::SwitchFolderMusic(bool special) {
    if (special) {
        if (m_preview)
            m_preview->StopNow();
        CtrlSound::StopBank(kVoiceBank);
        // The stops above cannot be left to PlaySpecialLoop, which returns early and stops nothing
        // when the loop is already running.
        Bgm().Stop();
        PlaySpecialLoop();
        return;
    }
    // Stopped explicitly, because ResumeMenuMusic does nothing when the menu music is already
    // playing and the loop would go on.
    CtrlSound::StopBank(kSpecialLoopBank);
    ResumeMenuMusic();
}

void CMusicList::ResetMusic(bool special, bool reset) {
    // Reset takes precedence over special: it silences the preview, the three banks and the menu
    // music, and starts nothing in their place.
    if (reset) {
        if (m_preview)
            m_preview->StopNow();
        CtrlSound::StopBank(kPreviewBank);
        CtrlSound::StopBank(kVoiceBank);
        CtrlSound::StopBank(kSpecialLoopBank);
        Bgm().Stop();
        return;
    }
    if (special) {
        Bgm().Stop();
        PlaySpecialLoop();
        return;
    }
    // The preview follows the chart the model remembers, not necessarily a newly chosen one; for
    // the generated track RequestPreview ignores the call and only the menu music returns.
    RequestPreview(GetRememberedChart());
    ResumeMenuMusic();
}

}  // namespace MusicSelectComponent
