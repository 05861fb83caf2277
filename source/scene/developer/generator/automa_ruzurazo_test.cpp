/*
 * Drives the track generator from a state machine that Update advances, while Draw paints the
 * music list or, during a game, the debug status. Loading fills the list and leads to the main
 * menu, from which the other states are entered. Selected charts pass through MakeGenerateParam
 * and GenerateFrom into the shared generator system, and whether that system holds a generated
 * music decides which menu actions are open. States with slow work draw their message in the first
 * frame and start the work in a later one.
 */
#include "scene/developer/generator/automa_ruzurazo_test.h"

#include <algorithm>
#include <utility>

#include "framework/key_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/registry.h"
#include "generator/system/music_availability_cache.h"
#include "generator/system/track_debug_status.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/json.h"
#include "platform/math/random.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_loading.h"
#include "scene/developer/generator/automa_ruzurazo_texts.h"
#include "scene/developer/page_controls.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace DustmereTest {

namespace {

using IOUtility::Knob;
using IOUtility::Switch;
using ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem;

constexpr std::int32_t kDataBaseVersion = 12;
constexpr int kRandomPicks = 3;
constexpr int kVisibleRows = 40;
constexpr int kGrades = 5;
// With fewer selected charts than this, StateFuncGenerate skips the generation.
constexpr int kMinimumSources = 3;
constexpr int kRandomAttempts = 10;
/// The fixed charts that random generation falls back on, and how often.
const std::vector<GenerateParam::Music> kFallbackCharts = {{120, 2}, {59, 2}, {256, 2}};
constexpr int kFallbackAttempts = 3;
// Stored levels count from zero: 19 is shown as 20, while 20 or more is shown as 0.
constexpr int kLevelLimit = 20;
/// The musics from this id on have no unlock of their own in the player's records.
constexpr int kFirstUnrecordedMusicId = 3072;

constexpr std::uint32_t kTrackGeneratorVersion = 2;
constexpr std::uint32_t kTrackGeneratorShiftVersion = 1002;
constexpr std::uint32_t kChartGeneratorVersion = 1;
constexpr double kFixedBpm = 180.0;
constexpr std::uint32_t kShiftKey = 0x10;
constexpr std::int32_t kKeyHeldFrames = 3;

constexpr int kBackgroundPackage = 6;
constexpr QZ2D::Priority kBackgroundPriority = 50;
constexpr float kBackgroundScale = 3.0f;
constexpr QZ2D::Priority kMenuPriority = 0;

// Both ends are inclusive and on the stored scale, so {2, 6} covers the levels that the list shows
// as 3 to 7.
struct LevelRange {
    int low, high;
};
// The range from 15 to 19 stands twice, so an even pick among the five entries gives it two
// chances in five.
constexpr LevelRange kLevelRanges[] = {{2, 6}, {7, 12}, {13, 15}, {15, 19}, {15, 19}};

constexpr int kListY = 864;
// One row height above the first row: 864 - 24 = 840.
constexpr int kHeaderY = 840;
constexpr int kRowHeight = 24;
constexpr int kTitleX = 30;
constexpr int kGradeX = 700;
constexpr int kGradeStep = 60;
constexpr const char* kGradeHeads[kGrades] = {"Nov", "Adv", "Exh", "Orv", "Mxm"};

CZudorizidiRuzurazoSystem& System() {
    return *CZudorizidiRuzurazoSystem::GetInstance();
}

void DrawMenuText(const std::string& text) {
    developer::DrawPageText(AutomaTexts::kX, AutomaTexts::kY, text.c_str(), developer::kWhite, kMenuPriority);
}

bool Pressed(Switch id) {
    return IOUtility::IsTriggered(id);
}

}  // namespace

AutomaRuzurazoTest::AutomaRuzurazoTest()
    : m_targetSeconds(ZudorizidiRuzurazo::kTrackTargetSeconds),
      m_dataBaseVersion(kDataBaseVersion),
      m_randomPickCount(kRandomPicks),
      m_visibleRows(kVisibleRows) {}

