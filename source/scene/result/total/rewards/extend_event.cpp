/*
 * Builds the campaign record in stages, each of which may return early with what is filled so far.
 * Type and kind are set before the checks that can reject the entry, while id, number, time and
 * text follow only after them. A record with a type but id 0 can thus be an entry that did not
 * apply.
 */
#include "scene/result/total/rewards/extend_event.h"

#include <algorithm>

#include "gamedata/player/player_info.h"
#include "gamedata/progress/bonus_expression.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/region.h"

namespace {

constexpr int kExtendTypeCampaign = 14;
constexpr int kJackpotCampaign = 7;
constexpr int kFramesPerSecond = 60;
constexpr std::size_t kMostTextBytes = 1023;

/// A stocked jackpot that the player has not won yet.
bool IsJackpotOpen() {
    const auto& stocks = gamedata::GameData<CCommonGameData>().campaignStock;
    const auto stock = std::ranges::find(stocks, kJackpotCampaign, &gamedata::CampaignStock::campaign_id);
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    // Besides stock, this needs a card and a campaign id that is not yet in the player's list.
    return stock != stocks.end() && stock->stock_num >= 1 && player.hasCard &&
           std::ranges::find(player.jackpotCampaigns, kJackpotCampaign) == player.jackpotCampaigns.end();
}

}  // namespace

namespace scene {

std::string InsertExtendEventNumber(std::string_view text, int number) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound check lets a lone '%' at the end be copied. "Get %d!" with 50 becomes "Get
        // 50!"; the extra step of i skips the 'd'.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
            result += std::to_string(number);
            ++i;
        } else {
            result += text[i];
        }
    }
    if (result.size() > kMostTextBytes)
        result.resize(kMostTextBytes);
    return result;
}

ExtendEventRecord ReadExtendEventRecord() {
    ExtendEventRecord record;
    const auto entries = gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeCampaign);
    if (entries.empty())
        return record;
    const ExtendEntry& entry = entries.front();
    record.type = entry.param_num_2;
    if (record.type == 0)
        return record;
    record.kind = entry.param_num_3;
    // Rejects values outside the enum before the cast below; the odd kind itself stays in the
    // record.
    if (record.kind < 0 || record.kind > static_cast<int>(ExtendEventRecord::Kind::TextWithNumber))
        return record;
    // Only an entry with 1 in this field depends on the jackpot; others apply regardless of stock
    // and card.
    if (entry.param_num_5 == 1 && !IsJackpotOpen())
        return record;
    record.id = entry.extend_id;
    record.number = EvaluateBonusExpression(entry.param_str_1);
    // Converts seconds to frames: 5 becomes 300.
    record.time = entry.param_num_4 * kFramesPerSecond;
    const std::string& text = platform::IsJapanRegion() ? entry.param_str_2 : entry.param_str_3;
    switch (static_cast<ExtendEventRecord::Kind>(record.kind)) {
        // Only the kind with a number sets shownNumber from it; here it stays 0 although number is
        // filled.
        case ExtendEventRecord::Kind::Text: record.text = text.substr(0, kMostTextBytes); break;
        case ExtendEventRecord::Kind::TextWithNumber:
            record.text = InsertExtendEventNumber(text, record.number);
            record.shownNumber = record.number;
            break;
        case ExtendEventRecord::Kind::Silent: record.shownNumber = 0; break;
    }
    return record;
}

}  // namespace scene
