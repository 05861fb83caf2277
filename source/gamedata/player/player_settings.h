#pragma once

#include <cstdint>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

enum class LaneOption : std::uint32_t { Off = 0, Random = 1, Mirror = 2, RandomMirror = 3, SRandom = 4 };

/// The play settings that follow a player from cabinet to cabinet.
struct PlayerSettings {
    static constexpr int kDefaultMusicId = 87;
    static constexpr std::uint8_t kMaxHeadphoneVolume = 10;
    /// Music select's first sort and first folder, under the ids they are saved as: a new player opens on them.
    static constexpr std::uint32_t kFirstSortSaveId = 6;
    static constexpr std::uint32_t kFirstFolderSaveId = 0;

    /// A value outside its range takes its default.
    void ReadLoadReply(platform::PropertyNode reply);
    /// With the jack pulled, takes back and writes the volume from before.
    bool WriteSaveRequest(platform::PropertyNode request);
    /// Also sets the output. The application passes 0 when the jack is pulled.
    void SetHeadphoneVolume(std::uint8_t volume);
    /// Keeps the step for the save without touching the output; while the jack is plugged, as the volume from before
    /// too.
    void KeepHeadphoneStep(std::uint8_t step);

    int hiSpeed = 0;
    std::uint32_t laneSpeed = 0;
    std::uint32_t gaugeOption = 0;
    std::uint32_t arsOption = 1;
    LaneOption laneOption = LaneOption::Off;
    std::uint32_t earlyLateDisplay = 0;
    int drawAdjust = 0;
    std::uint32_t effectColourLeft = 0;
    std::uint32_t effectColourRight = 1;
    int lastMusicId = kDefaultMusicId;
    int lastMusicType = 0;
    std::uint32_t sortType = kFirstSortSaveId;
    std::uint32_t narrowDown = kFirstFolderSaveId;  ///< The save id of a music-select folder.
    std::uint8_t headphone = 0;
    std::uint8_t savedHeadphone = 0;  ///< The volume from before the jack was pulled.
};

/// Main thread only.
class CPlayerSettingGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::PlayerSetting;

    void Reset() override;
    bool ReadLoadReply(platform::PropertyNode reply);
    bool WriteSaveRequest(platform::PropertyNode request);

    PlayerSettings current;
    PlayerSettings loaded;  ///< As the service sent them.
};

namespace gamedata {

/// The current settings.
PlayerSettings& GetPlayerSettings();

/// Whether the application watches the headphone jack every frame and takes the headphones' volume to 0 when they are
/// pulled. On from the start; a page that plays with the jack's switches for itself turns it off while it runs.
void SetHeadphoneWatch(bool on);
bool IsHeadphoneWatchOn();

}  // namespace gamedata