// The usable ids are fetched before the state machine starts, because StateFuncLoading filters
// them into the list. If the package or the sprite cannot be had, the page runs on without a
// background and the jacket texture gets no layer.
void AutomaRuzurazoTest::Init() {
    m_dataBaseVersion = kDataBaseVersion;
    m_usableMusicIds = ZudorizidiRuzurazo::CMusicAvailabilityCache::GetInstance().GetUsableMusicIds(m_dataBaseVersion);
    m_runner.Start(this, &AutomaRuzurazoTest::StateFuncLoading);
    if (GraphicUtility::LoadIfs(kBackgroundPackage)) {
        m_background.reset(QZ2D::CreateSprite("screen_check", kBackgroundPriority));
        if (m_background) {
            m_background->SetScale(kBackgroundScale);
            m_background->SetColorMul({1.0f, 0.5f, 0.5f, 0.5f});
            m_jacket.Init(m_background.get(), "/");
        }
    }
}

bool AutomaRuzurazoTest::Update() {
    m_runner.Update();
    // True in a frame where both FX buttons are triggered, which the menu lists as the exit. The
    // current state has already run by then.
    return IOUtility::IsBothFxTriggered();
}

// The check's job captures this object, so it must be over before the members are destroyed. After
// Term the check's file is closed and the call does nothing.
AutomaRuzurazoTest::~AutomaRuzurazoTest() {
    StopCheck();
}

// The check is stopped first because its job generates through the system that is reset further
// down. The jacket texture is detached before the background layer it was attached to goes away.
void AutomaRuzurazoTest::Term() {
    StopCheck();
    ReleasePreview();
    System().Reset();
    // A game started from the page may have left the stage's loading screen and the shutter behind.
    ui::GetStageLoading().Release();
    ui::GetShutter().Abort();
    m_jacket.Detach();
    m_background.reset();
}

bool AutomaRuzurazoTest::IsGenerated() const {
    return System().GetGeneratedMusic() != nullptr;
}

// Made to be polled: the first call posts the job, later calls return false while it runs, and the
// call that finds it done drops it and returns true. A caller has to stop at true, since another
// forced call would post a new build. Without force, a music that has both wave paths counts as
// built.
bool AutomaRuzurazoTest::BuildGameFiles(bool force) {
    if (!m_buildJob) {
        const auto* music = System().GetGeneratedMusic();
        if (!music || (!force && music->GetWavePath() && music->GetEffectWavePath()))
            return true;
        // The system's lock keeps a reset, as the page's closing makes, from meeting the build.
        m_buildJob = GetBackgroundWorkerPool().Post([force] {
            System().BuildGameFiles(force);
            zel_log_misc("developer", "the track's files are built on the background worker");
        });
    }
    if (!m_buildJob->IsDone())
        return false;
    m_buildJob.reset();
    return true;
}

// An unknown music or a grade outside 0 to 4 gives false; the range is tested before the grade
// reaches the lookup.
bool AutomaRuzurazoTest::IsChartAvailable(int musicId, int grade) const {
    const MusicInfoEntry* music = FindMusic(musicId);
    return music && grade >= 0 && grade < kGrades &&
           GetChartLimitedType(*music, grade) != gamedata::LimitedType::Unavailable;
}

// An available chart is accepted at once, and the player's records are asked only for the rest. A
// missing record counts as not pickable. An unavailable chart of music 3071 can thus still pass by
// its record, while one of music 3072 cannot.
bool AutomaRuzurazoTest::IsRandomPickable(int musicId, int grade) const {
    if (IsChartAvailable(musicId, grade))
        return true;
    if (musicId >= kFirstUnrecordedMusicId)
        return false;
    auto* records = gamedata::FindGameData<CMusicRecordGameData>();
    const ChartRecord* record = records ? records->GetChartRecord(musicId, grade) : nullptr;
    return record && record->unlockState != gamedata::UnlockState::Locked;
}

bool AutomaRuzurazoTest::IsSelected(int musicId) const {
    return std::ranges::any_of(m_selectedCharts, [&](const ChartRef& chart) { return chart.musicId == musicId; });
}

