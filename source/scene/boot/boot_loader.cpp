/*
 * Takes the cabinet through its start-up checks, one state per item, and keeps a status row for
 * each. A caller gets the single loader from GetApplicationBootLoader and calls Update until it
 * returns true; the current state does a little work each time, writes its row through
 * SetItemStatus and goes on with MoveOn. GetItemStatus reads the rows under the same mutex. A
 * failed I/O board or a failed ulm_init jumps straight to StateFuncStopWatchdog, while other
 * faults are noted in their row and the sequence continues.
 */
#include "scene/boot/boot_loader.h"

#include <algorithm>
#include <optional>

#include "framework/software_watchdog.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/cabinet/cabinet.h"
#include "host/ulm/system.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "network/service/request_nodes.h"
#include "network/service/storage_damage.h"
#include "platform/config.h"
#include "platform/text/format.h"
#include "qzio/api/arcade_common.h"
#include "qzio/boot_loader.h"
#include "qzio/hub/device_hub.h"
#include "scene/boot/error_status.h"
#include "scene/boot/game_data_check.h"

using qzio::native::oxio::QuillmarrowQXRBootLoader;
using qzio::native::wex::QuillmarrowWLKBootLoader;
using Loader = ApplicationBootLoader::ApplicationBootLoaderImpl;
using scene::BootItem;

namespace {

using enum BootItemState;

constexpr const char* kCategory = "AppBootLoader";

std::optional<Loader> g_loader;

std::uint32_t GetBoardFlags() {
    const CApplicationConfig& config = GetApplicationConfig();
    // With no flags set, StepBoard marks both the board and the card reader as Passed instead of
    // Ok when their steps are done.
    if (config.IsSet("debug_env/DISABLE_IO"))
        return 0;
    const std::uint32_t board = qzio::kBootFirmware | qzio::kBootBoard;
    return config.IsSet("debug_env/DISABLE_KRDU") ? board : board | qzio::kBootCardReader;
}

int GetHardwareWatchdogSetting() {
    // Without an entry in the configuration the value is 1, so the hardware watchdog is on unless
    // it is turned off there.
    return GetApplicationConfig().GetInt("env/HARDWARE_WATCHDOG_ENABLED", 1);
}

bool HasSerialPortCom2() {
    return std::ranges::count(cabinet::ListSerialPorts(), "COM2") > 0;
}

bool IsStandAlonePermitted() {
    constexpr const char* kSwitches[] = {"build_config/STAND_ALONE_PERMITTED", "debug_env/STAND_ALONE_PERMITTED",
                                         "build_config/IGNORE_NETWORK_ERROR", "debug_env/IGNORE_NETWORK_ERROR"};
    return IsQcMode() ||
           std::ranges::any_of(kSwitches, [](const char* key) { return GetApplicationConfig().IsSet(key); });
}

/// Nothing while the service is still being reached.
std::optional<BootItemState> PollServiceStart() {
    // Asked once per frame by StateFuncNetwork. An empty result keeps that state waiting, and a
    // value settles the row.
    const UlmInit result = ulm_init_wait();
    if (result == UlmInit::Starting)
        return std::nullopt;
    if (result == UlmInit::Succeeded) {
        zel_log_misc(kCategory, "ulm_init_wait: ULM_MAIN_INIT_RESULT_SUCCEED");
        zel_log_misc(kCategory, "ulm_orb3_get_status...");
        ulm_orb3_get_status();
        return Ok;
    }
    if (result == UlmInit::ServiceError) {
        zel_log_warning(kCategory, "ulm_orb3_get_status: ULM_MAIN_INIT_RESULT_ERR_ORBINET");
        const UlmLastError error = ulm_get_last_error();
        zel_log_warning(kCategory, "code %d-%d msg %s", error.firstCode, error.secondCode, error.name.c_str());
        // Terms still pending count as a successful start, so this case returns before the
        // stand-alone switches are looked at.
        if (error.name == scene::kTermsPendingErrorName)
            return Ok;
    } else {
        zel_log_warning(kCategory, "ulm_orb3_get_status: OTHER=%d", static_cast<int>(result));
    }
    return IsStandAlonePermitted() ? Passed : ServiceUnusable;
}

/// The settings and the credits are kept where no write may fail for want of room: a cabinet whose storage is full
/// could keep neither, nor the coin rate that a coin is counted by.
std::string FindBackupStorageFault() {
    constexpr std::string_view kBackupFile = "/dev/nvram/rb_game.xml";
    constexpr std::int64_t kBytesPerKib = 1024;
    const std::optional<std::int64_t> free = zel_fs_free_bytes(kBackupFile);
    // When the free space cannot be read, no fault is reported. Exactly the reserved amount is
    // still enough.
    if (!free || *free >= kUlmReservedStorageBytes)
        return {};
    // The division drops the remainder, so 1536 free bytes are reported as 1 KiB.
    const std::string fault =
        FormatString("Failed to write the backup data: %lld KiB free", static_cast<long long>(*free / kBytesPerKib));
    zel_log_warning(kCategory, "%s, less than the %lld KiB kept for it; free the cabinet's storage, then restart",
                    fault.c_str(), static_cast<long long>(kUlmReservedStorageBytes / kBytesPerKib));
    return fault;
}

}  // namespace

