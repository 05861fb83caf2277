#include "network/service/player_requests.h"

#include <utility>

#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/battle/story_game_data.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/prism_break_game_data.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/report_sources.h"
#include "gamedata/service/link_records.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/ulm/card_manager.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "network/service/event_replies.h"
#include "network/service/request_nodes.h"
#include "platform/text/characters.h"

namespace {

constexpr std::size_t kCardIdBytes = 16;

std::string Masked(const std::string& secret) {
    return std::string(secret.size(), '*');
}

void ReadProfileRecords(platform::PropertyNode reply) {
    network::FreshGameData<CPlayerSettingGameData>().ReadLoadReply(reply);
    network::FreshGameData<CPlayerItemGameData>().ReadLoadReply(reply);
    network::FreshGameData<CCreatorItemGameData>().ReadCreatorItems(reply);
    auto& skills = network::FreshGameData<SkillAnalyzerGameData>();
    skills.CommitAll();
    skills.ReadLoadReply(reply);
    network::FreshGameData<CStoryGameData>().ReadLoadReply(reply);
    gamedata::GameData<CPlayerParamGameData>().ReadLoadReply(reply);
    gamedata::GameData<CAutomationTrackGameData>().ReadTracks(reply);

    auto& forum = network::FreshGameData<CForumInfluxGameData>();
    if (gamedata::GetOperationMode() != gamedata::OperationMode::Tournament)
        forum.ReadForumInflux(reply);
    network::FreshGameData<CPrismBreakGameData>().ReadLoadReply(reply);
    network::FreshGameData<CBattleMemberGameData>().BuildMembers();
    ReadPbcInfluxProgress(reply.Find("pbc_influx"));
    ReadPbInfluxProgress(reply.Find("pb_influx"));
}

}  // namespace

bool COrbServGameNew::WriteNodes(platform::PropertyNode request) const {
    request.Put("dataid", m_sent.card.cardDataId)
        .Put("refid", m_sent.card.cardRefId)
        .Put("cardno", platform::CutToBytes(m_sent.fields.cardId, kCardIdBytes))
        .Put("name", platform::CutToBytes(m_sent.fields.name, PlayerInfo::kMaxNameBytes));
    return network::PutLocationId(request);
}

bool OrbinetSetRequestGameNew(std::string_view name) {
    return network::GetServiceRequest<COrbServGameNew>().Enqueue({IOUtility::GetCardId(), std::string(name)});
}

bool COrbServGameLoad::WriteNodes(platform::PropertyNode request) const {
    // The service has the two names the other way round.
    request.Put("dataid", m_sent.card.cardDataId)
        .Put("cardid", m_sent.fields.cardNumber)
        .Put("refid", m_sent.card.cardRefId)
        .Put("cardno", m_sent.fields.cardId);
    return network::PutLocationId(request);
}

bool COrbServGameLoad::ReadNodes(platform::PropertyNode reply) {
    gamedata::GetCreditState().playId = reply.Get<std::uint32_t>("play_id");
    network::FreshGameData<CPlayerInfoGameData>().ReadLoadReply(reply);
    if (gamedata::GetPlayerInfo().result == gamedata::ProfileResult::Existing)
        ReadProfileRecords(reply);
    return true;
}

bool OrbinetSetRequestGameLoad(std::string_view cardNumber, std::string_view cardId) {
    network::CardIdentity& card = network::GetCardIdentity();
    const network::CardIdentity earlier = std::exchange(card, {ulm_cardmng_get_dataid(), ulm_cardmng_get_refid()});
    if (!network::GetServiceRequest<COrbServGameLoad>().Enqueue({std::string(cardNumber), std::string(cardId)})) {
        card = earlier;
        return false;
    }
    zel_log_info("APP", "dataid = %s", Masked(card.cardDataId).c_str());
    zel_log_info("APP", " refid = %s", Masked(card.cardRefId).c_str());
    return true;
}

bool COrbServGameLoadMusic::WriteNodes(platform::PropertyNode request) const {
    network::PutIfSet(request, "refid", m_sent.card.cardRefId);
    return true;
}

bool COrbServGameLoadMusic::ReadNodes(platform::PropertyNode reply) {
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    records.ResetWithoutWaiting();
    records.ReadLoadMusicReply(reply);
    network::FreshGameData<CAutomationRecordGameData>().ReadRecords(reply);
    return true;
}

bool OrbinetSetRequestGameMusicDataLoad() {
    return network::GetServiceRequest<COrbServGameLoadMusic>().Enqueue();
}

bool COrbServGameLoadRival::WriteNodes(platform::PropertyNode request) const {
    network::PutIfSet(request, "refid", m_sent.card.cardRefId);
    return true;
}

