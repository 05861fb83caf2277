/*
 * Runs the station's menu from opening to choice. `Open()` leads through `StateIn` to
 * `StateSelect`, which alternates with `StateWaitCursor` while the knobs move the cursor; a
 * decision passes through `StateDecide`, `StateDecided` and `StateOut`, which raises `m_done`. The
 * cursor has its own runner and answers through its `ready` and `finished` flags, which the menu
 * polls. Items are numbered in two ways, by cursor index and by position in `m_items`, and
 * `kItemComposition` converts the first into the second. The news ticker runs beside the states on
 * its own frame counter.
 */
#include "scene/station/station_menu.h"

#include <algorithm>
#include <cmath>

#include "gamedata/player/player_info.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/text/translations.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "io/lamps.h"
#include "platform/math/random.h"
#include "qz2d/text/font_ex.h"
#include "scene/station/station_assets.h"
#include "scene/station/station_balance_window.h"
#include "sound/ctrl_sound.h"
#include "ui/component/menu_input.h"
#include "ui/overlays/system_overlay.h"

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

namespace {

constexpr QZ2D::Priority kMenuOffset = 43;
constexpr QZ2D::Priority kNoGeneratorOffset = 40;
constexpr int kCursorInFrames = 190;
constexpr int kBadgeFrame = 2;
constexpr int kMenuOutLead = 2;
constexpr int kStationInfoKind = 4;
constexpr int kStationInfoEntries = 256;
constexpr int kPickupGroups = 3;
constexpr int kSpecialGroup = 4;
constexpr int kAgingMoveRange = 60;
// Random moves need one of the two low bits set and the quiet bit clear: a mode of 1 moves the
// cursor, while 5 does not, since 5 & 4 is set.
constexpr std::uint32_t kAgingMoveBits = 0x3;
constexpr std::uint32_t kAgingQuietBit = 0x4;

// The period must equal rest plus slide, 240 + 60, or the texts would change places in mid-slide
// or pause after it.
constexpr int kTickerPeriod = 300;
constexpr int kTickerRest = 240;
constexpr int kTickerSlideFrames = 60;
constexpr float kTickerWidth = 800;
constexpr float kTickerEase = 0.8912509f;
constexpr float kTickerNearlyIn = 780;
constexpr float kTickerY = -5;
constexpr QZ2D::Priority kTickerPriority = 42;

struct MenuItem {
    const char* clip;
    const char* symbol;
    QZ2D::Priority priority;
};
/// In the order card, exit, prism break.
constexpr MenuItem kMenuItems[CStationMenu::kItems] = {
    {"card_usr", "sel_card", 46}, {"exit_usr", "sel_exit", 44}, {"pb_usr", "sel_pb", 45}};
// These are cursor indices, not positions in `kMenuItems`: the prism break is 1 here but sits at
// position 2 there.
constexpr std::uint32_t kCardItem = 0;
constexpr std::uint32_t kPrismBreakItem = 1;
/// The composition of each cursor item.
constexpr int kItemComposition[CStationMenu::kItems] = {0, 2, 1};

// The order in which the knobs walk through the cursor items. `NextIndex` looks up the current
// item here, so each item must appear once.
constexpr std::uint32_t kItemOrder[CStationMenu::kItems] = {0, 1, 2};

}  // namespace

namespace station {

std::vector<std::string>& GetStationInfoTexts() {
    static std::vector<std::string> texts;
    return texts;
}

void CollectStationInfoTexts() {
    std::vector<std::string>& texts = GetStationInfoTexts();
    // Cleared first so that gathering again does not double the notices. Numbers without an entry
    // are skipped, which leaves the list dense.
    texts.clear();
    for (int n = 0; n < kStationInfoEntries; ++n) {
        if (const ExtendEntry* entry = GetExtendEntry(kStationInfoKind, n))
            texts.emplace_back(gamedata::TranslateText(entry->param_str_1));
    }
}

float GetTickerSlide(int frame) {
    // The clamp gives 0 for the whole rest. At frame 250 t is 10 and the slide about 547 pixels;
    // at frame 299 it is about 799, and frame 300 starts again at 0.
    const int t = std::clamp(frame % kTickerPeriod - kTickerRest, 0, kTickerSlideFrames);
    return kTickerWidth * (1.0f - std::pow(kTickerEase, static_cast<float>(t)));
}

}  // namespace station

bool CStationMenuCursor::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    runner.Start(this, &CStationMenuCursor::StateEmpty);
    return true;
}

