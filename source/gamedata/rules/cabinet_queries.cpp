/*
 * Answers questions about the cabinet from the service link, the network property, the settings
 * record, the boot environment and marker files. The answers differ in how long they hold: the
 * bootstrap test is settled on its first call, the version and the marker number go through a
 * DataTable, and the location id is kept in a cache. The network, matching, operation and printer
 * questions are asked anew on each call. Apart from these, ExpandValuePlaceholders fills values
 * into news texts.
 */
#include "gamedata/rules/cabinet_queries.h"

#include <algorithm>
#include <optional>
#include <string>

#include "gamedata/data_table.h"
#include "gamedata/registry.h"
#include "gamedata/service_link.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/ulm/net.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/files.h"
#include "platform/text/characters.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace {

constexpr std::string_view kRomVersionPath = "/001ROM.txt";
constexpr std::size_t kMaxRomVersionBytes = 15;
/// Only the first word is used, so a file of any size is read no further than this.
constexpr std::size_t kMaxRomVersionReadBytes = 65536;
constexpr int kLastAcMarker = 3;

constexpr std::string_view kPlaceholderOpening = "[val ";
constexpr std::size_t kMaxPlaceholderNameBytes = 62;
constexpr std::size_t kMaxNewsBytes = 1023;
constexpr struct { std::string_view name, value; } kPlaceholderValueTable[] = {{"VelmorCdCampaign", "300"}};

std::string_view GetPlaceholderValue(std::string_view name) {
    for (const auto& placeholder : kPlaceholderValueTable) {
        if (placeholder.name == name)
            return placeholder.value;
    }
    return {};
}

constexpr char kUnknownRomVersion[] = "-";

std::string ReadRomVersion() {
    const std::optional<std::string> file = zel::ReadFileStart(kRomVersionPath, kMaxRomVersionReadBytes);
    if (!file)
        return kUnknownRomVersion;
    const auto words = SplitSearchWords(*file);
    // The version goes into the cabinet's reports and onto the test mode's screen as it stands.
    const auto printable = [](unsigned char c) { return c > ' ' && c < 0x7F; };
    // One byte outside the visible ASCII range rejects the whole version, as does a file without
    // words. The test covers the full first word, before it is cut to 15 bytes.
    if (words.empty() || !std::ranges::all_of(words.front(), printable)) {
        zel_log_warning("CabinetRules",
                        "%.*s holds no version that can be read in its first %zu bytes; the version "
                        "reads \"%s\"",
                        static_cast<int>(kRomVersionPath.size()), kRomVersionPath.data(), kMaxRomVersionReadBytes,
                        kUnknownRomVersion);
        return kUnknownRomVersion;
    }
    // The word is plain ASCII by now, so the cut cannot split a character.
    return words.front().substr(0, kMaxRomVersionBytes);
}

// The lowest number wins when several markers exist. The path is relative, so the marker is looked
// for one level above the working directory.
int FindAcMarker() {
    for (int number = 1; number <= kLastAcMarker; ++number) {
        if (FileExists(FormatString("..\\ac%d", number)))
            return number;
    }
    return 0;
}

}  // namespace

gamedata::TestLocationKind GetTestLocationKind() {
    // The service's answer of this boot, asked again until it has one.
    static gamedata::DataCache<std::string> cache;
    std::string& locationId = *cache;
    if (const gamedata::IServiceLink* link = gamedata::GetServiceLink(); link && locationId.empty())
        locationId = link->ReadStatusText("location/id");
    // Without this return, an empty id would equal a test location setting that is left empty and
    // count as that location.
    if (locationId.empty())
        return gamedata::TestLocationKind::None;
    const CApplicationConfig& config = GetApplicationConfig();
    if (locationId == config.GetString("TEST_LOCATION_1"))
        return gamedata::TestLocationKind::First;
    return locationId == config.GetString("TEST_LOCATION_2") ? gamedata::TestLocationKind::Second
                                                             : gamedata::TestLocationKind::None;
}

bool HasNetworkProperty() {
    const std::optional<UlmNetProperty> property = ulm_net_property_get();
    return property && property->global.address != ZelAddress{} && property->global.port != 0;
}

bool IsMatchingEventEnabled() {
    // Tournament mode rules matching out whatever the service says. Otherwise the network property
    // decides which of the two switches counts.
    return gamedata::GetOperationMode() != gamedata::OperationMode::Tournament &&
           IsEventEnabled(HasNetworkProperty() ? EventSwitchId::MATCHING_MODE : EventSwitchId::MATCHING_MODE_FREE_IP);
}

bool IsNonStandardOperation() {
    return !gamedata::IsNormalOperation() || gamedata::GameData<CCabinetSettingGameData>().coin.freePlay;
}

bool IsLocalStrapBoot() {
    // A version that cannot be read becomes an empty string, which does not contain the word, so
    // the answer is then false for the rest of the run.
    static const bool localStrapBoot =
        zel_env_read_string("/env/boot/version").value_or("").find("localstrap") != std::string::npos;
    return localStrapBoot;
}

const std::string& GetRomVersionText() {
    static gamedata::DataTable<std::string> version(ReadRomVersion);
    return *version;
}

int GetAcMarkerNumber() {
    static gamedata::DataTable<int> number(FindAcMarker);
    return *number;
}

bool IsCardPrinterAvailable() {
    gamedata::ICabinetDevices* devices = gamedata::GetCabinetDevices();
    // The order matters: a printer that the settings rule out is not polled, and the null test
    // guards the poll.
    return GetEffectivePrinterUse(gamedata::GameData<CCabinetSettingGameData>().printer) && devices &&
           devices->PollPrinter();
}

// Each round copies the text before a placeholder, appends the value and drops both from the
// input, so an inserted value is not searched again: "Now [val VelmorCdCampaign] yen" becomes "Now
// 300 yen". At an opening without a closing bracket, or with a name over 62 bytes, the loop ends
// and the rest stays as it stands, later placeholders included.
std::string ExpandValuePlaceholders(std::string_view text) {
    std::string expanded;
    // Once 1023 bytes are gathered, the rest would be cut off anyway.
    while (expanded.size() < kMaxNewsBytes) {
        // In Shift-JIS the second byte of a character can equal "[" or "]", so a plain byte search
        // could match inside a character.
        const std::size_t opening = platform::FindSjis(text, kPlaceholderOpening);
        if (opening == std::string_view::npos)
            break;
        const std::size_t name = opening + kPlaceholderOpening.size();
        const std::size_t closing = platform::FindSjis(text, "]", name);
        if (closing == std::string_view::npos || closing - name > kMaxPlaceholderNameBytes)
            break;
        expanded.append(text.substr(0, opening)).append(GetPlaceholderValue(text.substr(name, closing - name)));
        text.remove_prefix(closing + 1);
    }
    return std::string(platform::CutToBytes(expanded.append(text), kMaxNewsBytes));
}