GenerateParam AutomaRuzurazoTest::MakeGenerateParam(const std::vector<ChartRef>& charts) const {
    GenerateParam param;
    param.musics = charts;
    // The key is read when the param is made, not when the track is generated. From a counter of 3
    // on it selects version 1002 in place of 2.
    const bool shift = framework::GetKeyTable().GetCounter(kShiftKey) >= kKeyHeldFrames;
    param.gene.version = shift ? kTrackGeneratorShiftVersion : kTrackGeneratorVersion;
    param.gene.params = JsonValue::MakeObject({{"fixedBpm", JsonValue(kFixedBpm)},
                                               {"exclusiveMainPhrase", JsonValue(false)},
                                               {"enableCutPostMargin", JsonValue(false)}})
                            .ToString(true, false);
    param.nyldj.version = kChartGeneratorVersion;
    // Init asks for the usable ids with the same version, so the list and the generation refer to
    // one state of the database.
    param.dbVer = static_cast<std::uint32_t>(m_dataBaseVersion);
    return param;
}

// The exact chart is looked up before the erase, which takes out the music at whatever grade. With
// {120, 2} selected, toggling {120, 3} leaves {120, 3} at the end of the list, and toggling {120,
// 2} leaves no entry for 120. Afterwards the music is in the selection once or not at all.
void AutomaRuzurazoTest::ToggleSelection(std::vector<ChartRef>& selected, ChartRef chart) {
    const bool wasThere = std::ranges::find(selected, chart) != selected.end();
    std::erase_if(selected, [&](const ChartRef& entry) { return entry.musicId == chart.musicId; });
    if (!wasThere)
        selected.push_back(chart);
}

std::string AutomaRuzurazoTest::MenuLine(const char* text, bool available) {
    return std::string(available ? "" : "[c:888:444]") + text + "[/c]";
}

// Generate is given only the target length, so the param has to be set in the system first.
bool AutomaRuzurazoTest::GenerateFrom(const GenerateParam& param) {
    System().SetGenerateParam(param);
    return System().Generate(m_targetSeconds);
}

void AutomaRuzurazoTest::ChangeToMenu() {
    m_runner.ChangeState(&AutomaRuzurazoTest::StateFuncMainMenu);
}

void AutomaRuzurazoTest::StateFuncLoading() {
    DrawMenuText(AutomaTexts::Status("Loading..."));
    // Returning here lets the message be drawn before the list is built in a later frame.
    if (m_runner.IsFirstFrameOfState())
        return;
    // The list keeps the order of the usable ids but drops those that IsMusicAvailable refuses.
    // Random generation walks the unfiltered ids, so it can pick a music that is not on the list.
    m_listedMusicIds.clear();
    for (const std::uint32_t id : m_usableMusicIds) {
        if (IsMusicAvailable(FindMusic(static_cast<int>(id))))
            m_listedMusicIds.push_back(static_cast<int>(id));
    }
    ChangeToMenu();
}

std::string AutomaRuzurazoTest::MenuText() const {
    const bool generated = IsGenerated();
    const bool selected = !m_selectedCharts.empty();
    std::string text = std::string(AutomaTexts::kTitle) + "[sz:20] Ready.\n" + "　"_sjis + "\n";
    text += "  [[BT-A] : Music select.\n";
    text += MenuLine("  [[BT-B] : Generate new music by selected music.\n", selected);
    text += MenuLine("  [[BT-C] : ReGenerate Resource only\n", generated);
    text += MenuLine("  [[BT-D] : Generate new RANDOM music (w/o resources).\n", true);
    text += "\n";
    text += MenuLine("  [[FX-L] : Preview Play.\n", generated);
    // FX-R has two meanings: a filled buffer offers to deserialize even when a track is generated,
    // as StateFuncMainMenu decides too. The two functions have to change together.
    if (!m_serializedBuffer.empty())
        text += MenuLine("  [[FX-R] : Deserialize music from serialized buffer\n", true);
    else
        text += MenuLine("  [[FX-R] : Serialize current generated music\n", generated);
    text += MenuLine("  [[START] : START GAME.\n", generated);
    text += "  [[KEY-0] : NG CHECK.\n";
    if (m_savedMix)
        text += AutomaTexts::SavedMixLine(*m_savedMix);
    else
        text += MenuLine("  [[KEY-1] : SAVE AUTOMATION.\n", generated);
    text += "  [[KEY-2] : MIX CODE INPUT.\n";
    text += MenuLine("  [[FX-L] + [[FX-R] : EXIT\n", generated);
    return text;
}

