#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/process.h"

// What the scenes may ask of the resident process that runs the touch screen. Main thread only.

enum class SubMonitorPage : std::int32_t {
    Reset = 0,  ///< Hides everything at once.
    Blank = 1,  ///< Nothing, once what is shown has played out.
    DemoLoop = 2,
    Background = 3,
    TenKey = 4,
    TenKeyAgain = 5,  ///< As TenKey, but shows the keys anew when they are there already.
    Frame = 6,        ///< The background and the common frame.
    Home = 7,
    HomeAtSettings = 8,
    HomeAtSearch = 9,
    PlayLimitedSettings = 10,  ///< In the tutorial, and in a play that may change less.
    MegamixStage = 11,
    ArenaResult = 12,
    CourseSettings = 13,
    PlaySettings = 14,
    Settings = 15,
    CharacterSelect = 16,
};

class ISubMonitorSettingPage {
public:
    virtual ~ISubMonitorSettingPage() = default;

    /// In hundredths, 100 to 1000.
    virtual std::int32_t GetLaneSpeed() const = 0;
    virtual void SetLaneSpeed(std::int32_t speed) = 0;
    virtual bool IsLanePreviewOn() const = 0;
    virtual void SetLanePreviewOn(bool on) = 0;
    /// Whether its button is shown and enabled.
    virtual bool IsLanePreviewAvailable() const = 0;
    /// Disabling also switches the preview off.
    virtual void SetLanePreviewEnabled(bool enabled) = 0;
    /// Whether the main screen takes the page's choices now: off while a window of music select is open.
    virtual void SetSelectionActive(bool /*active*/) {}
    virtual void Reset() = 0;
};

class ISubMonitorMusicSearchPage {
public:
    virtual ~ISubMonitorMusicSearchPage() = default;

    virtual void Refresh() = 0;
    virtual bool IsMusicPicked() const = 0;
    virtual std::uint32_t GetPickedMusicId() const = 0;
    virtual std::string_view GetSearchText() const = 0;
    virtual void SetIncludeLocked(bool include) = 0;
    /// Empties the search text and the keyboard; the results stay.
    virtual void Clear() = 0;
    virtual void ReopenKeyboard() = 0;
};

class ISubMonitor {
public:
    virtual ~ISubMonitor() = default;

    virtual void RequestPage(SubMonitorPage page) = 0;
    /// The page before the last request that changed it, for a scene to go back to.
    virtual SubMonitorPage GetPreviousPage() const = 0;
    /// Hides everything and forgets what the player has set.
    virtual void ResetPages() = 0;

    /// The lowest of the common frame's 14 keys whose touch began in this frame.
    virtual std::optional<int> GetTriggeredFrameKey() const = 0;
    virtual ISubMonitorSettingPage& GetSettingPage() = 0;
    virtual ISubMonitorMusicSearchPage& GetMusicSearchPage() = 0;
};

/// Null while the process does not run. Ask at the moment of use.
inline ISubMonitor* GetSubMonitorProcess() {
    return FindProcess<ISubMonitor>(SceneId::SubMonitor);
}

/// Does nothing while the process does not run.
inline void RequestSubMonitorPage(SubMonitorPage page) {
    if (ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->RequestPage(page);
}
