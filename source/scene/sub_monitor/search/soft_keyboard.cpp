/*
 * Runs the on-screen keyboard as a state machine that goes from idle through the opening animation
 * to typing, and through the closing one back to idle. In each Update the buttons read the touches
 * first; the typing state then passes tapped keys to TapKey, which edits m_input and sets
 * m_changed, the sign that the shown text must be renewed. Folding only plays the group clip's
 * animation and stops the keys, while the state stays the same. Initialize must come before use,
 * since it creates the layer, texts and buttons that the states work on.
 */
#include "scene/sub_monitor/search/soft_keyboard.h"

#include <array>
#include <cstdio>

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/text/translations.h"
#include "platform/text/sjis.h"
#include "qz2d/types.h"
#include "qzio/touch/touch.h"
#include "scene/sub_monitor/layer_component.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "scene/sub_monitor/sub_texts.h"
#include "scene/sub_monitor/touch_rects.h"
#include "sound/banks/bank_ids.h"

using namespace scene;

namespace {

constexpr char kGroup[] = "keyboard_group_usr";
constexpr char kInputClip[] = "keyboard_group_usr/searchbox_input_usr";
constexpr char kHitCountClip[] = "keyboard_group_usr/hitcount_usr";
constexpr char kCursorClip[] = "keyboard_group_usr/cursor_usr";
constexpr char kStorageClip[] = "keyboard_group_usr/key_storage_usr";
constexpr char kTextStyle[] = "[f:12][c:FFFFFF][sz:39]";
constexpr float kTextOffsetY = -4;
constexpr int kCursorGap = 3;
/// The band below the tab's top that belongs to the keyboard, and its height from the tab down.
constexpr int kBandOffset = 23;
constexpr int kBandBottom = 1103;

constexpr int kKeySound = 4;
constexpr int kDeleteSound = 5;
constexpr int kFoldSound = 5;
constexpr int kUnfoldSound = 8;

bool IsTapped(const CMCTouchButton& button) {
    return button.GetState() == CTouchManager::State::ReleasedInside;
}

// Relies on the order of the states: it also takes those after ReleasedInside, where IsTapped
// wants exactly that one.
bool IsReleased(const CMCTouchButton& button) {
    return button.GetState() >= CTouchManager::State::ReleasedInside;
}

}  // namespace

CSubMonitorKeyboard::CSubMonitorKeyboard() = default;

CSubMonitorKeyboard::~CSubMonitorKeyboard() {
    Release();
}

// The layer has to exist before the texts and buttons, which are bound to its clips. The state
// machine starts last, when all it reads is in place.
bool CSubMonitorKeyboard::Initialize(QZ2D::Priority priority) {
    CMenuComponentBase::Initialize(priority);
    const CLayerSet::Row rows[] = {{.package = SubMonitorPackage::kPages, .symbol = "keyboard_all"}};
    m_layers.Create(rows, priority);
    m_layers.SetGroup(QZ2D::kSubScreenGroup);
    m_layers.Stop();
    m_main = m_layers.GetLayer(0);
    RefreshPage();
    m_inputText =
        MakeSubScreenText(m_main, kInputClip, priority, true, TextAlign::kLeft | TextAlign::kMiddle, 0, kTextOffsetY);
    m_hitCountText = MakeSubScreenText(m_main, kHitCountClip, priority, false, TextAlign::kRight | TextAlign::kMiddle,
                                       0, kTextOffsetY);
    SetHitCount(m_hitCount);
    m_inputText->SetText(kTextStyle);
    const CMCTouchButton::Functions keyFunctions{
        .touched = CMCTouchButton::MakeLabelFunction("press"),
        .slidOff = CMCTouchButton::MakeLabelFunction("release"),
        .slidBack = CMCTouchButton::MakeLabelFunction("press"),
        .released = CMCTouchButton::MakeLabelFunction("release"),
    };
    // Both pages get their buttons now, in one array, so a key's index must be unique across the
    // two tables. The state for typing reads only those of the current page.
    for (const int page : {kJapanesePage, kEnglishPage}) {
        for (const KeyEntry& key : GetKeyTable(page)) {
            const std::string clip = std::string(kGroup) + "/" + GetKeyboardPageClip(page) + "/" + key.clip;
            m_buttons[key.index] = std::make_unique<CMCTouchButton>(m_main, clip, keyFunctions);
        }
    }
    m_buttons[kStorageButton] = std::make_unique<CMCTouchButton>(m_main, kStorageClip, CMCTouchButton::Functions{});
    m_buttons[kSearchBoxButton] = std::make_unique<CMCTouchButton>(m_main, kInputClip, CMCTouchButton::Functions{});
    m_runner.Start(this, &CSubMonitorKeyboard::StateFuncIdle);
    return true;
}

