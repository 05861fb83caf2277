/*
 * Runs the picker screen on which the player chooses an appeal card. Open starts a chain of
 * states: In builds the card list and the slots, Main moves the cursor, Narrow and
 * WaitNarrowClosed work the folder panel, and Decide stores the chosen card and returns to idle.
 * m_cursor is the exact place in m_cards, with -1 for none; m_smoothCursor trails it and drives
 * the frame and the page in view. Draw also changes state: it takes m_currentCardId from the
 * smoothed cursor and advances the message fade, so the screen needs both Update and Draw on each
 * frame.
 */
#include "scene/card_entry/my_room/appeal_card_select.h"

#include <algorithm>
#include <cmath>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/rules/appeal_cards.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "io/lamps.h"
#include "platform/text/format.h"
#include "qz2d/text/font_ex.h"
#include "scene/card_entry/my_room/appeal_card_folders.h"
#include "scene/card_entry/my_room/appeal_card_narrow.h"
#include "ui/component/menu_component.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/profile/appeal_card_font.h"
#include "ui/profile/appeal_card_view.h"

namespace {

constexpr int kAppealSelectPackage = 69;
constexpr CLayerSet::Row kRows[] = {
    {kAppealSelectPackage, "select_card", 40},
    {kAppealSelectPackage, "appeal_card_sel", 42},
    {kAppealSelectPackage, "decide_card", 31},
    {kAppealSelectPackage, "mask", 39},
};
// Indices into kRows, so the two must keep the same order.
enum Layer { kCursorFrame = 0, kGrid = 1, kDecideCard = 2, kMask = 3 };

constexpr QZ2D::Priority kStatusPriority = 41;
constexpr QZ2D::Priority kSlotTextPriority = 42;
constexpr char kStatusStyle[] = "[sz:16][c:ffffff]";
constexpr char kMessageStyle[] = "[ds:0][dsc:373737][sz:16][p:-1][c:ffffff]";
constexpr char kGridClip[] = "appeal_card_usr";
constexpr char kBarClip[] = "appeal_card_usr/bar_usr";
// Messages lie in two rows of four, and row * 4 + column gives the number: row 1, column 2 is
// message 6.
constexpr int kMessagesPerRow = 4;
// Added once per RefreshPage, so a new message reaches full opacity in five draws.
constexpr int kFadeStep = 20;
constexpr int kFullFade = 100;
// Share of the old value kept on each frame; the other 0.3 comes from the target.
constexpr float kEase = 0.7f;
constexpr float kSettled = 0.05f;
// Update snaps the smoothed cursor to its target below kSettled, so this smaller limit in effect
// asks for a cursor that has already been snapped.
constexpr float kArrived = 0.02f;
// Just under half a slot, so that rounding still gives the target. For card 12, moving down gives
// 11.51 and moving up 12.49; with 0.5 added, both cut to 12.
constexpr float kPageStep = 0.49f;

constexpr ui::SoundCue kOpenSound{Sound::Bank::System, 89};
constexpr ui::SoundCue kMoveSound{Sound::Bank::System, 16};
constexpr ui::SoundCue kPageSound{Sound::Bank::System, 18};
constexpr ui::SoundCue kFavouriteSound{Sound::Bank::System, 11};
constexpr ui::SoundCue kRefusedSound{Sound::Bank::System, 70};
constexpr ui::SoundCue kMessageSound{Sound::Bank::System, 39};
constexpr ui::SoundCue kNarrowOpenSound{Sound::Bank::System, 37};
constexpr ui::SoundCue kGroupInSound{Sound::Bank::System, 178};
constexpr ui::SoundCue kGroupOutSound{Sound::Bank::System, 179};
constexpr ui::SoundCue kNarrowMoveSound{Sound::Bank::System, 36};
constexpr ui::SoundCue kNarrowCloseSound{Sound::Bank::System, 38};
constexpr ui::SoundCue kDecideSound{Sound::Bank::System, 17};
constexpr int kOpenVoice = 3;
constexpr int kDecideVoice = 4;

void PlayCustomizeVoice(int index) {
    CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_04_customize, index);
}

// Makes fast turns count for more: 1 stays 1, 2 gives 3, 3 gives 4 (9 / 2 cut down) and 4 gives 8.
// Negative ticks give the same sizes, as integer division cuts towards zero.
int Accelerate(int ticks) {
    const int size = std::abs(ticks);
    return size <= 1 ? ticks : size <= 3 ? ticks * 3 / 2 : ticks * 2;
}

