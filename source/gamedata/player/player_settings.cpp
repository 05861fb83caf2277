/*
 * Carries a player's play settings between the service's load reply, the running game and the save
 * request. A load fills the current settings, replaces out-of-range choices by defaults and then
 * copies the result as the loaded state; a save writes the current ones. The headphone volume is
 * held twice, as the present value and as the one to return to, because pulling the jack takes the
 * present one to 0. The volume setters maintain that pair, and the save relies on it.
 */
#include "gamedata/player/player_settings.h"

#include "gamedata/music/music_ids.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/log.h"
#include "platform/property.h"

namespace {

constexpr const char* kLogCategory = "PlayerSettings";
constexpr std::uint32_t kLastGaugeOption = 1;
constexpr std::uint32_t kLastEarlyLateDisplay = 4;
constexpr std::uint32_t kLastEffectColour = 3;
constexpr std::uint32_t kLastSortType = 7;
constexpr std::uint8_t kQuietestHeadphoneVolume = 1;

PlayerSettings DefaultSettings() {
    PlayerSettings settings;
    // An event can replace the built-in music id; 0 means that it sets none, and 87 stays.
    if (const int musicId = GetEventParam(EventSwitchId::DEFAULT_MUSIC_ID, 0))
        settings.lastMusicId = musicId;
    return settings;
}

/// A missing choice is 0. A stored choice past the last is damaged: it is logged with its setting's name and read as
/// the default.
template <class T>
T ReadChoice(platform::PropertyNode reply, std::string_view name, T last, T fallback) {
    const std::uint8_t stored = reply.Get<std::uint8_t>(name);
    const auto choice = static_cast<T>(stored);
    // Only the upper end needs a test, as the stored byte cannot be negative. A gauge option of 2
    // is past 1 and becomes the default 0.
    if (choice <= last)
        return choice;
    zel_log_warning(kLogCategory,
                    "the member's settings are damaged: %.*s is %u, past its last choice %u; it is read as %u",
                    static_cast<int>(name.size()), name.data(), static_cast<unsigned>(stored),
                    static_cast<unsigned>(last), static_cast<unsigned>(fallback));
    return fallback;
}

bool AreHeadphonesPluggedIn() {
    gamedata::ICabinetDevices* devices = gamedata::GetCabinetDevices();
    return devices && devices->AreHeadphonesPluggedIn();
}

}  // namespace

void PlayerSettings::ReadLoadReply(platform::PropertyNode reply) {
    const PlayerSettings defaults = DefaultSettings();
    reply.Read("hispeed", hiSpeed);
    reply.Read("lanespeed", laneSpeed);
    reply.Read("draw_adjust", drawAdjust);
    gaugeOption = ReadChoice(reply, "gauge_option", kLastGaugeOption, defaults.gaugeOption);
    arsOption = reply.Get<std::uint8_t>("ars_option");
    laneOption = ReadChoice(reply, "notes_option", LaneOption::SRandom, defaults.laneOption);
    earlyLateDisplay = ReadChoice(reply, "early_late_disp", kLastEarlyLateDisplay, defaults.earlyLateDisplay);
    effectColourLeft = ReadChoice(reply, "eff_c_left", kLastEffectColour, defaults.effectColourLeft);
    effectColourRight = ReadChoice(reply, "eff_c_right", kLastEffectColour, defaults.effectColourRight);
    // The load reply uses the names last_music_id and last_music_type, the save request music_id
    // and music_type. An id outside the table takes the default, which an event may have set.
    lastMusicId = reply.Get("last_music_id");
    if (!gamedata::IsTableMusicId(lastMusicId))
        lastMusicId = defaults.lastMusicId;
    lastMusicType = ReadChoice(reply, "last_music_type", gamedata::kChartCount - 1, defaults.lastMusicType);
    sortType = ReadChoice(reply, "sort_type", kLastSortType, defaults.sortType);
    narrowDown = reply.Get<std::uint8_t>("narrow_down");
    headphone = savedHeadphone = ReadChoice(reply, "headphone", kMaxHeadphoneVolume, defaults.headphone);
}

bool PlayerSettings::WriteSaveRequest(platform::PropertyNode request) {
    // A 0 with the jack pulled is not taken as the player's choice, so the earlier volume goes
    // back into the settings themselves before they are written.
    if (headphone == 0 && !AreHeadphonesPluggedIn())
        headphone = savedHeadphone;
    request.Put("hispeed", hiSpeed)
        .Put("lanespeed", laneSpeed)
        .Put<std::uint8_t>("gauge_option", gaugeOption)
        .Put<std::uint8_t>("ars_option", arsOption)
        .Put("notes_option", static_cast<std::uint8_t>(laneOption))
        .Put<std::uint8_t>("early_late_disp", earlyLateDisplay)
        .Put("draw_adjust", drawAdjust)
        .Put<std::uint8_t>("eff_c_left", effectColourLeft)
        .Put<std::uint8_t>("eff_c_right", effectColourRight)
        .Put("music_id", lastMusicId)
        .Put<std::uint8_t>("music_type", lastMusicType)
        .Put<std::uint8_t>("sort_type", sortType)
        .Put<std::uint8_t>("narrow_down", narrowDown)
        .Put("headphone", headphone);
    return true;
}

void PlayerSettings::KeepHeadphoneStep(std::uint8_t step) {
    headphone = step;
    if (AreHeadphonesPluggedIn())
        savedHeadphone = step;
}

void PlayerSettings::SetHeadphoneVolume(std::uint8_t volume) {
    const bool pluggedIn = AreHeadphonesPluggedIn();
    // The old volume must be kept before it is overwritten below. With 6 set and the jack pulled,
    // a call with 0 keeps 6 for later; a second call with 0 finds 0 already there and leaves the 6
    // alone.
    if (pluggedIn)
        savedHeadphone = volume;
    else if (headphone != 0)
        savedHeadphone = headphone;
    headphone = volume;

    // The output follows the jack's switch alone, so a recorder in the jack still hears the volume.
    gamedata::ICabinetDevices* devices = gamedata::GetCabinetDevices();
    if (!devices)
        return;
    const bool audible =
        devices->IsHeadphoneJackHeld() && volume >= kQuietestHeadphoneVolume && volume <= kMaxHeadphoneVolume;
    // An inaudible volume sets the output to step 1, not 0, while the settings still hold the
    // value passed in.
    devices->SetHeadphoneVolume(audible ? volume : kQuietestHeadphoneVolume);
}

void CPlayerSettingGameData::Reset() {
    current = loaded = DefaultSettings();
}

bool CPlayerSettingGameData::ReadLoadReply(platform::PropertyNode reply) {
    current.ReadLoadReply(reply);
    // Copied after the checks, so it holds the corrected values.
    loaded = current;
    return true;
}

bool CPlayerSettingGameData::WriteSaveRequest(platform::PropertyNode request) {
    return current.WriteSaveRequest(request);
}

namespace gamedata {

PlayerSettings& GetPlayerSettings() {
    return GameData<CPlayerSettingGameData>().current;
}

namespace {
bool g_headphoneWatch = true;
}  // namespace

void SetHeadphoneWatch(bool on) {
    g_headphoneWatch = on;
}

bool IsHeadphoneWatchOn() {
    return g_headphoneWatch;
}

}  // namespace gamedata
