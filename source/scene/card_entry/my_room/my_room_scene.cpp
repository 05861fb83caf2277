/*
 * Runs the my-room hub, from its loading to the start of the game. Attaching takes the shared
 * work, decides the panels and starts the load; once that ends, OnLoaded builds the layers, the
 * pickers and the panel functions and starts the state runner. StateFuncInit readies the menu,
 * StateFuncSelect moves the cursor, and StateFuncDecide enters the state of the chosen panel,
 * which returns to StateFuncInit when its component is idle. The start panel instead leads through
 * an optional tutorial question to StateFuncExit, whose flag makes OnSceneUpdate return. The
 * components are updated and drawn every frame, and the states merely open them and wait for them.
 */
#include "scene/card_entry/my_room/my_room_scene.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/crew_sounds.h"
#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "live2d/crew/crew_component_base.h"
#include "platform/config.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "print/real_generator_game_data.h"
#include "qz2d/text/font_ex.h"
#include "qzio/hub/device_hub.h"
#include "scene/card_entry/common/entry_sounds.h"
#include "scene/card_entry/common/yes_no_question.h"
#include "scene/card_entry/my_room/adventure_start.h"
#include "scene/card_entry/my_room/appeal_card_select.h"
#include "scene/card_entry/my_room/crew_select.h"
#include "scene/card_entry/my_room/my_room_functions.h"
#include "scene/card_entry/my_room/my_room_navigator.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "ui/adventure/my_room_progress_view.h"
#include "ui/component/menu_component.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/windows/yes_no_window.h"

using namespace scene;

namespace {

constexpr int kMyRoomPackage = 256;
constexpr CLayerSet::Row kRows[] = {{kMyRoomPackage, "my_room", 36}, {kMyRoomPackage, "cursor", 34}};
constexpr QZ2D::Priority kYesNoPriority = 33;
constexpr QZ2D::Priority kTextPriority = 33;
constexpr QZ2D::Priority kProgressPriority = 33;
constexpr std::string_view kProgressClip = "progress_usr";
constexpr int kNavigatorPriority = 37;
constexpr std::uint32_t kRoomSeconds = 99;
constexpr std::uint32_t kTutorialSeconds = 10;
// The cursor's step per call of MoveCursorLayer in screen units, and also the distance within
// which it snaps to its goal.
constexpr int kCursorSpeed = 90;
constexpr int kDayBoundaryHours = 5;
constexpr int kSelectAgingLimit = 30;
constexpr int kComponentAgingLimit = 180;
constexpr std::uint32_t kNavigatorWaitMs = 1000;
constexpr std::uint32_t kNavigatorLoadWaitMs = 30000;
constexpr int kGreetingVoice = 0;
constexpr int kLeaveVoice = 4;
constexpr float kSlideIn = 0.1f;
constexpr int kSlideOutOffset = -2000;
constexpr char kDescriptionStyle[] = "[sz:22][c:ffffff][ol:5][olc:000000]";
constexpr const char* kEventDaysFormat = "[f:12][sz:20][c:000000]%02d.%02d～%02d.%02d"_sjis;

constexpr ui::SoundCue kOpenSound{Sound::Bank::System, 101};
constexpr ui::SoundCue kCursorSound{Sound::Bank::System, 14};

std::string SlotClip(int slot) {
    return FormatString("panel_%02d_usr", slot);
}

/// The calendar day of a time with the day beginning at five in the morning.
std::int64_t DayOf(std::int64_t seconds) {
    constexpr std::int64_t kDay = 86400;
    // Taking off five hours moves the change of day. On day 10, 04:59 is 881940 s, which less
    // 18000 gives 863940 and day 9; 05:00 is 882000 s, which gives 864000 and day 10.
    return (seconds - kDayBoundaryHours * 3600) / kDay;
}

/// Whether the room makes the panel's function as it is built.
bool IsFunctionWanted(const MyRoomPanelEntry& entry) {
    // Attaching and MakeFunctions both use this test, so the functions prepared ahead are the ones
    // made later.
    switch (entry.kind) {
        case MyRoomPanelKind::ArenaStation:
        case MyRoomPanelKind::Adventure: return entry.enabled;
        // Made even when its panel is disabled, unlike the two above.
        case MyRoomPanelKind::HalvorinGenerator: return true;
        // Goes by the printer being available now, not by the panel's enabled flag.
        case MyRoomPanelKind::ZedizozCard: return IsCardPrinterAvailable();
        default: return false;
    }
}

}  // namespace

