/*
 * Runs the shop as a chain of state functions on m_runner: idle, opening and selecting, from which
 * it goes to a notice or to a question that can lead to a purchase, and then back to selecting
 * until it closes into idle. Initialize has to come before Update, which uses the three windows
 * without testing them. Each frame Update runs the state first, then scrolls the rows, then brings
 * the texts and windows up to date. What is priced, confirmed, granted and announced is worked out
 * afresh from m_rows, m_cursorIndex and m_multiSelect, so these must stay unchanged from the
 * confirmation to the last unlock window.
 */
#include "scene/station/arena_shop/arena_station_component.h"

#include <algorithm>
#include <cstdlib>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/loose_pictures.h"
#include "assets/sound/sound_control.h"
#include "framework/key_table.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "io/lamps.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "platform/text/strings.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "scene/station/arena_shop/arena_station_parts.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_component.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/windows/item_unlock_window.h"
#include "ui/windows/music_unlock_window.h"
#include "ui/windows/yes_no_window.h"

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

namespace {

constexpr QZ2D::Priority kApTextPriority = 41;
constexpr QZ2D::Priority kWindowPriority = 40;
// Factors for ScrollRows. With 0.3 a row 100 pixels away moves about 30 in the first frame and
// less in each later one; with 1 the whole distance goes in one frame, for a list that has just
// been built.
constexpr float kGlide = 0.3f;
constexpr float kJump = 1.0f;
// A ceiling for the displayed numbers only. The comparison with the player's points and the
// purchase itself use the uncapped values.
constexpr int kMostAp = 99999999;
constexpr int kMixDiscType = 17;
constexpr std::uint32_t kShortOfApMs = 2000;
constexpr std::uint32_t kLockInfoMs = 8000;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr int kMostMusicId = 3071;

constexpr ui::SoundCue kOpenSound{Sound::Bank::System, 89};
constexpr ui::SoundCue kCloseSound{Sound::Bank::System, 93};
constexpr ui::SoundCue kMoveSound{Sound::Bank::System, 19};
constexpr ui::SoundCue kJumpSound{Sound::Bank::System, 84};
constexpr ui::SoundCue kTickSound{Sound::Bank::System, 203};
constexpr ui::SoundCue kShortSound{Sound::Bank::System, 3};
constexpr ui::SoundCue kLockInfoSound{Sound::Bank::TransitionIn, 2};
constexpr int kOpenVoice = 10;
constexpr int kConfirmVoice = 11;
constexpr int kCloseVoiceWithItems = 12;
constexpr int kCloseVoice = 13;
/// The development keyboard's S: held past this many frames, the shop closes with the plain farewell.
constexpr std::uint32_t kPlainFarewellKey = 0x53;
// Compared with a strict greater-than, so a counter of 2 still gives the usual farewell and 3
// gives the plain one.
constexpr std::int32_t kPlainFarewellFrames = 2;

void PlayVoice(int index) {
    CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_04_customize, index);
}

}  // namespace

namespace station {

const std::map<int, std::string>& GetArenaShopCrewNames() {
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const std::map<int, std::string> names = {
        {3, "Nib"},       {4, "Blot"},     {14, "Vellum"},   {39, "Umber"},   {84, "Pawlet"},
        {113, "No Crew"}, {114, "Pelko"},  {115, "Verdi"},   {116, "Madder"}, {118, "Mirelle"},
        {119, "Lantern"}, {126, "Tessel"}, {127, "Quillon"},
    };
    return names;
}

// The format for a period within one year takes five numbers, the other one six, because only the
// latter repeats the year. A translation must keep the placeholders in the same number and order,
// since the arguments are passed by position.
constexpr const char* kPeriodInYear = "[f:12][sz:16][c:C67D29]AP交換期間 : %04d.%02d.%02d ～ %02d.%02d"_sjis;
constexpr const char* kPeriodAcrossYears = "[f:12][sz:16][c:C67D29]AP交換期間 : %04d.%02d.%02d ～ %04d.%02d.%02d"_sjis;

// The years count from 1900 and the months from 0, hence the additions when printing. The choice
// of format depends on the last day, not on the end time: a period that ends at midnight UTC on 1
// January has 31 December as its last day and still gets the short form if it began in that same
// year.
std::string FormatArenaShopPeriod(std::uint32_t shopStart, std::uint32_t shopEnd) {
    const ZelDate start = zel_time_to_date_utc(shopStart);
    // The end is exclusive, so a day is taken off: midnight on 1 April is shown as 31 March. The
    // subtraction is signed and 64 bits wide, so an end of 0 gives -86400 instead of wrapping
    // round to a date far in the future.
    const ZelDate end = zel_time_to_date_utc(static_cast<std::int64_t>(shopEnd) - kSecondsPerDay);
    if (start.year == end.year) {
        return FormatString(gamedata::TranslateText(kPeriodInYear).data(), start.year + 1900, start.month + 1,
                            start.day, end.month + 1, end.day);
    }
    return FormatString(gamedata::TranslateText(kPeriodAcrossYears).data(), start.year + 1900, start.month + 1,
                        start.day, end.year + 1900, end.month + 1, end.day);
}

}  // namespace station

