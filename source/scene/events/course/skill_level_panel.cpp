/*
 * Shows one course as a panel, small or large, on a layer of the course package. Create builds the
 * layer and binds pictures, digits, texts and the skill widget to its named clips. SetCourse then
 * fills them from an entry and, for a course that can't be played, goes over the locked charts a
 * second time to dim them. PlaceAt jumps to a position, while MoveTo only sets a target that
 * Update approaches a step at a time. Without a layer the panel still keeps its course data and
 * position, but SetCourse puts nothing on show, so Create has to come first.
 */
#include "scene/events/course/skill_level_panel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/pictures/jacket_texture.h"
#include "gamedata/course/course_result.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/text/translations.h"
#include "platform/text/sjis.h"
#include "qz2d/binders/ul_composition.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/types.h"
#include "scene/events/course/skill_level_courses.h"
#include "ui/level_select/level_title_overrides.h"

namespace SkillLevelSelect {

namespace {

constexpr int kGaugePackage = 318;
/// The gauge runs from 0_per to 100_per, a frame a per cent.
constexpr int kGaugeFrames = 100;
constexpr int kLevelPackage = 179;
// Fixed for the level texts, while the other texts take the panel's own priority less one.
constexpr QZ2D::Priority kLevelTextPriority = 61;
// First argument of the number styles: the faint value marks score digits of a course with no
// plays.
constexpr int kFullStyle = 100;
constexpr int kFaintStyle = 15;
// Last index of kClearMarks and kClearStatus; a stored clear type is clamped to it before either
// table is read.
constexpr int kMaxClearType = 4;
constexpr int kMaxGrade = 10;
constexpr int kLevelElevenCourse = 11;
constexpr int kLevelTwelveCourse = 12;
// Brings a colour part of 0..255 to 0..1, so 240 becomes about 0.94.
constexpr float kByteScale = 255.0f;

// The order is that of kTextureClips. Message stands first so that a small panel can skip it by
// starting at Icon, and Level1 to Level3 stay adjacent because they are reached as Level1 + track.
// Note that Mark sits on the clip grade_usr and Grade on past_grade_usr.
enum Texture { Message, Icon, New, Matching, Mark, Grade, Status, Level1, Level2, Level3, Jacket, Mask };
// Indexes kDigitGroups as well as the values and styles in ApplyNumbers; a new entry needs its
// place in all three. The chart levels are reached as ChartLevel1 + track.
enum Number { ChartLevel1, ChartLevel2, ChartLevel3, ScoreHigh, ScoreLow, Rate, ExScore };
// The titles must stay at 0..2, since ApplyTexts indexes them by track number, and Condition must
// stay last, since the loop that shows the texts ends at CourseName.
enum Text { Title1, Title2, Title3, CourseName, Condition };

constexpr std::string_view kTextureClips[CSkillLevelPanel::kTextureCount] = {"mes_usr",
                                                                             "icon_usr",
                                                                             "b_new_usr",
                                                                             "b_mat_usr",
                                                                             "grade_usr",
                                                                             "past_grade_usr",
                                                                             "past_status_usr",
                                                                             "level_bg_01_usr/level_usr",
                                                                             "level_bg_02_usr/level_usr",
                                                                             "level_bg_03_usr/level_usr",
                                                                             "jacket_usr",
                                                                             "mask_usr"};
constexpr std::string_view kLevelClips[gamedata::kCourseTrackCount] = {"level_bg_01_usr", "level_bg_02_usr",
                                                                       "level_bg_03_usr"};
constexpr std::string_view kTextClips[CSkillLevelPanel::kTextCount] = {"title_01_usr", "title_02_usr", "title_03_usr",
                                                                       "course_name_usr", "mask_usr/text_usr"};
constexpr std::string_view kLevelTextClips[gamedata::kCourseTrackCount] = {
    "level_bg_01_usr/num_usr", "level_bg_02_usr/num_usr", "level_bg_03_usr/num_usr"};
constexpr std::string_view kMaskClips[gamedata::kCourseTrackCount] = {"mask_usr/mask_1_usr", "mask_usr/mask_2_usr",
                                                                      "mask_usr/mask_3_usr"};

constexpr const char* kLevel1Digits[] = {"level_bg_01_usr/level_0_usr", "level_bg_01_usr/level_00_usr"};
constexpr const char* kLevel2Digits[] = {"level_bg_02_usr/level_0_usr", "level_bg_02_usr/level_00_usr"};
constexpr const char* kLevel3Digits[] = {"level_bg_03_usr/level_0_usr", "level_bg_03_usr/level_00_usr"};
// The eight score digits are split over two numbers of four. A score of 9876543 gives 987 to the
// high clips and 6543 to the low ones.
constexpr const char* kScoreHighDigits[] = {"num_00010000_usr", "num_00100000_usr", "num_01000000_usr",
                                            "num_10000000_usr"};
constexpr const char* kScoreLowDigits[] = {"num_00000001_usr", "num_00000010_usr", "num_00000100_usr",
                                           "num_00001000_usr"};
constexpr const char* kRateDigits[] = {"per_2_usr", "per_1_usr", "per_0_usr"};
constexpr const char* kExDigits[] = {"total_ex_usr/num_usr/num_00001_usr", "total_ex_usr/num_usr/num_00010_usr",
                                     "total_ex_usr/num_usr/num_00100_usr", "total_ex_usr/num_usr/num_01000_usr",
                                     "total_ex_usr/num_usr/num_10000_usr"};

// The number of clips is also the number of digits that Create asks for.
struct DigitGroup {
    CULNumberTexture::ClipNames clips;
    const char* format;
    bool zeroFill;
};
// In the order of Number. The ex score is the one group without zero fill.
const DigitGroup kDigitGroups[CSkillLevelPanel::kNumberCount] = {
    {kLevel1Digits, "ms_diff_num_s%d", true}, {kLevel2Digits, "ms_diff_num_s%d", true},
    {kLevel3Digits, "ms_diff_num_s%d", true}, {kScoreHighDigits, "num_score_%d", true},
    {kScoreLowDigits, "num_score_%d", true},  {kRateDigits, "num_score_%d", true},
    {kExDigits, "num_score_small_%d", false}};

/// A picture by texture name, or a symbol of the course package.
struct Picture {
    std::string_view name;
    bool symbol = false;
};
// Indexed by the clamped clear type; the last two entries come from the course package as symbols.
constexpr Picture kClearMarks[kMaxClearType + 1] = {
    {"mark_no"}, {"mark_crash"}, {"mark_comp"}, {"usr_uc", true}, {"usr_p", true}};
// Types 2, 3 and 4 share one status picture and are told apart only by their mark in kClearMarks.
constexpr Picture kClearStatus[kMaxClearType + 1] = {
    {"usr_no_b"}, {"usr_failed_b"}, {"usr_clear_b", true}, {"usr_clear_b", true}, {"usr_clear_b", true}};
// Indexed by the clamped grade: 0 gives grade_no, 8 gives grade_aaa and 10 the symbol usr_sps.
constexpr Picture kGrades[kMaxGrade + 1] = {{"grade_no"},  {"grade_d"},        {"grade_c"},      {"grade_b"},
                                            {"grade_a"},   {"grade_a_vudo"},   {"grade_aa"},     {"grade_aa_vudo"},
                                            {"grade_aaa"}, {"grade_aaa_vudo"}, {"usr_sps", true}};

// The dim markup differs only in the first byte of its colour, so a locked title keeps its font
// and size.
constexpr std::string_view kTitleMarkup = "[f:12][c:FFFFFFFF][sz:22]";
constexpr std::string_view kDimTitleMarkup = "[f:12][c:80FFFFFF][sz:22]";
// Two digits at least, so level 7 reads 07. The dim format is also smaller, 18 against 24, and
// names no font.
constexpr const char* kLevelFormat = "[f:11][sz:24]%02d";
constexpr const char* kDimLevelFormat = "[sz:18][c:80FFFFFF]%02d";
constexpr const char* kConditionMarkup = "[f:12][c:fff000][sz:14]";
// Filled with the markup, the line from ConditionFirstLine and kConditionTail, in that order.
constexpr const char* kConditionFormat = "%s%s[br:3]%s";
// Says that all the course's songs must also be unlocked. It continues the sentence that the first
// line leaves open with a comma, so the two are worded together.
constexpr const char* kConditionTail = "かつ対象楽曲をすべて解禁すると挑戦できます"_sjis;

// A slot may change source from one course to the next: clear type 2 takes its mark from a named
// texture, type 3 from a symbol.
void ApplyPicture(CULTexture& texture, const Picture& picture) {
    if (picture.symbol)
        texture.SetSymbol(kCoursePackage, picture.name);
    else
        texture.SetTextureName(picture.name);
}

// Course id 0 is never an event course, even if the list holds a 0.
bool IsChampionshipEventCourse(int courseId) {
    const auto& ids = gamedata::GetChampionshipCourseList().courseIds;
    return std::ranges::find(ids, courseId) != ids.end() && courseId != 0;
}

/// As stored 0..19, shown 1..20; 0 for a slot or index out of range.
int ChartLevel(const MusicInfoEntry* music, int chart) {
    return music ? gamedata::GetShownChartLevel(*music, chart) : 0;
}

// A title override for this very chart wins over the title of the music. Music that isn't found
// gives an empty title.
std::string ChartTitle(const SkillCourse::Track& track) {
    if (const MusicSelect::LevelTitleOverride* own = MusicSelect::FindLevelTitleOverride(track.musicId, track.chart))
        return std::string(own->title);
    const MusicInfoEntry* music = FindMusic(track.musicId);
    return music ? music->display_title : std::string();
}

// Names the course to clear first: one of level 10 for level 11, one of level 11 for level 12.
// Other levels have no such line and give null, which the caller must test.
const char* ConditionFirstLine(int skillLevel) {
    if (skillLevel == kLevelElevenCourse)
        return "いずれかの「Lv.10 紅蓮翼」コースをクリア、"_sjis;
    if (skillLevel == kLevelTwelveCourse)
        return "いずれかの「Lv.11 天翔羽衣」コースをクリア、"_sjis;
    return nullptr;
}

}  // namespace

CSkillLevelPanel::CSkillLevelPanel() = default;

// The pictures, digits and gauge are bound to clips of the layer, so they are let go before the
// layers are.
CSkillLevelPanel::~CSkillLevelPanel() {
    Release();
    m_layers.Release();
}

void CSkillLevelPanel::Create(QZ2D::Priority priority, bool large) {
    m_priority = priority;
    m_drawPriority = priority;
    m_isLarge = large;
    const CLayerSet::Row row{kCoursePackage, large ? "big_frame" : "small_frame", priority};
    m_layers.Create({&row, 1}, 0);
    m_layers.Stop();
    m_layers.SetFrameLabel("in_end");
    m_rootLayer = m_layers.GetLayer(0);
    if (!m_rootLayer)
        return;
    // The texts are drawn by m_texts at the place of these clips, so the clips themselves stay
    // hidden.
    for (const std::string_view clip :
         {kTextClips[CourseName], kTextClips[Title1], kTextClips[Title2], kTextClips[Title3]})
        m_rootLayer->SetVisibleOfClipsNamed(clip, false);
    m_rootLayer->SetEffectFilter(QZ2D::kSmoothFilter);
    // The pictures, digits and texts bound further down use paths below these clips, such as
    // level_bg_01_usr/level_usr, so the symbol is put in before them.
    for (const std::string_view clip : kLevelClips)
        GraphicUtility::SetClipSymbol(m_rootLayer, clip, kLevelPackage, "level_small");

    // The variant is given before the widget is made, whose first redraw then draws the name once as it shows. The
    // list makes all of its panels in one frame, out of sight: each name is drawn where it is first needed, the
    // names of the list's first opening a panel a frame ahead of it.
    m_skillWidget.secondTextStyle = true;
    m_skillWidget.nameWhenNeeded = true;
    m_skillWidget.Create(m_rootLayer, "skill_usr", false);

    // A small panel leaves the Message slot null, which is why later code tests the slots. The
    // jacket slot must get the jacket class, because ApplyTextures casts it back to that type.
    for (int i = large ? Message : Icon; i < kTextureCount; ++i) {
        m_textures[i] = i == Jacket ? std::make_unique<CULMusicJacketTexture>() : std::make_unique<CULTexture>();
        m_textures[i]->Init(m_rootLayer, kTextureClips[i]);
    }
    for (int i = 0; i < kNumberCount; ++i) {
        const DigitGroup& group = kDigitGroups[i];
        m_numbers[i].InitStyled(m_rootLayer, static_cast<int>(group.clips.size()), group.zeroFill, group.clips,
                                group.format);
    }
    m_numbers[Rate].SetStyleB(kFaintStyle, 1, 1, 1);

    for (int i = 0; i < kTextCount; ++i) {
        m_texts[i].SetupOnClip(m_rootLayer, kTextClips[i], m_drawPriority - 1, {}, vem::kWhite,
                               i == CourseName || i == Condition);
        m_texts[i].SetFont(FontEx::GetStaticFontSet());
    }
    // Small panels have no gauge; m_gauge stays null there and is tested wherever it is used.
    if (large) {
        m_gauge = std::make_unique<CULGaugeComposition>();
        m_gauge->CreateGauge(m_rootLayer, "gauge_usr", {kGaugePackage, "gauge_achievement", m_drawPriority - 1},
                             {kGaugeFrames, kGaugeFrames, 0, 0, 1, 0});
    }
    for (int i = 0; i < gamedata::kCourseTrackCount; ++i) {
        m_levelTexts[i].SetupOnClip(m_rootLayer, kLevelTextClips[i], kLevelTextPriority);
        m_levelTexts[i].SetFont(FontEx::GetStaticFontSet());
        m_levelTexts[i].SetOffset(0, -1.0f);
    }
}

// The one test of whether an entry has a skill to show. Course id 0 and season -1 mean no course,
// the same values SetCourse stores when it is given none.
std::optional<CSkillPanelComponent::Params> CSkillLevelPanel::SkillParamsOf(const SkillLevelEntry& entry) {
    if (!entry.course || !entry.record || entry.course->courseId == 0 || entry.course->seasonId == -1)
        return std::nullopt;
    const SkillCourse& course = *entry.course;
    return CSkillPanelComponent::Params{static_cast<std::uint32_t>(course.skillLevel),
                                        static_cast<std::uint32_t>(course.skillNameId),
                                        static_cast<std::uint32_t>(course.skillType), 0u};
}

// Hands the widget its params and leaves the rest of the panel alone, so a name can be prepared
// before the course itself is set. An entry without a valid course is ignored.
void CSkillLevelPanel::DrawSkillName(const SkillLevelEntry& entry) {
    if (const std::optional<CSkillPanelComponent::Params> params = SkillParamsOf(entry))
        m_skillWidget.SetParams(*params);
}

// With no entry, course or record only the ids and the flag are reset; pictures and texts keep
// what they last showed.
void CSkillLevelPanel::SetCourse(const SkillLevelEntry* entry, bool isNew) {
    if (!entry || !entry->course || !entry->record) {
        m_seasonId = -1;
        m_courseId = 0;
        m_hasCourse = false;
        return;
    }
    const SkillCourse& course = *entry->course;
    m_seasonId = course.seasonId;
    m_courseId = course.courseId;
    const std::optional<CSkillPanelComponent::Params> skillParams = SkillParamsOf(*entry);
    if (!skillParams)
        return;
    m_hasCourse = true;
    m_skillNameId = course.skillNameId;
    m_skillLevel = course.skillLevel;
    m_skillType = course.skillType;
    m_matchingAssist = course.matchingAssist;
    m_skillWidget.SetParams(*skillParams);
    // A pointer, not a copy: the course data has to outlive its use by the panel.
    m_course = &course;
    // Must be set before ApplyTexts, which reads it to decide whether the condition text shows.
    m_playable = entry->playable;
    if (!m_rootLayer)
        return;
    ApplyTextures(*entry, isNew);
    ApplyNumbers(*entry);
    ApplyTexts(course);
    if (m_gauge) {
        // The rate is stored in hundredths of a per cent: 8765 gives 87. The cap keeps it within
        // the gauge's 100 frames. Setting target and shown alike makes the gauge jump to the value
        // instead of rolling from the last course's.
        const int rate = std::min(entry->GetBest().achievementRate / 100, 100);
        m_gauge->rollingValue.target = rate;
        m_gauge->rollingValue.shown = rate;
        if (QZ2D::CLayerBase* gauge = m_gauge->GetLayer(); gauge && !m_playable)
            gauge->SetVisible(false);
        else
            GraphicUtility::StartLayer(gauge);
        m_gauge->visible = m_playable;
    }
    // Has to come last, as it replaces level texts and titles that ApplyNumbers and ApplyTexts
    // have just written in full colour.
    if (!m_playable)
        ApplyLockedCharts(course);
}

void CSkillLevelPanel::ApplyTextures(const SkillLevelEntry& entry, bool isNew) {
    const SkillCourse& course = *entry.course;
    const SkillCourseBlock& best = entry.GetBest();
    // Clamped because it indexes two tables. It also gates the new badge, which needs both isNew
    // and a clear type of 0.
    const int clearType = std::clamp(best.clearType, 0, kMaxClearType);
    const bool championship = IsChampionshipEventCourse(course.courseId);
    // The icon needs this id together with an event course whose type is Championship; the message
    // needs only the event course.
    const bool hasChampionshipId = !gamedata::GetPlayerInfo().ztcId.empty();
    auto set = [&](int index, bool shown) {
        if (m_textures[index])
            m_textures[index]->SetVisible(shown);
    };
    set(Message, championship);
    if (m_textures[Icon]) {
        // The slot has no picture of its own, and a clip keeps the last picture put on it: a course without the
        // star hides the slot rather than show the one before.
        if (championship)
            m_textures[Icon]->SetTextureName("icon_ztc");
        set(Icon, championship && course.courseType == static_cast<int>(CourseType::Championship) && hasChampionshipId);
    }
    set(New, isNew && clearType == 0);
    set(Matching, course.matchingAssist);
    // Mark, Grade and Status are made for both panel sizes, so they are used without the test that
    // Message needs.
    ApplyPicture(*m_textures[Mark], kClearMarks[clearType]);
    ApplyPicture(*m_textures[Grade], kGrades[std::clamp(best.grade, 0, kMaxGrade)]);
    ApplyPicture(*m_textures[Status], kClearStatus[clearType]);
    for (int i = 0; i < gamedata::kCourseTrackCount; ++i) {
        const SkillCourse::Track& track = course.tracks[i];
        const MusicInfoEntry* music = FindMusic(track.musicId);
        if (music)
            m_textures[Level1 + i]->SetTextureName(
                GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, track.chart)));
    }
    // The course has one jacket, that of its last track, chosen by music and chart.
    const SkillCourse::Track& third = course.tracks[gamedata::kCourseTrackCount - 1];
    static_cast<CULMusicJacketTexture&>(*m_textures[Jacket]).SetJacket(third.musicId, third.chart);
    set(Jacket, true);
    set(Mask, !entry.playable);
}