std::uint32_t CStationMenuCursor::NextIndex(std::uint32_t current, int delta) const {
    // An index out of range falls back to the first item.
    if (current > kExit)
        return 0;
    const auto position = static_cast<int>(std::ranges::find(kItemOrder, current) - std::begin(kItemOrder));
    const int count = static_cast<int>(std::size(kItemOrder));
    // The second modulo corrects the negative remainder of C++: from position 0 with delta -1, -1
    // % 3 is -1, plus 3 gives 2, the exit.
    const std::uint32_t next = kItemOrder[((position + delta) % count + count) % count];
    // Without the prism break, a step of 1 from the card lands on 1 and recurses to 2. A delta
    // that is a multiple of 3 would land on the same item forever; the menu passes only 1 or -1.
    return !prismBreakEnabled && next == kPrismBreakItem ? NextIndex(next, delta) : next;
}

void CStationMenuCursor::JumpTo(std::uint32_t item) {
    // Sets both indices at once and leaves `ready` true, so the menu can go on without
    // `StateWaitCursor`.
    index = nextIndex = item;
    ready = true;
    direction = 0;
}

void CStationMenuCursor::StateIn() {
    if (runner.IsFirstFrameOfState()) {
        // `ready` is raised on the first frame already; the 190 frames only decide when the cursor
        // goes idle.
        ready = true;
        direction = 0;
        index = nextIndex = std::min(index, kExit);
    }
    if (runner.GetFramesInState() >= kCursorInFrames) {
        ready = true;
        runner.ChangeState(&CStationMenuCursor::StateIdle);
    }
}

void CStationMenuCursor::StateCommit() {
    // Carries out the move that `StateSelect` stored in `nextIndex`. Raising `ready` lets the menu
    // leave `StateWaitCursor`.
    index = nextIndex;
    direction = 0;
    ready = true;
    runner.ChangeState(&CStationMenuCursor::StateIdle);
}

void CStationMenuCursor::StateFinish() {
    finished = true;
    runner.ChangeState(&CStationMenuCursor::StateEmpty);
}

CStationMenu::CStationMenu(bool prismBreakEnabled) : m_prismBreakEnabled(prismBreakEnabled) {
    m_runner.Start(this, &CStationMenu::StateEmpty);
}

CStationMenu::~CStationMenu() {
    // Also runs after an explicit `Release()`, which is why `Release()` must tolerate a null
    // `m_balance`.
    Release();
}

bool CStationMenu::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    gamedata::GetAppealCardDraw().RefreshAppealCardDrawCounts();
    const CLayerSet::Row rows[] = {
        {station::kStationPackage, m_prismBreakEnabled ? "shop_menu_pb" : "shop_menu", kMenuOffset,
         GraphicUtility::kCreateDefault, false},
        {station::kStationPackage, "no_generator", kNoGeneratorOffset, GraphicUtility::kCreateDefault, false},
    };
    // The cursor and the balance window are created only after this succeeds, so `Update()`,
    // `Draw()` and `Reset()` test the layer count before they use them.
    if (!m_layers.Create(rows, 0))
        return false;
    m_layers.SetScaleOneAndHalf();
    m_layers.Stop();

    m_cursor = std::make_unique<CStationMenuCursor>(m_prismBreakEnabled);
    m_cursor->Initialize(0);
    m_balance = std::make_unique<CStationBalanceWindow>();
    m_balance->Initialize(0);
    RefreshBalance();

    // `i` is a position in `m_items`. A skipped item keeps no layer, so later code has to check
    // `GetLayer()` for null.
    for (int i = 0; i < kItems; ++i) {
        // The menu without the prism break has no place for its item.
        if (!m_prismBreakEnabled && i == kItemComposition[kPrismBreakItem])
            continue;
        m_items[i].Create(GetLayer(), kMenuItems[i].clip, station::kStationPackage, kMenuItems[i].symbol,
                          kMenuItems[i].priority);
        m_items[i].visible = false;
        if (QZ2D::CLayerBase* layer = m_items[i].GetLayer())
            layer->Stop(false);
    }
    for (CULKazariFont& text : m_infoTexts) {
        text.SetupOnClip(GetLayer(), "sel_info_usr/info_usr", kTickerPriority);
        text.SetFont(FontEx::GetStaticFontSet());
        text.SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    }
    // The text left in `m_infoTexts[0]` is temporary: `UpdateInfoTicker()` sets both texts again
    // on each update.
    for (const std::string& info : station::GetStationInfoTexts()) {
        m_infoTexts[0].SetText(info);
        m_infoTexts[0].MeasureText();
    }
    m_runner.Start(this, &CStationMenu::StateEmpty);
    return true;
}