// Starting in idle makes Draw return at once, so it does not reach the windows before Initialize
// has created them.
CArenaStationComponent::CArenaStationComponent() {
    m_runner.Start(this, &CArenaStationComponent::StateFuncIdle);
}

CArenaStationComponent::~CArenaStationComponent() {
    ReleaseRows();
    m_layers.Release();
    CIndividualJacketLoader::GetInstance().ReleaseAll();
}

bool CArenaStationComponent::Initialize() {
    // The package has to be loaded before the layer set is created, because two of the four layers
    // below come from it.
    GraphicUtility::LoadIfs(station::kArenaShopPackage);
    // The order must match the Layer enum, whose values are used as indices by GetLayer: frame,
    // message, background, lock notice.
    const CLayerSet::Row rows[] = {
        {station::kArenaShopPackage, "_pos", 42, GraphicUtility::kCreateDefault, false},
        {WidgetPackage::kWindow, "win_common", 40, GraphicUtility::kCreateDefault, false},
        {station::kArenaShopPackage, "pos_bg", 45, GraphicUtility::kCreateDefault, false},
        {WidgetPackage::kWindow, "win_vorlix_gray", 40, GraphicUtility::kCreateDefault, false},
    };
    m_layers.Create(rows, 0);
    m_layers.Stop();
    QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame);
    if (frame) {
        for (const char* hidden : {"bar_usr", "txt_ue_usr", "txt_sita_usr"})
            frame->SetClipVisible(hidden, false);
    }
    // Emptied first, so that a second Initialize does not list the ids twice. Each entry holds ids
    // separated by commas: "12,34" adds 12 and 34, and a piece that does not start with a number
    // adds 0. The list has to be complete before BuildCatalogue, which hands it on.
    m_mixDiscMusicIds.clear();
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kMixDiscType)) {
        for (const std::string& piece : SplitString(entry.param_str_1, ","))
            m_mixDiscMusicIds.push_back(std::atoi(piece.c_str()));
    }
    BuildCatalogue();
    ReadRowPicturesAhead();
    // The clip only marks out the list's area, so it is measured and then hidden. Corner 0 is the
    // origin, corner 1 gives the width and corner 3 the height: (100,200), (700,200), (700,900),
    // (100,900) make a viewport at 100,200 of 600 by 700. Without the frame or the clip,
    // m_viewport keeps its earlier value.
    if (const QZ2D::CMovieClip* clip = frame ? frame->GetMovieClip("clip_usr") : nullptr) {
        std::array<QZ2D::PointF, 4> corners{};
        if (clip->GetScreenCorners(corners)) {
            m_viewport = {static_cast<int>(corners[0].x), static_cast<int>(corners[0].y),
                          static_cast<int>(corners[1].x - corners[0].x), static_cast<int>(corners[3].y - corners[0].y)};
        }
        frame->SetVisibleOfClipsNamed("clip_usr", false);
    }
    const CArenaInfoGameData& arena = gamedata::GameData<CArenaInfoGameData>();
    station::SetupArenaShopText(m_periodText, frame, "date_usr", kApTextPriority,
                                TextAlign::kCenter | TextAlign::kBottom, -7);
    m_periodText.SetText(station::FormatArenaShopPeriod(arena.shopStart, arena.shopEnd));
    station::SetupArenaShopText(m_nowApText, frame, "le_total_usr/now_ap", kApTextPriority,
                                TextAlign::kRight | TextAlign::kBottom, -4);
    station::SetupArenaShopText(m_totalApText, frame, "le_total_usr/total_ap", kApTextPriority,
                                TextAlign::kRight | TextAlign::kBottom, -4);
    station::SetupArenaShopText(m_afterApText, frame, "le_total_usr/after_ap", kApTextPriority,
                                TextAlign::kRight | TextAlign::kBottom, -4);
    m_yesNo = std::make_unique<CYesNoWindow>();
    m_yesNo->Initialize(kWindowPriority);
    station::SetupArenaShopText(m_messageText, m_layers.GetLayer(Message), "text_usr", kWindowPriority,
                                TextAlign::kCentered);
    m_itemUnlock = std::make_unique<CItemUnlockWindow>();
    m_itemUnlock->Initialize(kWindowPriority);
    m_musicUnlock = std::make_unique<CMusicUnlockWindow>();
    m_musicUnlock->Initialize(kWindowPriority);
    CtrlSound::StopBank(Sound::Bank::Preview);
    CtrlSound::GetInstance().ResetBeatCount();
    station::SetupArenaShopText(m_lockInfoText, m_layers.GetLayer(LockInfo), "text_usr", 0, TextAlign::kCentered);
    m_lockInfoText.SetFitWidth(true);
    // Initialize leaves the shop idle; nothing is shown until Open changes the state.
    m_runner.Start(this, &CArenaStationComponent::StateFuncIdle);
    return true;
}