void CSkillLevelPanel::ApplyNumbers(const SkillLevelEntry& entry) {
    const SkillCourse& course = *entry.course;
    const SkillCourseBlock& best = entry.GetBest();
    // Score and ex score turn faint while the best record has no plays; the chart levels and the
    // rate stay at full strength.
    const int played = best.playCount > 0 ? kFullStyle : kFaintStyle;
    // In the order of Number. The score is cut at 10000 to suit the two digit groups, and the rate
    // loses its hundredths.
    const int values[kNumberCount] = {ChartLevel(FindMusic(course.tracks[0].musicId), course.tracks[0].chart),
                                      ChartLevel(FindMusic(course.tracks[1].musicId), course.tracks[1].chart),
                                      ChartLevel(FindMusic(course.tracks[2].musicId), course.tracks[2].chart),
                                      static_cast<int>(best.score / 10000),
                                      static_cast<int>(best.score % 10000),
                                      best.achievementRate / 100,
                                      static_cast<int>(best.exScore)};
    const int styles[kNumberCount] = {kFullStyle, kFullStyle, kFullStyle, played, played, kFullStyle, played};
    for (int i = 0; i < kNumberCount; ++i) {
        const int difference = std::abs(values[i] - m_numbers[i].rollingValue.shown);
        m_numbers[i].SetNumber(values[i], difference >= 10 ? 10 : difference * 10);
        m_numbers[i].SetStyleA(styles[i], 1, 1, 1);
    }
    m_numbers[Rate].SetStyleA(kFullStyle, 1, 1, 1);
    m_numbers[ScoreLow].SetStyleA(played, 1, 1, 1);
    m_numbers[ScoreHigh].SetStyleA(played, 1, 1, 1);
    // Has to follow the loop, which has just given this number the plain 1, 1, 1; the ex score
    // gets a tint of 1, 0.94, 0 instead.
    m_numbers[ExScore].SetStyleA(played, 1, 240 / kByteScale, 0);
    for (int i = 0; i < gamedata::kCourseTrackCount; ++i) {
        CULKazariFontMcOff& text = m_levelTexts[i];
        // Set up afresh for each course, which also replaces the dim text a locked chart may have
        // left. The offset below takes the place of the one given in Create.
        text.SetupOnClip(m_rootLayer, kLevelTextClips[i], kLevelTextPriority);
        text.SetFont(FontEx::GetStaticFontSet());
        text.SetVisible(true);
        text.SetTextF(kLevelFormat, values[ChartLevel1 + i]);
        text.SetOffset(0, -3.0f);
    }
}

