/*
 * Plays the outcome of a course as a chain of states: the result layer comes in, the skill plate
 * changes if the course altered it, the gauge counts up, and the component rests until it is told
 * to leave. The owner gives the outcome before `StartResult`, whose first state already reads it,
 * and may call `StartOut` once `IsDone` holds. The states only move the runner, the sounds and
 * `m_shownPercent`; `Refresh` then writes the outcome and that percent to the layers at the end of
 * every update.
 */
#include "scene/result/total/skill_analyzer_component.h"

#include <algorithm>
#include <array>

#include "assets/sound/sound_control.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/player/skill_level_styles.h"
#include "gamedata/progress/skill_course.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/result/total/total_result_sounds.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kGodCourseSet = 1;
constexpr int kInfiniteLevel = 12;
constexpr int kFailVoice = 21;
constexpr int kRiseVoice = 20;
constexpr int kChangeSound = 3;  // Skill analyzer.
constexpr int kCountSound = 52;
constexpr int kCountEndSound = 53;
constexpr int kFailCountSound = 56;
constexpr std::uint32_t kGaugePauseMs = 333;
constexpr QZ2D::Priority kChangedPriority = 58;
/// The percent's leading zeros are faint; the level's show in full.
constexpr int kPercentLeadingAlpha = 15;
constexpr int kLevelLeadingAlpha = 100;
constexpr std::uint32_t kLargestLevelNumber = 99;
constexpr std::array<const char*, 10> kLevelDigits = {"skill_num_0", "skill_num_1", "skill_num_2", "skill_num_3",
                                                      "skill_num_4", "skill_num_5", "skill_num_6", "skill_num_7",
                                                      "skill_num_8", "skill_num_9"};
constexpr std::array<const char*, 10> kPercentDigits = {"num_score_0", "num_score_1", "num_score_2", "num_score_3",
                                                        "num_score_4", "num_score_5", "num_score_6", "num_score_7",
                                                        "num_score_8", "num_score_9"};
constexpr const char* kLevelClips[] = {"skill_lv_2_usr", "skill_lv_1_usr"};
constexpr const char* kPercentClips[] = {"per_2_usr", "per_1_usr", "per_0_usr"};

enum class GaugeStep { Pause, Count, Rest };

// Grades other than 2, 3 and 4 all get the crash medal, so a failed course needs no case of its
// own.
const char* GetMedal(int clearGrade) {
    switch (clearGrade) {
        case 2: return "skill_usr_comp";
        case 3: return "skill_usr_uc";
        case 4: return "skill_usr_per";
        default: return "skill_usr_crash";
    }
}

// Leaves the medal unset. `Refresh` fills it in for the old and new plates, while the plate of the
// course itself stays without one.
CSkillPanelComponent::Params PlateOf(const scene::SkillName& name) {
    return {static_cast<std::uint32_t>(name.level), static_cast<std::uint32_t>(name.nameId),
            static_cast<std::uint32_t>(name.type), std::nullopt};
}

std::uint32_t CourseValue(const scene::SkillName& name, gamedata::SkillRecordKind kind) {
    return static_cast<std::uint32_t>(GetSkillAnalyzerCourseValue(name.level, name.type, kind));
}

CtrlSound::ExclusiveVoicePlayer& Voices() {
    return CtrlSound::GetInstance().GetVoicePlayer();
}

}  // namespace

namespace scene {

// Counting from 0 to 81 takes 40 frames to reach 80, and the 41st shows 81 and ends, as its second
// step finds the target. With 80 the 40th frame uses both steps to get there, so the end comes one
// frame later. A target at or below the shown value ends at once without moving it.
CourseGaugeFrame StepCourseGauge(int shown, int target) {
    const int steps = target > 99 ? 3 : 2;
    for (int step = 0; step < steps; ++step) {
        if (shown >= target)
            return {shown, true};
        ++shown;
    }
    return {shown, false};
}

int GetCourseLevelNumber(int level) {
    const SkillLevelText& row = FindSkillLevelText(GetSkillLevelPanelStyles(), static_cast<std::uint32_t>(level));
    // The level has two digit clips, hence the cap at 99, applied while the value is still
    // unsigned.
    return static_cast<int>(std::min<std::uint32_t>(row.baseId, kLargestLevelNumber));
}

}  // namespace scene