void CArenaStationComponent::BuildCatalogue() {
    m_catalogue =
        station::BuildArenaShopCatalogue(gamedata::GameData<CArenaInfoGameData>().catalogue, m_mixDiscMusicIds);
}

// The flags are worked out again for each item before it is tested, so the answer follows what the
// player owns at this moment. The search stops at the first hit, which leaves the items after it
// with their earlier flags. It reads the catalogue and not the rows, so it also works while no
// list is built.
bool CArenaStationComponent::HasAvailableItem() {
    for (ArenaShopItem& item : m_catalogue) {
        station::UpdateArenaShopItemFlags(item);
        if (item.available)
            return true;
    }
    return false;
}

// Without an overlay there is no countdown, and the time is never up.
bool CArenaStationComponent::IsTimeUp() const {
    const CmnSysOverlay* overlay = CmnSysOverlay::Find();
    return overlay && overlay->IsTimeUp();
}

// The order matters: the state may move the cursor or rebuild the rows, scrolling then shifts the
// row layers, and only after that do the texts follow their clips. Updating the texts earlier
// would leave them a frame behind the rows they belong to.
void CArenaStationComponent::Update() {
    m_runner.Update();
    ScrollRows(kGlide);
    for (CULKazariFontMcOff* text :
         {&m_nowApText, &m_totalApText, &m_afterApText, &m_messageText, &m_periodText, &m_lockInfoText})
        text->UpdateFromClip();
    m_yesNo->Update();
    m_itemUnlock->Update();
    m_musicUnlock->Update();
    for (ArenaShopItem& row : m_rows) {
        for (CULKazariFontMcOff* text : {&row.mainText, &row.subText, &row.bpmText, &row.lockText, &row.priceText})
            text->UpdateFromClip();
        for (CULKazariFontMcOff& level : row.levelTexts)
            level.UpdateFromClip();
    }
    m_preview.Update();
}

void CArenaStationComponent::Draw() {
    if (IsIdle())
        return;
    for (CULKazariFontMcOff* text :
         {&m_nowApText, &m_totalApText, &m_afterApText, &m_messageText, &m_periodText, &m_lockInfoText})
        text->Draw();
    m_yesNo->Draw();
    m_itemUnlock->Draw();
    m_musicUnlock->Draw();
    for (ArenaShopItem& row : m_rows) {
        for (CULKazariFontMcOff* text : {&row.mainText, &row.subText, &row.bpmText, &row.lockText, &row.priceText})
            text->Draw();
        for (CULKazariFontMcOff& level : row.levelTexts)
            level.Draw();
    }
}

