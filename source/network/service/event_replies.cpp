#include "network/service/event_replies.h"

#include "gamedata/events/xrg_campaign_data.h"
#include "platform/property.h"

namespace {

EventReplies::Progress ReadProgress(PropertyNode progress) {
    EventReplies::Progress values;
    for (PropertyNode node : progress.Children())
        values[std::string(node.GetName())] = ReadNodeValueText(node);
    return values;
}

}  // namespace

void WeeklyMusicRanking::MarkRequested() {
    if (state == State::None)
        state = State::Requested;
}

void WeeklyMusicRanking::Read(PropertyNode reply) {
    entries.clear();
    state = state == State::Requested ? State::Filled : State::None;
    if (state != State::Filled)
        return;
    for (PropertyNode week : reply.All("weekly_music")) {
        entries.push_back({week.Get("week_id"), week.Get("music_id"), week.Get("music_type"),
                           week.Get<std::uint32_t>("exscore"), week.Get("rank")});
    }
}

EventReplies& GetEventReplies() {
    static EventReplies replies;
    return replies;
}

void ReadRankingValues(PropertyNode reply) {
    std::vector<RankingValue>& rankings = GetEventReplies().rankings;
    rankings.clear();
    // A value that is missing reads 0, whatever the record before held.
    for (PropertyNode node : reply.All("something")) {
        RankingValue ranking;
        node.Read("ranking_id", ranking.rankingId);
        node.Read("value", ranking.value);
        node.Read("rank", ranking.rank);
        rankings.push_back(ranking);
    }
}

void ReadTicketValues(PropertyNode reply) {
    GetEventReplies().currentTickets = reply.Get("ticket_get/current_ticket");
    GetEventReplies().addedTickets = reply.Get("ticket_get/add_ticket");
}

void ReadFactoryPointValues(PropertyNode reply) {
    const PropertyNode info = reply.Find("quill_factory/info");
    EventReplies& replies = GetEventReplies();
    replies.factoryPoints = info.Get("current_point");
    replies.factoryTickets = info.Get("current_ticket");
    replies.addedFactoryPoints = info.Get("add_point");
    replies.addedFactoryTickets = info.Get("add_ticket");
}

void ReadPbInfluxProgress(PropertyNode progress) {
    GetEventReplies().pbInflux = ReadProgress(progress);
}

void ReadPbcInfluxProgress(PropertyNode progress) {
    GetEventReplies().pbcInflux = ReadProgress(progress);
}