void SetAllLamps(IOUtility::LampMode mode) {
    IOUtility::GetButtonLamps().SetAll(mode);
}

const CAppealCardInfoGameData* GetCatalogue() {
    return gamedata::FindGameData<CAppealCardInfoGameData>();
}

}  // namespace

CAppealCardSelect::CAppealCardSelect() {
    // clear keeps the capacity, so refilling the list does not reallocate for up to 2048 cards.
    m_cards.reserve(2048);
    m_runner.Start(this, &CAppealCardSelect::StateFuncIdle);
}

CAppealCardSelect::~CAppealCardSelect() {
    Release();
}

// The panel starts on m_folder, which outlives Release, so the chosen folder is kept when
// StateFuncDecide rebuilds the screen. The slots are not made here but in StateFuncIn.
bool CAppealCardSelect::Create() {
    m_layers.Create(kRows, 0);
    m_layers.Stop();
    m_runner.Start(this, &CAppealCardSelect::StateFuncIdle);
    m_narrowing = std::make_unique<AppealCardSelectComponent::CAppealCardNarrowDownSelect>();
    m_narrowing->Create(m_folder);
    m_narrowing->SetVisible(false);
    m_statusTitle.SetupOnClip(GetLayer(kGrid), "appeal_status_usr/title_usr", kStatusPriority, kStatusStyle);
    m_statusIllustrator.SetupOnClip(GetLayer(kGrid), "appeal_status_usr/illust_usr", kStatusPriority, kStatusStyle);
    for (CULKazariFontMcOff* text : {&m_statusTitle, &m_statusIllustrator}) {
        text->SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
        text->SetFont(GetAcmFont());
    }
    return true;
}

// Texts and slots go before the layers, because they were set up on clips of the grid layer. The
// card list, the folder and the card numbers stay.
void CAppealCardSelect::Release() {
    m_narrowing.reset();
    m_statusTitle = {};
    m_statusIllustrator = {};
    m_slots.clear();
    m_layers.Release();
}

// Create has to come first, for the layers and the panel. The sub monitor is switched to its frame
// page here, and StateFuncDecide asks for the earlier page again.
void CAppealCardSelect::Open() {
    m_runner.ChangeState(&CAppealCardSelect::StateFuncIn);
    if (m_narrowing) {
        m_narrowing->SetVisible(true);
        m_narrowing->PlayLabel("in");
    }
    framework::RequestSubMonitorPage(framework::SubMonitorPage::Frame);
}

// When no card is under the cursor, as when the current card is not in the chosen folder, the
// current card stands in.
int CAppealCardSelect::GetCursorCardId() const {
    if (m_cursor >= 0 && m_cursor < static_cast<int>(m_cards.size()))
        return m_cards[m_cursor]->id;
    return m_currentCardId;
}

// Clip numbers count from 1 within a page: index 0 gives card_01_usr, and so does index kPageSize.
// Adding kPageSize keeps an index of -1 in range.
std::string CAppealCardSelect::GetCardClipName(int index) {
    return FormatString("appeal_card_usr/card_%02d_usr", (index + kPageSize) % kPageSize + 1);
}

// Fills m_cards with pointers obtained from the catalogue, so the list is good only while those
// cards exist. The cursor is placed by m_currentCardId, which callers have to set first.
void CAppealCardSelect::BuildCardList() {
    m_cards.clear();
    const CAppealCardInfoGameData* catalogue = GetCatalogue();
    if (catalogue) {
        for (const AppealCardInfo& listed : catalogue->GetDefaultList()) {
            const AppealCardInfo* card = catalogue->FindCard(listed.id);
            if (card && scene::IsAppealCardShown(*card) && scene::AppealCardFolders::Contains(m_folder, *card))
                m_cards.push_back(card);
        }
        // The folder of all cards falls back on the default card, if the catalogue has it; other
        // folders may stay empty.
        if (m_folder == scene::AppealCardFolders::kAll && m_cards.empty()) {
            if (const AppealCardInfo* fallback = catalogue->FindCard(gamedata::kDefaultAppealCardId))
                m_cards.push_back(fallback);
        }
    }
    const AppealCardInfo* current = catalogue ? catalogue->FindCard(m_currentCardId) : nullptr;
    // A current card that is unknown or not shown gives way to the default before the search
    // below.
    if (!current || !scene::IsAppealCardShown(*current))
        m_currentCardId = gamedata::kDefaultAppealCardId;
    // The id settles equal sortNo values, so the order is the same from one build to the next.
    std::ranges::sort(m_cards, [](const AppealCardInfo* a, const AppealCardInfo* b) {
        return a->sortNo != b->sortNo ? a->sortNo < b->sortNo : a->id < b->id;
    });
    // A current card outside the folder gives cursor -1 but stays current. The smoothed cursor is
    // set directly, so a new list does not scroll in from the old place.
    const auto found = std::ranges::find(m_cards, m_currentCardId, &AppealCardInfo::id);
    m_cursor = found == m_cards.end() ? -1 : static_cast<int>(found - m_cards.begin());
    m_smoothCursor = static_cast<float>(m_cursor);
}

