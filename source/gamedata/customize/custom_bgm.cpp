#include "gamedata/customize/custom_bgm.h"

#include <array>
#include <cmath>

#include "gamedata/player/player_params.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/log.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/custom_bgm.xml";
/// The entry after this one is the seasonal piece, which cannot be chosen.
constexpr int kLastChoice = 80;

std::array<CustomBgmEntry, gamedata::kCustomBgmCount> g_customBgmTable;

bool IsTableNumber(int number) {
    return number > gamedata::kDefaultCustomBgm && number < gamedata::kCustomBgmCount;
}

/// The menu counts the piece's beats in milliseconds worked out from its tempo. One that is no number would count
/// them by no number at all, so it is the default's.
float ReadTempo(platform::PropertyNode piece, int id) {
    const float bpm = piece.Get("bpm@", CustomBgmEntry{}.bpm);
    if (!std::isnan(bpm))
        return bpm;
    zel_log_warning("gamedata", "%s: piece %d has a tempo that is no number; its beats are counted at %g",
                    kTablePath.data(), id, static_cast<double>(CustomBgmEntry{}.bpm));
    return CustomBgmEntry{}.bpm;
}

}  // namespace

namespace gamedata {

void LoadCustomBgmTable() {
    g_customBgmTable = {};
    const auto tree = CZelProperty::Load(kTablePath);
    for (platform::PropertyNode node : tree.All("custom_bgm/piece")) {
        if (const int id = node.Get("id@"); IsTableNumber(id))
            g_customBgmTable[id] = {id, node.GetText("file@"), ReadTempo(node, id), node.Get("music@", kNoMusic)};
    }
}

}  // namespace gamedata

const CustomBgmEntry& GetCustomBgmEntry(int number) {
    return g_customBgmTable[IsTableNumber(number) ? number : gamedata::kDefaultCustomBgm];
}

int GetSelectedCustomBgm() {
    const int choice = gamedata::GetPlayerParam(gamedata::Param::CustomBgm);
    if (choice < 0 || choice > kLastChoice)
        return gamedata::kDefaultCustomBgm;
    const int id = GetCustomBgmEntry(choice).id;
    const bool disabled =
        gamedata::IsDisabledByEvent(EventSwitchId::CUSTOMBGM_DISABLE, EventSwitchId::CUSTOMBGM_IGNORE_DISABLE, id);
    return disabled ? gamedata::kDefaultCustomBgm : choice;
}
