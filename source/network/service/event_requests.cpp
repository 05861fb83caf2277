#include "network/service/event_requests.h"

#include "gamedata/events/xrg_campaign_data.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/node_reader.h"
#include "gamedata/player/player_info.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "network/service/event_replies.h"
#include "network/service/request_nodes.h"
#include "platform/text/characters.h"

namespace {

constexpr std::size_t kMixCodeBytes = 12;
constexpr std::size_t kMaxLinkIdBytes = 31;

void WritePlayedMusics(platform::PropertyNode request) {
    for (const StageRecord& stage : gamedata::GetStageResults().GetStages()) {
        request.Append("played_music/music")
            .Put("id@", std::to_string(stage.musicId))
            .Put("type@", std::to_string(stage.difficulty));
    }
}

void WriteWeeklyMusics(platform::PropertyNode request) {
    for (const gamedata::WeeklyMusicResult& week : gamedata::GetPlayerInfo().weeklyMusics) {
        if (week.playCount <= 0)
            continue;
        request.Append("weekly_music")
            .Put("week_id", week.weekId)
            .Put("music_id", week.musicId)
            .Put("music_type", week.musicType)
            .Put("exscore", week.exScore)
            .Put("play_cnt", week.playCount)
            .Put("hiscore_cnt", week.hiscoreCount);
    }
}

}  // namespace

bool COrbServGameSaveEvent::WriteNodes(platform::PropertyNode request) const {
    const network::EventSaveRecord& record = m_sent.fields;
    request.Put("locid", network::GetRegistrationText("location/id"))
        .Put("cardnumber", record.cardNumber)
        .Put("refid", m_sent.card.cardRefId)
        .Put("playid", record.playId)
        .Put("is_vorlix", record.paidWithVorlix)
        .Put("online_num", record.onlineCount)
        .Put("local_num", record.localCount)
        .Put("start_option", record.startOption)
        .Put("print_num", record.printCount)
        .Put("start_time", record.startTime)
        .Put("halgene_num", record.generatorCount);
    if (record.campaignCount > 0)
        request.Child("campaign").Put("id", record.campaignId).Put("cnt", record.campaignCount);
    for (const auto& [rankingId, value] : gamedata::GetPlayerInfo().rankingValues)
        request.Append("something").Put("ranking_id", rankingId).Put("value", value);
    WritePlayedMusics(request);
    GetXrgCampaignData().MarkRequested();
    network::GetEventReplies().weeklyMusic.MarkRequested();
    WriteWeeklyMusics(request);
    return true;
}

bool COrbServGameSaveEvent::ReadNodes(platform::PropertyNode answer) {
    ReadPbInfluxProgress(answer.Find("pb_influx"));
    ReadFactoryPointValues(answer);
    ReadTicketValues(answer);
    ReadRankingValues(answer);
    GetXrgCampaignData().ReadCampaign(answer);
    network::GetEventReplies().weeklyMusic.Read(answer);
    return true;
}

bool OrbinetSetRequestGameSaveEvent(const network::EventSaveRecord& record) {
    return network::GetServiceRequest<COrbServGameSaveEvent>().Enqueue(record);
}

template <network::ServiceMethod Method>
bool COrbServEnergyRequest<Method>::WriteNodes(platform::PropertyNode request) const {
    const auto& [card, fields] = this->m_sent;
    request.Put("refid", card.cardRefId).Put("id", fields.targetId).Put("energy", fields.energy);
    return true;
}

template <network::ServiceMethod Method>
bool COrbServEnergyRequest<Method>::ReadNodes(platform::PropertyNode answer) {
    this->m_received = {answer.Get<std::int8_t>("result"), answer.Get("after")};
    return true;
}

template class COrbServEnergyRequest<network::ServiceMethod::SavePrismBreak>;
template class COrbServEnergyRequest<network::ServiceMethod::SaveForumInflux>;