// The list moves, not the cursor: the gap between the centre of the cursor's row and the marker
// clip is turned into one step, which is added to every row that has a layer, so their spacing is
// kept. With the centre at 500, the marker at 400 and a factor of 0.3, all of them go up by about
// 30.
void CArenaStationComponent::ScrollRows(float factor) {
    // Also covers the empty list, where the cursor index is 0 and so is the size.
    if (m_cursorIndex >= static_cast<int>(m_rows.size()) || !m_rows[m_cursorIndex].layer)
        return;
    const QZ2D::CLayerBase* cursor = m_rows[m_cursorIndex].layer.get();
    const int centre = cursor->GetScreenPositionY() + cursor->GetHeight() / 2;
    int target = 0;
    if (const QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame)) {
        if (const QZ2D::CMovieClip* clip = frame->GetMovieClip("cursor_shop_usr"))
            target = static_cast<int>(clip->GetScreenPositionF().y + 0.5f);
    }
    // A step of 0 means that the row has arrived. That clears the flag set by JumpCategory, and
    // the knobs work again.
    const int step = station::GetArenaShopScrollStep(target - centre, factor);
    if (step == 0)
        m_scrolling = false;
    for (ArenaShopItem& row : m_rows) {
        if (row.layer)
            row.layer->SetPosition(row.layer->GetScreenPositionX(), row.layer->GetScreenPositionY() + step);
    }
}

void CArenaStationComponent::SetCursor(int index) {
    const int count = static_cast<int>(m_rows.size());
    // After a purchase the list may be shorter than before: index 9 in a list of 8 rows becomes 7.
    // An empty list gives 0, and the loop below is then skipped.
    m_cursorIndex = std::clamp(index, 0, std::max(count - 1, 0));
    const int start = m_cursorIndex;
    // Rows of kind None cannot hold the cursor, so it goes on to the next one that can, wrapping
    // at the end. Stopping at row 0 or at the starting row makes the loop end even if there is
    // nothing but such rows.
    while (count > 0 && m_rows[m_cursorIndex].kind == ArenaShopItemKind::None) {
        m_cursorIndex = (m_cursorIndex + 1) % count;
        if (m_cursorIndex == start || m_cursorIndex == 0)
            break;
    }
    RefreshApTexts();
    RequestPreview();
}

// Each step goes to the next row that can hold the cursor, and the ends do not wrap. With the
// kinds Back, None, Crew, None and 3 steps from row 0, the first step reaches row 2, the second
// runs off the end and the rest are dropped. Sound, totals and preview follow only if the cursor
// has really moved.
void CArenaStationComponent::MoveCursor(int steps) {
    const int count = static_cast<int>(m_rows.size());
    const int before = m_cursorIndex;
    const int direction = steps < 0 ? -1 : 1;
    for (int repeat = 0; repeat < std::abs(steps); ++repeat) {
        int next = m_cursorIndex + direction;
        while (next >= 0 && next < count && m_rows[next].kind == ArenaShopItemKind::None)
            next += direction;
        if (next < 0 || next >= count)
            break;
        m_cursorIndex = next;
    }
    if (m_cursorIndex != before) {
        kMoveSound.Play();
        RefreshApTexts();
        RequestPreview();
    }
}

// Needs at least one row, which StateFuncSelect checks beforehand. The scan takes the first row of
// another kind, so a backward jump lands on the last row of the previous category: with crews at 2
// and 3 and discs at 6 and 7, a jump back from 7 goes to 3. If there is no other category, nothing
// changes.
void CArenaStationComponent::JumpCategory(int direction) {
    const ArenaShopItemKind kind = m_rows[m_cursorIndex].kind;
    for (int index = m_cursorIndex + direction; index >= 0 && index < static_cast<int>(m_rows.size());
         index += direction) {
        if (m_rows[index].kind != ArenaShopItemKind::None && m_rows[index].kind != kind) {
            m_cursorIndex = index;
            // Holds off further knob turns until the list has settled on the new row.
            m_scrolling = true;
            kJumpSound.Play();
            RefreshApTexts();
            RequestPreview();
            return;
        }
    }
}

