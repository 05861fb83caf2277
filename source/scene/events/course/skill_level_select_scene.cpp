/*
 * Runs a course select from load to hand-over. Attaching collects the levels of both modes and the
 * panel names, and a load thread then reads packages and lays out those names while the main
 * thread builds the lane preview. Once loaded, OnSceneUpdate drives one state function a frame
 * through m_runner: In opens the list, Select reads the input, Option holds the play options,
 * Decide loads the first stage and returns it, and Left does nothing. Input moves the list view,
 * and the sound preview, saved parameters and lane preview callbacks take their values from it.
 * The lane preview wish is shared with the sub monitor's page and has to be written to both.
 */
#include "scene/events/course/skill_level_select_scene.h"

#include <algorithm>
#include <optional>
#include <string>

#include "assets/sound/sound_control.h"
#include "framework/data_error.h"
#include "framework/sub_monitor.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/patterns.h"
#include "io/led/zones.h"
#include "platform/config.h"
#include "platform/math/random.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "print/real_generator_game_data.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/events/course/skill_level_list_view.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/options/option_select.h"
#include "ui/overlays/selection_stats.h"
#include "ui/overlays/system_overlay.h"
#include "ui/preview/lane_preview_factory.h"
#include "ui/preview/music_preview_player.h"
#include "ui/profile/skill_panel.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace SkillLevelSelect {

namespace {

/// The lane preview's frame is one of the scene's packages.
constexpr int kLanePreviewFramePackage = 36;
// Loaded in LoadMain and released in OnSceneDetach from this same array, so a package added here
// is covered on both sides. The preview's frame package is also loaded on its own beforehand.
constexpr int kPackages[] = {kCoursePackage, 77, kLanePreviewFramePackage, 37, 318, 343, 344};
/// The lane preview draws the play's judgement words, which are not resident.
constexpr int kLanePreviewPackage[] = {314};
constexpr QZ2D::Priority kBackgroundPriority = 71;
constexpr std::uint32_t kOverlayKind = 2;
constexpr QZ2D::Priority kOverlayPriority = 53;
constexpr QZ2D::Priority kOverlaySelectPriority = 50;
constexpr QZ2D::Priority kOverlayPreviewPriority = 30;
constexpr QZ2D::Priority kInLayerPriority = 32;
constexpr int kOptionMode = 1;
// The opening step ends after this many frames even if its layer has not reached its last frame.
constexpr std::uint32_t kInLimitFrames = 361;
// Compared with the frames of the whole state, not of the restore step. An opening that ran to its
// limit of 361 has already passed 299, so the restore step then no longer waits for the list to be
// idle.
constexpr std::uint32_t kRestoreLimitFrames = 299;
// Tracks count from 0, so this is the third one.
constexpr int kPreviewTrack = 2;
constexpr int kFirstTrack = 0;

struct Cue {
    int bank;
    int index;
};
constexpr Cue kInSound{Sound::Bank::SkillAnalyzer, 0};
constexpr Cue kGodModeSound{Sound::Bank::System, 160};
constexpr Cue kNormalModeSound{Sound::Bank::System, 161};
constexpr Cue kRefuseSound{Sound::Bank::System, 70};
constexpr Cue kCursorSound{Sound::Bank::System, 129};
constexpr Cue kLevelSound{Sound::Bank::System, 28};

void Play(const Cue& cue) {
    CtrlSound::Play(cue.bank, cue.index);
}

constexpr IOUtility::Switch kBtButtons[] = {IOUtility::Switch::BtA, IOUtility::Switch::BtB, IOUtility::Switch::BtC,
                                            IOUtility::Switch::BtD};

/// One of the four just pressed, and each of the others just pressed or held.
bool AreAllBtPressed() {
    // The first button found just pressed settles the answer, since the test of all four is the
    // same whichever it was. With A, B and C held and D pressed now the result is true; a frame
    // later all four are only held, none is triggered, and it is false, so one press switches the
    // mode once.
    for (const IOUtility::Switch pressed : kBtButtons) {
        if (!IOUtility::IsTriggered(pressed))
            continue;
        return std::ranges::all_of(kBtButtons, [](IOUtility::Switch other) {
            return IOUtility::IsTriggered(other) || IOUtility::IsHeld(other);
        });
    }
    return false;
}

// Null when there is no sub monitor process, so each caller tests the page before using it.
framework::ISubMonitorSettingPage* GetSettingPage() {
    framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
    return subMonitor ? &subMonitor->GetSettingPage() : nullptr;
}

// Takes five arguments in this order: number, number, text, number, text. Both calls in
// DrawLevelDots must keep to it, as nothing here checks the types against the format.
constexpr const char* kDotFormat = "[f:0][ds:%d][dsc:000000][ol:%d][olc:%s][sz:%d][c:%s]●"_sjis;

}  // namespace

