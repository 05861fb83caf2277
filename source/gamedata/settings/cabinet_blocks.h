#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gamedata {

// The operator's small settings blocks. A default-constructed block holds the factory settings,
// except where a function is named for that. cabinet_record.h saves and loads them.

struct MonitorSettings {
    static constexpr std::uint32_t kMaxStep = 4;  ///< A step is shown as 25.
    std::uint32_t brightness = 4;
    std::uint32_t contrast = 1;
};

}  // namespace gamedata

struct CameraProperty {
    std::int32_t value = 0;
    bool automatic = false;
};

namespace gamedata {

/// Factory settings: ResetCameraSettings.
struct CameraSettings {
    static constexpr int kPropertyCount = 10;
    /// Brightness, contrast, hue, saturation, sharpness, gamma, colour mode, white balance,
    /// backlight compensation, gain.
    std::array<CameraProperty, kPropertyCount> properties{};
    std::uint32_t scalePercent = 100;
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
};

enum class OperationMode : std::uint32_t { Normal = 0, Event = 1, Tournament = 2, SpecialEvent = 3 };

struct ShopCloseSettings {
    static constexpr std::uint32_t kLatestMinute = 1435;
    bool enabled = false;
    std::uint32_t minute = 1380;  ///< After midnight.
};

struct ContinueSettings {
    static constexpr std::int32_t kUnlimited = -1;
    static constexpr std::int32_t kOff = 0;
    std::int32_t limit = kUnlimited;  ///< How often the same card may go on to another play.
};

/// What the game-options page edits as one. The operation mode is not stored.
struct GameOptions {
    OperationMode operationMode = OperationMode::Normal;
    ShopCloseSettings shopClose;
    ContinueSettings continuation;
};

/// Factory settings: ResetClockSettings.
struct ClockSettings {
    bool isSet = false;              ///< The operator has set the clock.
    std::int32_t offsetSeconds = 0;  ///< Added to the platform clock to give local time.
};

}  // namespace gamedata

struct SoundSettings {
    static constexpr std::uint32_t kMaxAttractVolume = 10;
    static constexpr std::uint32_t kMaxVolume = 30;
    std::uint32_t attractVolume = 10;  ///< In tenths of the volume.
    std::uint32_t volume = 20;
    std::uint32_t wooferVolume = 20;
};

struct NetworkSettings {
    static constexpr std::size_t kMaxShopNameBytes = 27;
    std::string shopName;
    std::uint32_t cabinetGroupId = 0;  ///< Shown as one more.
    bool operator==(const NetworkSettings&) const = default;
};

namespace gamedata {

/// Factory settings: ResetEcoSettings.
struct EcoSettings {
    /// Minutes of the day; a start after the end runs over midnight.
    struct Period {
        std::uint32_t start = 0;
        std::uint32_t end = 1440;
        bool operator==(const Period&) const = default;
    };
    enum class DayChoice : std::uint32_t { Pattern1 = 0, Pattern2 = 1, Off = 2 };

    std::array<std::array<Period, 2>, 2> patterns{};
    std::array<DayChoice, 7> days{};  ///< From Sunday.
    bool operator==(const EcoSettings&) const = default;
};

struct PrinterSettings {
    static constexpr std::uint32_t kMode = 3;
    bool usePrinter = false;
    bool remainDisplay = true;  ///< Tell the player when few cards are left.
    std::uint32_t mode = kMode;
    std::array<std::uint32_t, 3> reserved{};
    bool operator==(const PrinterSettings&) const = default;
};

/// The extremes of each analog input's raw reading: 0 is the left knob, 1 the right.
struct IoCalibration {
    static constexpr int kInputCount = 4;
    static constexpr int kKnobCount = 2;
    std::array<std::uint16_t, kInputCount> maximum{};
    std::array<std::uint16_t, kInputCount> minimum{};
};

}  // namespace gamedata

struct SwitchCounters {
    std::array<std::uint32_t, 7> presses{};  ///< START, A, B, C, D, FX L, FX R.
};

namespace gamedata {

void ResetClockSettings(ClockSettings& clock);

}  // namespace gamedata

void ResetEcoSettings(gamedata::EcoSettings& eco);
