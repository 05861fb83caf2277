/*
 * Collects the start-up settings from several sources in one map of texts, which the queries
 * further down read. All sources write through SetString, where a later value replaces an earlier
 * one under the same key, so the order of the calls decides which source wins. Numbers are kept as
 * text and parsed at each read.
 */
#include "platform/config.h"

#include <algorithm>

#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/property.h"
#include "host/zel/system.h"
#include "platform/files.h"
#include "platform/text/strings.h"

namespace {

constexpr std::string_view kAppModeKey = "AppMode";
constexpr std::string_view kQcModeKey = "qc_mode";
constexpr std::string_view kQcModeVariable = "env/QMRW_QC_MODE";
constexpr std::string_view kEnvironmentPrefix = "env/";

constexpr std::string_view kVariablesInUse[] = {
    "env/APP_REBOOT_COUNT", "env/ENABLE_SUB_SCREEN_VSYNC", "env/HARDWARE_WATCHDOG_ENABLED",
    "env/OS_REBOOT_COUNT",  "env/OVERRIDE_DISPLAY_MODE",   kQcModeVariable,
};

/// Keys, PINs and passwords are shown as hidden.
constexpr std::string_view kSecretSuffixes[] = {"_KEY", "_PIN", "_PASSWORD"};

// The suffixes are tested first, so they hide a key from any source, not just the environment.
// After that only unlisted "env/" keys are hidden: "env/PATH" is, "AppMode" is not.
bool MayBeLogged(std::string_view key) {
    if (std::ranges::any_of(kSecretSuffixes, [&](std::string_view suffix) { return key.ends_with(suffix); }))
        return false;
    return !key.starts_with(kEnvironmentPrefix) || std::ranges::count(kVariablesInUse, key) > 0;
}

}  // namespace

void CApplicationConfig::Build(std::string_view softId, const ZelNode* bootParameters) {
    // Past the end of a short id this gives a null character, which matches no letter below; such
    // an id ends up as QXR with the printer disabled.
    const auto letterAt = [&](std::size_t index) { return index < softId.size() ? softId[index] : '\0'; };
    const char region = letterAt(3);
    const char cabinet = letterAt(4);

    SetString("boot_param/soft_code", softId);
    SetString(kAppModeKey, cabinet == 'G' || cabinet == 'H' ? "WLK" : "QXR");
    // Only an 'F' cabinet outside region 'J' keeps its printer. An id with 'A' and 'F' in these
    // places leaves the key unset; 'J' with 'F', or 'A' with 'G', sets it.
    if (region == 'J' || cabinet != 'F')
        SetInt("DisablePrinter", 1);

    for (const ZelNode* parameter : zel::Children(bootParameters)) {
        std::string value;
        if (!zel::Read(parameter, "", value))
            zel_log_warning("ZelX::Property", "node.ReadOrDefault() failed.");
        // Reached after a failed read too, so Has() still finds the key.
        SetString(std::string("boot_param/").append(zel_property_node_name(parameter)), value);
    }
}

void CApplicationConfig::ImportEnvironment() {
    for (const auto& [name, value] : zel::ReadProcessEnvironment())
        SetString(std::string(kEnvironmentPrefix) + name, value);
}

void CApplicationConfig::ImportFactoryFlags() {
    // Most cabinets have no such drive, so a failed mount is not worth a warning.
    const ZelMountId drive = zel_fs_mount("/mnt/g_drive", "G:\\", "fs");
    if (!drive)
        return;
    // Either marker is enough. With neither, "qc_mode" keeps what it had and is not set to 0.
    if (FileExists("/mnt/g_drive/qxrfact00.txt") || FileExists("/mnt/g_drive/wlkfact00.txt"))
        SetInt(kQcModeKey, 1);
    zel_fs_umount(drive);
}

void CApplicationConfig::ImportOverrides() {
    for (const auto& [key, value] : zel::GetConfigOverrides())
        SetString(key, value);
}

void CApplicationConfig::LogAll() const {
    for (const auto& [key, value] : m_entries)
        zel_log_misc("AppConfig", "[%s]=%s", key.c_str(), MayBeLogged(key) ? value.c_str() : "(hidden)");
}

bool CApplicationConfig::Has(std::string_view key) const {
    return m_entries.contains(key);
}

std::string CApplicationConfig::GetString(std::string_view key, std::string_view fallback) const {
    const auto entry = m_entries.find(key);
    return entry == m_entries.end() ? std::string(fallback) : entry->second;
}

std::int32_t CApplicationConfig::GetInt(std::string_view key, std::int32_t fallback) const {
    return platform::ParseInt(GetString(key)).value_or(fallback);
}

void CApplicationConfig::SetString(std::string_view key, std::string_view value) {
    m_entries[std::string(key)] = value;
}

void CApplicationConfig::SetInt(std::string_view key, std::int32_t value) {
    SetString(key, std::to_string(value));
}

CApplicationConfig& GetApplicationConfig() {
    static CApplicationConfig config;
    return config;
}

bool IsAppModeQXR(const CApplicationConfig& config) {
    // A missing key counts as QXR but not as WLK, so the two are never both true; any other value
    // makes both false.
    return config.GetString(kAppModeKey, "QXR") == "QXR";
}

bool IsAppModeWLK(const CApplicationConfig& config) {
    return config.GetString(kAppModeKey) == "WLK";
}

bool IsQcMode(const CApplicationConfig& config) {
    // The setting must be above 0, while the variable counts with any number but 0: -1 works only
    // through the variable.
    return config.GetInt(kQcModeKey) > 0 || config.IsSet(kQcModeVariable);
}