CSkillLevelSelectScene::CSkillLevelSelectScene() = default;
CSkillLevelSelectScene::~CSkillLevelSelectScene() = default;

bool CSkillLevelSelectScene::OnSceneAttach(const framework::SceneValue&) {
    StartMenuMusic();
    // The catalogue's table is read here, in the frame that may take long, not in the one that sees the load end.
    CollectLevelSets();
    // Needs the level sets collected above, because FindSavedOpening looks the saved mode and
    // level up in them.
    HoldPanelNames();
    // Cleared before the load sets it, so that OnLoading cannot act on the value of an earlier
    // attach.
    m_lanePreviewLoaded = false;
    // The lane preview is made in a later frame, which would otherwise make its targets' storage and build its
    // programs.
    ui::PrepareLanePreview();
    ui::PrepareSkillPanelDraws();
    gamedata::GameData<CRealGeneratorGameData>().PrepareComposer();
    m_runner.Start(this, &CSkillLevelSelectScene::StateFuncIn);
    return true;
}

// Called on attach and again when the list is ready, where PlayLoop follows it. It only prepares
// the music and does not start it.
void CSkillLevelSelectScene::StartMenuMusic() {
    CtrlSound::BgmPlayer& menuMusic = CtrlSound::GetInstance().GetBgmPlayer();
    // Read before SetMode below, after which the comparison could no longer tell whether the mode
    // was another one.
    const bool changed = menuMusic.GetMode() != CtrlSound::BgmPlayer::Mode::MusicSelect;
    menuMusic.Stop();
    menuMusic.SetMode(CtrlSound::BgmPlayer::Mode::MusicSelect);
    menuMusic.LoadCustomMusic(GetSelectedCustomBgm(), changed);
}

void CSkillLevelSelectScene::LoadMain() {
    // The lane preview's first, so that the main thread makes the preview while the others load.
    const bool previewLoaded =
        GraphicUtility::LoadIfsList(kLanePreviewPackage) && GraphicUtility::LoadIfs(kLanePreviewFramePackage);
    // Published before the long load that follows, which lets OnLoading build the preview on the
    // main thread in the meantime.
    m_lanePreviewLoaded = previewLoaded;
    // The list is loaded even when the preview's packages failed, because its call stands first in
    // the condition. A failure is recorded and the rest of the load still runs.
    if (!GraphicUtility::LoadIfsList(kPackages) || !previewLoaded)
        framework::RecordDataError(framework::DataErrorKind::Graphic);
    COptionSelect::CreateTextureCache();
    // The names were gathered on attach and are only read here. Changing m_panelNames while the
    // load runs would race with this loop.
    for (const std::string& name : m_panelNames)
        m_panelFont->LayoutText(name);
    // For the loading screen of the course's first stage, which draws the music's texts first, and the touch
    // screen's course settings, whose first texts are here.
    MusicFontUtility::PrepareTexture();
    if (IsAppModeWLK())
        FontEx::GetStaticFontSet(FontEx::Screen::Sub).PrepareTexture();
}

void CSkillLevelSelectScene::OnLoading() {
    // Building the play's field for the preview takes a frame of its own.
    if (!m_lanePreview && m_lanePreviewLoaded)
        m_held.Hold([this] { MakeLanePreview(); });
}

void CSkillLevelSelectScene::MakeLanePreview() {
    // The callbacks capture this scene and must not be called after it is gone. Closing the
    // preview uses the list view and the preview player, which exist only once OnLoaded has made
    // them, while IsPreviewAllowed also copes with a missing option select.
    m_lanePreview = ui::MakeLanePreview({[this] { return IsPreviewAllowed(); }, [this] { return IsPreviewRequested(); },
                                         [this] { OnPreviewOpened(); }, [this] { OnPreviewClosed(); }});
}