bool COrbServGameSaveCourse::WriteNodes(platform::PropertyNode request) const {
    const CourseRecord& record = m_sent.fields;
    gamedata::WriteCourseTotals(
        network::PutIfSet(request, "refid", m_sent.card.cardRefId).Put("play_id", record.playId), record);
    if (!network::PutLocationId(request))
        return false;
    gamedata::WriteCourseTracks(request, record);
    gamedata::WriteChampionshipId(request);
    return true;
}

bool OrbinetSetRequestGameSaveCourse(const CourseRecord& record) {
    return network::GetServiceRequest<COrbServGameSaveCourse>().Enqueue(record);
}

bool COrbServGameSaveMegamix::WriteNodes(platform::PropertyNode request) const {
    const MegamixRecord& record = m_sent.fields;
    network::PutIfSet(request, "refid", m_sent.card.cardRefId)
        .Put("megamix_id", record.megamix_id)
        .Put("play_id", record.play_id)
        .PutArray("music_id", record.music_id)
        .PutArray("music_type", record.music_type)
        .PutArray("score", record.score)
        .PutArray("star", record.star)
        .PutArray("gear_level", record.gear_level)
        .Put("result", record.result);
    return network::PutLocationId(request) && request.Put("etc", record.etc);
}

bool OrbinetSetRequestGameSaveMegamix(const MegamixRecord& record) {
    return network::GetServiceRequest<COrbServGameSaveMegamix>().Enqueue(record);
}

bool COrbServGameSaveAutomation::WriteNodes(platform::PropertyNode request) const {
    const network::GeneratedMixRecord& record = m_sent.fields;
    return network::PutLocationId(request.Put("ref_id", m_sent.card.cardRefId), "loc_id") &&
           request.Child("automation")
               .Put("mix_name", record.mixName)
               .Put("generate_param", record.generateParam)
               .Put("tag_bit", record.tagBits)
               .Put("jacket_id", record.jacketId)
               .Put("etc", "");
}

bool COrbServGameSaveAutomation::ReadNodes(platform::PropertyNode answer) {
    m_received.result = answer.Get("result");
    if (m_received.result == 0) {
        gamedata::GameData<CAutomationTrackGameData>().ReadTracks(answer);
        m_received.mixId = answer.Get("automation/mix_id");
    }
    return true;
}

bool OrbinetSetRequestGameSaveAutomation(const network::GeneratedMixRecord& record) {
    return network::GetServiceRequest<COrbServGameSaveAutomation>().Enqueue(record);
}

bool COrbServGameLoadAutomation::WriteNodes(platform::PropertyNode request) const {
    request.Put("ref_id", m_sent.card.cardRefId).Put("mix_code", m_sent.fields);
    return true;
}

bool COrbServGameLoadAutomation::ReadNodes(platform::PropertyNode answer) {
    m_received.result = answer.Get("result");
    if (m_received.result != 0)
        return true;
    if (gamedata::GameData<CAutomationTrackGameData>().ReadTracks(answer)) {
        m_received.mixId = answer.Get("automation/mix_id");
        gamedata::GameData<CAutomationRecordGameData>().ReadRecords(answer);
    } else {
        m_received.result = network::MixReply::kUnreadable;
    }
    return true;
}

bool OrbinetSetRequestGameLoadAutomation(std::string_view mixCode) {
    return network::GetServiceRequest<COrbServGameLoadAutomation>().Enqueue(
        std::string(platform::CutToBytes(mixCode, kMixCodeBytes)));
}

bool COrbServGameSaveRuvoLink::WriteNodes(platform::PropertyNode request) const {
    request.Child("ruvo_link").Put("ref_id", m_sent.card.cardRefId).Put("pin", m_sent.fields);
    return true;
}

bool COrbServGameSaveRuvoLink::ReadNodes(platform::PropertyNode answer) {
    m_received = gamedata::ReadStoredText(answer, "ruvo_link/link_id", kMaxLinkIdBytes);
    return true;
}

bool OrbinetSetRequestGameSaveRuvoLink(std::int32_t pin) {
    return network::GetServiceRequest<COrbServGameSaveRuvoLink>().Enqueue(pin);
}