bool CTotalResultSkillAnalyzerComponent::Initialize(QZ2D::Priority priority) {
    m_runner.Start(this, &CTotalResultSkillAnalyzerComponent::StateFuncIdle);
    // Offsets from the lowest of them, which lies 6 behind the priority given.
    constexpr QZ2D::Priority kBelow = 6;
    // The rows follow the order of the `Layer` enum, because `GetLayer` looks a layer up by that
    // value. A new layer needs its row and its enum value at the same place.
    const CLayerSet::Row rows[] = {{kPackage, "skill_total_info", kBelow + 2, GraphicUtility::kCreateDefault, false},
                                   {kPackage, m_courseSkillType == kGodCourseSet ? "skill_change_god" : "skill_change",
                                    kBelow - 2, GraphicUtility::kCreateDefault, false},
                                   {kConnectPackage, "connect", 0, GraphicUtility::kCreateDefault, false},
                                   {kPackage, "in_success", kBelow, GraphicUtility::kCreateDefault, false},
                                   {kPackage, "in_fail", kBelow, GraphicUtility::kCreateDefault, false}};
    // With a priority of 50 the base is 44, which puts the info layer at 52, the change layer at
    // 48, the connect layer at 44 and the two entry layers at 50. A priority of 6 or less starts
    // from 0 instead of going below it.
    if (!m_layers.Create(rows, priority > kBelow ? priority - kBelow : 0))
        return false;
    // The layers are held until a state starts them: the info layer in `StateFuncResult`, the
    // change layer in `StateFuncSkillChange`.
    m_layers.Stop();
    m_coursePlate.Create(GetLayer(kInfo), "skill_usr", true);
    m_oldPlate.Create(GetLayer(kChange), "skill_00_usr", false);
    m_newPlate.Create(GetLayer(kChange), "skill_01_usr", false);
    GetLayer(kInfo)->SetClipVisible("total_exscore_usr", false);
    // Before the first update, which sets the gauge's frame by its labels.
    GraphicUtility::SetClipSymbol(GetLayer(kInfo), "gauge_usr", kGaugePackage, "gauge_achievement");
    return true;
}

void CTotalResultSkillAnalyzerComponent::Release() {
    m_layers.Release();
}

void CTotalResultSkillAnalyzerComponent::SetOutcome(const scene::CourseOutcome& outcome) {
    m_outcome = outcome;
    // A failed course leaves the player's skill as it was.
    m_newSkill = outcome.offered ? outcome.result : outcome.current;
}

void CTotalResultSkillAnalyzerComponent::StartResult() {
    m_changed = false;
    m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncResult);
}

void CTotalResultSkillAnalyzerComponent::StartOut() {
    // A request before the gauge has come to rest is dropped, not kept for later, so the owner has
    // to wait for `IsDone`.
    if (IsDone())
        m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncOut);
}

void CTotalResultSkillAnalyzerComponent::StateFuncResult() {
    QZ2D::CLayerBase* info = GetLayer(kInfo);
    if (m_runner.IsFirstFrameOfState()) {
        GraphicUtility::StartLayer(info);
        if (QZ2D::CMovieClip* verdict = info->GetMovieClip("hantei_usr"))
            verdict->SetSymbol(IsFailed() ? "hantei_fail" : "hantei_success");
        // A failed course skips the comparison of skills and goes straight to the gauge.
        if (IsFailed()) {
            Voices().Play(assets::VoiceCategory::vo001_09_comp, kFailVoice);
            m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncGauge);
            return;
        }
    }
    const scene::SkillName& old = m_outcome.current;
    // The stored record is the one held before, the current one includes this credit. A course of
    // the same level and type therefore still counts as a change when its value differs between
    // the two, and the plate animation plays for it.
    const bool same = old.level == m_newSkill.level && old.type == m_newSkill.type &&
                      CourseValue(m_newSkill, gamedata::SkillRecordKind::Current) ==
                          CourseValue(old, gamedata::SkillRecordKind::Stored);
    if (same) {
        // This is checked every frame until the info layer's own animation reaches the point where
        // the plate may change.
        m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncGauge);
    } else if (info->IsPastLabel("skill_change_in")) {
        // The voice is for a higher level only; a new type or value at the same level changes the
        // plate without it.
        if (old.level < m_newSkill.level)
            Voices().Play(assets::VoiceCategory::vo001_09_comp, kRiseVoice);
        m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncSkillChange);
    }
}

void CTotalResultSkillAnalyzerComponent::StateFuncSkillChange() {
    QZ2D::CLayerBase* change = GetLayer(kChange);
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::Play(Sound::Bank::SkillAnalyzer, kChangeSound);
        GraphicUtility::StartLayer(change);
    }
    if (change->IsPastLabel("end")) {
        CtrlSound::Play(Sound::Bank::System, TotalResultSound::kReward);
        // A fixed priority, not one relative to the priority given to `Initialize`, so it has to
        // be kept in mind when the layers around this component move.
        change->SetPriority(kChangedPriority);
        m_changed = true;
        m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncGauge);
    }
}