void CSkillLevelPanel::ApplyTexts(const SkillCourse& course) {
    for (int i = 0; i < gamedata::kCourseTrackCount; ++i)
        m_texts[i].SetText(std::string(kTitleMarkup) + ChartTitle(course.tracks[i]));
    m_texts[CourseName].SetText(std::string(kTitleMarkup) + course.courseName);
    // Emptied here and filled only by ApplyLockedCharts, so a condition from the course before
    // can't linger.
    m_texts[Condition].SetText({});
    for (int i = Title1; i <= CourseName; ++i)
        m_texts[i].SetVisible(true);
    // Only a large panel with a course that can't be played has room for the condition.
    m_texts[Condition].SetVisible(m_isLarge && !m_playable);
}

// Works track by track: if only the second chart is locked, the first and third keep their full
// colour. SetCourse calls it only for a course that can't be played.
void CSkillLevelPanel::ApplyLockedCharts(const SkillCourse& course) {
    for (int i = 0; i < gamedata::kCourseTrackCount; ++i) {
        const SkillCourse::Track& track = course.tracks[i];
        const bool locked = !IsChartUnlocked(track.musicId, track.chart);
        // Set for open charts too, since the clip may still carry the mask of the course shown
        // before.
        m_rootLayer->SetClipVisible(kMaskClips[i], locked);
        if (!locked)
            continue;
        m_levelTexts[i].SetTextF(kDimLevelFormat, ChartLevel(FindMusic(track.musicId), track.chart));
        m_texts[Title1 + i].SetText(std::string(kDimTitleMarkup) + ChartTitle(track));
    }
    if (!m_isLarge)
        return;
    // Levels other than 11 and 12 have no first line and show no condition at all, not even the
    // tail about unlocking songs.
    if (const char* firstLine = ConditionFirstLine(course.skillLevel))
        m_texts[Condition].SetTextF(kConditionFormat, kConditionMarkup, gamedata::TranslateText(firstLine).data(),
                                    gamedata::TranslateText(kConditionTail).data());
    else
        m_texts[Condition].SetText({});
    m_texts[Condition].SetOffset(0, 6.0f);
}