// The tests run in order and a later match overwrites an earlier one, so the last wins when
// several buttons are triggered in one frame. BT-A together with START, with a track generated,
// starts the game.
void AutomaRuzurazoTest::StateFuncMainMenu() {
    const std::string menu = MenuText();
    DrawMenuText(menu);
    const bool generated = IsGenerated();
    // Once per entry is enough, since this state itself does not change the track.
    if (m_runner.IsFirstFrameOfState() && generated)
        ShowSourceJackets();
    using State = void (AutomaRuzurazoTest::*)();
    State next = nullptr;
    if (Pressed(Switch::BtA))
        next = &AutomaRuzurazoTest::StateFuncMusicSelect;
    // This needs no test for a track, because StateFuncBuildResources returns to the menu by
    // itself when there is none.
    if (Pressed(Switch::BtC))
        next = &AutomaRuzurazoTest::StateFuncBuildResources;
    if (Pressed(Switch::BtD))
        next = &AutomaRuzurazoTest::StateFuncRandomGenerate;
    if (IOUtility::IsTenKeyTriggered(0))
        next = &AutomaRuzurazoTest::StateFuncNgCheck;
    if (IOUtility::IsTenKeyTriggered(2))
        next = &AutomaRuzurazoTest::StateFuncMixCodeInput;
    if (Pressed(Switch::BtB) && !m_selectedCharts.empty())
        next = &AutomaRuzurazoTest::StateFuncGenerate;
    if (Pressed(Switch::Start) && generated)
        next = &AutomaRuzurazoTest::StateFuncStartGame;
    if (Pressed(Switch::FxL) && generated)
        next = &AutomaRuzurazoTest::StateFuncPreview;
    // A stored mix id closes this action until a generation state resets it, so a track already
    // saved is not saved again from here.
    if (IOUtility::IsTenKeyTriggered(1) && generated && !m_savedMix)
        next = &AutomaRuzurazoTest::StateFuncSave;
    if (Pressed(Switch::FxR) && !m_serializedBuffer.empty())
        next = &AutomaRuzurazoTest::StateFuncDeserialize;
    else if (Pressed(Switch::FxR) && generated)
        next = &AutomaRuzurazoTest::StateFuncSerialize;
    if (next)
        m_runner.ChangeState(next);
    if (const auto* music = System().GetGeneratedMusic())
        music->DrawDebugStatus(0.0, AutomaTexts::DebugStatusTopBelow(menu));
}

void AutomaRuzurazoTest::StateFuncMusicSelect() {
    if (m_runner.IsFirstFrameOfState())
        m_gradeCursor = m_musicCursor = m_topRow = 0;
    if (Pressed(Switch::BtA)) {
        // A cursor of -1 matches no row and no grade, so DrawMusicList draws no cursor outside the
        // selection states.
        m_gradeCursor = m_musicCursor = -1;
        m_runner.ChangeState(&AutomaRuzurazoTest::StateFuncGenerate);
        return;
    }
    DrawMenuText(AutomaTexts::kMusicSelectHelp);
    UpdateMusicList(true);
}

