#include "scene/card_entry/notice/notice_pages.h"

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "ui/news/news_list.h"

namespace {

/// The first number of the notices that card entry shows.
constexpr int kCardEntryNotice = 1;
constexpr int kMaxNotices = 20;

/// Who sees a notice: its second number.
enum class NoticeKind : int {
    OncePerPlayer = 0,
    JackpotCampaign = 1,  ///< While the jackpot campaign has prizes that the player has not won.
    FactoryPiece = 2,     ///< While the factory holds a piece of goods that the player does not own.
    Factory = 3,          ///< While the factory event runs and offers goods that the player does not own.
    OncePerPlayerLong = 4,
};

constexpr int kSeenNoticesType = 4;
constexpr int kSeenNoticesId = 6;
constexpr int kSeenLongNoticesType = 9;
constexpr int kFirstLongNoticePage = 1;
constexpr int kLastLongNoticePage = 255;

bool HasSeen(gamedata::ParamKey list, std::uint32_t id) {
    return gamedata::PlayerParamListContains(list, static_cast<std::int32_t>(id));
}

bool HasSeenLong(std::uint32_t id) {
    for (int page = kFirstLongNoticePage; page <= kLastLongNoticePage; ++page)
        if (HasSeen({kSeenLongNoticesType, page}, id))
            return true;
    return false;
}

/// Whether the player is to see the notice now, recording the ones that are shown once.
bool TakeNotice(const ExtendEntry& entry) {
    switch (static_cast<NoticeKind>(entry.param_num_2)) {
        case NoticeKind::OncePerPlayer:
            if (HasSeen(gamedata::ParamRecord::SeenNotices, entry.extend_id))
                return false;
            scene::RecordInParamLists(kSeenNoticesType, kSeenNoticesId, kSeenNoticesId,
                                      static_cast<std::int32_t>(entry.extend_id));
            return true;
        case NoticeKind::JackpotCampaign:
            return gamedata::GameData<CCommonGameData>().GetCampaignStock() >= 1 && IsJackpotCampaign7Unflagged();
        case NoticeKind::FactoryPiece: return HasUnownedFactoryStock();
        case NoticeKind::Factory: return IsEventEnabled(EventSwitchId::FACTORY) && HasUnownedFactoryGoods();
        case NoticeKind::OncePerPlayerLong:
            if (HasSeenLong(entry.extend_id))
                return false;
            scene::RecordInParamLists(kSeenLongNoticesType, kFirstLongNoticePage, kLastLongNoticePage,
                                      static_cast<std::int32_t>(entry.extend_id));
            return true;
        default: return false;
    }
}

}  // namespace

namespace scene {

bool RecordInParamLists(int type, int firstId, int lastId, std::int32_t value) {
    for (int id = firstId; id <= lastId; ++id)
        for (int index = 0; index < gamedata::kParamValueCount; ++index) {
            const gamedata::ParamIndex slot{{type, id}, index};
            if (gamedata::GetPlayerParam(slot) == 0) {
                gamedata::SetPlayerParam(slot, value);
                return true;
            }
        }
    return false;
}

void BuildCardEntryNotices(RecentInformationList& list) {
    if (gamedata::GetOperationMode() == gamedata::OperationMode::Tournament)
        return;
    for (int n = 0; n < kMaxNotices; ++n) {
        const ExtendEntry* entry = GetExtendEntry(kCardEntryNotice, n);
        if (!entry)
            return;
        if (TakeNotice(*entry))
            list.AddNews(entry->param_str_1, entry->param_str_2, static_cast<std::uint32_t>(entry->param_num_3),
                         entry->param_num_4);
    }
}

}  // namespace scene