void CSkillLevelSelectScene::OnLoaded() {
    m_held.Release();
    CMenuBG2& background = CMenuBG2::GetInstance();
    background.Show(kBackgroundPriority, CMenuBG2::Mode::Common);
    background.HideOnly();
    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    // The countdown is set up here but shown by StateFuncIn and resumed only when the list accepts
    // input, so the opening does not use up the player's 60 seconds.
    overlay.SetupTimer(kCountdownSeconds, gamedata::IsNormalOperation());

    // Covers a load that ended before OnLoading could make the preview, and one whose preview
    // packages failed. It has to come before the option select, which is given the preview.
    if (!m_lanePreview)
        MakeLanePreview();
    m_optionSelect = std::make_unique<COptionSelect>(m_lanePreview, kOptionMode);
    CtrlSound::StopBank(Sound::Bank::Preview);
    CtrlSound::GetInstance().ResetBeatCount();
    m_previewPlayer = std::make_unique<MusicPreviewPlayer>();

    m_inLayer.reset(GraphicUtility::CreateLayerById(kCoursePackage, "in_skill_sel", kInLayerPriority));
    // Parked on its first frame until the opening step plays it. The layer may be null, and
    // StateFuncIn then opens the list without waiting for it.
    if (m_inLayer) {
        m_inLayer->SetFrame(0, true, true);
        m_inLayer->Stop(false);
    }
    m_listView = std::make_unique<CSkillLevelListView>();
    m_listView->Build();
    m_listView->Park();

    overlay.SetOperation("operation_skill_analyzer");
    overlay.SetOperationLabel("operation_01");
    overlay.SetOperationVisible(false);
    overlay.SetTitleVisible(false);
    CRealGeneratorGameData& printer = gamedata::GameData<CRealGeneratorGameData>();
    printer.ProcessPrintJobs(print::PrintKind::Generator);
    printer.AllowPrinting(print::PrintKind::Generator);
    printer.ResumePrintJobs();
}

void CSkillLevelSelectScene::CollectLevelSets() {
    const CourseAccess access = CourseAccess::OfPlayer();
    const int variant = CurrentModeVariant();
    // The sets are indexed by mode, which LevelsOf relies on. Access and variant are read once, so
    // every mode is collected under the same conditions.
    for (int mode = kNormalMode; mode < kModeCount; ++mode)
        m_levelSets[mode] = CollectLevels(mode, variant, access);
    CCatalogInfoGameData& catalog = gamedata::GameData<CCatalogInfoGameData>();
    catalog.Initialize();
    catalog.UpdateUnlocks();
}

// Used both to prepare the panel names and to open the list at the saved place. The two must
// agree, or the glyphs laid out during the load would belong to other panels.
std::pair<int, int> CSkillLevelSelectScene::FindSavedOpening() const {
    int mode = ReadSavedMode(gamedata::GetPlayerParam(gamedata::Param::LastCourseMode));
    // The saved mode may have no levels for this player now. The level is then searched in the
    // normal mode's set, not in the empty one.
    if (mode == kGodMode && LevelsOf(kGodMode).empty())
        mode = kNormalMode;
    return {mode, FindOpeningLevel(LevelsOf(mode),
                                   ReadSavedLevel(gamedata::GetPlayerParam(gamedata::Param::LastSkillLevel)))};
}