CMyRoomScene::CMyRoomScene() = default;
CMyRoomScene::~CMyRoomScene() = default;

bool CMyRoomScene::OnSceneAttach(const framework::SceneValue& param) {
    m_work = param.As<CCardEntryWork>();
    // A parameter without the work refuses the scene before the card unit is touched.
    if (!m_work)
        return false;
    IO::GetDeviceHub().GetCardUnit().ClearCard();
    IO::GetDeviceHub().GetCardUnit().StopRead();
    // The panels come before the load starts, because the loop below, the loading frames and
    // OnLoaded all read them.
    m_panels = BuildMyRoomPanels();
    for (const MyRoomPanelEntry& entry : m_panels)
        if (IsFunctionWanted(entry))
            PrepareMyRoomFunction(entry.kind);
    // A card bought from the generator would otherwise make its page's target in a frame of the room.
    gamedata::GameData<CRealGeneratorGameData>().PrepareComposer();
    // Comes last, since LoadMain uses the work that was stored above.
    StartLoadThread();
    return true;
}

// Holds the slow reading; the step that rewrites the player's records is left to OnLoading.
void CMyRoomScene::LoadMain() {
    m_work->LoadData();
    // The adventure's start tests the unlock conditions and reads the maps as the room opens.
    ReadAdventureStartTables();
    // The touch screen's pages, such as the adventure's choice of forms, may draw its set's first texts in the room:
    // made here, its texture is given its storage by the device's loader, not in that frame.
    if (IsAppModeWLK())
        FontEx::GetStaticFontSet(FontEx::Screen::Sub).PrepareTexture();
}

void CMyRoomScene::OnLoading() {
    m_work->Update();
    m_work->Draw();
    // In the frame that sees the load end, so that the next one only builds the room. It rewrites the unlocks and
    // the player's records, which belong to the main thread.
    if (IsLoaded() && !m_adventureStart && HasAdventurePanel())
        m_adventureStart = PrepareAdventureStart();
}

bool CMyRoomScene::HasAdventurePanel() const {
    return std::ranges::any_of(m_panels, [](const MyRoomPanelEntry& entry) {
        return entry.kind == MyRoomPanelKind::Adventure && entry.enabled;
    });
}

void CMyRoomScene::LimitAgingStart(int frames) {
    const std::uint32_t mode = io::GetDeveloperConfig().agingMode;
    // The second argument is false only when automatic play is on and random timing is off.
    AgingInput::SetButtonDelay(
        frames, (mode & io::DeveloperConfig::kAutomaticPlay) == 0 || (mode & io::DeveloperConfig::kRandomTiming) != 0);
}

