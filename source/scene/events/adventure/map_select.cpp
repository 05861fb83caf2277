/*
 * Runs the map select as a chain of states: in, tutorial, new characters, new maps, select, out
 * and back to idle. Init builds the layers and parts, Open picks the map and group to start on,
 * and Update then drives the current state before the scroll and the texts. A state with nothing
 * to show passes straight on to the next. The choice leaves through SetCurrentMapId, both when
 * Open replaces the current map and when the player confirms one. What is new is cleared once
 * shown, so a second Open does not show it again.
 */
#include "scene/events/adventure/map_select.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/config.h"
#include "platform/stop_watch.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "ui/overlays/system_overlay.h"

namespace PawletAdventure {

namespace {

constexpr const char* kLogCategory = "CMapSelectComponent";
constexpr int kFramePackage = 392;
constexpr unsigned kFrameDrawGroup = 2;
// The order matters: GetLayer takes the row index, with 0 for the main layer, 1 for the cursor, 2
// for the tutorial and 3 for the frame.
constexpr CLayerSet::Row kLayerRows[] = {
    {kMapSelectPackage, "mapsel_all", 8},
    {kMapSelectPackage, "cursor", 3},
    {kMapSelectPackage, "tutorial", 0},
    {kFramePackage, "frame_mapsel", 1},
};
constexpr int kTutorialRow = 2;
constexpr QZ2D::Priority kStripPriority = 2;
constexpr QZ2D::Priority kPanelPriority = 8;

constexpr std::string_view kSlotPlaceholders[CMapSelectComponent::kListSlots] = {
    "mapinfo_list_usr/info_01_usr", "mapinfo_list_usr/info_02_usr", "mapinfo_list_usr/info_03_usr",
    "mapinfo_list_usr/info_04_usr", "mapinfo_list_usr/info_05_usr", "mapinfo_list_usr/info_06_usr",
    "mapinfo_list_usr/info_07_usr"};
// Symmetrical about the middle card, and added to kBasePriority: the middle card gets 33 + 4 = 37
// and the two outermost get 40.
constexpr QZ2D::Priority kSlotPriorities[CMapSelectComponent::kListSlots] = {7, 6, 5, 4, 5, 6, 7};

constexpr std::string_view kPlayerInfoClip = "player_info_usr";
constexpr std::string_view kBalloonClip = "player_info_usr/message_usr";
// Both leads are passed negated, as offsets back from the "in_end" label.
constexpr int kInSoundLead = 35;
constexpr int kPlayerInfoLead = 20;
constexpr std::string_view kOperationGuide = "operation_generator_halvorin";
// Twice kScrollSpeed, which matches what MoveCursor works out for an ordinary step in QXR mode.
constexpr float kQxrScrollSpeed = 64.6f;
constexpr float kScrollSpeed = 32.3f;

struct Cue {
    int bank;
    int index;
};
constexpr Cue kMapSelectMusic{Sound::Bank::MenuMusic, 14};
constexpr Cue kInVoice{Sound::Bank::AdventureNavigator, 0};
constexpr Cue kInSound{Sound::Bank::Adventure, 0};
constexpr Cue kInLateSound{Sound::Bank::Adventure, 1};
constexpr Cue kOpenSound{Sound::Bank::TransitionIn, 2};
constexpr Cue kCloseSound{Sound::Bank::TransitionOut, 1};
constexpr Cue kRefuseSound{Sound::Bank::System, 3};
constexpr Cue kDecideVoice{Sound::Bank::AdventureNavigator, 2};
constexpr Cue kDecideSound{Sound::Bank::Short, 9};
constexpr Cue kLeaveVoice{Sound::Bank::AdventureNavigator, 1};
constexpr Cue kLeaveSound{Sound::Bank::Adventure, 9};

void Play(const Cue& cue) {
    CtrlSound::Play(cue.bank, cue.index);
}

// One watch shared by every component in the process, made on first use. StateFuncSelect and
// HandleStart both restart it.
StopWatch& StartGuard() {
    static StopWatch guard;
    return guard;
}

// Whole seconds, the fraction dropped: 12,999 ms gives 12. Open casts the stored value back to
// unsigned to compare it with distribution times.
std::int32_t NowSeconds() {
    return static_cast<std::int32_t>(zel_time_now_msec(ZelClock::Own) / 1000);
}

framework::ISubMonitorAdventureCharacterPage* GetCharacterPage() {
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    return subMonitor ? subMonitor->GetAdventureCharacterPage() : nullptr;
}

// Only the second character is looked up and the first is taken as owned, so the result is 1 or 2.
int CountOwnedCharacters() {
    constexpr int kSecondCharacter = 2;
    return gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::AdventureCharacter, kSecondCharacter) != 0 ? 2
                                                                                                                  : 1;
}

}  // namespace