void CStationMenu::Release() {
    for (CULComposition& item : m_items)
        item.Release();
    if (m_balance)
        m_balance->Release();
    m_balance.reset();
    m_cursor.reset();
    m_infoTexts = {};
    CLayeredComponent::Release();
}

void CStationMenu::SetVisible(bool visible) {
    // The balance window is not covered here: `StateIn` shows it, and it hides itself when its
    // closing ends.
    m_visible = visible;
    m_layers.SetVisible(visible);
    if (m_cursor)
        m_cursor->SetVisible(visible);
}

void CStationMenu::RefreshBalance() {
    if (m_balance) {
        const PlayerInfo& player = gamedata::GetPlayerInfo();
        m_balance->SetNumbers(static_cast<int>(player.gamecoinPacket), static_cast<int>(player.gamecoinBlock));
    }
}

void CStationMenu::Update() {
    // Releases a held countdown without changing its seconds. It comes before the layer check, so
    // it happens even when the menu has no layers.
    if (gamedata::IsNormalOperation() && countdown.countdown && !countdown.armed)
        ArmStationCountdown(countdown, station::StationCountdown::kKeepTime);
    if (m_layers.GetCount() == 0)
        return;
    m_runner.Update();
    m_cursor->Update();
    m_balance->Update();
    for (CULComposition& item : m_items)
        item.Update();
    UpdateInfoTicker();
    for (CULKazariFont& text : m_infoTexts)
        text.UpdateFromClip();
}

void CStationMenu::Draw() {
    if (m_layers.GetCount() == 0)
        return;
    m_cursor->Draw();
    m_balance->Draw();
    for (CULComposition& item : m_items)
        item.UpdateParts();
    if (!station::GetStationInfoTexts().empty()) {
        for (CULKazariFont& text : m_infoTexts)
            text.Draw();
    }
}

void CStationMenu::Reset() {
    // Nothing else clears `m_done`, so call `Reset()` before `Open()` when the menu is used again.
    // `m_lastItem` is kept, and the next opening starts on the item chosen last.
    m_done = false;
    m_runner.ChangeState(&CStationMenu::StateEmpty);
    m_infoFrame = 0;
    if (m_layers.GetCount() == 0)
        return;
    m_cursor->Reset();
    gamedata::GetAppealCardDraw().RefreshAppealCardDrawCounts();
    for (CULComposition& item : m_items) {
        if (item.visible && item.GetLayer())
            item.GetLayer()->Play(true);
    }
}

QZ2D::CLayerBase* CStationMenu::GetItemLayer(std::uint32_t item) const {
    // Takes a cursor index; the result is null for an index out of range or an item without a
    // layer.
    return item < kItems ? m_items[kItemComposition[item]].GetLayer() : nullptr;
}

void CStationMenu::PreparePickupBadge() {
    m_hasSpecialCard = HasPickupAppealCard(kSpecialGroup);
    if (QZ2D::CLayerBase* card = GetItemLayer(kCardItem)) {
        GraphicUtility::SetClipSymbol(card, "sel_1_up_usr", station::kStationPackage,
                                      m_hasSpecialCard ? "sel_sp" : "sel_up");
        // Stays hidden until `StateIn` decides on frame 2 whether there is anything to announce.
        card->SetClipVisible("sel_1_up_usr", false);
    }
}

void CStationMenu::RefreshItemLabels() {
    for (CULComposition& item : m_items) {
        // Only items already past "select" are sent back, so the others keep their loop
        // undisturbed. The chosen item is set afterwards, because this loop may have just reset
        // it.
        if (QZ2D::CLayerBase* layer = item.GetLayer(); layer && layer->IsPastLabel("select"))
            layer->SetFrameLabel("loop", true, true);
    }
    if (QZ2D::CLayerBase* chosen = GetItemLayer(m_cursor->index))
        chosen->SetFrameLabel("select", true, true);
}