void CArenaStationComponent::RequestPreview() {
    if (m_cursorIndex >= static_cast<int>(m_rows.size()))
        return;
    const ArenaCatalogEntry& entry = m_rows[m_cursorIndex].entry;
    constexpr int kMusicType = 0;
    constexpr int kMixDisc = 15;
    // On rows of other types a preview that is already running simply carries on.
    if (entry.item_type != kMusicType && entry.item_type != kMixDisc)
        return;
    CtrlSound::BgmPlayer& bgm = CtrlSound::GetInstance().GetBgmPlayer();
    // The background music stays stopped while the cursor moves on; StateFuncClose starts it
    // again.
    if (bgm.IsPlaying())
        bgm.Stop();
    m_preview.Request(static_cast<std::uint32_t>(entry.item_id), 0);
}

void CArenaStationComponent::RefreshApTexts() {
    const int points = gamedata::GetPlayerInfo().shopPoint;
    const auto total = static_cast<std::int64_t>(station::GetArenaShopTotal(m_rows, m_cursorIndex, m_multiSelect));
    // Signed, so that a choice beyond the player's means goes below zero instead of wrapping. With
    // 500 points, a total of 300 shows "-300" and 200 left, while a total of 800 leaves -300,
    // which is shown as a lone dash.
    const std::int64_t remaining = points - total;
    m_nowApText.SetTextF("[f:11][sz:28][c:ffffff]%d", std::min(points, kMostAp));
    m_totalApText.SetTextF("[f:11][sz:28][c:ffffff]%s%d", total > 0 ? "-" : "",
                           static_cast<int>(std::min<std::int64_t>(total, kMostAp)));
    if (remaining >= 0)
        m_afterApText.SetTextF("[f:11][sz:28][c:ffffff]%d",
                               static_cast<int>(std::min<std::int64_t>(remaining, kMostAp)));
    else
        m_afterApText.SetText("[f:11][sz:28][c:ffffff]-");
}

void CArenaStationComponent::StateFuncOpen() {
    QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame);
    if (m_runner.IsFirstFrameOfState()) {
        kOpenSound.Play();
        RebuildRows();
        // What the rows did not take is not wanted now.
        m_picturesAhead.clear();
        ui::ShowLayerFrom(frame, "in");
        ui::ShowLayerFrom(m_layers.GetLayer(Background), "in");
        // The rows must exist before the cursor is placed, and the cursor must be placed before
        // the scroll, which measures from its row. The full factor puts the list in position
        // without a visible glide.
        SetCursor(0);
        ScrollRows(kJump);
        m_multiSelect = false;
        PlayVoice(kOpenVoice);
    }
    // At or past the label: a skipped frame must not keep the shop from opening.
    if (ui::HasLayerReached(frame, "loop"))
        m_runner.ChangeState(&CArenaStationComponent::StateFuncSelect);
}

void CArenaStationComponent::StartClosing() {
    IOUtility::ClearButtonLamps();
    const bool plain = framework::GetKeyTable().GetCounter(kPlainFarewellKey) > kPlainFarewellFrames;
    // HasAvailableItem looks at the items anew, so purchases made during this visit count in the
    // choice of the farewell.
    PlayVoice(HasAvailableItem() && !plain ? kCloseVoiceWithItems : kCloseVoice);
    m_runner.ChangeState(&CArenaStationComponent::StateFuncClose);
}

