#include "network/service/event_replies.h"

#include "gamedata/events/xrg_campaign_data.h"
#include "platform/property.h"

namespace {

network::EventReplies::Progress ReadProgress(platform::PropertyNode progress) {
    network::EventReplies::Progress values;
    for (platform::PropertyNode node : progress.Children())
        values[std::string(node.GetName())] = ReadNodeValueText(node);
    return values;
}

}  // namespace

void WeeklyMusicRanking::MarkRequested() {
    if (state == State::None)
        state = State::Requested;
}

void WeeklyMusicRanking::Read(platform::PropertyNode reply) {
    entries.clear();
    state = state == State::Requested ? State::Filled : State::None;
    if (state != State::Filled)
        return;
    for (platform::PropertyNode week : reply.All("weekly_music")) {
        entries.push_back({week.Get("week_id"), week.Get("music_id"), week.Get("music_type"),
                           week.Get<std::uint32_t>("exscore"), week.Get("rank")});
    }
}

namespace network {

EventReplies& GetEventReplies() {
    static EventReplies replies;
    return replies;
}

}  // namespace network

void ReadRankingValues(platform::PropertyNode reply) {
    std::vector<network::RankingValue>& rankings = network::GetEventReplies().rankings;
    rankings.clear();
    // A value that is missing reads 0, whatever the record before held.
    for (platform::PropertyNode node : reply.All("something")) {
        network::RankingValue ranking;
        node.Read("ranking_id", ranking.rankingId);
        node.Read("value", ranking.value);
        node.Read("rank", ranking.rank);
        rankings.push_back(ranking);
    }
}

void ReadTicketValues(platform::PropertyNode reply) {
    network::GetEventReplies().currentTickets = reply.Get("ticket_get/current_ticket");
    network::GetEventReplies().addedTickets = reply.Get("ticket_get/add_ticket");
}

void ReadFactoryPointValues(platform::PropertyNode reply) {
    const platform::PropertyNode info = reply.Find("quill_factory/info");
    network::EventReplies& replies = network::GetEventReplies();
    replies.factoryPoints = info.Get("current_point");
    replies.factoryTickets = info.Get("current_ticket");
    replies.addedFactoryPoints = info.Get("add_point");
    replies.addedFactoryTickets = info.Get("add_ticket");
}

void ReadPbInfluxProgress(platform::PropertyNode progress) {
    network::GetEventReplies().pbInflux = ReadProgress(progress);
}

void ReadPbcInfluxProgress(platform::PropertyNode progress) {
    network::GetEventReplies().pbcInflux = ReadProgress(progress);
}