// Leaves the layer set in place; the destructor frees that afterwards. Textures and gauge become
// null, which Update allows for.
void CSkillLevelPanel::Release() {
    for (auto& texture : m_textures)
        texture.reset();
    if (m_gauge)
        m_gauge->Release();
    m_gauge.reset();
    for (CULNumberTexture& number : m_numbers)
        number.Release();
}

void CSkillLevelPanel::SetVisible(bool visible) {
    // Kept even without a layer, because Draw and Update go by this flag.
    m_visible = visible;
    if (!m_rootLayer)
        return;
    if (visible) {
        // The name may have been put off while the panel was out of sight, so it is drawn before
        // the layer starts to play.
        m_skillWidget.DrawPendingName();
        m_rootLayer->SetPlayRate(1.0f);
        m_rootLayer->Play(true);
    } else {
        m_rootLayer->Stop(false);
    }
}

// The stored position serves GetY when there is no layer. Step moves the layer without updating
// it, so during a glide the layer holds the true place.
void CSkillLevelPanel::SetPosition(int x, int y) {
    m_position = {x, y};
    if (m_rootLayer)
        m_rootLayer->SetPosition(x, y);
}

// Target and position are made equal and the speed zero; otherwise the next Update would carry the
// panel off towards an older target.
void CSkillLevelPanel::PlaceAt(int x, int y) {
    m_targetX = x;
    m_targetY = y;
    m_speed = 0;
    SetPosition(x, y);
}