CMapSelectComponent::CMapSelectComponent() = default;

// The parts built on the main layer go first, because m_layers.Release comes last and they hold
// clips or layers under it.
CMapSelectComponent::~CMapSelectComponent() {
    m_character.reset();
    m_unlockWindow.reset();
    m_scrollClip.reset();
    m_groupStrip.reset();
    m_missionPanel.reset();
    m_listSlots.clear();
    m_layers.Release();
}

void CMapSelectComponent::Init(const std::vector<int>& newMapIds, const std::vector<int>& newCharacterIds) {
    m_runner.Start(this, &CMapSelectComponent::StateFuncIdle);
    m_newMapIds = newMapIds;
    m_newCharacterIds = newCharacterIds;
    // Read before the layers are made, since it decides whether the tutorial row gets a symbol.
    m_tutorialPending = gamedata::GetPlayerParam(gamedata::Param::AdventurePlayCount) < 1;
    m_cardPictures.Start(ListMapCardPictureNames(CollectMapSelectLists()));

    CLayerSet::Row rows[std::size(kLayerRows)];
    std::ranges::copy(kLayerRows, rows);
    // The row is blanked and not removed, so the frame keeps index 3.
    if (!m_tutorialPending)
        rows[kTutorialRow].symbol = {};
    m_layers.Create(rows, kBasePriority);
    m_mainLayer = m_layers.GetLayer(0);
    m_cursorLayer = m_layers.GetLayer(1);
    if (QZ2D::CLayerBase* frame = GetFrameLayer())
        frame->SetDrawFlagsB(kFrameDrawGroup);
    // StateFuncIn later shows the main layer and the frame, and StateFuncTutorial shows its own
    // layer.
    for (QZ2D::CLayerBase* layer : {m_mainLayer, m_cursorLayer, GetTutorialLayer(), GetFrameLayer()}) {
        if (layer)
            layer->SetVisible(false);
    }

    for (int i = 0; i < kListSlots; ++i) {
        m_listSlots.push_back(std::make_unique<MapListSlot>(m_mainLayer, std::string(kSlotPlaceholders[i]),
                                                            kBasePriority + kSlotPriorities[i]));
    }
    m_groupStrip =
        std::make_unique<CMapGroupStrip>(m_mainLayer, "mapinfo_list_usr/reward_usr", kBasePriority + kStripPriority);
    m_missionPanel = std::make_unique<CMapMissionPanel>(m_mainLayer, "map_mission_usr", kBasePriority + kPanelPriority);

    const QZ2D::Priority textPriority = kBasePriority + kPanelPriority;
    m_titleText.SetupOnClip(m_mainLayer, "map_title_usr", textPriority, {}, vem::kWhite, true);
    m_titleText.SetOffset(0, -2.0f);
    m_subtitleText.SetupOnClip(m_mainLayer, "map_title_sub_usr/text_usr", textPriority, {}, vem::kWhite, true);
    m_subtitleText.SetOffset(0, -1.0f);
    m_messageText.SetupOnClip(m_mainLayer, "player_info_usr/message_usr/text_usr", textPriority, {}, vem::kWhite, true);

    if (m_mainLayer) {
        m_scrollClip =
            std::make_unique<ClipFrameCounter>(m_mainLayer, "mapinfo_list_usr", "move_left", "move_left_end");
        m_scrollClip->speed = IsAppModeQXR() ? kQxrScrollSpeed : kScrollSpeed;
        // Both callbacks capture this, so the component must stay at its address for as long as
        // the clip lives.
        m_scrollClip->onWrap = [this] { RefreshListSlots(); };
        m_scrollClip->onStep = [this] { UpdateScrollBar(); };
    }
    m_unlockWindow = std::make_unique<PawletAdventureUnlockWindow>(kBasePriority);
    m_character = std::make_unique<PawletAdventureCharacter>(m_mainLayer, "player_info_usr/chara_usr");
    m_character->PlayAnimation(CharacterAnimation::Loop);
    ResetDailyMissions();
}