// Moves through the list without wrapping. Up and down go by whole pages, but act as left and
// right when the list fits on one page or there is no cursor. From no cursor, a move to the right
// lands on the first card whatever the count, and a move to the left does nothing.
void CAppealCardSelect::MoveCursor(int direction, int count) {
    const int size = static_cast<int>(m_cards.size());
    if (size <= kPageSize || m_cursor < 0) {
        if (direction == kUp)
            direction = kLeft;
        if (direction == kDown)
            direction = kRight;
    }
    const int old = m_cursor;
    if (m_cursor >= 0) {
        int next = m_cursor;
        switch (direction) {
            case kLeft: next -= count; break;
            case kRight: next += count; break;
            case kUp: next -= kPageSize * count; break;
            case kDown: next += kPageSize * count; break;
            default: break;
        }
        m_cursor = std::clamp(next, 0, std::max(size - 1, 0));
    } else if (direction == kRight && count >= 1 && size > 0) {
        m_cursor = 0;
    }
    // Adding kPageSize before dividing puts -1 on page 0, apart from the first real page, which is
    // 1.
    const auto page = [](int index) { return (index + kPageSize) / kPageSize; };
    // At either end the cursor stays put, and then no sound is played.
    if (m_cursor == old)
        return;
    if (old >= 0 && page(old) != page(m_cursor)) {
        // A jump by pages sets the smoothed cursor right beside the target, so the frame does not
        // sweep over the cards in between. Left and right go on easing across the page edge.
        if (direction == kUp || direction == kDown)
            m_smoothCursor = static_cast<float>(m_cursor) + (direction == kUp ? kPageStep : -kPageStep);
        m_framesSincePageChange = 0;
        kPageSound.Play();
    }
    kMoveSound.Play();
}

// Values out of range become 0. Picking the slot already shown does nothing, so its fade does not
// start again.
void CAppealCardSelect::SetMessageSlot(int row, int column) {
    row = row == 0 || row == 1 ? row : 0;
    column = column >= 0 && column < kMessagesPerRow ? column : 0;
    if (row == m_messageRow && column == m_messageColumn)
        return;
    m_messageRow = row;
    m_messageColumn = column;
    m_messageFade = 0;
    kMessageSound.Play();
}

// Falls from 100 to 30 over five frames and climbs back over ten: 1 gives 86, 4 gives 44, 5 gives
// 30, 14 gives 93, and from 15 on it is 100. Update adds one after the state function has run, so
// the frame after a page change reads 1. StateFuncMain takes a decision only at 100.
int CAppealCardSelect::GetPageChangeLevel() const {
    const int n = m_framesSincePageChange;
    if (n < 5)
        return 30 + (5 - n) * 70 / 5;
    if (n < 15)
        return 30 + (n - 5) * 70 / 10;
    return 100;
}

