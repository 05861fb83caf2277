#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/process.h"

namespace framework {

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
    /// From any thread: rasterises every glyph that the offsets and the lane speed may show, ahead of the frame that
    /// first draws them, which still gives them their places in the screen's font set.
    virtual void PrepareGlyphs() {}
};

class ISubMonitorMusicSearchPage {
public:
    virtual ~ISubMonitorMusicSearchPage() = default;

    virtual void Refresh() = 0;
    virtual bool IsMusicPicked() const = 0;
    virtual std::uint32_t GetPickedMusicId() const = 0;
    virtual std::string_view GetSearchText() const = 0;
    virtual void SetIncludeLocked(bool include) = 0;
    /// The number of hits that the keyboard shows, for a caller that searches the text by its own rules.
    virtual void SetHitCount(int count) = 0;
    /// Empties the search text and the keyboard; the results stay.
    virtual void Clear() = 0;
    virtual void ReopenKeyboard() = 0;
};

/// The touch screen of a megamix battle: the four candidates of the next piece, the select-mode and mirror buttons,
/// and the kastro button. The battle drives it and reads its clicks.
/// The choice of the adventure's character: the page shows the one it is given and tells when the player picked
/// another.
class ISubMonitorAdventureCharacterPage {
public:
    virtual ~ISubMonitorAdventureCharacterPage() = default;

    /// Only in the update in which the player picked another character.
    virtual bool IsCharacterChanged() const = 0;
    virtual void SetCharacter(std::uint32_t characterId) = 0;
    virtual std::uint32_t GetCharacter() const = 0;
    virtual void ResetCharacter() = 0;
};

class ISubMonitorMegamixStagePage {
public:
    static constexpr int kJackets = 4;
    /// The kastro button.
    enum class Gear : std::uint32_t { Locked = 0, Ready = 1, Armed = 2 };
    /// What the mirror button says.
    enum class Mirror : std::uint32_t { Unavailable = 0, Off = 1, On = 2 };

    virtual ~ISubMonitorMegamixStagePage() = default;

    /// Released inside, this frame; false for an index above 3.
    virtual bool IsJacketClicked(int index) const = 0;
    virtual bool IsGearClicked() const = 0;
    virtual bool IsSelectClicked() const = 0;
    virtual bool IsMirrorClicked() const = 0;
    virtual void SetGearState(Gear state) = 0;
    virtual Gear GetGearState() const = 0;
    virtual void SetSelectText(bool on, bool withSound) = 0;
    virtual void SetMirrorText(Mirror mode, bool withSound) = 0;

    /// The candidates come in and may be touched.
    virtual void ShowJackets() = 0;
    virtual void HideJackets() = 0;
    /// Hides the jacket for an invalid one.
    virtual void ShowJacket(int index, std::uint32_t musicId, std::uint32_t chart, bool valid) = 0;
    virtual void TapJacket(int index) = 0;
    virtual void DeselectJacket(int index) = 0;
    virtual void LaunchJacket(int index) = 0;
    /// An unknown music hides the title.
    virtual void SetJacketTitle(int index, std::uint32_t musicId, std::uint32_t chart) = 0;
    virtual void Clear() = 0;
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
    /// The texts that a page draws in the sub screen's font set when it next plays in, for a scene's load to lay out
    /// ahead of the frame that shows them; none for a page that lays out its texts ahead itself.
    virtual void CollectPageTexts(SubMonitorPage /*page*/, std::vector<std::string>& /*texts*/) const {}
    /// Null where the process has none.
    virtual ISubMonitorMegamixStagePage* GetMegamixStagePage() { return nullptr; }
    virtual ISubMonitorAdventureCharacterPage* GetAdventureCharacterPage() { return nullptr; }
};

}  // namespace framework

/// Null while the process does not run. Ask at the moment of use.
inline framework::ISubMonitor* GetSubMonitorProcess() {
    return framework::FindProcess<framework::ISubMonitor>(framework::SceneId::SubMonitor);
}

namespace framework {

/// Does nothing while the process does not run.
inline void RequestSubMonitorPage(SubMonitorPage page) {
    if (ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->RequestPage(page);
}

/// Empties the search text and keyboard so that the next player starts without the last one's word. Does nothing
/// while the process does not run.
inline void ClearSubMonitorSearch() {
    if (ISubMonitor* subMonitor = GetSubMonitorProcess())
        subMonitor->GetMusicSearchPage().Clear();
}

}  // namespace framework