void CSkillLevelSelectScene::HoldPanelNames() {
    // The list's panels draw their names before it opens and as it opens at the saved level; their glyphs,
    // rasterised while the scene loads, are then only drawn. The level's widget draws the first variant of the name,
    // with the base of the name's level.
    m_panelFont = ui::HoldSkillPanelFont();
    m_panelNames.clear();
    const CourseAccess access = CourseAccess::OfPlayer();
    const SkillLevelPanelStyles& styles = GetSkillLevelPanelStyles();
    const auto [savedMode, savedLevel] = FindSavedOpening();
    // The list opens twice: first at the normal mode's first level, then at the saved place. Both
    // pairs may be equal, in which case the second pass adds nothing.
    for (const auto& [mode, level] : {std::pair{kNormalMode, kFirstLevel}, std::pair{savedMode, savedLevel}}) {
        for (const SkillName& name : CollectSkillNames(mode, level, access)) {
            // Each text is taken by value because the elements of an initializer list are const
            // and could not be moved from.
            for (std::string text :
                 {ui::MakeSkillPanelName(name.level, name.nameId, true),
                  ui::MakeSkillPanelName(FindSkillLevelText(styles, name.nameId).baseId, name.nameId, false)}) {
                // Keeps each text once, so that LoadMain does not lay out the same name again.
                if (std::ranges::find(m_panelNames, text) == m_panelNames.end())
                    m_panelNames.push_back(std::move(text));
            }
        }
    }
}

void CSkillLevelSelectScene::OnSceneUpdate() {
    // In this mode the page's switch overwrites the wish on every frame. That is why opening and
    // closing the preview write the page as well as the member; otherwise the next update would
    // undo them.
    if (IsAppModeWLK()) {
        if (const framework::ISubMonitorSettingPage* page = GetSettingPage())
            m_previewRequested = page->IsLanePreviewOn();
    }
    // The states run before the parts they steer, so a preview request or a list change made here
    // reaches those parts' updates in the same frame.
    m_runner.Update();
    m_listView->Update();
    CMenuBG2::GetInstance().Update();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    m_previewPlayer->Update();
    m_optionSelect->Update();
    if (m_lanePreview)
        m_lanePreview->Update();
}

void CSkillLevelSelectScene::OnDraw() {
    // The list view is the last of the drawn parts that OnLoaded makes, so this one test also
    // covers the option select, which is used below without a test.
    if (!m_listView)
        return;
    m_listView->Draw();
    m_optionSelect->Draw();
    if (m_lanePreview)
        m_lanePreview->Draw();
    DrawLevelDots();
}

void CSkillLevelSelectScene::DrawLevelDots() const {
    constexpr float kDotY = 303.0f;
    constexpr QZ2D::Priority kDotPriority = 54;
    const LevelSet& levels = LevelsOf(m_listView->GetCurrentMode());
    const int count = static_cast<int>(levels.size());
    FontSet& font = FontEx::GetStaticFontSet();
    if (count == 0 || !font.IsCreated())
        return;
    qz2d::TextOptions options;
    options.hAlign = QZ2D::Anchor::Center;
    options.vAlign = QZ2D::Anchor::Center;
    int index = 0;
    for (const int level : levels) {
        const bool current = level == m_listView->GetCurrentLevel();
        const std::string text = current ? FormatString(kDotFormat, 1, 7, "FFD695", 7, "EEDDB8")
                                         : FormatString(kDotFormat, 0, 5, "444444", 5, "444444");
        // The dot's place comes from its position in the set, not from the level number. Levels 1,
        // 3 and 12 would pass 0, 1 and 2 with a count of 3.
        font.DrawText(static_cast<float>(GetLevelDotX(index++, count)), kDotY, kDotPriority, text, options);
    }
}

void CSkillLevelSelectScene::OnSceneDetach(bool) {
    // A detach may come before OnLoaded has made the list, hence the test.
    if (m_listView)
        m_listView->Release();
    if (m_inLayer)
        m_inLayer->Stop(false);
    m_inLayer.reset();
    m_lanePreview.reset();
    m_optionSelect.reset();
    m_listView.reset();
    COptionSelect::ReleaseTextureCache();
    // Released only after the layers and views above are gone, since they draw from these
    // packages.
    GraphicUtility::ReleaseIfsList(kPackages);
    GraphicUtility::ReleaseIfsList(kLanePreviewPackage);
    CmnSysOverlay::Destroy();
    CMenuBG2::GetInstance().Close();
    m_previewPlayer.reset();
}

void CSkillLevelSelectScene::SetLanePreviewSetting(bool on) const {
    if (framework::ISubMonitorSettingPage* page = GetSettingPage())
        page->SetLanePreviewOn(on);
}

