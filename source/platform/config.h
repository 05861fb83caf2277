#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct ZelNode;

/// The start-up settings by key. It is filled before the game starts a thread and only read afterwards, which is
/// why it needs no lock.
class CApplicationConfig {
public:
    /// Takes the cabinet type and the printer switch from the soft id (the form without colons), and each child of
    /// the boot parameters, which may be null, under "boot_param/".
    void Build(std::string_view softId, const ZelNode* bootParameters);
    /// Adds the process environment under "env/".
    void ImportEnvironment();
    /// Sets "qc_mode" when drive G: holds a factory marker file.
    void ImportFactoryFlags();
    /// Adds the entries given on the command line. Comes after the other sources, so that it overrides them.
    void ImportOverrides();

    /// Of the environment, which may hold secrets, only the values that the game reads are shown.
    void LogAll() const;

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    /// The fallback unless the value is exactly one decimal number.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    /// Whether the key reads as a number other than 0.
    bool IsSet(std::string_view key) const { return GetInt(key) != 0; }

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);

private:
    std::map<std::string, std::string, std::less<>> m_entries;
};

CApplicationConfig& GetApplicationConfig();

/// The cabinet type: QXR has one screen, WLK has the touch screen as well.
bool IsAppModeQXR(const CApplicationConfig& config = GetApplicationConfig());
bool IsAppModeWLK(const CApplicationConfig& config = GetApplicationConfig());

/// Whether the cabinet runs the factory's quality check.
bool IsQcMode(const CApplicationConfig& config = GetApplicationConfig());