void CMyRoomScene::OnLoaded() {
    m_layers.Create(kRows, 0);
    // Both layers stay hidden while their clips are being filled.
    if (QZ2D::CLayerBase* room = GetRoom())
        room->SetVisible(false);
    if (QZ2D::CLayerBase* cursor = GetCursor()) {
        cursor->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
        cursor->SetVisible(false);
    }
    QZ2D::CLayerBase* room = GetRoom();
    for (int slot = 0; slot < kMyRoomPanels && room; ++slot) {
        const std::string clip = SlotClip(slot);
        // A clip that the layer lacks is skipped and not counted, so a layer with fewer panels
        // still works.
        if (!room->GetMovieClip(clip))
            continue;
        GraphicUtility::SetClipSymbol(room, clip + "/panel_usr", kMyRoomPackage, GetMyRoomPanelSymbol(m_panels[slot]));
        // The notice cover starts hidden; RefreshPanels shows it on an enabled panel that cannot
        // be chosen.
        room->SetClipVisible(clip + "/none_usr", false);
        room->SetClipVisible(clip, true);
        // StepMyRoomCursor wraps at this count, which takes the clips present to be the lowest
        // slots. With clips 0 to 4 the count is 5, and the cursor goes from 4 back to 0.
        ++m_panelCount;
        // A panel that is not enabled is blank, without a place for the dates.
        if (m_panels[slot].kind == MyRoomPanelKind::ArenaStation && m_panels[slot].enabled)
            WriteEventDays(slot);
    }
    MoveCursorLayer();
    // Puts the cursor straight onto its panel, however far away; MoveCursorLayer alone covers at
    // most one step per call and would let it be seen travelling.
    if (QZ2D::CLayerBase* cursor = GetCursor(); cursor && room) {
        if (const QZ2D::CMovieClip* selected = room->GetMovieClip(SlotClip(m_cursorIndex))) {
            const QZ2D::PointF at = ui::GetClipScreenCentre(*selected);
            cursor->SetPosition(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
        }
    }
    m_description.SetupOnClip(room, "setsumei_usr", kTextPriority);
    WriteDescription();

    m_work->CreateCrew();
    m_work->ShowCrew();
    // Shared with the work, which may come to hold another crew; OnSceneUpdate therefore takes the
    // pointer again each frame.
    m_navigator = m_work->crew;
    if (m_navigator) {
        m_navigator->SetPriority(kNavigatorPriority);
        m_navigator->SetVisible(true);
        m_navigator->SetPositionForMyRoom();
    }
    // Outside normal operation the room sets no countdown of its own.
    if (gamedata::IsNormalOperation()) {
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
            overlay->SetTime(kRoomSeconds, true);
            overlay->SetTimeLeft(kRoomSeconds);
        }
    }
    m_appealCardSelect = std::make_unique<CAppealCardSelect>();
    m_appealCardSelect->Create();
    m_characterSelect = std::make_unique<CCharacterSelectComponent>(m_work.get());
    // Must precede the start of the runner: it sets m_adventureFirst, which the greeting and
    // StateFuncInit test, and StateFuncInit asks the functions for their offers.
    MakeFunctions();
    m_yesNo = std::make_unique<CYesNoWindow>();
    m_yesNo->Initialize(kYesNoPriority);

    // The clock gives milliseconds, while DayOf counts in seconds.
    const std::int64_t now = zel_time_now_msec(ZelClock::Own) / 1000;
    m_firstVisitToday = DayOf(gamedata::GetCreditState().previousPlayTime) != DayOf(now);
    m_runner.Start(this, &CMyRoomScene::StateFuncInit);
    // The greeting is left out when the adventure is to open without a choice of panel.
    if (!m_adventureFirst)
        CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_04_customize, kGreetingVoice);
}

// Called for an enabled arena panel alone, whose rule has already found the arena data.
void CMyRoomScene::WriteEventDays(int slot) {
    const CArenaInfoGameData& arena = gamedata::GameData<CArenaInfoGameData>();
    m_eventDays.SetupOnClip(GetRoom(), SlotClip(slot) + "/panel_usr/event_day_usr", kTextPriority);
    const ZelDate first = zel_time_to_date(arena.shopStart);
    // The end of the shop is taken as exclusive, so the last day shown is one day earlier: an end
    // at midnight on the 8th is written as the 7th.
    const ZelDate last = zel_time_to_date(static_cast<std::int64_t>(arena.shopEnd) - gamedata::kSecondsPerDay);
    // The month counts from zero, hence the added one.
    m_eventDays.SetText(FormatString(gamedata::TranslateText(kEventDaysFormat).data(), first.month + 1, first.day,
                                     last.month + 1, last.day));
}