// Refused once the countdown is over. Otherwise allowed in the other app modes, and in this one
// only while the page offers it or the play options are open.
bool CSkillLevelSelectScene::IsPreviewAllowed() const {
    if (CmnSysOverlay::IsCountdownOver())
        return false;
    if (!IsAppModeWLK())
        return true;
    const framework::ISubMonitorSettingPage* page = GetSettingPage();
    // The preview is made before the option select, so the pointer may still be null when this is
    // asked.
    return (page && page->IsLanePreviewAvailable()) || (m_optionSelect && !m_optionSelect->IsIdle());
}

void CSkillLevelSelectScene::StopPreview() {
    CtrlSound::StopBank(Sound::Bank::Preview);
    m_previewPlayer->StopNow();
}

// Undone by OnPreviewClosed: the overlay's priority and operation text, the song preview, the menu
// music and the wish all change in both.
void CSkillLevelSelectScene::OnPreviewOpened() {
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetPriority(kOverlayPreviewPriority);
        overlay->SetOperationVisible(false);
    }
    StopPreview();
    CtrlSound::GetInstance().GetBgmPlayer().Stop();
    m_previewRequested = true;
    SetLanePreviewSetting(true);
}

void CSkillLevelSelectScene::OnPreviewClosed() {
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetPriority(kOverlaySelectPriority);
        overlay->SetOperationVisible(true);
    }
    RequestPreview();
    CtrlSound::BgmPlayer& menuMusic = CtrlSound::GetInstance().GetBgmPlayer();
    // Music that is still playing is left alone, so it does not start over from the beginning.
    if (!menuMusic.IsPlaying()) {
        CtrlSound::StopAll();
        menuMusic.Play();
    }
    m_previewRequested = false;
    SetLanePreviewSetting(false);
}

void CSkillLevelSelectScene::RequestPreview() {
    const int music = m_listView->GetTrackMusicId(kPreviewTrack);
    // A negative id means no music and must be caught before the cast, which would turn -1 into
    // 4294967295.
    m_previewPlayer->Request(music < 0 ? MusicPreviewPlayer::kNoMusic : static_cast<std::uint32_t>(music),
                             m_listView->GetTrackChart(kPreviewTrack));
}

void CSkillLevelSelectScene::StateFuncIn() {
    if (m_runner.IsFirstFrameOfState())
        CMenuBG2::GetInstance().ShowOnly();
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (overlay)
        overlay->ShowTimer();
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<InStep>()) {
        case InStep::Opening: {
            if (firstFrame) {
                ui::GetShutter().PlayOut(false, false);
                Play(kInSound);
                CtrlSound::StopBank(Sound::Bank::MenuMusic);
                if (m_inLayer) {
                    m_inLayer->SetPlayRate(1.0f);
                    m_inLayer->Play(true);
                }
            } else if (!m_listView->IsOpened()) {
                // Uses the frames before the list opens to draw the names of the level it will
                // open at, which spares the opening frame that work.
                m_listView->DrawNamesAhead(kNormalMode, kFirstLevel);
            }
            // Without the layer this holds on the very first frame, and the step then also ends in
            // that frame.
            if (!m_inLayer || m_inLayer->IsPastLabel("skill_all_in")) {
                if (overlay) {
                    overlay->SetTitle("title_skill_analyzer");
                    overlay->SetOperationVisible(true);
                }
                m_listView->Open(kNormalMode, kFirstLevel);
                framework::RequestSubMonitorPage(framework::SubMonitorPage::CourseSettings);
            }
            const bool ended = !m_inLayer || m_inLayer->RootClip().IsLastFrame();
            if (ended || m_runner.GetFramesInStep() >= kInLimitFrames) {
                if (m_inLayer) {
                    m_inLayer->SetFrame(0, true, true);
                    m_inLayer->Stop(false);
                }
                m_runner.ChangeStep(InStep::Restore);
            }
            break;
        }
        case InStep::Restore:
            if (firstFrame) {
                const auto [mode, level] = FindSavedOpening();
                // Moves the list from the first level, shown during the opening, to the saved
                // place.
                m_listView->Open(mode, level);
                if (mode == kGodMode)
                    Play(kGodModeSound);
            }
            if (m_listView->IsIdle() || m_runner.GetFramesInState() > kRestoreLimitFrames) {
                StartMenuMusic();
                CtrlSound::BgmPlayer& menuMusic = CtrlSound::GetInstance().GetBgmPlayer();
                menuMusic.PlayLoop();
                if (overlay) {
                    overlay->ResumeTimer();
                    overlay->SetPriority(kOverlaySelectPriority);
                    overlay->RaiseHeadphoneWindows();
                    overlay->AllowHeadphoneKeys(true);
                }
                // The page's preview switch is enabled only from here, when the list takes input,
                // until Decide disables it again.
                if (framework::ISubMonitorSettingPage* page = GetSettingPage())
                    page->SetLanePreviewEnabled(true);
                m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncSelect);
            }
            break;
    }
}

