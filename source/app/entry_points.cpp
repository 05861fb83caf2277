/*
 * Prepares the machine for the game and then runs it, in two calls that the launcher makes one
 * after the other. dll_entry_init builds the configuration, mounts files and boots the devices;
 * dll_entry_main runs the application or leaves with an exit code, and shuts the devices down
 * either way. They share the soft id and an optional exit code, through which a failed start-up
 * tells the second call not to run the game. A missing destination record is the exception: the
 * second call finds that out for itself and resets the persistent folders.
 */
#include "host/launcher/entry_points.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/app_driver.h"
#include "framework/sequence.h"
#include "framework/software_watchdog.h"
#include "gamedata/data_table.h"
#include "gamedata/records/records_play_context.h"
#include "gamedata/settings/coin_settings.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/machine.h"
#include "host/zel/thread.h"
#include "platform/config.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/display_setup.h"
#include "platform/text/format.h"
#include "playvideo/camera/camera_device.h"
#include "qzio/hub/device_hub.h"
#include "scene/boot/boot_loader.h"
#include "sound/audio_boot.h"

namespace {

constexpr const char* kInitCategory = "dll_entry_init";
constexpr const char* kMainCategory = "dll_entry_main";
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// Places in the soft id.
constexpr std::size_t kDestinationIndex = 3;
constexpr std::size_t kSpecIndex = 4;

// Empty until dll_entry_init sets it; the paths built from its letters are only right after that.
std::string g_softId;
/// Set when the start-up has decided that the game is not to run.
std::optional<int> g_startUpExitCode;

/// In lower case. A letter that is missing reads as one that no file is named after.
char SoftIdLetter(std::size_t index) {
    // Unsigned, because std::tolower is undefined for negative values other than EOF. With the id
    // "ABC", index 3 is past the end and gives '_'.
    const unsigned char letter = index < g_softId.size() ? g_softId[index] : '_';
    return static_cast<char>(std::tolower(letter));
}

/// An empty file, whose name says for which destination the persistent folders were prepared.
std::string DestinationRecordPath() {
    // The id "ABCJD" gives /dev/raw/j.dest. Folders prepared under another letter hold no file of
    // that name, so the machine counts as not prepared.
    return FormatString("/dev/raw/%c.dest", SoftIdLetter(kDestinationIndex));
}

bool HasDestinationRecord() {
    return zel_fs_stat(DestinationRecordPath()).has_value();
}

/// Gives the exit code.
int ResetNVRAMAndSaveDestination() {
    zel_log_misc(kMainCategory, "ResetNVRAMAndSaveDestination");
    // The record lies in /dev/raw, so it is written only after both folders are cleaned. If
    // writing it fails, the next start finds no record and resets again.
    zel_fs_clean_dir("/dev/nvram");
    zel_fs_clean_dir("/dev/raw");
    if (zel::WriteFile(DestinationRecordPath(), ""))
        return kExitSuccess;
    zel_log_warning(kMainCategory, "Failed to create %s.", DestinationRecordPath().c_str());
    return kExitFailure;
}

void BuildConfiguration(const ZelNode* bootParameters) {
    // Needs g_softId, and has to come before whatever asks for a setting, such as PrepareMachine.
    // LogAll is last, so that the log shows the values after all the imports.
    zel_log_misc(kInitCategory, "building AppConfig...");
    CApplicationConfig& config = GetApplicationConfig();
    config.Build(g_softId, bootParameters);
    config.ImportEnvironment();
    config.ImportFactoryFlags();
    config.ImportOverrides();
    config.LogAll();
    zel_log_misc(kInitCategory, "AppConfig built.");
}

bool MountOrb3Config() {
    constexpr const char* kCategory = "MountOrb3Config";
    // The id "ABCJD" gives /prop/orb3-config-jd.xml. The link below puts it under one fixed name,
    // so its readers need not know the letters.
    const std::string path =
        FormatString("/prop/orb3-config-%c%c.xml", SoftIdLetter(kDestinationIndex), SoftIdLetter(kSpecIndex));
    zel_log_info(kCategory, "src: %s", path.c_str());
    if (!zel_fs_stat(path)) {
        zel_log_warning(kCategory, "Failed to mount orb3-config: File not found.");
        return false;
    }
    const ZelMountId mount = zel_fs_mount("/mnt/orb3-config.xml", path, "link");
    if (!mount)
        zel_log_warning(kCategory, "Failed to mount orb3-config: zel_fs_mount ret = 0x%08X", mount.value);
    return static_cast<bool>(mount);
}

void PrepareMachine() {
    ResetDisplayDpiScaling();
    zel::SleepFor(std::chrono::seconds(1));
    zel::MakeDpiAware();

    zel_log_misc(kInitCategory, "Boot devices...");
    zel::StartSystemComponents();
    zel::SetTimerResolution(1);
    // Setting this flag leaves the processor's idling as it is; without it, idling is turned off.
    if (!GetApplicationConfig().IsSet("debug_env/DISABLE_CTRL_CSTATE"))
        zel::DisableProcessorIdle();
    NvDisplayConfig::SetupDisplays();
}

/// Whether the platform would start the cabinet once more if the game ended now.
bool IsRebootRetryAllowed(const CApplicationConfig& config) {
    // A count that is not configured reads as 999, which is over the limit, so no further reboot
    // is counted on.
    constexpr int kUnknownCount = 999;
    constexpr int kMaxReboots = 3;
    return config.GetInt("env/APP_REBOOT_COUNT", kUnknownCount) < kMaxReboots &&
           config.GetInt("env/OS_REBOOT_COUNT", kUnknownCount) < kMaxReboots;
}

int BootCameraStep() {
    // A disabled camera counts as booted, since 0 is what BootDevice takes for success.
    if (GetApplicationConfig().IsSet("debug_env/DISABLE_CAMERA"))
        return 0;
    IO::CDeviceHub& hub = IO::GetDeviceHub();
    // The camera is put in the hub before it boots and stays there if that fails, as the game may
    // then go on without it.
    hub.SetCamera(std::make_shared<IO::CRgbCameraDevice>(hub.GetCameraUsbId()));
    return hub.GetCamera()->Boot() ? 0 : 1;
}

/// False when the game is to end, so that a reboot gives the device another chance.
bool BootDevice(zel::BootStep step, const char* failureText) {
    if (zel::RunBootStep(step) == 0)
        return true;
    zel_log_warning(kInitCategory, "%s", failureText);
    // With both counts below 3, say 1 and 0, this gives false and the game ends for a reboot. Once
    // either reaches 3 it gives true, and the game starts without the device.
    return !IsRebootRetryAllowed(GetApplicationConfig());
}

/// Ends the threads that dll_entry_init and the boot have started.
void ShutDownDevices() {
    // dll_entry_main comes here on every path, also when dll_entry_init gave up before the devices
    // were booted, so each of these calls has to cope with a part that was never started.
    framework::StopSoftwareWatchdog();
    sound::ShutdownAudio();
    IO::ReleaseDeviceHub();
    scene::ReleaseApplicationBootLoader();
}

void AppMain() {
    zel_log_misc(kMainCategory, "AppMain");
    CApp app;
    // No return follows the fatal log, so ending the game here is left to the abort handler that
    // StartApplication has set.
    if (!app.Init())
        zel_log_fatal("APP", "Failed to initialize application.");
    if (app::IAppDriver* driver = app::GetAppDriver())
        driver->Drive(app);
    else
        app.Run();
    app.Term();
}

void StartApplication() {
    zel_log_misc(kMainCategory, "Starting application...");
    zel_log_misc(kMainCategory, "MainThreadID: %d", zel::CurrentThreadId());
    zel_log_misc(kMainCategory, "Loading dlls...");
    zel_log_misc(kMainCategory, "log_change_abort");
    // Set before AppMain, so that a fatal log during Init reaches it, and put back once the
    // application has ended.
    const ZelAbortHandler previousHandler = log_change_abort(AbortOnFatalLog);
    zel_log_misc(kMainCategory, "ENABLE_QCL_EXCEPTION_HANDLER");
    // The lambda captures nothing and reads both counters when it is called, so a report gets the
    // position at that time and not the one at installation.
    CrashReportInstall([] {
        return platform::CrashPosition{framework::GetSequenceAttachDepth(), framework::GetSequenceUpdateCount()};
    });
    AppMain();
    platform::CrashReportUninstall();
    log_change_abort(previousHandler);
}

}  // namespace