// The state function moves m_cursor first, so the smoothing below follows it within the same
// frame.
void CAppealCardSelect::Update() {
    m_runner.Update();
    if (m_cursor < 0) {
        // Eases towards -1: from 0 the values are -0.3, -0.51 and -0.657. From -0.5 down
        // DrawCursorFrame hides the frame.
        m_smoothCursor = m_smoothCursor * kEase - (1 - kEase);
        if (std::abs(m_smoothCursor + 1) < kSettled)
            m_smoothCursor = -1;
    } else {
        m_smoothCursor = m_smoothCursor * kEase + static_cast<float>(m_cursor) * (1 - kEase);
        if (std::abs(m_smoothCursor - static_cast<float>(m_cursor)) < kSettled)
            m_smoothCursor = static_cast<float>(m_cursor);
    }
    // The cap matters after the list has become shorter, when the old bar value may lie far past
    // the end.
    m_smoothBar = m_cursor < 0 ? 0
                               : std::min(static_cast<float>(m_cards.size()),
                                          kEase * m_smoothBar + (1 - kEase) * static_cast<float>(m_cursor));
    ++m_framesSincePageChange;
    m_statusTitle.Update();
    m_statusIllustrator.Update();
    for (const auto& slot : m_slots) {
        slot->text.Update();
        slot->card.Update();
    }
    if (m_narrowing)
        m_narrowing->Update();
}

// An unknown card gives blank title and illustrator lines; the texture is set either way.
void CAppealCardSelect::ShowStatus(int cardId) {
    const CAppealCardInfoGameData* catalogue = GetCatalogue();
    const AppealCardInfo* card = catalogue ? catalogue->FindCard(cardId) : nullptr;
    m_statusTitle.SetText(std::string(kStatusStyle) + (card ? card->title : ""));
    m_statusIllustrator.SetText(std::string(kStatusStyle) + (card ? card->illustrator : ""));
    if (QZ2D::CLayerBase* grid = GetLayer(kGrid))
        grid->SetTextureOfClips("appeal_status_usr/card_usr", GetAppealCardTextureInfo(cardId));
}

void CAppealCardSelect::DrawCursorFrame() {
    QZ2D::CLayerBase* frame = GetLayer(kCursorFrame);
    QZ2D::CLayerBase* grid = GetLayer(kGrid);
    if (m_smoothCursor <= -0.5f) {
        ShowStatus(m_currentCardId);
        if (frame)
            frame->SetVisible(false);
        return;
    }
    const int index = static_cast<int>(m_smoothCursor + 0.5f);
    const QZ2D::CMovieClip* slot = grid ? grid->GetMovieClip(GetCardClipName(index)) : nullptr;
    const QZ2D::CMovieClip* first = grid ? grid->GetMovieClip(GetCardClipName(0)) : nullptr;
    const QZ2D::CMovieClip* second = grid ? grid->GetMovieClip(GetCardClipName(1)) : nullptr;
    if (!slot || !frame) {
        if (frame)
            frame->SetVisible(false);
        return;
    }
    const float step = first && second ? ui::GetClipScreenCentre(*second).x - ui::GetClipScreenCentre(*first).x : 0;
    const QZ2D::PointF at = ui::GetClipScreenCentre(*slot);
    // The nearest slot plus the remaining fraction of a slot step: 2.3 is slot 2 plus 0.3 steps,
    // 2.7 is slot 3 minus 0.3. The step is measured between the first two slots and is 0 if either
    // is missing.
    frame->SetPositionF(std::floor(at.x + 0.5f) + (m_smoothCursor - static_cast<float>(index)) * step,
                        std::floor(at.y + 0.5f));
    // Brings the position down to a column within its row, 0 to 4. From 4.5 on it counts as lying
    // before the first column of the next row, which is then the nearest slot.
    float p = m_smoothCursor;
    while (p >= 4.5f)
        p -= kRowSize;
    float factor = 1;
    if (p < 0 || p > 4) {
        // Fades the frame in the gap between two rows: t falls from 1 at the end column to 0 half
        // a slot away. At 4.2, t is 0.6 and the factor is 0.16 * 0.16 * 1.5625 = 0.04; at t = 1 it
        // is 0.8 * 0.8 * 1.5625 = 1, so there is no step at the column. Once t * t is 0.2 or less
        // the frame is gone, which hides its jump to the other row.
        const float t = p > 4 ? 1 - 2 * (p - 4) : 2 * p + 1;
        factor = t * t > 0.2f ? (t * t - 0.2f) * (t * t - 0.2f) * 1.5625f : 0;
    }
    frame->SetColorMulPercent(static_cast<int>(slot->GetScreenAlpha() * factor * 100), 1, 1, 1);
    frame->SetVisible(true);
    // The current card follows the frame and not m_cursor, so the status changes as the frame
    // passes the halfway point between slots. An empty list leaves the current card as it was.
    const int shown = std::clamp(index, 0, std::max(static_cast<int>(m_cards.size()) - 1, 0));
    if (shown < static_cast<int>(m_cards.size()))
        m_currentCardId = m_cards[shown]->id;
    ShowStatus(m_currentCardId);
}