void CMyRoomScene::MakeFunctions() {
    for (int slot = 0; slot < kMyRoomPanels; ++slot) {
        const MyRoomPanelEntry& entry = m_panels[slot];
        if (IsFunctionWanted(entry))
            m_functions[slot] = MakeMyRoomFunction(entry.kind, *m_work);
        if (entry.kind == MyRoomPanelKind::Adventure && entry.enabled) {
            // OnLoading normally prepares this; the second chance covers a load whose end was not
            // seen by a loading frame.
            if (!m_adventureStart)
                m_adventureStart = PrepareAdventureStart();
            const AdventureStart& start = *m_adventureStart;
            // Handed over here because the function must have it before its first Open.
            if (m_functions[slot])
                m_functions[slot]->TakeAdventureStart(start);
            // Without a function there is nothing to open, and StateFuncInit would make a detour
            // through an empty state.
            m_adventureFirst = start.opensFirst && m_functions[slot];
            if (m_functions[slot])
                m_progressView = std::make_unique<PawletAdventure::CMyRoomProgressView>(std::string(kProgressClip),
                                                                                        GetRoom(), kProgressPriority);
        }
    }
    // A player who has not chosen a map yet has no progress to show.
    if (QZ2D::CLayerBase* room = GetRoom())
        room->SetClipVisible(
            kProgressClip, m_progressView != nullptr && PawletAdventure::GetCurrentMapId() != PawletAdventure::kNoMap);
    if (m_progressView)
        m_progressView->Refresh();
}

// Null both for a kind without a slot and for a slot whose function was not made.
IMyRoomFunction* CMyRoomScene::FindFunction(MyRoomPanelKind kind) const {
    for (int slot = 0; slot < kMyRoomPanels; ++slot) {
        if (m_panels[slot].kind == kind)
            return m_functions[slot].get();
    }
    return nullptr;
}

void CMyRoomScene::ShowNewBadges() {
    QZ2D::CLayerBase* room = GetRoom();
    for (int slot = 0; slot < kMyRoomPanels && room; ++slot) {
        const MyRoomPanelKind kind = m_panels[slot].kind;
        const bool badged = kind == MyRoomPanelKind::HalvorinGenerator || kind == MyRoomPanelKind::Adventure;
        if (!badged || !m_panels[slot].enabled || !room->GetMovieClip(SlotClip(slot)))
            continue;
        const IMyRoomFunction* function = m_functions[slot].get();
        // A panel whose function is absent has its badge hidden too. As StateFuncInit calls this
        // on each return to the menu, a badge goes out once its function no longer reports
        // something new.
        room->SetClipVisible(SlotClip(slot) + "/panel_usr/new_usr", function && function->IsNew());
    }
}

// The shared body of the four hosted-function states. The first frame sends the navigator off the
// screen and opens the function, and later frames wait for it to be idle.
void CMyRoomScene::RunFunction(MyRoomPanelKind kind) {
    IMyRoomFunction* function = FindFunction(kind);
    if (m_runner.IsFirstFrameOfState()) {
        if (m_navigator)
            m_navigator->SlideTo(kSlideOutOffset, kSlideIn);
        if (function)
            function->Open();
        LimitAgingStart(kComponentAgingLimit);
        // Idleness is tested from the next frame on, so a function that has not yet got under way
        // after Open does not end the state at once.
        return;
    }
    // A missing function counts as finished, so the state cannot hang.
    if (!function || function->IsIdle()) {
        // The adventure may have changed the progress while it was open, so the view is read anew
        // before the menu returns.
        if (kind == MyRoomPanelKind::Adventure && m_progressView)
            m_progressView->Refresh();
        m_runner.ChangeState(&CMyRoomScene::StateFuncInit);
    }
}

void CMyRoomScene::StateFuncArenaStation() {
    RunFunction(MyRoomPanelKind::ArenaStation);
}

void CMyRoomScene::StateFuncAdventure() {
    RunFunction(MyRoomPanelKind::Adventure);
}

void CMyRoomScene::StateFuncHalvorinGenerator() {
    RunFunction(MyRoomPanelKind::HalvorinGenerator);
}

void CMyRoomScene::StateFuncZedizozCard() {
    RunFunction(MyRoomPanelKind::ZedizozCard);
}

void CMyRoomScene::OnSceneDetach(bool) {
    // The views and texts set up on the room's clips are dropped before m_layers releases the
    // layers that hold those clips.
    m_progressView.reset();
    m_appealCardSelect.reset();
    m_characterSelect.reset();
    if (m_yesNo)
        m_yesNo->Release();
    m_yesNo.reset();
    m_functions = {};
    m_description = {};
    m_notices = {};
    m_eventDays = {};
    m_layers.Release();
    m_navigator.reset();
    // Released after its users: the navigator picker holds a raw pointer to the work, and the
    // functions were made with a reference to it.
    m_work.reset();
}