bool COrbServGameLoadRival::ReadNodes(platform::PropertyNode reply) {
    network::FreshGameData<CRivalGameData>().ReadLoadRivalReply(reply);
    return true;
}

bool OrbinetSetRequestGameRivalDataLoad() {
    return network::GetServiceRequest<COrbServGameLoadRival>().Enqueue();
}

bool COrbServGameSave::WriteNodes(platform::PropertyNode request) const {
    if (!gamedata::GetPlayerInfo().hasCard)
        return false;
    if (!network::PutLocationId(request.Put("play_id", CurrentPlayId()).Put("refid", m_sent.card.cardRefId)))
        return false;
    gamedata::GameData<CPlayerInfoGameData>().WriteSaveRequest(request);
    gamedata::GameData<CPlayerSettingGameData>().WriteSaveRequest(request);
    gamedata::GetPlayerItems().WriteSaveRequest(request);

    // A track that no music save has carried still has to reach the statistics, which are among the parameters.
    const auto tracks = CZelProperty::Create();
    gamedata::GetStageResults().WriteSaveRequest(tracks);
    gamedata::GameData<CPlayerParamGameData>().WriteSaveRequest(request);
    request.AppendCopy(tracks);
    gamedata::GameData<SkillAnalyzerGameData>().WriteSaveRequest(request);

    const std::vector<int> cards = gamedata::GetUnprintedCardIds();
    const platform::PropertyNode print = request.Child("print").Put("count", static_cast<std::int32_t>(cards.size()));
    for (const int card : cards)
        print.Append("info").Put("id", card);
    request.Put("start_option", static_cast<std::int8_t>(StartTypeToServiceCode(CurrentStartType())));
    return true;
}

bool OrbinetSetRequestGameSave() {
    return network::GetServiceRequest<COrbServGameSave>().Enqueue();
}

bool COrbServGameSaveMusic::WriteNodes(platform::PropertyNode request) const {
    network::PutIfSet(request, "refid", m_sent.card.cardRefId);
    network::PutIfSet(request, "dataid", m_sent.card.cardDataId);
    return network::PutLocationId(request) && gamedata::GetStageResults().WriteSaveRequest(request);
}

bool OrbinetSetRequestGameSaveMusic() {
    return network::GetServiceRequest<COrbServGameSaveMusic>().Enqueue();
}

bool COrbServGameFrozen::WriteNodes(platform::PropertyNode request) const {
    request.Put("refid", m_sent.card.cardRefId).Put("sec", m_sent.fields);
    return true;
}

bool COrbServGameFrozen::ReadNodes(platform::PropertyNode answer) {
    answer.Read("result", m_received.result);
    return true;
}

bool OrbinetSetRequestGameFrozen(std::uint32_t seconds) {
    auto& frozen = network::GetServiceRequest<COrbServGameFrozen>();
    if (!network::GetCardIdentity().cardRefId.empty())
        return frozen.Enqueue(seconds);
    frozen.SetStatus(gamedata::ServiceRequestStatus::Failed);
    return false;
}

bool COrbServGamePlayStart::WriteNodes(platform::PropertyNode) const {
    return true;
}

bool COrbServGamePlayStart::ReadNodes(platform::PropertyNode reply) {
    return reply.Read("play_id", gamedata::GetCreditState().playId);
}

bool COrbServGamePlayEnd::WriteNodes(platform::PropertyNode request) const {
    const PlayEndRecord& record = m_sent.fields;
    network::PutIfSet(request, "refid", m_sent.card.cardRefId)
        .Put("play_id", record.playId)
        .Put("start_type", record.startType)
        .Put("mode", record.mode)
        .Put("track_num", record.trackCount)
        .Put("s_coin", record.coinAmount)
        .Put("s_vorlix", record.vorlixAmount)
        .Put("print_card", record.printedCards)
        .Put("print_result", record.printedResults)
        .Put("halgene_cnt", record.generatorItems)
        .Put("blaster_num", record.surgingStages)
        .Put("today_cnt", record.todayCount)
        .Put("play_chain", record.playChain)
        .Put("week_play_cnt", record.weekPlayCount)
        .Put("week_chain", record.weekChain);
    return network::PutLocationId(request) && request.Put("drop_frame", record.dropFrame)
                                                  .Put("drop_frame_max", record.dropFrameMax)
                                                  .Put("drop_count", record.dropCount)
                                                  .Put("etc", record.etc);
}

bool OrbinetSetRequestGamePlayEnd(const PlayEndRecord& record) {
    return network::GetServiceRequest<COrbServGamePlayEnd>().Enqueue(record);
}