// Moves nothing by itself: the panel starts from wherever its layer stands at the next Step.
void CSkillLevelPanel::MoveTo(int x, int y, float speed) {
    m_targetX = x;
    m_targetY = y;
    m_speed = speed;
}

void CSkillLevelPanel::PlayRootLabel(std::string_view label) {
    if (m_rootLayer)
        m_rootLayer->SetFrameLabel(label, true, true);
}

void CSkillLevelPanel::PlayIn() {
    PlayRootLabel("in");
}

void CSkillLevelPanel::PlayInEnd() {
    PlayRootLabel("in_end");
}

// Looks up the number of the labelled frame and sets that, where PlayInEnd goes to the label
// itself.
void CSkillLevelPanel::ShowInEnd() {
    if (!m_rootLayer)
        return;
    const std::uint32_t frame = m_rootLayer->RootClip().GetLabelFrame("in_end");
    m_rootLayer->SetFrame(frame, true, true);
}

// Lasts until the next SetCourse with a valid course, which shows the titles, course name and
// levels again.
void CSkillLevelPanel::HideTexts() {
    for (CULKazariFont& text : m_texts)
        text.SetVisible(false);
    for (CULKazariFontMcOff& text : m_levelTexts)
        text.SetVisible(false);
}

// Takes a fraction and passes a whole per cent: 0.5 becomes 50.
void CSkillLevelPanel::SetAlpha(float alpha) {
    if (m_rootLayer)
        m_rootLayer->SetColorMulPercent(static_cast<int>(alpha * 100), 1, 1, 1);
}

