/*
 * Runs the start-up screen as two states on one state runner. The first state calls the boot
 * loader once a frame until it is done, then either goes to the main flow or hands over to the
 * error state. The error state walks the rows in order and posts each failed one to the shared
 * error panel. Drawing asks the loader for the rows anew in each frame, so this code keeps no copy
 * of their status.
 */
#include "scene/boot/boot_scene.h"

#include <string>

#include "framework/test_mode.h"
#include "host/ulm/system.h"
#include "io/coins.h"
#include "io/input.h"
#include "platform/screen.h"
#include "qz2d/font/font_manager.h"
#include "scene/boot/boot_backdrop.h"
#include "scene/boot/boot_loader.h"
#include "scene/boot/error_status.h"

using namespace scene;

namespace {

constexpr QZ2D::ColorF kGreen = QZ2D::MakeColorF(0, 1, 0, 1);
constexpr QZ2D::ColorF kYellow = QZ2D::MakeColorF(1, 1, 0, 1);
constexpr QZ2D::ColorF kRed = QZ2D::MakeColorF(1, 0, 0, 1);

// Indexed by the numeric value of BootItem, so the order here must follow that enum. NETWORK
// carries no class because PostError() takes its error from ulm instead.
constexpr struct {
    const char* name;
    ErrorClass error;
} kRows[kBootItemCount] = {
    {"MAIN I/O", ErrorClass::UsbIo},  {"IC CARD READER", ErrorClass::CardReader}, {"RGB CAMERA", ErrorClass::Camera},
    {"PRINTER", ErrorClass::Printer}, {"BACKUP DATA", ErrorClass::BackupData},    {"ROM CHECK", ErrorClass::GameData},
    {"NETWORK", ErrorClass::None},
};

struct StatusWord {
    std::string text;
    QZ2D::ColorF color;
};

// The frame count only moves the dots of a row being checked: frames 0 to 2 give one dot, frames
// 15 to 17 give six, and frame 18 starts again at one.
StatusWord GetStatusWord(BootItemState state, std::uint32_t frames) {
    constexpr std::uint32_t kFramesPerDot = 3;
    constexpr std::uint32_t kMaxDots = 6;
    using enum BootItemState;
    switch (state) {
        case Waiting: return {"WAITING", vem::kWhite};
        case Checking: return {std::string(frames / kFramesPerDot % kMaxDots + 1, '.'), vem::kWhite};
        case Ok: return {"OK", kGreen};
        case Passed: return {"PASS", kYellow};
        case Warning: return {"WARNING", kYellow};
        case ServiceUnusable:
        case Failed: return {"ERROR", kRed};
        // Hidden would land here, but DrawCheckList() skips such rows before it asks for a word.
        default: return {"???", kRed};
    }
}

// The loader is built on first use, so this may be the call that creates it, while its steps still
// wait for Update().
BootItemStatus GetRow(int row) {
    return GetApplicationBootLoader().GetItemStatus(static_cast<BootItem>(row));
}

// IsFailure() starts at Warning, so a row that shows a yellow WARNING stops the boot just as an
// ERROR does.
bool HasFailedRow() {
    for (int row = 0; row < kBootItemCount; ++row) {
        if (GetRow(row).IsFailure())
            return true;
    }
    return false;
}

void PostError(int row) {
    if (static_cast<BootItem>(row) != BootItem::Network) {
        // The code is 0 for devices, so a failed printer shows as 5-1507-0000.
        GetErrorStatus().SetError(kRows[row].error, 0);
        return;
    }
    // The error must be fetched and handed to the panel before ulm_init_error() is called.
    const UlmLastError error = ulm_get_last_error();
    GetErrorStatus().SetErrorByName(error.name, error.secondCode);
    ulm_init_error();
}

}  // namespace

bool CBootScene::OnAttach(const framework::SceneValue&) {
    m_runner.Start(this, &CBootScene::StateFuncRunBootLoader);
    return true;
}

void CBootScene::OnUpdate(bool, const framework::SceneValue&) {
    m_runner.Update();
}