void CAppealCardSelect::DrawScrollBar() {
    QZ2D::CLayerBase* grid = GetLayer(kGrid);
    QZ2D::CMovieClip* bar = grid ? grid->GetMovieClip(kBarClip) : nullptr;
    if (!bar)
        return;
    const int size = static_cast<int>(m_cards.size());
    // The last index maps to 1. With one card or none there is no range to divide by, so the bar
    // goes to one end.
    float ratio = size > 1 ? m_smoothBar / static_cast<float>(size - 1) : (m_smoothBar > 0 ? 1.0f : 0.0f);
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    const int top = static_cast<int>(bar->GetLabelFrame("top"));
    const int bottom = static_cast<int>(bar->GetLabelFrame("bottom"));
    const int target = top + static_cast<int>(static_cast<float>(bottom - top) * ratio);
    int frame = static_cast<int>(bar->GetCurrentFrame());
    // After opening, the bar runs down to its place by about a tenth of the way per draw and at
    // least one frame: from 0 with a target of 50 it goes to 6. Once it is within a frame of the
    // target, or past it, it follows the target directly until StateFuncIn clears the flag.
    if (!m_barSettled && frame < target - 1)
        frame = static_cast<int>(static_cast<float>(frame) * 0.9f + static_cast<float>(target) * 0.1f + 0.5f) + 1;
    else {
        m_barSettled = true;
        frame = target;
    }
    bar->SetFrame(static_cast<std::uint32_t>(std::clamp(frame, top, std::max(top, bottom))), false, false);
    QZ2D::CMovieClip::StopAll(bar->Id());
}

// Fills the slots for the page the smoothed cursor is on, so the page turns as the frame crosses
// over and not when m_cursor moves. A smoothed cursor of -1 gives the first page.
void CAppealCardSelect::RefreshPage() {
    const int size = static_cast<int>(m_cards.size());
    // Rounded up, so a part-filled page counts. An empty list has 0 pages, and the page number
    // shown is then 0 as well.
    const int pages = (size + kPageSize - 1) / kPageSize;
    const int page = static_cast<int>(m_smoothCursor + 0.5f) / kPageSize;
    const int firstIndex = std::max(page, 0) * kPageSize;
    m_messageFade = std::min(m_messageFade + kFadeStep, kFullFade);
    QZ2D::CLayerBase* grid = GetLayer(kGrid);
    for (int slot = 0; slot < kPageSize && slot < static_cast<int>(m_slots.size()); ++slot) {
        const int index = firstIndex + slot;
        AppealCardListItem& view = *m_slots[slot];
        const std::string clip = GetCardClipName(slot);
        // The last page may be short; its spare slots are hidden and keep their old content.
        const bool listed = index < size;
        if (grid)
            grid->SetClipVisible(clip, listed);
        view.visible = listed;
        view.card.SetVisible(listed);
        view.text.SetVisible(listed);
        if (!listed)
            continue;
        const AppealCardInfo& card = *m_cards[index];
        view.card.SetBitmapInfo(GetAppealCardTextureInfo(card.id));
        view.favourite = IsAppealCardFavourite(card.id);
        if (grid)
            grid->SetClipVisible(clip + "/favorite_usr", view.favourite);
        view.text.SetText(kMessageStyle +
                          std::string(card.GetShownMessage(m_messageRow * kMessagesPerRow + m_messageColumn)));
        view.text.SetOpacityPercent(m_messageFade);
    }
    if (m_narrowing)
        m_narrowing->SetPageTexts(pages == 0 ? 0 : page + 1, pages);
}

