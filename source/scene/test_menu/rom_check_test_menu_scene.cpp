/*
 * Runs two checks one after the other as steps of StateChecking, then moves to StateDone, or to
 * StateAborted when the operator stops it. Each frame the file checker is updated first, then the
 * progress, then the current step, which may end its check through SetResult. SetResult leaves it
 * to m_results to decide whether the record is written. OnDraw only reads what these steps left:
 * the overall result, m_progress and m_remainingSeconds. The file checker is a member that is
 * begun on attach, while the data checker is made anew on each attach and destroyed on detach.
 */
#include "scene/test_menu/rom_check_test_menu_scene.h"

#include "gamedata/rules/cabinet_queries.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "network/service/storage_damage.h"
#include "platform/property.h"
#include "platform/region.h"
#include "qz2d/font/font_manager.h"
#include "qzio/hub/hardware.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using Check = RomCheckResults::Check;
using Result = RomCheckResults::Result;

const char* const kAbortHelp[] = {"START BUTTON = ABORT", "SERVICE BUTTON = ABORT", nullptr};
constexpr const char* kRecordPath = "/dev/nvram/qm_rc.xml";
constexpr const char* kDataRoot = "/data";

constexpr int kSsdWorkers = 4;
constexpr int kDiskWorkers = 1;
constexpr std::uint32_t kRateDelayMs = 5000;
// Used when nothing has been processed yet and no rate can be worked out. It must not be 0, which
// OnDraw takes as no estimate.
constexpr float kUnknownRemaining = 9999.0f;

constexpr QZ2D::Priority kBarPriority = 31;
constexpr QZ2D::Priority kFramePriority = 30;
constexpr int kPrimitiveBoxes = 1024;
constexpr int kDriveX = 520;
constexpr int kResultX = 590;
constexpr int kResultY = 897;
constexpr int kBarX = 270;
constexpr int kBarY = 947;
constexpr int kBarWidth = 540;
constexpr int kBarHeight = 26;
constexpr int kPercentX = 830;
constexpr int kPercentY = 952;
constexpr int kRemainingX = 790;
constexpr int kRemainingY = 978;
constexpr int kVersionY = 1280;
constexpr int kSoftIdY = 1304;
constexpr int kServiceDataY = 1040;

const QZ2D::ColorF& ColorOf(Result result) {
    switch (result) {
        case Result::Ok: return TestMenuColor::kDefault;
        case Result::Bad: return TestMenuColor::kCursor;
        case Result::Pending: return TestMenuColor::kNormal;
        case Result::Aborted: return TestMenuColor::kDisabled;
    }
    return TestMenuColor::kNormal;
}

// A pending and an aborted check share the same dashes; only the colour from ColorOf tells them
// apart.
const char* TextOf(Result result) {
    return result == Result::Ok ? "OK" : result == Result::Bad ? "BAD" : "----";
}

}  // namespace

// The enum's numeric value goes into the record, so reordering Result would change the meaning of
// the stored number. The date is in whole seconds, cut from milliseconds. A failed save is logged
// and reported to the caller.
bool WriteResultRecord(Result result) {
    constexpr std::int64_t kMsPerSecond = 1000;
    const auto tree = CZelProperty::Create();
    tree.Put("romcheck/date", zel_time_now_msec(ZelClock::Utc) / kMsPerSecond)
        .Put("romcheck/result", static_cast<std::uint8_t>(result));
    if (tree.Save(kRecordPath))
        return true;
    zel_log_warning("ROM CHECK", "the result was not recorded in %s", kRecordPath);
    return false;
}

bool CRomCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("ROM CHECK");
    SetHelpLines(kAbortHelp);
    m_runner.Start(this, &CRomCheckTestMenuScene::StateChecking);
    m_progress = 0;
    m_remainingSeconds = 0;
    // Both checks are pending again on each attach, which has to happen before the file module's
    // check may be dropped below.
    m_results = {};
    m_bar.Create(kBarPriority, kPrimitiveBoxes);
    m_frame.Create(kFramePriority, kPrimitiveBoxes);
    m_dataChecker = std::make_unique<CRomChecker>(kDataRoot);
    if (RomFileCheckerSpace::CRomFileChecker::IsModulePresent())
        m_fileChecker.Begin();
    else
        m_results.Drop(Check::FileModule);
    m_ssd = IO::IsSsdDrive();
    // The data volume holds no service data; a damaged database is told here all the same, where the operator checks
    // the cabinet's files, for as long as the game runs.
    m_serviceDataDamage = network::GetServiceDataDamageLine();
    if (!m_serviceDataDamage.empty())
        zel_log_warning("ROM CHECK", "%s", m_serviceDataDamage.c_str());
    return true;
}