// Does nothing once todayCount is above zero. Otherwise it tallies the cleared missions of the
// long loop map, zeroes their params and stores a new seed from the clock.
void CMapSelectComponent::ResetDailyMissions() {
    if (gamedata::GetPlayerInfo().todayCount != 0)
        return;
    // The tally has to come before the loop that zeroes the mission params.
    for (int slot = 0; slot < kMissionSlotCount; ++slot) {
        if (IsMissionCleared(kLongLoopMap, slot))
            gamedata::AddPlayerParam(gamedata::Param::AdventureLoopMissionsCleared);
    }
    for (int slot = 0; slot < gamedata::Param::AdventureLoopMission.count; ++slot)
        gamedata::SetPlayerParam(gamedata::Param::AdventureLoopMission[slot], 0);
    gamedata::SetPlayerParam(gamedata::Param::AdventureDailySeed, NowSeconds());
}

void CMapSelectComponent::Open() {
    m_lists = CollectMapSelectLists();
    if (m_lists.selectableMapIds.empty())
        return;

    m_selectedMapId = GetCurrentMapId();
    // The current map is kept only while it has rewards left and is not the long loop.
    // CollectMapSelectLists offers the long loop only when no other map has rewards, so coming
    // from it leads to an ordinary map whenever there is one.
    if (!HasRewardsLeft(m_selectedMapId) || m_selectedMapId == kLongLoopMap) {
        m_selectedMapId = ChooseInitialMap(m_selectedMapId, m_lists.selectableMapIds);
        SetCurrentMapId(m_selectedMapId);
    }
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->CloseTitle();
        overlay->SetOperation(kOperationGuide);
    }
    CtrlSound::BgmPlayer& music = CtrlSound::GetInstance().GetBgmPlayer();
    // The room's music gives way to the menu music here, and StateFuncOut starts it again.
    if (music.IsPlaying())
        music.Stop();
    CtrlSound::Play(kMapSelectMusic.bank, kMapSelectMusic.index, true);
    if (m_mainLayer)
        m_mainLayer->SetClipVisible(kBalloonClip, false);
    m_messageText.SetVisible(false);

    const auto lastCheck =
        static_cast<std::uint32_t>(gamedata::GetPlayerParam(gamedata::Param::AdventureLastCheckTime));
    // Maps distributed after the last visit decide where the list opens. With a last check at 500
    // and a newest time of 600, there is something new; at 600 and 600 there is not.
    const std::uint32_t newest = GetLatestDistributionTime();
    std::vector<int> newestMaps;
    for (const int id : m_lists.selectableMapIds) {
        if (GetMapDistributionTime(id) == newest)
            newestMaps.push_back(id);
    }
    // With nothing new the list opens inside the selected map's group. With the tutorial pending
    // or a newer map, it opens at the top level and focusGroup puts the cursor on the group to
    // enter.
    m_openGroupId = !m_tutorialPending && newest <= lastCheck ? GetMapGroupId(m_selectedMapId) : kNoGroup;
    int focusGroup = kNoGroup;
    if (m_tutorialPending)
        focusGroup = GetMapGroupId(m_selectedMapId);
    else if (newest > lastCheck)
        focusGroup = GetMapGroupId(newestMaps.empty() ? m_selectedMapId : newestMaps.back());
    Rebuild(focusGroup);
    // Stored after lastCheck has been read and used. Done earlier, it would make every newer map
    // look already seen.
    gamedata::SetPlayerParam(gamedata::Param::AdventureLastCheckTime, NowSeconds());
    m_runner.ChangeState(&CMapSelectComponent::StateFuncIn);
}