void CAppealCardSelect::Draw() {
    if (IsIdle())
        return;
    QZ2D::CLayerBase* frame = GetLayer(kCursorFrame);
    QZ2D::CLayerBase* grid = GetLayer(kGrid);
    // The first draw hides the grid and the status texts; the exchange clears the flag, so later
    // draws show them.
    const bool shown = !std::exchange(m_firstDraw, false);
    for (QZ2D::CLayerBase* layer : {frame, grid}) {
        if (layer)
            layer->SetVisible(shown);
    }
    m_statusTitle.SetVisible(shown);
    m_statusIllustrator.SetVisible(shown);
    if (grid)
        grid->SetTextureOfClips("appeal_ber_usr", GetAppealCardTextureInfo(GetCursorCardId()));
    if (m_phase != 2)
        return;
    DrawCursorFrame();
    if (m_runner.Is(&CAppealCardSelect::StateFuncMain))
        DrawScrollBar();
    // Has to come before the panel is drawn, as it sets the page numbers that the panel shows.
    RefreshPage();
    for (const auto& slot : m_slots) {
        if (slot->visible)
            slot->text.Draw();
    }
    if (m_narrowing)
        m_narrowing->Draw();
    m_statusTitle.Draw();
    m_statusIllustrator.Draw();
}

void CAppealCardSelect::StateFuncIn() {
    if (m_runner.IsFirstFrameOfState()) {
        m_phase = 2;
        m_cards.clear();
        m_cursor = -1;
        m_smoothCursor = -1;
        m_barSettled = false;
        // Loaded before BuildCardList, which looks for this card and may swap it for the default.
        // m_openingCardId is taken afterwards, so it holds the outcome of that check.
        m_currentCardId = gamedata::GetPlayerInfo().appealId;
        BuildCardList();
        m_openingCardId = m_currentCardId;
        m_slots.clear();
        for (int slot = 0; slot < kPageSize; ++slot) {
            m_slots.push_back(std::make_unique<AppealCardListItem>(GetLayer(kGrid), GetCardClipName(slot),
                                                                   kSlotTextPriority, GetAcmFont()));
        }
        if (QZ2D::CLayerBase* frame = GetLayer(kCursorFrame))
            frame->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
        for (const int index : {kCursorFrame, kGrid}) {
            if (QZ2D::CLayerBase* layer = GetLayer(index)) {
                layer->SetFrameLabel("in", true, true);
                layer->Play(true);
            }
        }
        kOpenSound.Play();
        PlayCustomizeVoice(kOpenVoice);
    }
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->SetTitle("title_appeal_card");
    const QZ2D::CLayerBase* grid = GetLayer(kGrid);
    const QZ2D::CMovieClip* clip = grid ? grid->GetMovieClip(kGridClip) : nullptr;
    // Without the clip there is no animation to wait for, so the state goes on at once.
    if (!clip || clip->IsPastLabel("in_end")) {
        if (m_narrowing)
            m_narrowing->SetVisible(true);
        m_runner.ChangeState(&CAppealCardSelect::StateFuncMain);
    }
}