void CMyRoomScene::WriteDescription() {
    const gamedata::TextId text = GetMyRoomPanelDescription(m_panels[m_cursorIndex].kind);
    m_description.SetText(kDescriptionStyle + std::string(GetLocalizedText(text)));
}

void CMyRoomScene::RefreshPanels() {
    QZ2D::CLayerBase* room = GetRoom();
    if (!room)
        return;
    for (int slot = 0; slot < kMyRoomPanels; ++slot) {
        const std::string clip = SlotClip(slot);
        if (!room->GetMovieClip(clip) || !m_panels[slot].enabled)
            continue;
        // Every selectable panel gets its label again, so the highlight leaves the old panel in
        // the same pass that gives it to the new one.
        if (m_panels[slot].state == MyRoomPanelState::Selectable)
            GraphicUtility::SetClipFrameLabel(room, clip + "/panel_usr", slot == m_cursorIndex ? "sentaku" : "loop",
                                              true, true);
        else
            room->SetClipVisible(clip + "/none_usr", true);
    }
}

void CMyRoomScene::MoveCursorLayer() {
    QZ2D::CLayerBase* room = GetRoom();
    QZ2D::CLayerBase* cursor = GetCursor();
    const QZ2D::CMovieClip* target = room ? room->GetMovieClip(SlotClip(m_cursorIndex)) : nullptr;
    // Without a layer or a target there is no movement to wait for; clearing the flag keeps
    // StateFuncSelect from waiting for an arrival that cannot come.
    if (!cursor || !target) {
        m_cursorMoving = false;
        return;
    }
    const QZ2D::PointF goal = ui::GetClipScreenCentre(*target);
    // Adding a half before the cast rounds a positive coordinate to the nearest pixel, so 639.6
    // becomes 640.
    const QZ2D::Point to{static_cast<int>(goal.x + 0.5f), static_cast<int>(goal.y + 0.5f)};
    const QZ2D::Point from = cursor->GetScreenPosition();
    const float dx = static_cast<float>(to.x - from.x);
    const float dy = static_cast<float>(to.y - from.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Snapping avoids overshooting the goal, and the return also keeps a distance of zero out of
    // the divisions below.
    if (distance <= kCursorSpeed) {
        cursor->SetPosition(to);
        m_cursorMoving = false;
        return;
    }
    // Scales the offset to the length of one step. For an offset of 300 and 400 the distance is
    // 500, so the cursor moves by 54 and 72, which is 90 along the line. The distance left runs
    // 410, 320, 230, 140 and 50, and the sixth call snaps.
    cursor->SetPosition(from.x + static_cast<int>(kCursorSpeed * dx / distance),
                        from.y + static_cast<int>(kCursorSpeed * dy / distance));
    cursor->SetClipVisible("cursor_sousa_usr", false);
    m_cursorMoving = true;
}

void CMyRoomScene::OnSceneUpdate() {
    m_description.Update();
    m_eventDays.Update();
    for (CULKazariFontMcOff& notice : m_notices)
        notice.Update();
    if (m_progressView)
        m_progressView->Update();
    m_work->Update();
    // Taken after the work's update and before the navigator's, so a crew replaced by the picker
    // is the one that moves in this frame.
    m_navigator = m_work->crew;
    if (m_navigator)
        scene::UpdateMyRoomNavigator(*m_navigator, m_runner.Is(&CMyRoomScene::StateFuncSelect) ||
                                                       m_runner.Is(&CMyRoomScene::StateFuncCharacterSelect));
    // Runs ahead of the components, so one that a state opens now gets its first update in the
    // same frame.
    m_runner.Update();
    if (m_appealCardSelect)
        m_appealCardSelect->Update();
    if (m_characterSelect)
        m_characterSelect->Update();
    for (const auto& function : m_functions) {
        if (function)
            function->Update();
    }
    if (m_yesNo)
        m_yesNo->Update();
    // Tested last, so the components finish their frame before the scene returns; a flag set by
    // StateFuncExit above takes effect at once.
    if (m_endRequested)
        Return(0);
}

void CMyRoomScene::OnDraw() {
    // There is nothing to draw before a successful attach or after the detach.
    if (!m_work)
        return;
    m_description.Draw();
    m_eventDays.Draw();
    for (CULKazariFontMcOff& notice : m_notices)
        notice.Draw();
    if (m_progressView)
        m_progressView->Draw();
    m_work->Draw();
    if (m_appealCardSelect)
        m_appealCardSelect->Draw();
    if (m_characterSelect)
        m_characterSelect->Draw();
    for (const auto& function : m_functions) {
        if (function)
            function->Draw();
    }
    if (m_yesNo)
        m_yesNo->Draw();
    if (m_navigator)
        m_navigator->Draw();
}

void CMyRoomScene::StateFuncInit() {
    // Each flag is cleared as it is read, so its detour happens once. With both set, the appeal
    // card comes first, its end leads back here, the adventure follows, and the third pass opens
    // the menu.
    if (std::exchange(m_firstVisitToday, false)) {
        m_runner.ChangeState(&CMyRoomScene::StateFuncAppealCard);
        return;
    }
    if (std::exchange(m_adventureFirst, false)) {
        m_runner.ChangeState(&CMyRoomScene::StateFuncAdventure);
        return;
    }
    // Worked out on each return to the menu, since a function may have sold or used up what it
    // offered while it was open.
    UpdateMyRoomPanelStates(m_panels, [this](MyRoomPanelKind kind) -> std::optional<bool> {
        const IMyRoomFunction* function = FindFunction(kind);
        return function ? std::optional(function->HasSomethingToOffer()) : std::nullopt;
    });
    QZ2D::CLayerBase* room = GetRoom();
    for (int slot = 0; slot < kMyRoomPanels; ++slot) {
        m_notices[slot].SetupOnClip(room, FormatString("panel_%02d_usr/none_usr/none_text_usr", slot), kTextPriority);
        // A disabled panel is blank and gets an empty text, whatever its state says.
        m_notices[slot].SetText(m_panels[slot].enabled ? GetMyRoomNotice(m_panels[slot].state) : std::string());
    }
    // Brings back a navigator that the appeal card or a hosted function slid off the screen.
    if (m_navigator)
        m_navigator->SlideTo(0, kSlideIn);
    for (QZ2D::CLayerBase* layer : {GetRoom(), GetCursor()}) {
        if (layer) {
            layer->SetFrameLabel("in", true, true);
            layer->Play(true);
        }
    }
    RefreshPanels();
    if (gamedata::IsNormalOperation()) {
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
            overlay->ResumeTimer();
    }
    // Each return to the menu begins at the start panel, not at the panel just left.
    m_cursorIndex = kMyRoomStartSlot;
    m_readyLogged = false;
    WriteDescription();
    // Follows the cursor's reset, so the highlight lands on the start panel.
    RefreshPanels();
    kOpenSound.Play();
    CtrlSound::BgmPlayer& music = CtrlSound::GetInstance().GetBgmPlayer();
    // Music that is still playing goes on without a restart.
    if (!music.IsPlaying())
        music.PlayLoop();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetTitle("title_my_room");
        overlay->SetOperation("operation_card_entry");
        SetOperationGuide(m_work->background, OperationGuide::SignedIn);
    }
    ShowNewBadges();
    m_runner.ChangeState(&CMyRoomScene::StateFuncSelect);
}