void CBootScene::StateFuncRunBootLoader() {
    enum class Step { Idle, Run, Linger, Decide };
    // The screen is up before any device work starts, and the finished list can be read.
    constexpr std::uint32_t kIdleFrames = 30;
    constexpr std::uint32_t kLingerFrames = 60;
    switch (m_runner.GetStep<Step>()) {
        case Step::Idle:
            if (m_runner.GetFramesInStep() > kIdleFrames)
                m_runner.ChangeStep(Step::Run);
            break;
        case Step::Run:
            if (GetApplicationBootLoader().Update())
                m_runner.ChangeStep(Step::Linger);
            break;
        case Step::Linger:
            if (m_runner.GetFramesInStep() > kLingerFrames)
                m_runner.ChangeStep(Step::Decide);
            break;
        case Step::Decide:
            if (HasFailedRow()) {
                // A coin that fell in while the cabinet stops here would be lost; the attract opens the blocker again.
                IOUtility::SetCoinBlocker(false);
                // The error state begins at the first row and finds the failed ones itself, since
                // HasFailedRow() does not tell which they are.
                m_errorRow = 0;
                return m_runner.ChangeState(&CBootScene::StateFuncShowErrors);
            }
            ulm_eventlog_request_init();
            GoTo(framework::SceneId::MainFlow);
            break;
    }
}

// If only the network (row 6) failed, rows 0 to 5 are stepped over, row 6 is posted, and TEST
// moves on to 7, which ends the walk.
void CBootScene::StateFuncShowErrors() {
    const int row = m_errorRow;
    if (row == kBootItemCount) {
        m_done = true;
        // The |= keeps a request for test mode that was already set.
        framework::GetTestModeState().bootToTest |= m_passedOver;
        GoTo(framework::SceneId::MainFlow);
        return;
    }
    // Posting happens once per row. For the network a second pass would read ulm's error after
    // ulm_init_error() had run.
    if (m_runner.IsFirstFrameOfStep()) {
        if (!GetRow(row).IsFailure())
            return ShowNextRow();
        PostError(row);
    }
    // While the panel does not offer test mode, nothing here leaves the row and the boot stays at
    // this error.
    if (GetErrorStatus().OffersTestMode() && IOUtility::IsTriggered(IO::Switch::Test)) {
        m_passedOver = true;
        ShowNextRow();
    }
}

void CBootScene::ShowNextRow() {
    enum class Step { Row };
    ++m_errorRow;
    m_runner.ChangeStep(Step::Row);
}

void CBootScene::OnDraw() {
    if (m_done) {
        FontManager::PrintEx(platform::kMainScreenWidth / 2, platform::kMainScreenHeight / 2, vem::kWhite,
                             FontManager::kDefaultFont, TextAlign::kCenter, "PLEASE WAIT FOR A WHILE...");
        return;
    }
    DrawBootBackdrop();
    DrawCheckList();
    if (m_runner.Is(&CBootScene::StateFuncShowErrors))
        GetErrorStatus().Draw();
}

void CBootScene::DrawCheckList() const {
    constexpr int kNameX = 50, kColonX = 250, kStatusX = 260, kFirstRowY = 100, kRowPitch = 24;
    constexpr QZ2D::Point kVersionAt = {30, 30}, kHeadingAt = {50, 62}, kMessageAt = {400, 30};

    // The red part names nothing on a cabinet as it is shipped.
    FontManager::PrintEx(kVersionAt.x, kVersionAt.y, vem::kWhite, FontManager::kDefaultFont, TextAlign::kLeft,
                         "%s <color=ff0000ff>%s</color>", ulm_soft_info_get().c_str(), "");
    FontManager::Print(kHeadingAt.x, kHeadingAt.y, "%s STARTUP...", "QUILLMARROW TARNWELD");
    std::string message;
    // A hidden row takes up no space, because y grows only after a row is drawn. With the camera
    // hidden, the printer moves up from 172 to 148.
    for (int row = 0, y = kFirstRowY; row < kBootItemCount; ++row) {
        const BootItemStatus status = GetRow(row);
        if (status.state == BootItemState::Hidden)
            continue;
        const StatusWord word = GetStatusWord(status.state, m_runner.GetFramesInState());
        FontManager::PrintColor(kNameX, y, vem::kWhite, "%s", kRows[row].name);
        FontManager::Print(kColonX, y, ":");
        FontManager::PrintColor(kStatusX, y, word.color, "%s", word.text.c_str());
        // There is room for one message, so the last visible row that has one wins.
        if (!status.message.empty())
            message = status.message;
        y += kRowPitch;
    }
    FontManager::PrintColor(kMessageAt.x, kMessageAt.y, kYellow, "%s", message.c_str());
}