void CStationMenu::UpdateInfoTicker() {
    const std::vector<std::string>& texts = station::GetStationInfoTexts();
    const int n = static_cast<int>(texts.size());
    if (n == 0)
        return;
    // `k` counts the finished periods. With 3 texts at frame 650, k is 2: `m_infoTexts[1]` shows
    // text 2 and `m_infoTexts[0]` waits 800 pixels to the right with text 0.
    const int k = m_infoFrame / kTickerPeriod;
    m_infoTexts[0].SetText(texts[(k + 1) % n]);
    m_infoTexts[1].SetText(texts[k % n]);
    const float s = station::GetTickerSlide(m_infoFrame);
    m_infoTexts[0].SetOffset(std::floor(kTickerWidth - s), kTickerY);
    m_infoTexts[1].SetOffset(std::floor(-s), kTickerY);
    // The texts slide through the ticker's window and no farther.
    if (const QZ2D::CMovieClip* window = GetLayer() ? GetLayer()->GetMovieClip("sel_info_usr/info_usr") : nullptr) {
        const QZ2D::Bounds box = window->GetScreenBounds();
        const QZ2D::Rect rect{static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.Width()),
                              static_cast<int>(box.Height())};
        for (CULKazariFont& text : m_infoTexts)
            text.SetClipRect(rect);
    }
    // A single notice stays at frame 0 and never slides.
    if (n > 1) {
        ++m_infoFrame;
        // An FX press during the rest starts the slide at once: frame 100 becomes 240. Once the
        // slide is past 780 pixels, from t = 33 on, it starts the next one: frame 280 becomes 540.
        // Presses in between are ignored.
        if (IOUtility::IsAnyFxTriggered() && (s == 0 || s > kTickerNearlyIn))
            m_infoFrame = s == 0 ? kTickerPeriod * k + kTickerRest : kTickerPeriod * (k + 1) + kTickerRest;
    }
}

void CStationMenu::StateIn() {
    if (m_runner.IsFirstFrameOfState()) {
        m_visible = true;
        ui::ShowLayerFrom(GetLayer(), "in");
        m_balance->SetVisible(true);
        m_balance->Open();
        // `finished` is still true from an earlier visit and would let `StateDecided` pass without
        // waiting.
        m_cursor->ready = m_cursor->finished = false;
        m_cursor->runner.ChangeState(&CStationMenuCursor::StateIn);
        m_cursor->index = m_cursor->nextIndex = std::min(m_lastItem, CStationMenuCursor::kExit);
        m_cursor->ready = true;
        m_cursor->direction = 0;
        // The frame is optional and only borrowed through a plain pointer.
        if (topFrame) {
            topFrame->SetFrame(0, true, true);
            topFrame->SetPlayRate(1);
            topFrame->Play(true);
        }
        for (CULComposition& item : m_items) {
            item.visible = true;
            if (item.GetLayer())
                ui::ShowLayerFrom(item.GetLayer(), "in");
        }
        PreparePickupBadge();
        CtrlSound::SetVolume(Sound::Bank::MenuMusic, station::kStationMusic, CtrlSound::kFullVolume);
        station::kEnterSound.Play();
        CtrlSound::StopBank(Sound::Bank::Preview);
        CtrlSound::FadeUp(Sound::Bank::MenuMusic, station::kStationMusic);
    }
    // Tested for equality, so the groups are asked once per opening. A special card alone is
    // enough for the badge; otherwise groups 0 to 2 are tried until one has a card.
    if (m_runner.GetFramesInState() == kBadgeFrame) {
        bool pickup = m_hasSpecialCard;
        for (int group = 0; group < kPickupGroups; ++group)
            pickup = pickup || HasPickupAppealCard(group);
        if (QZ2D::CLayerBase* card = GetItemLayer(kCardItem))
            card->SetClipVisible("sel_1_up_usr", pickup);
    }
    // Input starts only when the opening animation has reached its loop. The labels are set first
    // so that the chosen item is already marked.
    if (ui::HasLayerReached(GetLayer(), "menu_loop") && m_cursor->ready) {
        RefreshItemLabels();
        m_runner.ChangeState(&CStationMenu::StateSelect);
    }
}