void CRomCheckTestMenuScene::OnDetach() {
    m_dataChecker.reset();
    m_bar.Destroy();
    m_frame.Destroy();
    CBaseTestMenuScene::OnDetach();
}

void CRomCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    m_runner.Update();
}

// Pending stands for nothing to store. An abort therefore leaves the record as it was, be it from
// an earlier run or a BAD written by the first check in this one.
void CRomCheckTestMenuScene::SetResult(Check check, Result result) {
    const Result stored = m_results.Set(check, result);
    if (stored != Result::Pending)
        WriteResultRecord(stored);
}

// Joins the sizes of both checkers while the file module runs. When it stops, its share leaves
// both sums and the bar shows the data check alone.
void CRomCheckTestMenuScene::UpdateProgress() {
    const RomFileCheckerSpace::FileCheckProgress& module = m_fileChecker.GetProgress();
    const bool moduleCounts = m_fileChecker.IsRunning();
    const double checked =
        static_cast<double>(m_dataChecker->GetProcessedSize() + (moduleCounts ? module.checkedSize : 0));
    // Once the module no longer counts, 1 takes the place of its size, so a data total of 0 gives
    // 0 / 1 = 0 and not a division by zero.
    const double total = static_cast<double>(m_dataChecker->GetTotalSize() + (moduleCounts ? module.totalSize : 1));
    m_progress = static_cast<float>(checked / total);
    // Cleared each frame and set again by UpdateDataVolume later in the same frame, so the
    // estimate disappears by itself when the check ends.
    m_remainingSeconds = 0;
}

void CRomCheckTestMenuScene::StateChecking() {
    m_fileChecker.Update();
    UpdateProgress();
    if (m_runner.GetStep<CheckStep>() == CheckStep::FileModule)
        UpdateFileModule();
    else
        UpdateDataVolume();
}

void CRomCheckTestMenuScene::UpdateFileModule() {
    using State = RomFileCheckerSpace::CRomFileChecker::State;
    // A module that is absent was never begun, so the step is passed over without recording a
    // result.
    if (!m_fileChecker.IsRunning() && !RomFileCheckerSpace::CRomFileChecker::IsModulePresent()) {
        m_runner.ChangeStep(CheckStep::DataVolume);
        return;
    }
    const State state = m_fileChecker.GetState();
    // The checker can report Failed and still be running, when the module returned -1; such a
    // check is waited for like a working one. Other errors stop it and fall through to the result
    // below.
    if (m_fileChecker.IsRunning() && (state == State::Working || state == State::Failed)) {
        if (IsExecuteTriggered()) {
            m_fileChecker.Finish();
            SetResult(Check::FileModule, Result::Aborted);
            m_runner.ChangeState(&CRomCheckTestMenuScene::StateAborted);
        }
        return;
    }
    m_fileChecker.Finish();
    // Finish clears only the running flag, so IsGood still judges the last state and counts. A BAD
    // does not end the run: the data volume is checked next all the same.
    SetResult(Check::FileModule, m_fileChecker.IsGood() ? Result::Ok : Result::Bad);
    m_runner.ChangeStep(CheckStep::DataVolume);
}

void CRomCheckTestMenuScene::UpdateDataVolume() {
    if (m_runner.IsFirstFrameOfStep()) {
        // An SSD gets four workers and any other drive one, as reads in parallel make a hard disk
        // seek back and forth.
        m_dataChecker->Start(RomCheckMode::StoredFile, m_ssd ? kSsdWorkers : kDiskWorkers);
        m_dataStartMs = zel_time_tick_msec();
    }
    // Any state but Running counts as the end, so Start has to come before this test in the step's
    // first frame.
    if (m_dataChecker->GetState() != RomCheckState::Running) {
        SetResult(Check::DataVolume, m_dataChecker->GetState() == RomCheckState::Succeeded ? Result::Ok : Result::Bad);
        m_runner.ChangeState(&CRomCheckTestMenuScene::StateDone);
        return;
    }
    if (IsExecuteTriggered()) {
        m_dataChecker->Stop();
        SetResult(Check::DataVolume, Result::Aborted);
        m_runner.ChangeState(&CRomCheckTestMenuScene::StateAborted);
        return;
    }
    const std::int64_t elapsedMs = zel_time_tick_msec() - m_dataStartMs;
    // For the first 5,000 ms m_remainingSeconds keeps the 0 from UpdateProgress, and no estimate
    // is drawn.
    if (elapsedMs <= kRateDelayMs)
        return;
    // The rate is the average since the start, in size units a second. With 300 of 1,000 units
    // done after 6,000 ms it is 50 a second, and the 700 left give 14 seconds.
    const double rate = static_cast<double>(m_dataChecker->GetProcessedSize()) * 1000 / static_cast<double>(elapsedMs);
    const double left = static_cast<double>(m_dataChecker->GetTotalSize() - m_dataChecker->GetProcessedSize());
    m_remainingSeconds = rate == 0 ? kUnknownRemaining : static_cast<float>(left / rate);
}