void CAppealCardSelect::StateFuncMain() {
    using IOUtility::KnobResolution;
    // An FX button still down from closing the panel must not count as a new press, so the held
    // marks start empty.
    if (m_runner.IsFirstFrameOfStep())
        m_fxHeld = {};
    if (m_runner.IsFirstFrameOfState())
        zel_log_info("AppealCardSelect", "the list takes the choice");
    // Start or the end of the countdown decides, but only once the frame has settled and the page
    // change is over. Until then other input is skipped. With the countdown over the test is
    // repeated on each frame, whereas a start press that comes too early is not remembered here.
    if (IsStartTriggered() || CmnSysOverlay::IsCountdownOver()) {
        SetAllLamps(IOUtility::LampMode::Off);
        if (std::abs(m_smoothCursor - static_cast<float>(m_cursor)) <= kArrived && GetPageChangeLevel() == 100) {
            m_messageFade = kFullFade;
            m_runner.ChangeState(&CAppealCardSelect::StateFuncDecide);
        }
        return;
    }
    SetAllLamps(IOUtility::LampMode::On);

    constexpr IO::Switch kFx[] = {IO::Switch::FxL, IO::Switch::FxR};
    // The panel opens when a single FX button is let go, not when it is pressed, because pressing
    // both means going back to the opening card. That branch clears m_fxHeld, so letting go of the
    // pair does not open the panel. The test stands before the update below, which drops the mark
    // of a released button.
    for (int i = 0; i < 2; ++i) {
        if (m_fxHeld[i] && !IOUtility::IsHeld(kFx[i]) && !IOUtility::IsBothFxHeld()) {
            m_runner.ChangeState(&CAppealCardSelect::StateFuncNarrow);
            return;
        }
    }
    for (int i = 0; i < 2; ++i)
        m_fxHeld[i] = IOUtility::IsTriggered(kFx[i]) || (m_fxHeld[i] && IOUtility::IsHeld(kFx[i]));

    // Changing a favourite does not rebuild the list, so in the favourites folder a card stays
    // listed until the next BuildCardList.
    if (IOUtility::IsTenKeyTriggered(0)) {
        (ToggleAppealCardFavourite(GetCursorCardId()) ? kFavouriteSound : kRefusedSound).Play();
    } else if (IOUtility::IsBothFxTriggered()) {
        m_fxHeld = {};
        m_currentCardId = static_cast<std::uint16_t>(m_openingCardId);
        const auto found = std::ranges::find(m_cards, m_currentCardId, &AppealCardInfo::id);
        if (found == m_cards.end()) {
            m_cursor = -1;
        } else {
            const int target = static_cast<int>(found - m_cards.begin());
            // Goes through MoveCursor to be eased and heard like other moves: from cursor 12 to
            // target 4 it is 8 to the left.
            if (target != m_cursor)
                MoveCursor(target < m_cursor ? kLeft : kRight, std::abs(target - m_cursor));
        }
    } else if (const int right = IOUtility::GetKnobDelta(IO::Knob::Right, KnobResolution::Fine); right != 0) {
        MoveCursor(right < 0 ? kLeft : kRight, std::abs(Accelerate(right)));
    } else {
        // With more than one page the left knob turns pages, so medium resolution is read without
        // acceleration. On a single page MoveCursor turns up and down into left and right, and the
        // knob then acts like the right one.
        const bool many = m_cards.size() > static_cast<std::size_t>(kPageSize);
        const int left = many ? IOUtility::GetKnobDelta(IO::Knob::Left, KnobResolution::Medium)
                              : Accelerate(IOUtility::GetKnobDelta(IO::Knob::Left, KnobResolution::Fine));
        if (left != 0)
            MoveCursor(left < 0 ? kUp : kDown, std::abs(left));
    }

    // A further message change waits until the fade has passed its first step, which takes two
    // draws.
    if (m_messageFade <= kFadeStep)
        return;
    constexpr IO::Switch kColumns[] = {IO::Switch::BtA, IO::Switch::BtB, IO::Switch::BtC, IO::Switch::BtD};
    for (int column = 0; column < kMessagesPerRow; ++column) {
        if (IOUtility::IsTriggered(kColumns[column])) {
            SetMessageSlot(m_messageRow, column);
            return;
        }
    }
    // Keys 3 and 9 pick the first and second message row and keep the column.
    if (IOUtility::IsTenKeyTriggered(3))
        SetMessageSlot(0, m_messageColumn);
    else if (IOUtility::IsTenKeyTriggered(9))
        SetMessageSlot(1, m_messageColumn);
}