Loader::ApplicationBootLoaderImpl() {
    // StateFuncPrinter makes the same test and moves on without touching the row, so it stays
    // hidden for the whole start-up.
    if (!IsPrinterEnabled())
        SetItemStatus(BootItem::Printer, Hidden);
    m_runner.Start(this, &Loader::StateFuncInit);
}

void Loader::StartSoftwareWatchdog() {
    zel_log_info(kCategory, "Starting SoftwareWatchdog...");
    StartSoftwareWatchdogThread();
}

bool Loader::Update() {
    m_runner.Update();
    return m_runner.Is(&Loader::StateFuncFinished);
}

BootItemStatus Loader::GetItemStatus(BootItem item) const {
    // The row is copied out while the lock is held, so a reader cannot get the state of one update
    // with the message of another.
    const std::scoped_lock lock(m_mutex);
    return m_items.at(static_cast<std::size_t>(item));
}

void Loader::SetItemStatus(BootItem item, BootItemState state, std::string message, std::int32_t resultCode,
                           std::int32_t detailCode) {
    const std::scoped_lock lock(m_mutex);
    // The whole row is replaced. Codes or a message that a call leaves out fall back to their
    // defaults and do not survive from the previous status.
    m_items.at(static_cast<std::size_t>(item)) = {state, resultCode, detailCode, std::move(message)};
}

Loader::State Loader::GetNextStateFunc(State state) {
    const State board = IsAppModeWLK() ? &Loader::StateFuncIoBoardWlk : &Loader::StateFuncIoBoardQxr;
    const State order[] = {&Loader::StateFuncInit,      board,
                           &Loader::StateFuncRgbCamera, &Loader::StateFuncPrinter,
                           &Loader::StateFuncBackup,    &Loader::StateFuncRomCheck,
                           &Loader::StateFuncNetwork,   &Loader::StateFuncStopWatchdog,
                           &Loader::StateFuncFinished};
    // The last entry is kept out of the search, so it doubles as the answer for "not found".
    // StateFuncNetwork leads to StateFuncStopWatchdog and that to StateFuncFinished, while a state
    // that is not in the table leads to StateFuncStopWatchdog.
    const State* last = std::end(order) - 1;
    const State* found = std::find(order, last, state);
    return found == last ? &Loader::StateFuncStopWatchdog : found[1];
}

void Loader::MoveOn() {
    m_runner.ChangeState(GetNextStateFunc(m_runner.GetState()));
}

bool Loader::Enter(const char* name) const {
    if (m_runner.IsFirstFrameOfState())
        zel_log_info(kCategory, "Enter: ApplicationBootLoader::ApplicationBootLoaderImpl::%s", name);
    return m_runner.IsFirstFrameOfState();
}

void Loader::StateFuncInit() {
    MoveOn();
}

void Loader::StateFuncIoBoardQxr() {
    const std::uint32_t flags = GetBoardFlags() | (GetHardwareWatchdogSetting() > 0 ? qzio::kBootWatchdog : 0u);
    // Created in the state's first frame, before StepBoard, which starts the board in that same
    // frame. The cast below relies on m_board having been made here with this type.
    if (Enter(__func__))
        m_board = QuillmarrowQXRBootLoader::Create(flags);
    if (StepBoard(flags))
        IO::GetDeviceHub().AttachQXR(std::static_pointer_cast<QuillmarrowQXRBootLoader>(m_board));
}

void Loader::StateFuncIoBoardWlk() {
    constexpr std::uint64_t kHardwareWatchdogMs = 180000;
    const std::uint32_t flags = GetBoardFlags();
    if (Enter(__func__))
        m_board = QuillmarrowWLKBootLoader::Create(flags, HasSerialPortCom2() ? 2 : 1);
    if (!StepBoard(flags))
        return;
    IO::GetDeviceHub().AttachWLK(std::static_pointer_cast<QuillmarrowWLKBootLoader>(m_board));
    // Unlike the other board, which gets its watchdog through the boot flags, this one is given a
    // time of 180000 ms, three minutes. It is reached through the hub, so the board is attached
    // first.
    if (GetHardwareWatchdogSetting() != 0)
        IO::GetDeviceHub().GetArcadeCommon().SetWatchdogTime(kHardwareWatchdogMs);
}