void CRomCheckTestMenuScene::StateDone() {
    if (m_runner.IsFirstFrameOfState())
        SetHelpLines(kExitHelp);
    if (IsExecuteTriggered())
        Return();
}

// Enter only leads on to Show, where OnDraw puts up the message. It stays for kMessageFrames or
// until the button is pressed, and Leave then returns to the scene before.
void CRomCheckTestMenuScene::StateAborted() {
    switch (m_runner.GetStep<AbortStep>()) {
        case AbortStep::Enter: m_runner.ChangeStep(AbortStep::Show); break;
        case AbortStep::Show:
            if (m_runner.GetFramesInStep() >= kMessageFrames || IsExecuteTriggered())
                m_runner.ChangeStep(AbortStep::Leave);
            break;
        case AbortStep::Leave: Return(); break;
    }
}

void CRomCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    const Result overall = m_results.GetOverallResult();
    FontManager::PrintEx(kDriveX, kResultY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "%s :", m_ssd ? "SSD" : "HDD");
    FontManager::PrintEx(kResultX, kResultY, ColorOf(overall), FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                         TextOf(overall));
    DrawBar();
    FontManager::PrintEx(kPercentX, kPercentY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "%5.1f %%", static_cast<double>(m_progress) * 100);
    if (m_remainingSeconds != 0)
        FontManager::PrintEx(kRemainingX, kRemainingY, TestMenuColor::kNormal, FontManager::kDefaultFont,
                             TextAlign::kLeft, "ETA: %3.0fsec.", static_cast<double>(m_remainingSeconds));
    if (!m_serviceDataDamage.empty())
        FontManager::PrintEx(kCentreX, kServiceDataY, TestMenuColor::kCursor, FontManager::kDefaultFont,
                             TextAlign::kCenter, "%s", m_serviceDataDamage.c_str());
    FontManager::PrintEx(kCentreX, kVersionY, TestMenuColor::kDisabled, FontManager::kDefaultFont, TextAlign::kCenter,
                         "%s", GetRomVersionText().c_str());
    FontManager::PrintEx(kCentreX, kSoftIdY, TestMenuColor::kDisabled, FontManager::kDefaultFont, TextAlign::kCenter,
                         "%s", platform::GetSoftIdCode().c_str());
    // The state has to be tested before the step: the steps of both enums count from 0, so
    // CheckStep::DataVolume and AbortStep::Show are both 1, and the step alone would show the
    // message during the data check.
    if (m_runner.Is(&CRomCheckTestMenuScene::StateAborted) && m_runner.GetStep<AbortStep>() == AbortStep::Show)
        DrawTestMenuMessage("ABORTED", TestMenuColor::kCursor);
}

void CRomCheckTestMenuScene::DrawBar() {
    const Result overall = m_results.GetOverallResult();
    // Pending and aborted checks share the disabled colour.
    const QZ2D::ColorF& color = overall == Result::Ok    ? TestMenuColor::kDefault
                                : overall == Result::Bad ? TestMenuColor::kCursor
                                                         : TestMenuColor::kDisabled;
    m_bar.Clear();
    m_frame.Clear();
    // Cut to whole pixels: a progress of 0.5 gives 270 of 540, while 0.001 gives 0.54 and thus 0,
    // for which no box is added.
    const int width = static_cast<int>(m_progress * kBarWidth);
    if (width > 0)
        m_bar.AddBox(kBarX, kBarY, width, kBarHeight, color);
    m_frame.AddLine(kBarX, kBarY, kBarX + kBarWidth, kBarY, TestMenuColor::kNormal);
    m_frame.AddLine(kBarX + kBarWidth, kBarY, kBarX + kBarWidth, kBarY + kBarHeight, TestMenuColor::kNormal);
    m_frame.AddLine(kBarX + kBarWidth, kBarY + kBarHeight, kBarX, kBarY + kBarHeight, TestMenuColor::kNormal);
    m_frame.AddLine(kBarX, kBarY + kBarHeight, kBarX, kBarY, TestMenuColor::kNormal);
    m_bar.Commit();
    m_frame.Commit();
}