// Pauses for 333 ms, counts, and rests for another 333 ms before the component is done. The failed
// and the cleared course differ only in the sound that goes with the count.
void CTotalResultSkillAnalyzerComponent::StateFuncGauge() {
    const int target = m_outcome.achievementPercent;
    switch (m_runner.GetStep<GaugeStep>()) {
        case GaugeStep::Pause:
            if (m_runner.GetMsInStep() >= kGaugePauseMs)
                m_runner.ChangeStep(GaugeStep::Count);
            break;
        case GaugeStep::Count:
            if (m_runner.IsFirstFrameOfStep()) {
                if (IsFailed())
                    CtrlSound::Play(Sound::Bank::System, kFailCountSound);
                else
                    CtrlSound::Play(Sound::Bank::System, kCountSound, true);
                // The first frame of the count only starts the sound; the percent moves from the
                // next frame on.
                break;
            }
            {
                // The frame that ends the count keeps the steps it took before it found the target.
                const scene::CourseGaugeFrame frame = scene::StepCourseGauge(m_shownPercent, target);
                m_shownPercent = frame.shown;
                if (!frame.ended)
                    break;
            }
            // Stops both counting sounds, so this point need not know which of them the outcome
            // started.
            CtrlSound::Stop(Sound::Bank::System, kFailCountSound);
            CtrlSound::Stop(Sound::Bank::System, kCountSound);
            CtrlSound::Play(Sound::Bank::System, kCountEndSound);
            m_runner.ChangeStep(GaugeStep::Rest);
            break;
        case GaugeStep::Rest:
            if (m_runner.GetMsInStep() >= kGaugePauseMs)
                m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncDone);
            break;
    }
}

void CTotalResultSkillAnalyzerComponent::StateFuncOut() {
    m_layers.Stop();
    m_runner.ChangeState(&CTotalResultSkillAnalyzerComponent::StateFuncIdle);
}

void CTotalResultSkillAnalyzerComponent::Refresh() {
    QZ2D::CLayerBase* info = GetLayer(kInfo);
    if (!info)
        return;
    // The gauge's length is taken from its labels, so the art can change its number of frames
    // without a change here.
    if (QZ2D::CMovieClip* gauge = info->GetMovieClip("gauge_usr")) {
        const int span =
            static_cast<int>(gauge->GetLabelFrame("100_per")) - static_cast<int>(gauge->GetLabelFrame("0_per"));
        // Rounds to the nearest frame: with 120 frames between the labels, 33 percent is 39.6 and
        // gives frame 40.
        const auto frame = static_cast<std::uint32_t>(m_shownPercent * 0.01f * static_cast<float>(span) + 0.5f);
        // A percent above 100 can lead past the end of the clip. The gauge then keeps its last
        // frame while the digits below go on counting.
        if (frame <= gauge->GetFrameCount())
            gauge->SetFrame(frame, true, false);
    }
    // Three digit clips, hence the limit of 999.
    GraphicUtility::SetDigitClipsOfLayer(std::clamp(m_shownPercent, 0, 999), info, kPercentClips, kPercentDigits,
                                         kPercentLeadingAlpha);
    info->SetClipTexture("skill_medal_usr", GetMedal(m_outcome.clearGrade));
    // The infinite level has a clip of its own in place of a number, so the digits are not set for
    // it.
    const bool infinite = m_outcome.grant.level == kInfiniteLevel;
    info->SetClipVisible("skill_lv_orv_usr", infinite);
    if (!infinite)
        GraphicUtility::SetDigitClipsOfLayer(scene::GetCourseLevelNumber(m_outcome.grant.level), info, kLevelClips,
                                             kLevelDigits, kLevelLeadingAlpha);
    m_coursePlate.SetParams(PlateOf(m_outcome.grant));
    // The new plate shows the value of the current record and the old plate that of the stored
    // one, so the two differ even when both name the same course.
    CSkillPanelComponent::Params next = PlateOf(m_newSkill);
    next.medal = CourseValue(m_newSkill, gamedata::SkillRecordKind::Current);
    m_newPlate.SetParams(next);
    CSkillPanelComponent::Params old = PlateOf(m_outcome.current);
    old.medal = CourseValue(m_outcome.current, gamedata::SkillRecordKind::Stored);
    m_oldPlate.SetParams(old);
}

// The runner goes first, so a percent it has just counted is drawn in the same frame. The plates
// update before `Refresh` gives them their parameters, and so work with those of the frame before.
void CTotalResultSkillAnalyzerComponent::Update() {
    m_runner.Update();
    m_coursePlate.Update();
    m_oldPlate.Update();
    m_newPlate.Update();
    Refresh();
}