// Buttons and texts were made on m_main, so they go before the layers. The pointers left null are
// what Update, Draw and FindClip check for.
void CSubMonitorKeyboard::Release() {
    m_input.Clear();
    for (auto& button : m_buttons)
        button.reset();
    m_inputText.reset();
    m_hitCountText.reset();
    m_main = nullptr;
    m_layers.Release();
}

QZ2D::CMovieClip* CSubMonitorKeyboard::FindClip(std::string_view path) const {
    return m_main ? m_main->GetMovieClip(path) : nullptr;
}

void CSubMonitorKeyboard::Update() {
    for (const auto& button : m_buttons) {
        if (button)
            button->Update();
    }
    m_runner.Update();
    if (m_inputText)
        m_inputText->Update();
    if (m_hitCountText)
        m_hitCountText->Update();
}

void CSubMonitorKeyboard::Draw() {
    if (m_inputText)
        m_inputText->Draw();
    if (m_hitCountText)
        m_hitCountText->Draw();
}

void CSubMonitorKeyboard::Open() {
    m_runner.ChangeState(&CSubMonitorKeyboard::StateFuncIn);
}

// Hides the layers at once, while the request lets the typing state still pass through the closing
// one to idle.
void CSubMonitorKeyboard::Close() {
    m_layers.SetVisible(false);
    m_closeRequested = true;
}

// The count is kept even without a text, so that Initialize can show it once the text exists.
void CSubMonitorKeyboard::SetHitCount(int count) {
    m_hitCount = count;
    if (m_hitCountText)
        m_hitCountText->SetTextF("[f:12][c:FFFFFF][sz:39]%d %s", count, gamedata::TranslateText("件"_sjis).data());
}

void CSubMonitorKeyboard::ClearInput() {
    SetHitCount(0);
    m_input.Clear();
    if (m_inputText)
        m_inputText->SetText(kTextStyle);
}

void CSubMonitorKeyboard::RefreshPage() const {
    if (!m_main)
        return;
    for (const int page : {kJapanesePage, kEnglishPage})
        m_main->SetClipVisible(std::string(kGroup) + "/" + GetKeyboardPageClip(page), page == m_page);
}

void CSubMonitorKeyboard::LoadPage() {
    // The service hands the stored page back as it was saved; only the two pages exist.
    const int stored = gamedata::GetPlayerParam(gamedata::Param::KeyboardPage);
    m_page = stored == kEnglishPage ? kEnglishPage : kJapanesePage;
}

void CSubMonitorKeyboard::StateFuncIn() {
    if (m_runner.IsFirstFrameOfState()) {
        // Drops a request left from an earlier Close, which would otherwise end the typing state
        // as soon as it began.
        m_closeRequested = false;
        m_layers.PlayVisible(true);
        if (m_main) {
            m_main->RewindClips(std::string(kGroup) + "/keyboard_ja_usr");
            m_main->RewindClips(std::string(kGroup) + "/keyboard_en_usr");
            m_main->SetClipVisible(kCursorClip, true);
        }
        m_folded = false;
        LoadPage();
        RefreshPage();
    }
    if (m_main && m_main->IsPastLabel("in_end"))
        m_runner.ChangeState(&CSubMonitorKeyboard::StateFuncMain);
}

// Handles one frame of typing. A close request does not return early, so a key tapped in the same
// frame still counts.
void CSubMonitorKeyboard::StateFuncMain() {
    if (m_closeRequested)
        m_runner.ChangeState(&CSubMonitorKeyboard::StateFuncOut);
    // Cleared on each run of this state, so it tells only of changes made by the latest one.
    m_changed = false;
    if (!m_folded) {
        // The table is fetched once for the loop, so a page switch tapped in it takes effect on
        // the keys from the next frame.
        for (const KeyEntry& key : GetKeyTable(m_page)) {
            if (IsTapped(*m_buttons[key.index]))
                TapKey(key);
        }
    }
    if (m_changed)
        ShowInput();
    PlaceCursor();
    // The tab folds and unfolds; the search box only unfolds, so touching it while typing does
    // nothing.
    if (IsReleased(*m_buttons[kStorageButton]) || (m_folded && IsReleased(*m_buttons[kSearchBoxButton])))
        ToggleFold();
}