bool CSkillLevelSelectScene::HandleModeSwitch() {
    if (!AreAllBtPressed())
        return false;
    const int newMode = m_listView->GetCurrentMode() == kGodMode ? kNormalMode : kGodMode;
    // Returning false lets the caller's chain go on to the cursor and the level knob, as if the
    // buttons had not been pressed.
    if (LevelsOf(newMode).empty())
        return false;
    // The level is looked up in the new mode's set, because the current one need not exist there.
    m_listView->ChangeLevel(newMode, FindLevelAtOrBelow(LevelsOf(newMode), m_listView->GetCurrentLevel()));
    Play(newMode == kGodMode ? kGodModeSound : kNormalModeSound);
    return true;
}

void CSkillLevelSelectScene::HandleLevelKnob(int levelDelta) {
    const int target =
        FindNeighbourLevel(LevelsOf(m_listView->GetCurrentMode()), m_listView->GetCurrentLevel(), levelDelta);
    // Zero stands for no neighbour in that direction, so the end of the set neither plays the
    // sound nor moves the list.
    if (target == 0)
        return;
    Play(kLevelSound);
    m_listView->ChangeLevel(m_listView->GetCurrentMode(), target);
}

void CSkillLevelSelectScene::StateFuncSelect() {
    const std::uint32_t beat = CtrlSound::GetInstance().GetBeatCount();
    // Stands before the early return below, so the lights keep to the beat while the list moves or
    // the lane preview plays.
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::Select, beat != m_lastBeat);
    m_lastBeat = beat;
    // Nothing further is handled while the list moves, not even the end of the countdown, which is
    // acted on once the list is idle.
    if (!m_listView->IsIdle() || (m_lanePreview && m_lanePreview->IsPlaying()))
        return;
    // Compared with the values stored at the end of the last full pass. They start at 0, so a
    // first pass at any real level counts as a change and requests the song preview.
    const bool changed = m_listView->GetCurrentLevel() != m_lastLevel || m_listView->GetCurrentMode() != m_lastMode;
    const int levelDelta = IOUtility::GetKnobDelta(IOUtility::Knob::Left, IOUtility::KnobResolution::Medium);
    const int courseDelta = IOUtility::GetKnobDelta(IOUtility::Knob::Right, IOUtility::KnobResolution::Fine, true);

    bool request = changed;
    const CmnSysOverlay* overlay = CmnSysOverlay::Find();
    // One branch is taken a frame, in order of rank: time up, START, mode switch, right knob, then
    // left knob or FX. MoveCursor moves the list as part of its condition, so when it succeeds a
    // turn of the left knob in that frame is dropped.
    if (overlay && overlay->IsTimeUp()) {
        // The random pick runs only if the course under the cursor cannot be started. If it
        // succeeds, the decision below takes the course it chose.
        if (!m_listView->IsCoursePlayable() && !m_listView->PickRandomPlayableCourse(GetRandomEngine())) {
            // No course that may be started is left to choose: the credit ends at the total result.
            Return();
            m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncLeft);
            return;
        }
        m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncDecide);
    } else if (IOUtility::IsTriggered(IOUtility::Switch::Start)) {
        if (m_listView->IsCoursePlayable())
            m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncDecide);
        else
            Play(kRefuseSound);
    } else if (HandleModeSwitch()) {
        request = true;
    } else if (m_listView->MoveCursor(courseDelta) != 0) {
        Play(kCursorSound);
        request = true;
    } else if (levelDelta == 0) {
        // The options open only when no other input was taken this frame and the left knob is
        // still.
        if (IOUtility::IsBothFxTriggered())
            m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncOption);
    } else {
        HandleLevelKnob(levelDelta);
    }
    if (request)
        RequestPreview();
    m_lastLevel = m_listView->GetCurrentLevel();
    m_lastMode = m_listView->GetCurrentMode();
}