void CMyRoomScene::StateFuncSelect() {
    using IOUtility::KnobResolution;
    LimitAgingStart(kSelectAgingLimit);
    const bool timeUp = CmnSysOverlay::IsCountdownOver();
    if (timeUp) {
        // When time runs out the start panel is chosen for the player, wherever the cursor was.
        if (m_cursorIndex != kMyRoomStartSlot) {
            m_cursorIndex = kMyRoomStartSlot;
            WriteDescription();
            RefreshPanels();
        }
        m_cursorMoving = true;
    } else {
        // Turns to both sides in one frame cancel out and leave the cursor where it is.
        int direction = 0;
        if (IOUtility::IsKnobTurnedRight(IO::Knob::Both, KnobResolution::Coarse))
            ++direction;
        if (IOUtility::IsKnobTurnedLeft(IO::Knob::Both, KnobResolution::Coarse))
            --direction;
        const int next = StepMyRoomCursor(m_panels, m_cursorIndex, direction, m_panelCount);
        if (direction != 0) {
            const bool moved = next != m_cursorIndex;
            m_cursorIndex = next;
            WriteDescription();
            RefreshPanels();
            // Silent when no other panel can be chosen and the step came back to the same slot.
            if (moved)
                kCursorSound.Play();
        }
        // The start button counts once the room's entry motion has reached its loop, while the
        // knobs already move the cursor before that.
        const bool ready = ui::HasLayerReached(GetRoom(), "loop");
        if (ready && !std::exchange(m_readyLogged, true))
            zel_log_info("MyRoom", "the room takes the choice");
        if (!m_cursorMoving && IsStartTriggered() && ready) {
            m_runner.ChangeState(&CMyRoomScene::StateFuncDecide);
            return;
        }
    }
    MoveCursorLayer();
    if (m_navigator)
        assets::PlaySpecialCrewCue(m_navigator->GetCurrentFrame());
    // The forced choice waits for the cursor to arrive at the start panel, so the decision motion
    // plays there, but it does not ask for the start button or the room's loop.
    if (timeUp && !m_cursorMoving)
        m_runner.ChangeState(&CMyRoomScene::StateFuncDecide);
}