// Applies one key. Characters, spaces and deletion sound only when the input changed, so a full or
// empty input stays silent; the mark keys sound either way.
void CSubMonitorKeyboard::TapKey(const KeyEntry& key) {
    switch (key.kind) {
        case KeyKind::Character:
            if (m_input.Append(key.text)) {
                m_changed = true;
                PlaySubMonitorSound(Sound::Bank::Short, kKeySound);
            }
            break;
        case KeyKind::Space:
            if (m_input.AppendSpace()) {
                m_changed = true;
                PlaySubMonitorSound(Sound::Bank::Short, kKeySound);
            }
            break;
        case KeyKind::PageSwitch:
            m_page = m_page == kJapanesePage ? kEnglishPage : kJapanesePage;
            // Stored at once, so that the next opening starts on this page through LoadPage.
            gamedata::SetPlayerParam(gamedata::Param::KeyboardPage, m_page);
            RefreshPage();
            PlaySubMonitorSound(Sound::Bank::Short, kKeySound);
            break;
        case KeyKind::Delete:
            if (m_input.DeleteLast()) {
                m_changed = true;
                PlaySubMonitorSound(Sound::Bank::Short, kDeleteSound);
            }
            break;
        case KeyKind::VoicedMark:
        case KeyKind::SemiVoicedMark:
        case KeyKind::SmallForm: {
            const ConversionMap& map = key.kind == KeyKind::VoicedMark       ? GetVoicedMarkMap()
                                       : key.kind == KeyKind::SemiVoicedMark ? GetSemiVoicedMarkMap()
                                                                             : GetSmallFormMap();
            // The conversion stands first so that it always runs; with m_changed in front, an
            // earlier key of this frame would skip it. The second part keeps that earlier change.
            m_changed = m_input.ConvertLast(map) || m_changed;
            PlaySubMonitorSound(Sound::Bank::Short, kKeySound);
            break;
        }
    }
}

void CSubMonitorKeyboard::ShowInput() {
    // The typed text is shown as it stands, never read as a format.
    if (m_inputText)
        m_inputText->SetText(kTextStyle + m_input.JoinForDisplay());
}

// Puts the cursor behind the typed text, measured from the box's left edge: a box 600 wide centred
// at 540 starts at 240, and a text of 200 at scale 1 puts the cursor at 443 with the gap.
void CSubMonitorKeyboard::PlaceCursor() {
    QZ2D::CMovieClip* cursor = FindClip(kCursorClip);
    QZ2D::CMovieClip* box = FindClip(kInputClip);
    if (!cursor || !box || !m_inputText)
        return;
    std::array<QZ2D::PointF, 4> corners{};
    box->GetScreenCorners(corners);
    const float centreX = (corners[0].x + corners[1].x) * 0.5f;
    const float centreY = (corners[0].y + corners[2].y) * 0.5f;
    const qz2d::TextBounds& extent = m_inputText->GetTextExtent();
    // With no text the width is 0, which leaves the cursor at the start of the box.
    const int textWidth = extent.IsEmpty() ? 0 : extent.right - extent.left;
    const float boxWidth = static_cast<float>(box->GetWidth()) * box->GetScreenScale().x;
    const int x = static_cast<int>(static_cast<float>(static_cast<int>(centreX)) - boxWidth * 0.5f) + kCursorGap +
                  static_cast<int>(static_cast<float>(textWidth) * m_inputText->GetScale().x);
    cursor->SetScreenPosition(x, static_cast<int>(centreY));
}

void CSubMonitorKeyboard::ToggleFold() {
    QZ2D::CMovieClip* group = FindClip(kGroup);
    if (!group)
        return;
    // A new fold is accepted only while the clip rests in the loop of its present state; a touch
    // during the animation is ignored, so m_folded and the picture stay in step.
    const bool settled = m_folded ? group->IsBetweenLabels("hide_loop", "hide_to_disp")
                                  : group->IsBetweenLabels("disp_loop", "disp_to_hide");
    if (!settled)
        return;
    m_folded = !m_folded;
    group->SetFrameLabel(m_folded ? "disp_to_hide" : "hide_to_disp", false, true);
    if (m_folded)
        PlaySubMonitorSound(Sound::Bank::TransitionOut, kFoldSound);
    else
        PlaySubMonitorSound(Sound::Bank::TransitionIn, kUnfoldSound);
}

void CSubMonitorKeyboard::StateFuncOut() {
    if (m_runner.IsFirstFrameOfState() && m_main)
        m_main->SetFrameLabel("out", false, true);
    // The layers stay visible until the closing animation is over; only then does the state become
    // idle.
    if (m_main && m_main->IsPastLabel("out_end")) {
        m_layers.SetVisible(false);
        m_runner.ChangeState(&CSubMonitorKeyboard::StateFuncIdle);
    }
}

// Tells the page to keep its buttons still. The area follows the tab's current place: with its top
// at 700, the full-width band begins at 723 and is 403 high.
bool CSubMonitorKeyboard::IsTouchOnKeyboard() const {
    QZ2D::CMovieClip* tab = FindClip(kStorageClip);
    if (!tab || !m_main || !m_main->IsShown())
        return false;
    const QZ2D::Bounds box = tab->GetScreenBounds();
    const int top = static_cast<int>(box.top);
    const QZ2D::Rect band{0, top + kBandOffset, qzio::native::Windows::TouchPanel::kTouchScreenWidth,
                          kBandBottom - top};
    // The tab stands out above the band by its offset, so its own box is tested as well.
    const QZ2D::Rect own{static_cast<int>(box.left), top, static_cast<int>(box.Width()),
                         static_cast<int>(box.Height())};
    return IsAnyTouchInRect(band) || IsAnyTouchInRect(own);
}