int CSkillLevelPanel::GetY() const {
    return m_rootLayer ? m_rootLayer->GetScreenPositionY() : m_position.y;
}

// Starts from the layer's actual position and keeps the speed StepGlide returns, so each step
// builds on the one before. It runs once per Update, which ties the pace of a glide to the rate of
// updates.
void CSkillLevelPanel::Step() {
    if (!m_rootLayer)
        return;
    const QZ2D::Point at = m_rootLayer->GetScreenPosition();
    const Glide next = StepGlide({at.x, at.y, m_speed}, m_targetX, m_targetY);
    m_rootLayer->SetPosition(next.x, next.y);
    m_speed = next.speed;
}

void CSkillLevelPanel::Update() {
    // The ex score shows when its display option is on, and for a course of skill type kGodMode
    // whatever the option says.
    if (m_rootLayer)
        m_rootLayer->SetVisibleOfClipsNamed("total_ex_usr", IsExScoreDisplayEnabled() || m_skillType == kGodMode);
    // Comes before the texts read their clips below, so that they follow the panel's new place in
    // the same update.
    Step();
    for (auto& texture : m_textures) {
        if (texture)
            texture->Update();
    }
    if (m_gauge)
        m_gauge->Update();
    for (CULNumberTexture& number : m_numbers)
        number.Update();
    for (CULKazariFont& text : m_texts)
        text.UpdateFromClip();
    for (CULKazariFontMcOff& text : m_levelTexts)
        text.UpdateFromClip();
    // A hidden panel still glides and updates but puts off drawing its skill name until it is
    // shown.
    if (m_visible)
        m_skillWidget.DrawPendingName();
    m_skillWidget.Update();
}

// Draws only the digits and texts; pictures and gauge are not drawn from here.
void CSkillLevelPanel::Draw() {
    if (!m_visible)
        return;
    for (CULNumberTexture& number : m_numbers)
        number.Draw();
    for (CULKazariFont& text : m_texts)
        text.Draw();
    for (CULKazariFontMcOff& text : m_levelTexts)
        text.Draw();
}

}  // namespace SkillLevelSelect