// Needs Init first, as the mission panel and the unlock window are used without a null check.
void CMapSelectComponent::Update() {
    // A character picked on the sub monitor is saved to the player params and shown here at once,
    // whatever the state.
    if (framework::ISubMonitorAdventureCharacterPage* page = GetCharacterPage(); page && page->IsCharacterChanged()) {
        const auto character = static_cast<int>(page->GetCharacter());
        gamedata::SetPlayerParam(gamedata::Param::AdventureCharacter, character);
        if (m_character)
            m_character->SetCharacter(character, false);
    }
    // The state runs before the scroll clip, so a cursor step taken in this frame already moves
    // the strip in the same frame.
    m_runner.Update();
    if (m_scrollClip)
        m_scrollClip->Update();
    for (CULKazariFontMcOff* text : {&m_titleText, &m_subtitleText, &m_messageText})
        text->UpdateFromClip();
    m_missionPanel->Update();
    m_unlockWindow->Update();
}

void CMapSelectComponent::Draw() {
    for (const auto& slot : m_listSlots)
        slot->Draw();
    for (CULKazariFontMcOff* text : {&m_titleText, &m_subtitleText, &m_messageText})
        text->Draw();
    m_groupStrip->Draw();
    m_missionPanel->Draw();
    // The cursor is a layer of its own, so it is placed on its clip in the main layer again at
    // each draw.
    if (m_cursorLayer && m_mainLayer)
        GraphicUtility::PlaceLayerAtClip(m_cursorLayer, m_mainLayer->GetMovieClip("mapinfo_list_usr/cursor_usr"), true);
    m_unlockWindow->Draw();
}

// Plays the opening animation, with sounds and the player info timed against its "in_end" label.
void CMapSelectComponent::StateFuncIn() {
    // Without a main layer there is no animation to wait for, and the label checks below would use
    // a null pointer.
    if (!m_mainLayer) {
        m_runner.ChangeState(&CMapSelectComponent::StateFuncTutorial);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        Play(kInVoice);
        Play(kInSound);
        m_mainLayer->SetFrameLabel("in", false, true);
        m_mainLayer->SetPlayRate(1.0f);
        m_mainLayer->SetVisible(true);
        if (m_cursorLayer) {
            m_cursorLayer->SetPlayRate(1.0f);
            m_cursorLayer->Play(true);
        }
        if (QZ2D::CLayerBase* frame = GetFrameLayer()) {
            frame->SetFrameLabel("in", false, true);
            frame->SetPlayRate(1.0f);
            frame->SetVisible(true);
        }
        if (QZ2D::CMovieClip* info = m_mainLayer->GetMovieClip(kPlayerInfoClip))
            info->SetFrameLabel("in", false, false);
        // Keeps the countdown from running during the tutorial. Each way out of StateFuncTutorial
        // releases it.
        if (m_tutorialPending)
            CmnSysOverlay::SetCountdownHold(true);
    }
    // The label test stays true on later frames, so the step is what limits the sound to one play.
    if (m_runner.GetStep<InStep>() == InStep::Opening && m_mainLayer->IsPastLabel("in_end", -kInSoundLead)) {
        Play(kInLateSound);
        m_runner.ChangeStep(InStep::SoundPlayed);
    }
    if (m_mainLayer->IsAtLabel("in_end", -kPlayerInfoLead)) {
        if (QZ2D::CMovieClip* info = m_mainLayer->GetMovieClip(kPlayerInfoClip)) {
            info->SetVisible(true);
            info->SetFrameLabel("in", false, true);
        }
    }
    if (m_mainLayer->IsPastLabel("in_end"))
        m_runner.ChangeState(&CMapSelectComponent::StateFuncTutorial);
}