void CSkillLevelSelectScene::StateFuncOption() {
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<OptionStep>()) {
        case OptionStep::Open:
            if (firstFrame) {
                // Idleness is tested only from the next frame on, because the selector is expected
                // to be idle until it is opened.
                m_optionSelect->Open();
            } else if (m_optionSelect->IsIdle()) {
                m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncSelect);
            } else if (CmnSysOverlay::IsCountdownOver()) {
                // The options are closed first; StateFuncSelect then deals with the countdown.
                m_runner.ChangeStep(OptionStep::Close);
            }
            break;
        case OptionStep::Close:
            if (firstFrame)
                m_optionSelect->RequestClose();
            else if (m_optionSelect->IsIdle())
                m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncSelect);
            break;
    }
}

void CSkillLevelSelectScene::StateFuncDecide() {
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    CStageLoading& loading = ui::GetStageLoading();
    switch (m_runner.GetStep<DecideStep>()) {
        case DecideStep::Hold: {
            IOUtility::ClearButtonLamps();
            RecordSelectionStats();
            if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                overlay->HoldTimer();
            if (framework::ISubMonitorSettingPage* page = GetSettingPage())
                page->SetLanePreviewEnabled(false);
            // Clears what an earlier stage may have left, so that the Load step judges only the
            // stage it sets.
            loading.Reset();
            // The loading screen shows the first track's jacket; it is read while the decision's frames run.
            m_listView->ReadFirstJacketAhead();
            m_runner.ChangeStep(DecideStep::Choose);
            break;
        }
        case DecideStep::Choose: {
            StopPreview();
            CtrlSound::StopAll();
            CtrlSound::BgmPlayer& menuMusic = CtrlSound::GetInstance().GetBgmPlayer();
            menuMusic.Stop();
            menuMusic.PlayJingle();
            // Dereferenced without a test: StateFuncSelect comes here only with a playable course
            // under the cursor, and any new way into this state has to keep to that.
            const SkillCourse& course = *m_listView->GetSelected()->course;
            // Has to happen before PrepareStagePlayData in the Load step, which is given only a
            // track number and not the course.
            SelectSkillCourse(course.courseId, course.seasonId, m_listView->GetCurrentMode());
            m_runner.ChangeStep(DecideStep::Load);
            break;
        }
        case DecideStep::Load:
            if (firstFrame) {
                framework::RequestSubMonitorPage(framework::SubMonitorPage::Blank);
                CStageLoading::Stage stage;
                stage.musicId = m_listView->GetTrackMusicId(kFirstTrack);
                stage.chart = static_cast<int>(m_listView->GetTrackChart(kFirstTrack));
                // A refused stage is reset, so that the wait below can pass on an empty loading
                // screen instead of one that never gets ready.
                if (!loading.SetStage(stage))
                    loading.Reset();
                return;
            }
            if (loading.GetState() != CStageLoading::State::Empty && !loading.IsReady())
                return;
            IOUtility::ClearButtonLamps();
            IOUtility::ResetLedColors();
            // Saved only when a course is really started, and read back by FindSavedOpening.
            // Leaving without a playable course keeps the earlier values.
            gamedata::SetPlayerParam(gamedata::Param::LastSkillLevel, m_listView->GetCurrentLevel());
            gamedata::SetPlayerParam(gamedata::Param::LastCourseMode, m_listView->GetCurrentMode());
            if (const std::optional<GameMusicData> stage = PrepareStagePlayData(kFirstTrack))
                Return(framework::SceneValue::Of(*stage));
            else
                Return();
            // Parks the runner in a state that does nothing, so that Return is not called again on
            // later frames.
            m_runner.ChangeState(&CSkillLevelSelectScene::StateFuncLeft);
            break;
    }
}

}  // namespace SkillLevelSelect