void CArenaStationComponent::StateFuncSelect() {
    // Has to come before anything that indexes m_rows with the cursor.
    if (m_rows.empty()) {
        StartClosing();
        return;
    }
    ArenaShopItem& cursor = m_rows[m_cursorIndex];
    const bool start = IsStartTriggered();
    if (IsTimeUp() || IOUtility::IsBothFxTriggered() || (start && cursor.kind == ArenaShopItemKind::Back)) {
        StartClosing();
        return;
    }
    // A move and a tick change no state, so the same frame goes on to the row that the cursor has reached.
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left);
    // The two knobs are added up, so opposite turns cancel out. Turns made while a jump is still
    // settling are ignored. With FX-L held only the direction counts, giving at most one category
    // per frame.
    if (delta != 0 && !m_scrolling) {
        if (IOUtility::IsHeld(IO::Switch::FxL))
            JumpCategory(delta < 0 ? -1 : 1);
        else
            MoveCursor(delta);
    }
    // Looked up again, because the cursor may have left the row that was tested for closing above.
    ArenaShopItem& row = m_rows[m_cursorIndex];
    const bool sellable = row.available && row.unlocked && row.kind != ArenaShopItemKind::Back;
    if (IOUtility::IsAnyBtTriggered() && sellable) {
        row.selected = !row.selected;
        // Derived from the ticks each time, so removing the last one brings back the single
        // choice, in which the row under the cursor counts.
        m_multiSelect = std::ranges::any_of(m_rows, &ArenaShopItem::selected);
        kTickSound.Play();
        RefreshApTexts();
        RefreshRowMarks();
    }
    if (!start)
        return;
    // With ticks set, Start buys the ticked rows even if the cursor stands on one that cannot be
    // bought; the lock notice therefore appears only when nothing is ticked.
    if (m_multiSelect || sellable) {
        const std::uint64_t total = station::GetArenaShopTotal(m_rows, m_cursorIndex, m_multiSelect);
        // A choice that grants nothing costs nothing and is refused, ticked or not.
        if (!station::ChoiceGrantsSomething(m_rows, m_cursorIndex, m_multiSelect)) {
            kShortSound.Play();
        } else if (static_cast<std::uint64_t>(std::max(gamedata::GetPlayerInfo().shopPoint, 0)) < total) {
            // A negative balance is raised to 0 before the unsigned cast; -5 would otherwise turn
            // into a huge number and pass as enough. A balance equal to the total is enough.
            kShortSound.Play();
            m_runner.ChangeState(&CArenaStationComponent::StateFuncShortOfAp);
        } else {
            m_runner.ChangeState(&CArenaStationComponent::StateFuncConfirm);
        }
    } else if (!row.unlocked) {
        m_runner.ChangeState(&CArenaStationComponent::StateFuncLockInfo);
    }
}

// Shared by both notices. The calling state shows the layer and its text on its first frame; this
// function then waits, plays the way out and returns to the selection. The callers test for Done
// right after the call in order to hide their text.
void CArenaStationComponent::ShowWindowStep(Layer window, std::uint32_t limitMs) {
    QZ2D::CLayerBase* layer = m_layers.GetLayer(window);
    switch (m_runner.GetStep<WindowStep>()) {
        // Only passes on to the next step, so the time limit is counted from the start of Wait.
        case WindowStep::Open: m_runner.ChangeStep(WindowStep::Wait); break;
        case WindowStep::Wait:
            // The end of the countdown closes the notice as well, since the shop itself is closed
            // only from StateFuncSelect.
            if (IsStartTriggered() || m_runner.GetMsInStep() > limitMs || IsTimeUp())
                m_runner.ChangeStep(WindowStep::Close);
            break;
        case WindowStep::Close:
            if (m_runner.IsFirstFrameOfStep()) {
                ui::PlayLayerFrom(layer, "out");
                kCloseSound.Play();
            } else if (ui::HasLayerReached(layer, "out_end")) {
                if (layer)
                    layer->Stop(false);
                m_runner.ChangeStep(WindowStep::Done);
            }
            break;
        case WindowStep::Done: m_runner.ChangeState(&CArenaStationComponent::StateFuncSelect); break;
    }
}

void CArenaStationComponent::StateFuncShortOfAp() {
    if (m_runner.IsFirstFrameOfState()) {
        ui::ShowLayerFrom(m_layers.GetLayer(Message), "in");
        m_messageText.SetText(GetLocalizedText(gamedata::TextId::NotEnoughAp));
        m_messageText.SetVisible(true);
    }
    ShowWindowStep(Message, kShortOfApMs);
    if (m_runner.GetStep<WindowStep>() == WindowStep::Done)
        m_messageText.SetVisible(false);
}

void CArenaStationComponent::StateFuncLockInfo() {
    if (m_runner.IsFirstFrameOfState()) {
        ui::ShowLayerFrom(m_layers.GetLayer(LockInfo), "in");
        std::string text(gamedata::TranslateText("[f:12][sz:28]以下の楽曲を解禁すると購入できます[br:26][sz:22]"_sjis));
        const auto& prerequisites = station::GetMusicPurchasePrerequisites();
        // The row's item id serves as the key. A row without listed requirements shows the heading
        // alone, and required musics that cannot be found are left out.
        if (const auto found = prerequisites.find(m_rows[m_cursorIndex].entry.item_id); found != prerequisites.end()) {
            for (const auto& [musicId, chart] : found->second) {
                const MusicInfoEntry* music = station::FindArenaShopMusic(musicId);
                if (music)
                    text += station::FormatArenaShopRequirement(*music, chart);
            }
        }
        m_lockInfoText.SetText(text);
        m_lockInfoText.SetVisible(true);
        kLockInfoSound.Play();
    }
    ShowWindowStep(LockInfo, kLockInfoMs);
    if (m_runner.GetStep<WindowStep>() == WindowStep::Done)
        m_lockInfoText.SetVisible(false);
}