/// True when the board is ready to be attached, as it also is without its card reader.
bool Loader::StepBoard(std::uint32_t flags) {
    using qzio::BootState;
    if (m_runner.IsFirstFrameOfState())
        m_board->Start();

    // Read before Step runs, so the rows show what the previous frame's step reached. The end is
    // tested on a fresh reading below, because Step may have changed it.
    const BootState state = m_board->GetState();
    const auto fail = [&](BootItem item, BootItemState outcome, const char* message) {
        SetItemStatus(item, outcome, message, static_cast<std::int32_t>(state), m_board->GetErrorDetail());
    };
    // Nothing after the board is checked in this case, and false keeps the caller from attaching
    // it.
    if (qzio::IsBoardFailure(state)) {
        fail(BootItem::MainIo, Failed, "Failed to Initialize I/O board");
        m_runner.ChangeState(&Loader::StateFuncStopWatchdog);
        return false;
    }
    // The game can go on without the reader, so this reports the fault but still returns true, and
    // the caller attaches the board. In QC mode the row counts as passed.
    if (qzio::IsCardReaderFailure(state)) {
        fail(BootItem::CardReader, IsQcMode() ? Passed : Failed, "Failed to Initialize IC Card reader board");
        MoveOn();
        return true;
    }
    switch (state) {
        case BootState::FirmwareBegin: SetItemStatus(BootItem::MainIo, Checking); break;
        case BootState::BoardDone: SetItemStatus(BootItem::MainIo, flags & qzio::kBootBoard ? Ok : Passed); break;
        case BootState::ReaderBegin: SetItemStatus(BootItem::CardReader, Checking); break;
        case BootState::ReaderDone:
            SetItemStatus(BootItem::CardReader, flags & qzio::kBootCardReader ? Ok : Passed);
            break;
        default: break;
    }
    // False keeps the state, and the board is stepped again in the next frame. MoveOn follows only
    // once, so the caller attaches the board a single time.
    if (!m_board->Step() || m_board->GetState() != BootState::Finished)
        return false;
    MoveOn();
    return true;
}

void Loader::StateFuncRgbCamera() {
    // The first frame only marks the row, so it can be seen as being checked before Boot is called
    // in the next. An absent, disabled or failing camera ends as Passed and does not hold up the
    // start.
    if (Enter(__func__))
        return SetItemStatus(BootItem::Camera, Checking);
    IO::ICamera* camera = IO::GetDeviceHub().GetCamera();
    const bool booted = !GetApplicationConfig().IsSet("debug_env/DISABLE_CAMERA") && camera && camera->Boot();
    SetItemStatus(BootItem::Camera, booted ? Ok : Passed);
    MoveOn();
}

void Loader::StateFuncPrinter() {
    // Enter is called ahead of the test so that the log shows this state even when the printer is
    // not in use.
    const bool entered = Enter(__func__);
    if (!IsPrinterEnabled())
        return MoveOn();
    if (entered)
        return SetItemStatus(BootItem::Printer, Checking);
    IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter();
    SetItemStatus(BootItem::Printer, printer && printer->Boot() ? Ok : Passed);
    MoveOn();
}

void Loader::StateFuncBackup() {
    enum class Step { Offer = 0, Hold = 1, Initialize = 2, AwaitRelease = 3 };
    constexpr std::uint32_t kOfferFrames = 300;
    constexpr std::uint32_t kHoldFrames = 600;
    constexpr std::uint32_t kInitializeFrames = 120;
    constexpr const char* kMessages[] = {"", "HOLD TEST SWITCH to INITIALIZE BACKUP DATA",
                                         "INITIALIZING BACKUP DATA...",
                                         "RELEASE TEST SWITCH to INITIALIZE BACKUP DATA"};
    Enter(__func__);
    // The step's number is the index of its message, so the values of Step and the order of
    // kMessages must change together. They do not follow the order of running, which is Offer,
    // Hold, AwaitRelease, Initialize.
    if (m_runner.IsFirstFrameOfStep())
        SetItemStatus(BootItem::BackupData, Checking, kMessages[static_cast<int>(m_runner.GetStep<Step>())]);

    // Each way out of this state passes here, so the free space is checked even when nothing was
    // initialized. A fault replaces the message and fails the row, but the sequence still goes on.
    const auto finish = [this](const char* message) {
        if (const std::string fault = FindBackupStorageFault(); !fault.empty())
            SetItemStatus(BootItem::BackupData, Failed, fault);
        else
            SetItemStatus(BootItem::BackupData, Ok, message);
        MoveOn();
    };
    const bool held = IOUtility::IsHeld(IO::Switch::Test);
    const std::uint32_t frames = m_runner.GetFramesInStep();
    switch (m_runner.GetStep<Step>()) {
        case Step::Offer:
            // The limit is tested first, so a press that is first seen in frame 300 comes too
            // late.
            if (frames >= kOfferFrames)
                finish("");
            else if (held)
                m_runner.ChangeStep(Step::Hold);
            break;
        // Frames count from 0, so with the two added the switch has been held long enough at 598.
        // Letting go earlier cancels and leaves the data as it was.
        case Step::Hold:
            // The frame in which the press was noticed counts, and so does this one.
            if (!held)
                finish("INITIALIZATION CANCELED (NOT MODIFIED).");
            else if (frames + 2 >= kHoldFrames)
                m_runner.ChangeStep(Step::AwaitRelease);
            break;
        // There is no time limit here: the data is not touched until the switch is let go.
        case Step::AwaitRelease:
            if (!held)
                m_runner.ChangeStep(Step::Initialize);
            break;
        case Step::Initialize:
            // Done once, in the step's first frame. The remaining frames up to 120 only keep the
            // message on screen.
            if (frames == 0)
                InitializeBackupData();
            if (frames >= kInitializeFrames)
                finish("BACKUP DATA INITIALIZED.");
            break;
    }
}