// Shows the tutorial page to a first-time player. START closes it from kTutorialGuardMs on, and it
// closes by itself at kTutorialCloseMs: a press at 2400 ms is ignored, one at 2500 ms counts, and
// at 15000 ms no press is needed.
void CMapSelectComponent::StateFuncTutorial() {
    QZ2D::CLayerBase* tutorial = GetTutorialLayer();
    if (m_runner.IsFirstFrameOfState()) {
        if (!m_tutorialPending || !tutorial) {
            // The hold taken in StateFuncIn must be given back even when the tutorial layer could
            // not be had.
            if (m_tutorialPending)
                CmnSysOverlay::ReleaseCountdownHold();
            m_tutorialPending = false;
            m_runner.ChangeState(&CMapSelectComponent::StateFuncNewCharacters);
            return;
        }
        Play(kOpenSound);
        tutorial->SetFrameLabel("in", false, true);
        tutorial->SetPlayRate(1.0f);
        tutorial->SetVisible(true);
        m_tutorialTakesStart = false;
    }
    const std::uint32_t ms = m_runner.GetMsInState();
    // Once the closing part runs, input is no longer read, so the animation and its sound are not
    // started over.
    if (!tutorial->IsPastLabel("out")) {
        const bool takesStart = ms >= kTutorialGuardMs;
        // The exchange makes this log once per opening, not on each frame after the guard time.
        if (takesStart && !std::exchange(m_tutorialTakesStart, true))
            zel_log_info(kLogCategory, "the tutorial takes START");
        const bool start = takesStart && IOUtility::IsTriggered(IOUtility::Switch::Start);
        if (start || ms >= kTutorialCloseMs) {
            tutorial->SetFrameLabel("out", false, true);
            Play(kCloseSound);
            m_tutorialPending = false;
        }
    }
    // m_tutorialPending turns false when the page starts to close, and the next state waits until
    // the closing part has ended.
    if (!m_tutorialPending && tutorial->IsPastLabel("out_end")) {
        CmnSysOverlay::ReleaseCountdownHold();
        m_runner.ChangeState(&CMapSelectComponent::StateFuncNewCharacters);
    }
}

// The first frame opens the window with one page for all new characters. Later frames wait until
// it is idle again.
void CMapSelectComponent::StateFuncNewCharacters() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_newCharacterIds.empty()) {
            m_runner.ChangeState(&CMapSelectComponent::StateFuncNewMaps);
            return;
        }
        m_unlockWindow->PushRequest(CharactersPage{m_newCharacterIds});
        m_unlockWindow->Open();
        return;
    }
    if (m_unlockWindow->IsIdle()) {
        m_newCharacterIds.clear();
        m_runner.ChangeState(&CMapSelectComponent::StateFuncNewMaps);
    }
}

void CMapSelectComponent::StateFuncNewMaps() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_newMapIds.empty()) {
            m_runner.ChangeState(&CMapSelectComponent::StateFuncSelect);
            return;
        }
        // Splits the new maps into pages of kPageItems, the last one possibly shorter. If
        // kPageItems were 4, nine maps would give pages of 4, 4 and 1.
        for (std::size_t first = 0; first < m_newMapIds.size(); first += kPageItems) {
            const std::size_t last = std::min(m_newMapIds.size(), first + kPageItems);
            m_unlockWindow->PushRequest(MapsPage{{m_newMapIds.begin() + static_cast<std::ptrdiff_t>(first),
                                                  m_newMapIds.begin() + static_cast<std::ptrdiff_t>(last)}});
        }
        m_unlockWindow->Open();
        return;
    }
    if (m_unlockWindow->IsIdle()) {
        m_newMapIds.clear();
        m_runner.ChangeState(&CMapSelectComponent::StateFuncSelect);
    }
}

// Takes input until the player confirms or leaves, or the countdown ends.
void CMapSelectComponent::StateFuncSelect() {
    if (m_runner.IsFirstFrameOfState()) {
        zel_log_info(kLogCategory, "the map list takes the choice");
        // A START that closed the page before must not also choose a map, so the guard time begins
        // anew here.
        StartGuard().Restart();
        // With one character there is nothing to pick, so the sub monitor keeps its page.
        // m_characterPageShown tells StateFuncOut whether to put the old page back.
        if (CountOwnedCharacters() > 1) {
            framework::RequestSubMonitorPage(framework::SubMonitorPage::CharacterSelect);
            if (framework::ISubMonitorAdventureCharacterPage* page = GetCharacterPage())
                page->SetCharacter(static_cast<std::uint32_t>(GetSelectedCharacter()));
            m_characterPageShown = true;
        }
    }
    MoveCursor();
    if (m_mainLayer) {
        QZ2D::CMovieClip* info = m_mainLayer->GetMovieClip(kPlayerInfoClip);
        // Starts the balloon on the frame where the player info arrives; after that the balloon
        // and its text are shown together.
        if (info && info->IsAtLabel("in_end")) {
            if (QZ2D::CMovieClip* balloon = m_mainLayer->GetMovieClip(kBalloonClip))
                balloon->SetFrameLabel("in", false, true);
        }
        const bool balloonShown = info && info->IsPastLabel("in_end");
        m_mainLayer->SetClipVisible(kBalloonClip, balloonShown);
        m_messageText.SetVisible(balloonShown);
    }
    // Leaving this way does not call SetCurrentMapId, so the map that was current stays so.
    if (IOUtility::IsBothFxTriggered() || CmnSysOverlay::IsCountdownOver()) {
        Play(kLeaveVoice);
        Play(kLeaveSound);
        m_runner.ChangeState(&CMapSelectComponent::StateFuncOut);
    }
    HandleStart();
}