void CArenaStationComponent::StateFuncConfirm() {
    switch (m_runner.GetStep<WindowStep>()) {
        case WindowStep::Open: {
            PlayVoice(kConfirmVoice);
            // While the player answers, for the windows that a purchase opens.
            ReadUnlockPicturesAhead();
            // Gives the same sum that StateFuncSelect compared with the balance, since rows,
            // cursor and ticks do not change in between.
            const auto total = station::GetArenaShopTotal(m_rows, m_cursorIndex, m_multiSelect);
            m_yesNo->Open(FormatString(GetLocalizedText(gamedata::TextId::SpendAp), static_cast<int>(total)),
                          CYesNoWindow::Choice::No);
            m_runner.ChangeStep(WindowStep::Wait);
            break;
        }
        case WindowStep::Wait:
            // When the countdown ends with the question still open, it is answered with no, and
            // nothing is bought.
            if (IsTimeUp() && !m_yesNo->IsIdle())
                m_yesNo->Select(false);
            // Idle is read as answered, so the first frame of the step is left out; a window that
            // has not yet left idle after Open would otherwise count as closed already.
            if (!m_runner.IsFirstFrameOfStep() && m_yesNo->IsIdle())
                m_runner.ChangeState(m_yesNo->GetChoice() == CYesNoWindow::Choice::Yes
                                         ? &CArenaStationComponent::StateFuncPurchase
                                         : &CArenaStationComponent::StateFuncSelect);
            break;
        default: break;
    }
}

const ArenaShopItem* CArenaStationComponent::FindChosen(ArenaShopItemKind kind, int& count) const {
    return station::FindChosenArenaShopRow(m_rows, m_cursorIndex, m_multiSelect, kind, count);
}

// Only the first crew and the first card are read, because ShowUnlockWindow opens its window for
// the first chosen row of a kind and gives the others as a number. The count is required by
// FindChosen and not used here.
void CArenaStationComponent::ReadUnlockPicturesAhead() {
    int count = 0;
    if (const ArenaShopItem* crew = FindChosen(ArenaShopItemKind::Crew, count))
        m_crewAhead.Start(GetCrewIconPath(crew->entry.item_id, 0));
    // A card's item id carries further bits beside its number, so it is masked before the path is
    // made.
    if (const ArenaShopItem* card = FindChosen(ArenaShopItemKind::AppealCard, count))
        m_cardAhead.Start(GetAppealCardPath(card->entry.item_id & station::kAppealCardIdBits));
}

// Gives false if no window was opened, and StateFuncPurchase then moves straight on to the next
// kind. A single item is announced without extra text; for three crews the window opens for the
// first one with a text that says 3.
bool CArenaStationComponent::ShowUnlockWindow(ArenaShopItemKind kind) {
    int count = 0;
    // This runs after the purchase but still finds what was bought, because the rows keep their
    // old flags and ticks until the last step rebuilds them.
    const ArenaShopItem* first = FindChosen(kind, count);
    if (count == 0)
        return false;
    if (kind == ArenaShopItemKind::Crew || kind == ArenaShopItemKind::AppealCard) {
        const bool crew = kind == ArenaShopItemKind::Crew;
        const std::string text =
            count == 1
                ? std::string()
                : FormatString(GetLocalizedText(crew ? gamedata::TextId::GotCrews : gamedata::TextId::GotAppealCards),
                               count);
        return m_itemUnlock->Open({static_cast<gamedata::ItemType>(first->entry.item_type), first->entry.item_id, 0},
                                  text);
    }
    CMusicUnlockWindow::Entry entry{.musicId = first->entry.item_id};
    bool any = false;
    for (int chart = 0; chart < station::kArenaChartSlots; ++chart) {
        // Each bit of param stands for one chart slot: a value of 5 marks slots 0 and 2.
        entry.charts[chart] = (first->entry.param >> chart & 1) != 0;
        any = any || entry.charts[chart];
    }
    // An id outside 1 to 3071, or an entry that marks no chart, is passed over without a window.
    if (entry.musicId < 1 || entry.musicId > kMostMusicId || !any)
        return false;
    m_musicUnlock->Open(
        {entry}, count == 1 ? std::string() : FormatString(GetLocalizedText(gamedata::TextId::GotMusics), count));
    return true;
}