void Loader::StateFuncRomCheck() {
    // The row shows as being checked while the worker reads every chart.
    if (Enter(__func__)) {
        // The job holds its own share of the outcome, so it has somewhere to write even if the
        // loader is released before the charts are read.
        m_romCheckOutcome = std::make_shared<BootItemStatus>();
        m_romCheck =
            GetBackgroundWorkerPool().Post([outcome = m_romCheckOutcome] { *outcome = scene::CheckGameData(); });
        return SetItemStatus(BootItem::RomCheck, Checking);
    }
    // The outcome is written on the worker's thread, so it must not be read before the job is
    // done.
    if (!m_romCheck->IsDone())
        return;
    m_romCheck.reset();
    SetItemStatus(BootItem::RomCheck, m_romCheckOutcome->state, m_romCheckOutcome->message);
    MoveOn();
}

void Loader::StateFuncNetwork() {
    constexpr std::int32_t kStartFailedDetail = 1001;
    if (Enter(__func__)) {
        SetItemStatus(BootItem::Network, Checking);
        zel_log_misc(kCategory, "ulm_init");
        // Returning at once keeps PollServiceStart from asking after a service that was never
        // started.
        if (ulm_init() != 0) {
            zel_log_warning(kCategory, "ulm_init not succeeded!");
            SetItemStatus(BootItem::Network, Failed, "Failed to ulm_init.", 1, kStartFailedDetail);
            return m_runner.ChangeState(&Loader::StateFuncStopWatchdog);
        }
    }
    if (const std::optional<BootItemState> outcome = PollServiceStart()) {
        // Damage lowers an Ok to Passed and leaves the other outcomes as they are, so an unusable
        // service is still shown as such.
        const std::optional<UlmStorageDamage> damage = ulm_orb3_get_storage_damage();
        if (damage) {
            zel_log_warning(kCategory, "the service's database was damaged (%s); it is kept as %s",
                            damage->reason.c_str(), damage->keptAs.c_str());
        }
        if (!network::HasClientKey())
            zel_log_warning(kCategory,
                            "no client key is set or given by /mnt/orb3-config.xml; the service refuses the game's "
                            "requests, so no card is used");
        // The service goes on with what it recovered, and the operator is told where the damaged file lies.
        SetItemStatus(BootItem::Network, damage && *outcome == Ok ? Passed : *outcome,
                      network::GetServiceDataDamageLine());
        MoveOn();
    }
}

// Failed starts lead here as well, so the watchdog is stopped and the flag file removed however
// the checks went.
void Loader::StateFuncStopWatchdog() {
    zel_log_info(kCategory, "Stopping SoftwareWatchdog...");
    framework::StopSoftwareWatchdog();
    zel_log_info(kCategory, "Removing app_booting.flag...");
    zel_fs_remove("C:\\qxr_app_booting.flag");
    MoveOn();
}

void Loader::StateFuncFinished() {
    // The last state changes to no other, so Update goes on returning true if it is called again.
    Enter(__func__);
}

Loader& GetApplicationBootLoader() {
    return g_loader ? *g_loader : g_loader.emplace();
}

namespace scene {

void ReleaseApplicationBootLoader() {
    // References obtained from GetApplicationBootLoader are invalid after this. A later call there
    // would build a new loader and run the whole start-up again from StateFuncInit.
    g_loader.reset();
}

}  // namespace scene