// Works the folder panel, which Create must have made. Opening, Moving and Settling return from
// inside the switch. Choosing does so too unless the panel is to close, when its break leads to
// the code after the switch; so the closing starts from a panel at rest.
void CAppealCardSelect::StateFuncNarrow() {
    enum class Step { Opening, Choosing, Moving, Settling };
    using IOUtility::KnobResolution;
    auto& narrowing = *m_narrowing;
    const bool start = IsStartTriggered();
    switch (m_runner.GetStep<Step>()) {
        case Step::Opening:
            if (m_runner.IsFirstFrameOfStep()) {
                narrowing.Open();
                kNarrowOpenSound.Play();
                if (QZ2D::CLayerBase* mask = GetLayer(kMask)) {
                    mask->SetFrameLabel("in", true, true);
                    mask->Play(true);
                }
            } else if (narrowing.IsAtRest()) {
                m_runner.ChangeStep(Step::Choosing);
            }
            return;
        case Step::Choosing: {
            SetStartLampOnly(IOUtility::GetButtonLamps());
            const int left = IOUtility::GetKnobDelta(IO::Knob::Left, KnobResolution::Medium);
            const int right = IOUtility::GetKnobDelta(IO::Knob::Right, KnobResolution::Medium);
            const bool inGroups = narrowing.GetLevel() == 1;
            // Start enters a group that has folders to choose from and otherwise confirms. An FX
            // press or the end of the countdown closes as well, and also keeps the choice under
            // the cursor.
            const bool startCloses = start && !(inGroups && narrowing.IsCurrentGroupOpenable());
            if (startCloses || IOUtility::IsAnyFxTriggered() || CmnSysOverlay::IsCountdownOver())
                break;
            if (inGroups && (start || left > 0)) {
                // Open refuses a group of one folder; then neither sound nor step follows.
                if (narrowing.Open()) {
                    kGroupInSound.Play();
                    m_runner.ChangeStep(Step::Settling);
                }
            } else if (!inGroups && left < 0) {
                narrowing.Close(false);
                kGroupOutSound.Play();
                m_runner.ChangeStep(Step::Settling);
            } else if (right != 0 && narrowing.Move(right)) {
                kNarrowMoveSound.Play();
                m_runner.ChangeStep(Step::Moving);
            }
            return;
        }
        case Step::Moving: {
            const int left = IOUtility::GetKnobDelta(IO::Knob::Left, KnobResolution::Medium);
            if (left != 0 && !CmnSysOverlay::IsCountdownOver()) {
                if (narrowing.Move(left))
                    kNarrowMoveSound.Play();
            } else if (narrowing.IsAtRest()) {
                m_runner.ChangeStep(Step::Choosing);
            }
            return;
        }
        case Step::Settling:
            if (narrowing.IsAtRest())
                m_runner.ChangeStep(Step::Choosing);
            return;
    }
    narrowing.Close(true);
    kNarrowCloseSound.Play();
    SetAllLamps(IOUtility::LampMode::Off);
    // Close leaves the cursors alone, so the choice can be read while the panel is still closing.
    // The list is rebuilt only for a different folder, so that confirming the same one keeps the
    // cursor where it was.
    if (const int chosen = narrowing.GetChosenFolder(); chosen != m_folder) {
        m_folder = chosen;
        BuildCardList();
    }
    if (QZ2D::CLayerBase* mask = GetLayer(kMask))
        mask->SetFrameLabel("out", true, true);
    m_runner.ChangeState(&CAppealCardSelect::StateFuncWaitNarrowClosed);
}

// The list takes no input until the panel has finished, which for a close from the folder level
// means both of its passes.
void CAppealCardSelect::StateFuncWaitNarrowClosed() {
    if (m_narrowing->IsAtRest())
        m_runner.ChangeState(&CAppealCardSelect::StateFuncMain);
}

void CAppealCardSelect::StateFuncDecide() {
    enum class Step { Start, CursorOut, GridOut };
    if (m_runner.IsFirstFrameOfState()) {
        if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
            subMonitor->RequestPage(subMonitor->GetPreviousPage());
    }
    QZ2D::CLayerBase* frame = GetLayer(kCursorFrame);
    QZ2D::CLayerBase* grid = GetLayer(kGrid);
    QZ2D::CLayerBase* decided = GetLayer(kDecideCard);
    switch (m_runner.GetStep<Step>()) {
        case Step::Start:
            kDecideSound.Play();
            PlayCustomizeVoice(kDecideVoice);
            m_smoothCursor = static_cast<float>(m_cursor);
            ui::PlayLayerFrom(frame, "out");
            if (decided) {
                decided->SetFrameLabel("in", true, true);
                decided->SetTextureOfClips("card_usr", GetAppealCardTextureInfo(m_currentCardId));
                decided->Play(true);
            }
            m_runner.ChangeStep(Step::CursorOut);
            break;
        case Step::CursorOut:
            // The grid leaves only after the frame has gone out and the chosen card has come in.
            if (ui::HasLayerReached(frame, "out_end") && ui::HasLayerReached(decided, "in_end")) {
                ui::PlayLayerFrom(grid, "out");
                if (m_narrowing)
                    m_narrowing->PlayLabel("out");
                m_runner.ChangeStep(Step::GridOut);
            }
            break;
        case Step::GridOut:
            if (ui::HasLayerReached(grid, "out_end")) {
                // The card is written to the player data only here, so the old one stays in force
                // until the grid has left. It is read before the rebuild; Release and Create then
                // set up fresh layers and a fresh panel for the next Open.
                const int cardId = GetCursorCardId();
                gamedata::GetPlayerInfo().appealId = static_cast<std::uint16_t>(cardId);
                PushRecentAppealCard(cardId);
                Release();
                Create();
                m_runner.ChangeState(&CAppealCardSelect::StateFuncIdle);
            }
            break;
    }
}