// Moves the cursors within the list and the five grades, then scrolls. With canSelect false the
// selection stays as it is, which the running check depends on.
void AutomaRuzurazoTest::UpdateMusicList(bool canSelect) {
    // Without musics the knobs and BT-D have nothing to act on.
    const int count = static_cast<int>(m_listedMusicIds.size());
    if (count == 0)
        return;
    m_gradeCursor = std::clamp(m_gradeCursor + IOUtility::GetKnobDelta(Knob::Left), 0, kGrades - 1);
    const int previous = m_musicCursor;
    m_musicCursor = std::clamp(m_musicCursor + IOUtility::GetKnobDelta(Knob::Right), 0, count - 1);
    // Scrolling moves the top row by as much as the cursor moved, so the cursor keeps its place on
    // the screen. With 40 rows from 0 and the cursor going from 38 to 41, the top row becomes 0 +
    // 41 - 38 = 3 and the cursor stays in row 38. The clamp holds the top row within the list.
    if (m_musicCursor < m_topRow || m_musicCursor >= m_topRow + m_visibleRows)
        m_topRow = std::clamp(m_topRow + m_musicCursor - previous, 0, count - 1);
    if (canSelect && Pressed(Switch::BtD)) {
        const ChartRef chart{m_listedMusicIds[m_musicCursor], m_gradeCursor};
        // The cursor can rest on an unavailable chart, but only an available one gets into the
        // selection from here.
        if (IsChartAvailable(chart.musicId, chart.grade))
            ToggleSelection(m_selectedCharts, chart);
    }
}

void AutomaRuzurazoTest::StateFuncRandomGenerate() {
    // The shuffle engine is seeded once for the page's lifetime and goes on with its sequence in
    // later random generations.
    if (!m_shuffleSeeded) {
        m_shuffle.seed(GetRandomEngine().Next());
        m_shuffleSeeded = true;
    }
    m_selectedCharts.clear();
    // An attempt draws a new level range, so a range with few or no matching charts does not
    // decide the outcome alone. The first success ends the loop.
    for (int attempt = 0; attempt < kRandomAttempts; ++attempt) {
        const LevelRange range = GetRandomEngine().Pick(kLevelRanges);
        std::vector<ChartRef> candidates;
        for (const std::uint32_t id : m_usableMusicIds) {
            const MusicInfoEntry* music = FindMusic(static_cast<int>(id));
            if (!music)
                continue;
            // Grades are tried from the highest down and the first fit ends the search, so a music
            // gives at most one candidate. With the range 13 to 15 and levels 14 and 15 at grades
            // 3 and 4, grade 4 is taken.
            for (int grade = kGrades - 1; grade >= 0; --grade) {
                const int level = music->level[grade];
                if (IsRandomPickable(music->id, grade) && level >= range.low && level <= range.high) {
                    candidates.push_back({music->id, grade});
                    break;
                }
            }
        }
        std::ranges::shuffle(candidates, m_shuffle);
        // The minimum keeps resize from filling up with default charts: of ten candidates three
        // remain, of two both.
        candidates.resize(std::min<std::size_t>(candidates.size(), m_randomPickCount));
        for (const ChartRef& chart : candidates) {
            zel_log_misc("MusicSelect", "ZareVade: music: %d(%d)", chart.musicId, chart.grade);
            m_selectedCharts.push_back(chart);
        }
        if (GenerateFrom(MakeGenerateParam(m_selectedCharts)))
            break;
        // The fixed charts are used only while the system holds no generated music, at most three
        // times per attempt.
        for (int fallback = 0; !IsGenerated() && fallback < kFallbackAttempts; ++fallback)
            GenerateFrom(MakeGenerateParam(kFallbackCharts));
        // The selection takes over the charts the generated music reports, so the list marks the
        // real sources after a fallback too.
        if (const auto* music = System().GetGeneratedMusic())
            m_selectedCharts = music->GetSourceMusics();
    }
    // The id belonged to the earlier track; without it the menu offers saving again.
    m_savedMix.reset();
    ChangeToMenu();
}

void AutomaRuzurazoTest::StateFuncGenerate() {
    DrawMenuText(AutomaTexts::Status("Generating..."));
    if (m_runner.IsFirstFrameOfState())
        return;
    // With too few charts the state just returns to the menu. Music select and the check leave
    // through here, so going back with nothing selected generates nothing.
    if (std::ssize(m_selectedCharts) >= kMinimumSources)
        GenerateFrom(MakeGenerateParam(m_selectedCharts));
    m_savedMix.reset();
    ChangeToMenu();
}