bool dll_entry_init(const char* softId, const ZelNode* bootParameters) {
    zel_log_misc(kInitCategory, "starting initialization...");
    zel_log_misc("MainThreadID", "%d", zel::CurrentThreadId());
    // Must not be null, as a std::string is assigned from it. The text is copied, so the caller's
    // buffer may go afterwards.
    g_softId = softId;
    // A code left from an earlier start would keep dll_entry_main from running the game.
    g_startUpExitCode.reset();
    // Every table is read from the data tree that this boot has mounted, not kept from an earlier one.
    gamedata::ForgetDataTables();
    gamedata::AttachRecordsPlayContext();
    BuildConfiguration(bootParameters);

    zel_log_misc(kInitCategory, "Checking destination...");
    // No exit code is set on this way out: dll_entry_main makes the same check, does the reset and
    // takes its code from that.
    if (!HasDestinationRecord()) {
        zel_log_misc(kInitCategory, "Destination checker: need to rebuild and reboot.");
        return false;
    }

    zel_log_misc(kInitCategory, "Mount orb3-config.xml...");
    if (!MountOrb3Config()) {
        g_startUpExitCode = kExitFailure;
        return false;
    }

    PrepareMachine();
    // Audio is not tried when the camera has already ended the start. The exit code is that of
    // success, unlike the one for a missing configuration file.
    if (!BootDevice(BootCameraStep, "Failed to boot Camera.") || !BootDevice(BootAudio, "Failed to boot Audio.")) {
        g_startUpExitCode = kExitSuccess;
        return false;
    }

    zel_log_misc(kInitCategory, "RebuildCoinXML...");
    RebuildCoinXML();

    zel_log_misc(kInitCategory, "Start BootLoader...");
    GetApplicationBootLoader().StartSoftwareWatchdog();

    zel_log_misc(kInitCategory, "ready.");
    return true;
}

int dll_entry_main() {
    zel_log_misc(kMainCategory, "...");
    // After a reset the code is set even when all went well, so the game waits for the next start,
    // whose dll_entry_init then finds the record.
    if (!HasDestinationRecord())
        g_startUpExitCode = ResetNVRAMAndSaveDestination();

    // Asks whether a code is set, not what it is: 0 keeps the game from running just as 1 does.
    if (g_startUpExitCode)
        zel_log_misc(kMainCategory, "exit %d", *g_startUpExitCode);
    else
        StartApplication();
    ShutDownDevices();
    return g_startUpExitCode.value_or(kExitSuccess);
}
