#include "host/launcher/boot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "host/launcher/factory_settings.h"
#include "host/zel/fs.h"
#include "host/zel/hash.h"
#include "host/zel/log.h"
#include "host/zel/property.h"

namespace fs = std::filesystem;

namespace launcher {
namespace {

constexpr const char* kDataTrees[] = {"data", "vudo", "prop"};
constexpr const char* kStateFolders[] = {"dev/nvram", "dev/raw"};
constexpr const char* kDateCode = "2026010100";
constexpr const char* kBootVersion = "1.0.0";
constexpr const char* kRuntimeVersion = "2.4.1";
constexpr mode_t kLockFileMode = 0644;
constexpr const char* kSerialOriginFile = "/serial_origin";
/// How much of it is read: an address takes at most 15 bytes, and a damaged file of any size no more memory.
constexpr std::size_t kLongestSerialOrigin = 4096;

std::string ToUpper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string MakeSoftIdCode(const Options& options) {
    const char cabinet = options.cabinet == display::Cabinet::Wlk ? 'G' : 'F';
    return ToUpper(std::string("QXR:") + options.region + ':' + cabinet + ":A:" + kDateCode);
}

void MountTrees(const Options& options) {
    for (const char* tree : kDataTrees) {
        if (!fs::is_directory(options.data / tree))
            throw BootError("the data tree " + (options.data / tree).string() + " is missing; ./play builds it");
    }
    zel::MountHostFolders("/", {fs::absolute(options.state)}, zel::Access::Writable);
    for (const char* tree : kDataTrees) {
        std::vector<std::string> folders = {fs::absolute(options.data / tree)};
        if (!options.overlay.empty())
            folders.insert(folders.begin(), fs::absolute(options.overlay / tree));
        zel::MountHostFolders(tree, std::move(folders), zel::Access::ReadOnly);
    }
}

/// The address that the cabinet's serial numbers follow from: the one of its state folder's first start, kept in the
/// folder. A cabinet started again on another address, as each run of the driver draws one, stays the same cabinet to
/// the service, which gives a card that the cabinet still holds back to it alone.
std::string KeepSerialOrigin(const Options& options) {
    if (std::optional<std::string> kept = zel::ReadFileStart(kSerialOriginFile, kLongestSerialOrigin);
        kept && !kept->empty())
        return *kept;
    std::string origin = zel::FormatAddress(options.address.value_or(ZelAddress{}));
    if (!zel::WriteFile(kSerialOriginFile, origin))
        zel_log_warning("launcher", "Failed to keep the cabinet's serial numbers in the state folder.");
    return origin;
}

/// Serial numbers follow from the address, so cabinets on one machine differ and each keeps its own.
void SetSerialNumbers(const Options& options) {
    constexpr struct {
        const char* path;
        std::size_t digits;
    } kSerials[] = {{"/env/profile/system_id", 20},
                    {"/env/profile/hardware_id", 20},
                    {"/env/profile/license_id", 20},
                    {"/env/profile/account_id", 20},
                    {"/env/profile/software_id", 8}};
    const std::string address = KeepSerialOrigin(options);
    for (const auto& serial : kSerials) {
        const std::string origin = serial.path + address;
        const auto digest = zel::Sha1::Of(zel::AsBytes(origin));
        zel::SetEnvString(serial.path, ToUpper(zel::ToHex(std::as_bytes(std::span(digest))).substr(0, serial.digits)));
    }
}

bool HasAnyDestinationRecord() {
    return std::ranges::any_of(zel_fs_readdir("/dev/raw").value_or(std::vector<std::string>{}),
                               [](const std::string& name) { return name.ends_with(".dest"); });
}

}  // namespace

Boot::StateLock::StateLock(const fs::path& state) {
    std::error_code error;
    fs::path failed = state;
    for (const char* folder : kStateFolders) {
        if (!error && !fs::create_directories(state / folder, error) && error)
            failed = state / folder;
    }
    if (!error && (m_descriptor = open((state / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode)) < 0) {
        error.assign(errno, std::generic_category());
        failed = state / "lock";
    }
    if (error)
        throw BootError("cannot write to the state folder " + state.string() + ": " + failed.string() + ": " +
                        error.message());
    if (flock(m_descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(m_descriptor);
        throw BootError("another cabinet is using " + state.string() + "; give this one its own with --state");
    }
}

Boot::StateLock::~StateLock() {
    close(m_descriptor);
}

Boot::Boot(const Options& options)
    : m_lock(options.state),
      m_softIdCode(MakeSoftIdCode(options)),
      m_destinationRecord(std::string("/dev/raw/") + options.region + ".dest") {
    MountTrees(options);
    zel::SetLogFile(options.state / kLogFileName);

    zel::SetEnvString("/env/profile/soft_id_code", m_softIdCode);
    zel::SetEnvString("/env/boot/version", kBootVersion);
    zel::SetEnvString("/env/zel2/version", kRuntimeVersion);
    const fs::path service = options.service.empty() ? options.state / "service.db" : options.service;
    zel::SetEnvString("/env/service/database", fs::absolute(service).string());
    SetSerialNumbers(options);
    zel::SetConfigOverrides(options.settings);
    zel::SetOwnAddress(options.address);
    display::InstallMonitors(display::CabinetMonitors(options.cabinet.value_or(display::Cabinet::Qxr)));

    const bool supplied = options.unsetCabinet || SupplyFactorySettings();
    if (!(HasAnyDestinationRecord() || zel::WriteFile(m_destinationRecord, "")) || !supplied)
        zel_log_warning("launcher", "Failed to prepare the state folder.");
}

Boot::~Boot() {
    zel::SetLogFile({});
    zel::ClearEnv();
    zel::UnmountAll();
}

RunResult Boot::Run(const EntryPoints& game) const {
    std::string softId = m_softIdCode;
    std::erase(softId, ':');
    const ZelTree parameters = zel_property_create();
    zel::Write(parameters.get(), "param/launcher", kBootVersion);

    const bool hadDestination = zel_fs_stat(m_destinationRecord).has_value();
    RunResult result;
    result.initialised = game.init(softId.c_str(), zel_property_search(parameters.get(), "param"));
    result.exitCode = game.main();
    result.destinationRebuilt = !hadDestination && zel_fs_stat(m_destinationRecord);
    return result;
}

}  // namespace launcher
