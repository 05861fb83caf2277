/*
 * Holds helpers for campaign pages: starting and polling two server requests, and formatting a
 * card number and a time. A caller starts a request with RequestCampaignData or SendCampaignSave
 * and then asks the matching poll function again until the answer is no longer Waiting.
 */
#include "scene/test_menu/campaign_page_parts.h"

#include <ctime>

#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "network/service/server_data_updater.h"
#include "network/service/trade_requests.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "scene/test_menu/test_menu_base.h"

namespace test_menu {
namespace {

constexpr std::size_t kGroupLength = 4;
constexpr std::size_t kGroups = 4;

}  // namespace

void RequestCampaignData() {
    CServerDataUpdater::GetInstance().RequestUpdate();
}

CampaignPoll PollCampaignData() {
    if (!CServerDataUpdater::GetInstance().IsUpdateDone())
        return CampaignPoll::Waiting;
    return gamedata::GameData<CCommonGameData>().HasRequestSucceeded() ? CampaignPoll::Done : CampaignPoll::Failed;
}

bool SendCampaignSave(const network::CampaignRecord& record) {
    return OrbinetSetRequestGameSaveCampaign(record);
}

CampaignPoll PollCampaignSave() {
    const auto& request = network::GetServiceRequest<COrbServGameSaveCampaign>();
    if (request.IsPending())
        return CampaignPoll::Waiting;
    // A request that went through is not enough: the reply must also be 0, or the save counts as
    // failed.
    return request.HasSucceeded() && request.reply == 0 ? CampaignPoll::Done : CampaignPoll::Failed;
}

void DrawCampaignProgress(std::uint32_t frames) {
    DrawProgressText(frames, "通信中"_sjis);
}

// Gives 19 characters for any input: "1234567890" becomes "1234 5678   90     ", and what follows
// the sixteenth character is dropped.
std::string GroupCardNumber(const std::string& number) {
    std::string grouped;
    for (std::size_t group = 0; group < kGroups; ++group) {
        if (group > 0)
            grouped += ' ';
        const std::size_t start = group * kGroupLength;
        // substr throws when its start lies beyond the end, so a missing group is taken as empty.
        const std::string part = start < number.size() ? number.substr(start, kGroupLength) : std::string();
        // A group short of four characters stands at its right end, as a printed field four wide.
        grouped.append(kGroupLength - part.size(), ' ');
        grouped += part;
    }
    return grouped;
}

std::string FormatCampaignTime(std::uint32_t seconds) {
    constexpr int kYearBase = 1900;
    const std::time_t time = seconds;
    std::tm local{};
    // Applies no time zone; 0 seconds give "1970/01/01 00:00:00".
    gmtime_r(&time, &local);
    return FormatString("%4d/%02d/%02d %02d:%02d:%02d", local.tm_year + kYearBase, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace test_menu