void CMapSelectComponent::HandleStart() {
    // The test for an empty list protects the index into m_entries below.
    if (!IOUtility::IsTriggered(IOUtility::Switch::Start) || m_entries.empty())
        return;
    StopWatch& guard = StartGuard();
    if (guard.GetElapsed() <= kStartGuardMs)
        return;
    // Restarted before the entry is looked at, so a refused press also starts a new guard time.
    guard.Restart();
    // A copy, because Rebuild replaces m_entries and a reference would be left dangling.
    const MapSelectEntry entry = m_entries[m_cursor];
    switch (entry.kind) {
        case MapSelectEntryKind::Map:
            // A map with no rewards left stays in the list but cannot be chosen, and the select
            // goes on.
            if (!HasRewardsLeft(entry.id)) {
                Play(kRefuseSound);
                return;
            }
            Play(kDecideVoice);
            Play(kDecideSound);
            // Set before RefreshListSlots, which compares each map card with it to mark the chosen
            // one.
            m_selectedMapId = entry.id;
            if (m_cursorLayer)
                m_cursorLayer->SetFrameLabel("decide", false, true);
            m_character->PlayAnimation(CharacterAnimation::Get);
            SetCurrentMapId(entry.id);
            zel_log_info(kLogCategory, "map %d chosen", GetCurrentMapId());
            RefreshListSlots();
            m_runner.ChangeState(&CMapSelectComponent::StateFuncOut);
            return;
        case MapSelectEntryKind::Group:
            Play(kOpenSound);
            m_openGroupId = entry.id;
            // No group to focus on: the cursor goes to the selected map if it is in this group,
            // otherwise to the entry after the way out.
            Rebuild(kNoGroup);
            return;
        case MapSelectEntryKind::Exit:
            Play(kLeaveVoice);
            Play(kLeaveSound);
            if (m_cursorLayer)
                m_cursorLayer->SetFrameLabel("decide", false, true);
            m_runner.ChangeState(&CMapSelectComponent::StateFuncOut);
            return;
        case MapSelectEntryKind::Back: {
            Play(kCloseSound);
            // Keeps the group being left, so that Rebuild can look for its card in the list shown
            // next.
            const int previous = m_openGroupId;
            m_openGroupId = entry.id;
            Rebuild(previous);
            return;
        }
    }
}

void CMapSelectComponent::StateFuncOut() {
    if (m_runner.IsFirstFrameOfState()) {
        if (m_mainLayer)
            m_mainLayer->SetFrameLabel("out", false, true);
        if (QZ2D::CLayerBase* frame = GetFrameLayer())
            frame->SetFrameLabel("out", false, true);
        CtrlSound::FadeOutBank(Sound::Bank::MenuMusic);
        CtrlSound::GetInstance().GetBgmPlayer().Play();
        // The exchange clears the flag along with the test, so the old page is requested once and
        // only if this select had changed it.
        if (std::exchange(m_characterPageShown, false)) {
            if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
                subMonitor->RequestPage(subMonitor->GetPreviousPage());
        }
    }
    // Without a main layer there is no closing animation, and the component goes idle at once.
    if (!m_mainLayer || m_mainLayer->IsPastLabel("out_end"))
        m_runner.ChangeState(&CMapSelectComponent::StateFuncIdle);
}

}  // namespace PawletAdventure
