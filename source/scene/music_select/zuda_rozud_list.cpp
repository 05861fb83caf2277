/*
 * Runs the course panel as a state machine. Setup fills the cursor, difficulty and rank and starts
 * StateFuncIn, which loads the layers; StateFuncMusicGet then announces new entries and leads to
 * StateFuncMain, where the player chooses. The rank window opens and closes from there through
 * states of its own, and StateFuncOut frees the layers and texts. Input comes in through public
 * methods that check the state themselves and return false, or do nothing, at the wrong time.
 * GetSelection combines the cursor's music with m_difficulty.
 */
#include "scene/music_select/zuda_rozud_list.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "assets/pictures/music_clips.h"
#include "framework/data_error.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/music_folders.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "scene/music_select/zuda_rozud_parts.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/overlays/system_overlay.h"

namespace MusicSelectComponent {

namespace {

using namespace ZudaRozudParts;

// The steps run in this order, except that Announce goes straight to Done when nothing has opened.
enum class MusicGetStep { Announce, WaitLoop, WaitStart, WaitOut, Done };

constexpr QZ2D::Priority kListPriorityOffset = 46;
// Lower than the list's offset, which puts both windows in front of it.
constexpr QZ2D::Priority kWindowPriorityOffset = 44;
/// The music-get window gives up waiting for START after this long.
constexpr std::uint32_t kMusicGetFrames = 600;
// The panel has two digit clips, so 99 is the most it can show.
constexpr std::uint32_t kMaxTimerSeconds = 99;

constexpr int kPanelInSound = 191;
constexpr int kMusicGetSystemSound = 59;
constexpr int kCursorSound = 2;
constexpr int kOpenSound = 3;
constexpr int kCloseSound = 4;
constexpr int kRankSound = 5;

/// Of the catalogue: the characters of each course, and the three colourings of the panel.
constexpr int kFirstImagePackage = 280;
constexpr int kLastImagePackage = 290;
constexpr int kFirstLayoutPackage = 275;
constexpr int kLastLayoutPackage = 277;
// Indexed by course: course 6 uses 275, course 9 uses 277.
constexpr int kLayoutPackages[gamedata::kZudaRozudCourseCount] = {275, 275, 275, 275, 275, 275,
                                                                  275, 276, 276, 277, 276};

constexpr char kDiffStatusClip[] = "content_usr/music_info_usr/music_status_usr/status_diff_usr";
constexpr char kDiffCursorChild[] = "diff_cursor_usr";

/// The label that the difficulty cursor plays to go from one slot to another, by slot; empty where there is none.
constexpr std::array<std::array<const char*, 5>, 5> kTransitions = {{
    {"stop_nov", "nov_to_adv", "", "", "nov_to_mxm"},
    {"adv_to_nov", "stop_adv", "adv_to_exh", "", ""},
    {"", "exh_to_adv", "stop_exh", "", "exh_to_mxm"},
    {"", "", "", "", ""},
    {"mxm_to_nov", "", "mxm_to_exh", "", "stop_mxm"},
}};

// Course 4 gives 284; a course out of range falls back to the first package.
int ImagePackageOf(int course) {
    return course >= 0 && course < gamedata::kZudaRozudCourseCount ? kFirstImagePackage + course : kFirstImagePackage;
}

bool IsListed(int course) {
    return course >= 0 && course < gamedata::kZudaRozudCourseCount;
}

/// Whether the music has an available chart in a slot.
std::function<bool(int)> ChartsOf(int musicId) {
    // Captures the id by value, because the function is used after this call has returned.
    return [musicId](int difficulty) { return IsChartAvailable(musicId, difficulty); };
}

}  // namespace

CZudaRozudList::CZudaRozudList() {
    m_runner.Start(this, &CZudaRozudList::StateFuncIdle);
}

CZudaRozudList::~CZudaRozudList() {
    m_layers.Release();
}

// Makes no layers: StateFuncIn loads them when a course opens, since the packages depend on the
// course.
bool CZudaRozudList::Create() {
    m_layers.Release();
    m_overlay = CmnSysOverlay::Find();
    SetPriority(0);
    ReplaceTexts();
    m_runner.Start(this, &CZudaRozudList::StateFuncIdle);
    return true;
}

void CZudaRozudList::Release() {
    m_layers.Release();
    ReplaceTexts();
}

void CZudaRozudList::ReplaceTexts() {
    // A text keeps its placeholder's layer: it goes with the layers.
    m_texts.clear();
    // There is one object for each Text value from the start, so m_texts can be indexed by Text
    // even before a text is bound to a clip.
    for (std::size_t i = 0; i < kTextCount; ++i)
        m_texts.push_back(std::make_unique<CULKazariFontMcOff>());
    m_bubbleNames.clear();
    m_bubbleTexts.clear();
}

// Covers the announcement too, so the scene's countdown stays held until both are over.
bool CZudaRozudList::IsOpening() const {
    return m_runner.Is(&CZudaRozudList::StateFuncIn) || m_runner.Is(&CZudaRozudList::StateFuncMusicGet);
}

void CZudaRozudList::Setup(int folderId, int difficulty, bool skipIn) {
    m_difficulty = difficulty;
    m_course = GetZudaRozudFolderIndex(folderId);
    m_rank = MusicSelect::kHighestZudaRozudRank;
    // A folder without a listed course keeps the layout package of the one before.
    if (IsListed(m_course))
        m_layoutPackage = kLayoutPackages[m_course];
    // The cursor starts from the place stored in the player's parameters for this course.
    m_cursor.BuildEntryList(m_course, gamedata::GetPlayerParam(gamedata::Param::ZudaRozudStageCursor[m_course]));
    // Has to follow BuildEntryList: GetSelection reads the music under the cursor, and the
    // difficulty is settled among that music's available charts.
    m_difficulty = MusicSelect::SettleZudaRozudDifficulty(m_difficulty, ChartsOf(GetSelection().musicId));
    // With skipIn the values are filled in but the state stays as it is.
    if (!skipIn)
        m_runner.ChangeState(&CZudaRozudList::StateFuncIn);
}

void CZudaRozudList::Close() {
    // A request made while the panel is moving or the rank window is up has no effect.
    if (IsChoosing())
        m_runner.ChangeState(&CZudaRozudList::StateFuncOut);
}

// An empty cursor gives kNoMusic with kNoZudaRozudDifficulty, so the stored difficulty is not
// paired with a missing music.
MusicSelect::ChartSelection CZudaRozudList::GetSelection() const {
    const std::optional<int> musicId = m_cursor.GetShownMusic();
    if (!musicId)
        return MusicSelect::ChartSelection(gamedata::kNoMusic, MusicSelect::kNoZudaRozudDifficulty);
    return MusicSelect::ChartSelection(*musicId, m_difficulty);
}

bool CZudaRozudList::MoveCursor(int direction) {
    // The cursor may also move while the rank window is settled, not just in the list.
    if (direction == 0 || m_cursor.IsEmpty() || !(IsChoosing() || IsChoosingRank()))
        return false;
    // No step means no sound and no refresh.
    if (!m_cursor.Step(direction))
        return false;
    CtrlSound::Play(Sound::Bank::ZudaRozud, kCursorSound);
    Refresh(direction);
    return true;
}

// Silent by itself: the caller plays the sound when this returns true. The search for the next
// slot looks at the charts of the music under the cursor.
bool CZudaRozudList::ChangeDifficulty(int direction) {
    if (m_cursor.IsEmpty() || IsIdle())
        return false;
    const int old = m_difficulty;
    const int next = MusicSelect::TurnZudaRozudDifficulty(old, direction, ChartsOf(GetSelection().musicId));
    if (next == old)
        return false;
    m_difficulty = next;
    // Needs both the old and the new slot to pick the label, hence the copy in old.
    PlayDifficultyTransition(old, next);
    Refresh(0);
    return true;
}

// Equal slots play a resting label, which is how the opening places the cursor: 0 to 0 gives
// "stop_nov", 0 to 4 gives "nov_to_mxm". A pair without a label, such as 0 to 2, leaves the clip
// alone and returns false.
bool CZudaRozudList::PlayDifficultyTransition(int from, int to) {
    QZ2D::CLayerBase* list = GetLayer(kList);
    QZ2D::CMovieClip* status = list ? list->GetMovieClip(kDiffStatusClip) : nullptr;
    QZ2D::CMovieClip* cursor = status ? status->GetChild(kDiffCursorChild) : nullptr;
    // Any link of the chain may be missing: the layer, the status clip or the cursor in it. The
    // panel then goes to StateFuncMain without an animation.
    if (!cursor) {
        m_runner.ChangeState(&CZudaRozudList::StateFuncMain);
        return false;
    }
    // Checked before the table is indexed, since a difficulty may lie outside the five slots.
    const bool known = from >= 0 && from < 5 && to >= 0 && to < 5;
    const std::string_view label = known ? kTransitions[from][to] : "";
    if (label.empty())
        return false;
    cursor->SetFrameLabel(label, false, true);
    return true;
}

bool CZudaRozudList::ChangeRank(int direction) {
    if (m_cursor.IsEmpty() || !(IsChoosing() || IsChoosingRank()))
        return false;
    const int next = MusicSelect::StepZudaRozudRank(m_rank, direction);
    // The step left the rank where it was, so neither clip nor sound restarts.
    if (next == m_rank)
        return false;
    m_rank = next;
    // The label carries the rank's number, so rank 3 plays "r_3".
    GraphicUtility::SetClipFrameLabel(GetLayer(kRankWindow), kRankClip, FormatString("r_%d", m_rank), false, true);
    CtrlSound::Play(Sound::Bank::ZudaRozud, kRankSound);
    UpdateRankGauge();
    return true;
}

// An open entry leads to the rank window whether or not time is up. A locked one is refused while
// time remains.
bool CZudaRozudList::OpenRankWindow(bool timeUp) {
    if (!IsChoosing())
        return false;
    if (IsZudaRozudEntryOpen(m_cursor.GetCursorValue(), m_difficulty)) {
        CtrlSound::Play(Sound::Bank::ZudaRozud, kOpenSound);
        m_runner.ChangeState(&CZudaRozudList::StateFuncRankOpen);
        return true;
    }
    if (!timeUp)
        return false;
    CtrlSound::Play(Sound::Bank::ZudaRozud, kOpenSound);
    // Time is up on a locked entry, so the last valid cursor and difficulty come back together.
    // Refresh follows so that the panel shows the entry that will be played before the window
    // opens.
    m_cursor.SetCursor(m_lastValidCursor);
    m_difficulty = m_lastValidDifficulty;
    Refresh(0);
    m_runner.ChangeState(&CZudaRozudList::StateFuncRankOpen);
    return true;
}

void CZudaRozudList::CloseRankWindow() {
    if (!IsChoosingRank())
        return;
    CtrlSound::Play(Sound::Bank::ZudaRozud, kCloseSound);
    if (QZ2D::CLayerBase* window = GetLayer(kRankWindow))
        window->SetFrameLabel("out", false, true);
    // The window is still playing "out" here; StateFuncRankClose waits for its end before the list
    // takes input again.
    m_runner.ChangeState(&CZudaRozudList::StateFuncRankClose);
}

void CZudaRozudList::Update() {
    // Goes through the vectors by address, because vectors of unique_ptr cannot be copied into the
    // braced list. The texts come before the state, which may discard them: StateFuncOut ends with
    // ReplaceTexts.
    for (auto* texts : {&m_texts, &m_bubbleNames, &m_bubbleTexts}) {
        for (const auto& text : *texts)
            text->UpdateFromClip();
    }
    m_runner.Update();
    if (!IsIdle() && !m_runner.Is(&CZudaRozudList::StateFuncOut))
        UpdateTimer();
}

void CZudaRozudList::UpdateTimer() {
    QZ2D::CLayerBase* list = GetLayer(kList);
    if (!list || !m_overlay)
        return;
    // 125 seconds are cut to 99 and show 9 and 9; 7 seconds show 0 and 7. Without the limit the
    // tens digit could reach 10 or more, which has no place in a single clip.
    const std::uint32_t seconds = std::min(m_overlay->GetTimeLeft(), kMaxTimerSeconds);
    ui::SetLayerClipTexture(list, "timer_usr/timer_01_usr", FormatString("num_timer_%u", seconds % 10));
    ui::SetLayerClipTexture(list, "timer_usr/timer_10_usr", FormatString("num_timer_%u", seconds / 10));
}

// Keeps one image and one layout package. Course 7 needs 287 and 276, so the other images from 280
// to 290 and the layouts 275 and 277 are released first, before anything new is loaded.
bool CZudaRozudList::LoadCoursePackages() {
    const int image = ImagePackageOf(m_course);
    std::vector<int> others;
    for (int package = kFirstImagePackage; package <= kLastImagePackage; ++package) {
        if (package != image)
            others.push_back(package);
    }
    for (int package = kFirstLayoutPackage; package <= kLastLayoutPackage; ++package) {
        if (package != m_layoutPackage)
            others.push_back(package);
    }
    GraphicUtility::ReleaseIfsList(others);
    bool loaded = true;
    for (const int package : {image, m_layoutPackage}) {
        // A package already present is not loaded again. A failure does not end the loop, so the
        // second package is still tried.
        if (!FindIfsFileData(package) && !GraphicUtility::LoadIfs(package))
            loaded = false;
    }
    return loaded;
}

void CZudaRozudList::CreateLayers() {
    const CLayerSet::Row rows[] = {
        {m_layoutPackage, "sel_all", kListPriorityOffset},
        {m_layoutPackage, "window_hexa_rank", kWindowPriorityOffset},
        {m_layoutPackage, "window_music_get", kWindowPriorityOffset},
    };
    if (!LoadCoursePackages() || !m_layers.Create(rows, 0)) {
        // Without its layout the panel cannot open; music select must not wait for it.
        framework::RecordDataError(framework::DataErrorKind::Graphic);
        return;
    }
    m_layers.SetSmoothFilter();
    // Stopped after creation, so each layer waits until its state plays it.
    m_layers.Stop();
}

// Runs after CreateLayers, since each text is placed on a clip of its layer.
void CZudaRozudList::BindListTexts() {
    for (const Text text : {kTitle, kArtist, kEffector, kIllustrator, kBpm, kRankTitle, kRankArtist}) {
        const TextSpec& spec = kTextSpecs[text];
        // Relies on the order of Text: the values from kRankTitle on belong to the rank window,
        // the earlier ones to the list.
        const Layer layer = text >= kRankTitle ? kRankWindow : kList;
        const auto i = static_cast<std::size_t>(text);
        m_texts[i]->SetupOnClip(GetLayer(layer), spec.clip,
                                layer == kRankWindow ? kRankTextPriority : kListTextPriority, {}, vem::kWhite,
                                spec.fit);
        if (spec.musicFont)
            m_texts[i]->SetFont(MusicFontUtility::GetFont());
    }
}

void CZudaRozudList::StateFuncIn() {
    if (m_runner.IsFirstFrameOfState()) {
        // StateFuncOut releases the layers, so a course opened after that loads its own here.
        if (m_layers.GetCount() == 0)
            CreateLayers();
        if (QZ2D::CLayerBase* list = GetLayer(kList)) {
            list->SetFrameLabel("in", true, true);
            list->SetPlayRate(1.0f);
            list->SetVisible(true);
        }
        CtrlSound::Play(Sound::Bank::System, kPanelInSound);
        BindListTexts();
        // Without a list layer there is no label to wait for, so the content is set at once. The
        // change to StateFuncMusicGet comes last because PlayDifficultyTransition, finding no
        // cursor clip, asks for StateFuncMain.
        if (!GetLayer(kList)) {
            PlayDifficultyTransition(m_difficulty, m_difficulty);
            Refresh(0);
            m_runner.ChangeState(&CZudaRozudList::StateFuncMusicGet, MusicGetStep::Announce);
        }
        return;
    }
    QZ2D::CLayerBase* list = GetLayer(kList);
    // The content is filled in when the clip reaches "content_in"; the announcement waits until
    // the panel has arrived at "loop".
    if (list && list->IsAtLabel("content_in")) {
        PlayDifficultyTransition(m_difficulty, m_difficulty);
        Refresh(0);
    } else if (ui::HasLayerReached(list, "loop")) {
        m_runner.ChangeState(&CZudaRozudList::StateFuncMusicGet, MusicGetStep::Announce);
    }
}

// Changing the step at once after the announcement keeps AnnounceOpenedZudaRozudEntries to one
// call per opening.
void CZudaRozudList::StateFuncMusicGet() {
    QZ2D::CLayerBase* window = GetLayer(kMusicGetWindow);
    switch (m_runner.GetStep<MusicGetStep>()) {
        case MusicGetStep::Announce:
            m_newlyOpened = MusicSelect::AnnounceOpenedZudaRozudEntries(m_course);
            if (m_newlyOpened.empty()) {
                m_runner.ChangeStep(MusicGetStep::Done);
                break;
            }
            ShowAnnouncement(m_newlyOpened);
            CtrlSound::Play(Sound::Bank::ZudaRozud, kOpenSound);
            CtrlSound::Play(Sound::Bank::System, kMusicGetSystemSound);
            if (window) {
                window->SetFrame(0, true, true);
                window->SetPlayRate(1.0f);
                window->SetVisible(true);
            }
            m_runner.ChangeStep(MusicGetStep::WaitLoop);
            break;
        case MusicGetStep::WaitLoop:
            if (ui::HasLayerReached(window, "loop"))
                m_runner.ChangeStep(MusicGetStep::WaitStart);
            break;
        case MusicGetStep::WaitStart:
            // START is looked at from this step on, so a press while the window is still coming in
            // does not close it. After kMusicGetFrames the window closes without a press.
            if (!IO::IsSwitchTriggered(IO::Switch::Start) && m_runner.GetFramesInStep() < kMusicGetFrames)
                break;
            CtrlSound::Play(Sound::Bank::ZudaRozud, kCloseSound);
            if (window)
                window->SetFrameLabel("out", false, true);
            m_runner.ChangeStep(MusicGetStep::WaitOut);
            break;
        case MusicGetStep::WaitOut:
            if (ui::HasLayerReached(window, "out_end"))
                m_runner.ChangeStep(MusicGetStep::Done);
            break;
        // Leaving this state ends IsOpening, which lets the scene resume its countdown.
        case MusicGetStep::Done: m_runner.ChangeState(&CZudaRozudList::StateFuncMain); break;
    }
}

void CZudaRozudList::StateFuncRankOpen() {
    QZ2D::CLayerBase* window = GetLayer(kRankWindow);
    if (m_runner.IsFirstFrameOfState()) {
        // Filled on the first frame, so the contents belong to the entry chosen at that moment.
        FillRankWindow();
        return;
    }
    if (ui::HasLayerReached(window, "loop"))
        m_runner.ChangeState(&CZudaRozudList::StateFuncRankSelect);
}

void CZudaRozudList::StateFuncRankClose() {
    if (ui::HasLayerReached(GetLayer(kRankWindow), "out_end"))
        m_runner.ChangeState(&CZudaRozudList::StateFuncMain);
}

void CZudaRozudList::StateFuncOut() {
    QZ2D::CLayerBase* list = GetLayer(kList);
    if (m_runner.IsFirstFrameOfState()) {
        if (list) {
            list->SetFrameLabel("out", false, true);
            // The content is a clip with its own timeline, so it is sent out along with the layer.
            GraphicUtility::SetClipFrameLabel(list, "content_usr", "out", false, true);
        }
        return;
    }
    if (!ui::HasLayerReached(list, "out_end"))
        return;
    // Freed once the closing animation has ended; earlier the panel would vanish in the middle of
    // it. The texts are bound to these layers and are replaced with them.
    m_layers.Release();
    ReplaceTexts();
    // Read and cleared before the change, so a follow-up state serves for one closing; without one
    // the panel becomes idle.
    const auto followUp = m_runner.GetFollowUpState();
    m_runner.SetFollowUpState(nullptr);
    m_runner.ChangeState(followUp ? followUp : &CZudaRozudList::StateFuncIdle);
}

void CZudaRozudList::Draw() {
    QZ2D::CLayerBase* list = GetLayer(kList);
    if (!list)
        return;
    {
        const int musicId = GetSelection().musicId;
        const bool noviceOpen = IsZudaRozudEntryOpen(m_cursor.GetCursorValue(), gamedata::kChartNovice);
        // Each special image replaces its text: the text is drawn when the image call returns
        // false. While the novice chart is locked the image call is skipped, so the text is drawn
        // even for a music that has an image.
        if (!noviceOpen || !ShowSpecialTitleImage(musicId, list, kTitleClip))
            m_texts[kTitle]->Draw();
        if (!noviceOpen || !ShowSpecialArtistImage(musicId, list, kArtistClip))
            m_texts[kArtist]->Draw();
        if (!noviceOpen || !ShowSpecialEffectorImage(musicId, list, kEffectorClip))
            m_texts[kEffector]->Draw();
    }
    // Same choice between image and text, here without the novice condition.
    if (QZ2D::CLayerBase* window = GetLayer(kRankWindow)) {
        const int musicId = GetSelection().musicId;
        if (!ShowSpecialTitleImage(musicId, window, kRankTitleClip))
            m_texts[kRankTitle]->Draw();
        if (!ShowSpecialArtistImage(musicId, window, kRankArtistClip))
            m_texts[kRankArtist]->Draw();
    }
    m_texts[kIllustrator]->Draw();
    m_texts[kBpm]->Draw();
    for (const auto& text : m_bubbleNames)
        text->Draw();
    for (const auto& text : m_bubbleTexts)
        text->Draw();
    m_texts[kSupportName]->Draw();
    m_texts[kSupportText]->Draw();
}

}  // namespace MusicSelectComponent