void AutomaRuzurazoTest::StateFuncBuildResources() {
    DrawMenuText(AutomaTexts::Status("Generating Resources..."));
    if (m_runner.IsFirstFrameOfState())
        return;
    // The build is polled once a frame, and the message stays up until it is done. Without a track
    // the first condition is enough and no build is asked for.
    if (!IsGenerated() || BuildGameFiles(true))
        ChangeToMenu();
}

// The caller has to make sure that a generated music exists; the main menu tests this before the
// call.
void AutomaRuzurazoTest::ShowSourceJackets() {
    std::vector<assets::JacketReference> jackets;
    for (const ChartRef& chart : System().GetGeneratedMusic()->GetSourceMusics())
        jackets.push_back({chart.musicId, chart.grade});
    m_jacket.SetJackets(jackets);
}

void AutomaRuzurazoTest::Draw() {
    // During a game the list gives way to the debug status, which follows the game's track
    // position instead of the fixed 0.0 used in the menu.
    if (m_runner.Is(&AutomaRuzurazoTest::StateFuncStartGame)) {
        if (const auto* music = System().GetGeneratedMusic())
            music->DrawDebugStatus(AutomaTexts::GameTrackPositionMs(), ZudorizidiRuzurazo::kDebugStatusTop);
    } else {
        DrawMusicList();
    }
    m_jacket.Update();
}

void AutomaRuzurazoTest::DrawMusicList() const {
    if (m_listedMusicIds.empty())
        return;
    const int count = static_cast<int>(m_listedMusicIds.size());
    // The rows stop at the end of the list, so a top row near the end leaves the lower part empty.
    for (int row = 0; row < m_visibleRows && m_topRow + row < count; ++row) {
        const int index = m_topRow + row;
        const int id = m_listedMusicIds[index];
        const int y = kListY + kRowHeight * row;
        const MusicInfoEntry* music = FindMusic(id);
        for (int grade = 0; grade < kGrades; ++grade) {
            const bool available = IsChartAvailable(id, grade);
            // A cell is marked only for the exact chart, while the title further down is marked
            // when the music is selected at whatever grade.
            const bool selected = std::ranges::find(m_selectedCharts, ChartRef{id, grade}) != m_selectedCharts.end();
            const int level = music ? music->level[grade] : 0;
            const std::string cell = available ? FormatString("%2d", level < kLevelLimit ? level + 1 : 0) : "ー"_sjis;
            // Selection takes precedence over availability in the colour, and the cursor adds an
            // outline instead of replacing it.
            const char* colour = selected ? "[c:CCC:33F]" : available ? "[c:CCC:CCC]" : "[c:CCC:333]";
            const bool underCursor = index == m_musicCursor && grade == m_gradeCursor;
            developer::DrawPageText(
                kGradeX + kGradeStep * grade, y,
                FormatString("%s%s%s%s", "[sz:20]", underCursor ? "[ol:8][olc:FCC:F33]" : "", colour, cell.c_str())
                    .c_str(),
                developer::kWhite, kMenuPriority);
        }
        // The cursor's colour wins over the selection's here, so a selected music loses its mark
        // in the title while the cursor is on its row; its grade cell still shows it.
        const char* titleColour = index == m_musicCursor ? "[c:FCC:F33]" : IsSelected(id) ? "[c:CCC:33F]" : "";
        developer::DrawPageText(
            kTitleX, y,
            FormatString("%s%s%s", "[sz:20]", titleColour, music ? music->display_title.c_str() : "").c_str(),
            developer::kWhite, kMenuPriority);
    }
    developer::DrawPageText(kTitleX, kHeaderY, "[sz:20]    -- MUSIC NAME --    ", developer::kWhite, kMenuPriority);
    for (int grade = 0; grade < kGrades; ++grade)
        developer::DrawPageText(kGradeX + kGradeStep * grade, kHeaderY,
                                FormatString("%s%s", "[sz:20]", kGradeHeads[grade]).c_str(), developer::kWhite,
                                kMenuPriority);
}

}  // namespace DustmereTest