void CArenaStationComponent::StateFuncPurchase() {
    const bool first = m_runner.IsFirstFrameOfStep();
    struct Announcement {
        PurchaseStep step;
        ArenaShopItemKind kind;
        PurchaseStep next;
    };
    // Each line names a step, the kind announced in it and the step that follows. Crews and cards
    // share m_itemUnlock, so they need separate steps, the second waiting until the window is idle
    // again.
    constexpr Announcement kAnnouncements[] = {
        {PurchaseStep::Musics, ArenaShopItemKind::Music, PurchaseStep::Crews},
        {PurchaseStep::Crews, ArenaShopItemKind::Crew, PurchaseStep::Cards},
        {PurchaseStep::Cards, ArenaShopItemKind::AppealCard, PurchaseStep::Finish},
    };
    const PurchaseStep step = m_runner.GetStep<PurchaseStep>();
    if (step == PurchaseStep::Grant) {
        // Keeps the countdown from running out while the unlock windows are open. It is released
        // in the last step under the same condition, so any new way out of this state has to
        // release it too.
        if (gamedata::IsNormalOperation())
            CmnSysOverlay::SetCountdownHold(true);
        // Must run exactly once, as a second call would charge again; the change of step right
        // after it sees to that.
        station::PurchaseArenaShopRows(m_rows, m_cursorIndex, m_multiSelect);
        m_runner.ChangeStep(PurchaseStep::Musics);
        return;
    }
    for (const Announcement& announcement : kAnnouncements) {
        if (announcement.step != step)
            continue;
        const bool music = announcement.kind == ArenaShopItemKind::Music;
        // The first frame of a step opens the window, and the later ones wait for it to become
        // idle. The return below keeps the closing part of this function for the Finish step.
        if (first) {
            if (!ShowUnlockWindow(announcement.kind))
                m_runner.ChangeStep(announcement.next);
        } else if (music ? m_musicUnlock->IsIdle() : m_itemUnlock->IsIdle()) {
            m_runner.ChangeStep(announcement.next);
        }
        return;
    }
    // Cleared before SetCursor, which works out the totals again from this flag; the rows have to
    // be rebuilt before that as well, so that the new list is priced and the cursor is fitted to
    // its length.
    m_multiSelect = false;
    RebuildRows();
    SetCursor(m_cursorIndex);
    ScrollRows(kJump);
    if (gamedata::IsNormalOperation()) {
        CmnSysOverlay::ReleaseCountdownHold();
    }
    m_runner.ChangeState(&CArenaStationComponent::StateFuncSelect);
}

void CArenaStationComponent::StateFuncClose() {
    QZ2D::CLayerBase* frame = m_layers.GetLayer(Frame);
    if (m_runner.IsFirstFrameOfState()) {
        ReleaseRows();
        ui::PlayLayerFrom(frame, "out");
        ui::PlayLayerFrom(m_layers.GetLayer(Background), "out");
        kCloseSound.Play();
        // A preview still waiting for its start would begin in the room, with the room's music stopped for it.
        if (m_preview.IsPlaying() || m_preview.GetState() != MusicPreviewPlayer::State::Idle) {
            CtrlSound::StopBank(Sound::Bank::Preview);
            m_preview.StopNow();
            // Makes up for the Stop in RequestPreview.
            CtrlSound::GetInstance().GetBgmPlayer().Play();
        }
    }
    // At or past the label: a skipped frame must not keep the room waiting.
    if (ui::HasLayerReached(frame, "out_end")) {
        // The layers are stopped before the change to idle, because IsIdle is what tells the scene
        // outside that the shop has finished.
        m_layers.Stop();
        m_runner.ChangeState(&CArenaStationComponent::StateFuncIdle);
    }
}