void CMyRoomScene::StateFuncDecide() {
    enum class Step { Start, CursorDecided, Leaving };
    // Read anew in each frame; this holds because nothing moves the cursor index during this
    // state.
    const MyRoomPanelKind kind = m_panels[m_cursorIndex].kind;
    switch (m_runner.GetStep<Step>()) {
        case Step::Start:
            ui::PlayLayerFrom(GetCursor(), "decide");
            EntrySound::kDecide.Play();
            if (kind == MyRoomPanelKind::StartGame) {
                // The game goes on with this navigator: a change of crew that is still being read gets the time to
                // finish, within a bound.
                if (!live2d::WaitWhileCrewLoads(m_navigator.get(), kNavigatorLoadWaitMs))
                    zel_log_warning("MyRoom", "The navigator has not loaded within %u ms", kNavigatorLoadWaitMs);
                // Stops the countdown, so it cannot run out while the room is leaving.
                if (gamedata::IsNormalOperation()) {
                    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                        overlay->HoldTimer();
                }
                for (const ui::SoundCue& sound : EntrySound::kPlayStart)
                    sound.Play();
                // The usual farewell is spoken only when no special sound was played for this
                // crew.
                if (!PlaySpecialCrewSound(2)) {
                    auto& voice = CtrlSound::GetInstance().GetVoicePlayer();
                    voice.ApplyLoaded();
                    voice.PlayNow(assets::VoiceCategory::vo001_03_modeselect, kLeaveVoice);
                }
            }
            m_runner.ChangeStep(Step::CursorDecided);
            break;
        case Step::CursorDecided:
            // The room stays until the cursor's decision motion has ended.
            if (!ui::HasLayerReached(GetCursor(), "decide_end"))
                break;
            for (QZ2D::CLayerBase* layer : {GetRoom(), GetCursor()})
                ui::PlayLayerFrom(layer, "out");
            // The other panels change state at once and let the room's exit motion run on beneath
            // them; the start panel alone waits for that motion to end.
            switch (kind) {
                case MyRoomPanelKind::StartGame: m_runner.ChangeStep(Step::Leaving); break;
                case MyRoomPanelKind::Navigator: m_runner.ChangeState(&CMyRoomScene::StateFuncCharacterSelect); break;
                case MyRoomPanelKind::AppealCard: m_runner.ChangeState(&CMyRoomScene::StateFuncAppealCard); break;
                case MyRoomPanelKind::ArenaStation: m_runner.ChangeState(&CMyRoomScene::StateFuncArenaStation); break;
                case MyRoomPanelKind::Adventure: m_runner.ChangeState(&CMyRoomScene::StateFuncAdventure); break;
                case MyRoomPanelKind::HalvorinGenerator:
                    m_runner.ChangeState(&CMyRoomScene::StateFuncHalvorinGenerator);
                    break;
                case MyRoomPanelKind::ZedizozCard: m_runner.ChangeState(&CMyRoomScene::StateFuncZedizozCard); break;
                // The other functions are not part of this cabinet yet; their panels cannot be chosen.
                default: m_runner.ChangeState(&CMyRoomScene::StateFuncInit); break;
            }
            break;
        case Step::Leaving: {
            // A navigator whose idle motion loops is not waited for longer than a second.
            const bool navigatorDone =
                live2d::IsCrewWaitOver(m_navigator.get(), m_runner.GetMsInStep(), kNavigatorWaitMs);
            // Needs a full frame in the step, the end of the room's exit motion and a navigator
            // that is done or has used up its wait.
            if (m_runner.GetFramesInStep() >= 1 && ui::HasLayerReached(GetRoom(), "out_end") && navigatorDone) {
                // The tutorial is offered to a player whose loaded play count is zero, and not in
                // tournament operation.
                const bool ask = gamedata::GetOperationMode() != gamedata::OperationMode::Tournament &&
                                 gamedata::GameData<CPlayerInfoGameData>().loaded.playCount == 0;
                m_runner.ChangeState(ask ? &CMyRoomScene::StateFuncTutorialConfirm : &CMyRoomScene::StateFuncExit);
            }
            break;
        }
    }
}