void CStationMenu::StateSelect() {
    const std::uint32_t aging = io::GetDeveloperConfig().agingMode;
    const bool randomMove = IOUtility::IsAgingMode() && (aging & kAgingMoveBits) != 0 &&
                            (aging & kAgingQuietBit) == 0 && GetRandomEngine().Below(kAgingMoveRange) == 1;
    const bool timeUp = countdown.IsTimeUp();
    // This frame comes round again after each cursor move, and only it passes nonzero columns; the
    // call below with 0, 0 renews just the lamps.
    if (m_runner.IsFirstFrameOfState() && !timeUp)
        SetStationLamps(true, false, 1, 1);
    // Both knobs count together, so equal turns in opposite directions cancel out.
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right, IOUtility::KnobResolution::Coarse) +
                      IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Coarse);
    const bool start = IsStartTriggered();
    SetStationLamps(true, false, 0, 0);
    // Checked before any movement, so START or the end of time wins over a knob turned in the same
    // frame. When time is up the cursor goes to the exit first, whatever was selected.
    if (start || timeUp) {
        if (timeUp && m_cursor->index != CStationMenuCursor::kExit) {
            m_cursor->JumpTo(CStationMenuCursor::kExit);
            RefreshItemLabels();
        }
        if (m_cursor->index <= CStationMenuCursor::kExit)
            m_runner.ChangeState(&CStationMenu::StateDecide);
        return;
    }
    if (delta == 0 && !randomMove) {
        // Both FX buttons only move the cursor to the exit; START is still needed to leave.
        if (IOUtility::IsBothFxTriggered() && m_cursor->index != CStationMenuCursor::kExit) {
            m_cursor->JumpTo(CStationMenuCursor::kExit);
            RefreshItemLabels();
            station::kBackSound.Play();
        }
        return;
    }
    // Just the sign counts: a delta of 3 still moves one item. A random move always goes
    // backwards.
    const int direction = randomMove || delta < 0 ? -1 : 1;
    m_cursor->direction = direction;
    // Must be false before `StateWaitCursor` runs, or that state would return before the cursor
    // has taken over `nextIndex`.
    m_cursor->ready = false;
    m_cursor->nextIndex = m_cursor->NextIndex(m_cursor->index, direction);
    m_cursor->runner.ChangeState(&CStationMenuCursor::StateCommit);
    m_runner.ChangeState(&CStationMenu::StateWaitCursor);
    station::kMoveSound.Play();
}

void CStationMenu::StateWaitCursor() {
    if (m_cursor->ready) {
        RefreshItemLabels();
        m_runner.ChangeState(&CStationMenu::StateSelect);
    }
}

void CStationMenu::StateDecide() {
    QZ2D::CLayerBase* chosen = GetItemLayer(m_cursor->index);
    // An index beyond the exit has no item to animate, so the decision is passed on directly.
    if (m_cursor->index > CStationMenuCursor::kExit) {
        m_runner.ChangeState(&CStationMenu::StateDecided);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(chosen, "decide");
        station::kDecideSound.Play();
    }
    if (ui::HasLayerReached(chosen, "end_decide"))
        m_runner.ChangeState(&CStationMenu::StateDecided);
}

void CStationMenu::StateDecided() {
    QZ2D::CLayerBase* menu = GetLayer();
    // Sends the menu back to its loop two frames before "menu_out", so the closing animation does
    // not begin until `StateOut` plays it.
    if (menu && menu->IsPastLabel("menu_out", -kMenuOutLead))
        menu->SetFrameLabel("menu_loop", true, true);
    if (m_runner.IsFirstFrameOfState()) {
        m_cursor->runner.ChangeState(&CStationMenuCursor::StateFinish);
        for (CULComposition& item : m_items)
            ui::PlayLayerFrom(item.GetLayer(), "out");
        IOUtility::ClearButtonLamps();
    }
    if (m_cursor->finished)
        m_runner.ChangeState(&CStationMenu::StateOut);
}

void CStationMenu::StateOut() {
    QZ2D::CLayerBase* menu = GetLayer();
    const bool exit = m_cursor->index == CStationMenuCursor::kExit;
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(menu, "menu_out");
        if (QZ2D::CMovieClip* info = menu ? menu->GetMovieClip("sel_info_usr") : nullptr)
            info->SetFrameLabel("out", true, true);
        m_balance->Close();
        // Only the exit sets the countdown to 0 and fades the music; with the other choices both
        // carry on.
        if (exit) {
            SetStationCountdown(countdown.countdown, 0);
            CtrlSound::SetVolume(Sound::Bank::MenuMusic, station::kStationMusic, CtrlSound::kFullVolume);
            CtrlSound::FadeDown(Sound::Bank::MenuMusic, station::kStationMusic);
        }
    }
    // Waits for the slower of the menu's last frame and the balance window's closing. A null menu
    // counts as finished.
    if ((!menu || menu->RootClip().IsLastFrame()) && m_balance->IsDone()) {
        m_lastItem = m_cursor->index;
        m_done = true;
        if (exit) {
            // On exit the last frame stays on screen, frozen; for another choice the menu is
            // hidden.
            if (menu)
                menu->SetPlayRate(0);
        } else {
            SetVisible(false);
        }
        m_runner.ChangeState(&CStationMenu::StateEmpty);
    }
}