// Entered by choosing its panel and also straight from StateFuncInit on the first visit of the
// day.
void CMyRoomScene::StateFuncAppealCard() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_navigator)
            m_navigator->SlideTo(kSlideOutOffset, kSlideIn);
        m_appealCardSelect->Open();
        LimitAgingStart(kComponentAgingLimit);
        return;
    }
    if (m_appealCardSelect->IsIdle())
        m_runner.ChangeState(&CMyRoomScene::StateFuncInit);
}

void CMyRoomScene::StateFuncCharacterSelect() {
    // Unlike the other panel states, this one leaves the navigator on the screen, since it is what
    // the player is choosing.
    if (m_runner.IsFirstFrameOfState()) {
        m_characterSelect->Open();
        if (IsEventEnabled(EventSwitchId::FAVORITE_CREW_ENABLE))
            framework::RequestSubMonitorPage(framework::SubMonitorPage::Frame);
        LimitAgingStart(kComponentAgingLimit);
        return;
    }
    if (m_characterSelect->IsIdle()) {
        // The picker may have put another crew into the work, which has not been given the room's
        // priority yet.
        if (m_work->crew)
            m_work->crew->SetPriority(kNavigatorPriority);
        m_navigator = m_work->crew;
        m_runner.ChangeState(&CMyRoomScene::StateFuncInit);
    }
}

void CMyRoomScene::StateFuncTutorialConfirm() {
    enum class Step { Ask, Answer };
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    switch (m_runner.GetStep<Step>()) {
        case Step::Ask:
            // The question gets a short countdown of its own in place of what was left of the
            // room's.
            if (gamedata::IsNormalOperation() && overlay) {
                overlay->SetTime(kTutorialSeconds, true);
                overlay->SetTimeLeft(kTutorialSeconds);
            }
            m_yesNo->Open(GetLocalizedText(gamedata::TextId::PlayTutorial), CYesNoWindow::Choice::Yes);
            m_runner.ChangeStep(Step::Answer);
            break;
        case Step::Answer:
            // A countdown that runs out answers in the player's place, so the question cannot hold
            // up the game.
            if (overlay && overlay->IsTimeUp())
                m_yesNo->Select(false);
            // The first frames are passed over, so a window that has not yet got going after Open
            // is not taken for an answered one.
            if (m_yesNo->IsIdle() && m_runner.GetFramesInStep() > 1) {
                // The answer leaves the scene through the shared work, so it must be stored before
                // the exit state.
                m_work->playTutorial = m_yesNo->GetChoice() == CYesNoWindow::Choice::Yes;
                if (gamedata::IsNormalOperation() && overlay)
                    overlay->HoldTimer();
                m_runner.ChangeState(&CMyRoomScene::StateFuncExit);
            }
            break;
    }
}

void CMyRoomScene::StateFuncExit() {
    // Merely raises the flag; the scene returns from OnSceneUpdate, outside the state runner.
    m_endRequested = true;
}
