/*
 * Carries matching, lounge, purchase, print and campaign data to the service and back. A setter
 * enqueues its fields on the request object of its type; WriteNodes builds the request's nodes
 * from `m_sent`, and ReadNodes turns the answer into `m_received`. The two print requests keep no
 * reply of their own but pass the nodes to the registered print source. Lists in replies are cut
 * to a fixed maximum, while a purchase that is too long is refused before it is queued.
 */
#include "network/service/trade_requests.h"

#include <algorithm>
#include <span>

#include "gamedata/credit_state.h"
#include "gamedata/node_reader.h"
#include "gamedata/report_sources.h"
#include "gamedata/rules/cabinet_queries.h"
#include "host/ulm/card_manager.h"
#include "network/service/request_nodes.h"

namespace {

/// The first `most` nodes of a reply, however many it holds.
std::span<const platform::PropertyNode> FirstOf(const std::vector<platform::PropertyNode>& nodes, std::size_t most) {
    // The minimum is needed because first() must not be asked for more than the span holds: with a
    // limit of 16, 20 nodes give 16 and 3 give 3. The span only points into the vector, so callers
    // keep the vector in a named local while they loop.
    return std::span(nodes).first(std::min(nodes.size(), most));
}

// Adapts the entry start and entry end requests to the interface of the network system. It has no
// state of its own: each answer is read afresh from the start request, so it describes whatever
// that request holds at the moment.
class MatchingService final : public network::IMatchingService {
    bool StartEntry(const network::MatchEntry& entry) override {
        return network::GetServiceRequest<COrbServGameEntryStart>().Enqueue(entry);
    }

    network::MatchAnswer GetAnswer() const override {
        const auto& entry = network::GetServiceRequest<COrbServGameEntryStart>();
        if (entry.HasSucceeded())
            return {network::MatchAnswer::Status::Done, entry.reply.entryId, entry.reply.entries};
        // Whatever has neither succeeded nor is pending counts as Failed, with entry id 0 and no
        // hosts.
        return {
            entry.IsPending() ? network::MatchAnswer::Status::Running : network::MatchAnswer::Status::Failed, 0, {}};
    }

    void EndEntry(std::uint32_t entryId) override {
        network::GetServiceRequest<COrbServGameEntryEnd>().Enqueue(entryId);
    }
    bool IsMatchingEnabled() const override { return IsMatchingEventEnabled(); }
};

// Collects one field of every item, in item order. Columns made from the same record therefore
// have equal lengths, and one index means the same item in each: items with type 1, id 7 and type
// 2, id 9 give {1, 2} for type and {7, 9} for id.
std::vector<std::uint32_t> GetColumn(const PurchaseRecord& record, std::uint32_t PurchaseRecord::Item::*field) {
    std::vector<std::uint32_t> column;
    for (const PurchaseRecord::Item& item : record.items)
        column.push_back(item.*field);
    return column;
}

}  // namespace

bool COrbServGameEntryStart::WriteNodes(platform::PropertyNode request) const {
    const network::MatchEntry& entry = m_sent.fields;
    request.Put("c_ver", entry.c_ver)
        .Put("p_num", entry.p_num)
        .Put("p_rest", entry.p_rest)
        .Put("filter", entry.filter)
        .Put("mid", entry.mid)
        .Put("sec", entry.sec)
        .Put("port", entry.port)
        .PutAddress("gip", entry.gip)
        .PutAddress("lip", entry.lip)
        .Put("claim", entry.claim)
        .Put("entry_id", entry.entry_id);
    return true;
}

bool COrbServGameEntryStart::ReadNodes(platform::PropertyNode answer) {
    answer.Read("entry_id", m_received.entryId);
    const std::vector<platform::PropertyNode> entries = answer.All("entry");
    for (platform::PropertyNode entry : FirstOf(entries, network::EntryStartReply::kMaxEntries)) {
        network::MatchAnswer::Host& host = m_received.entries.emplace_back();
        entry.Read("port", host.port);
        entry.ReadAddress("gip", host.gip);
        entry.ReadAddress("lip", host.lip);
    }
    return true;
}

bool COrbServGameEntryEnd::WriteNodes(platform::PropertyNode request) const {
    request.Put("eid", m_sent.fields);
    return true;
}

namespace network {

std::unique_ptr<IMatchingService> MakeMatchingService() {
    return std::make_unique<MatchingService>();
}

}  // namespace network

bool COrbServGameLounge::WriteNodes(platform::PropertyNode request) const {
    request.Put("filter", m_sent.fields);
    return true;
}

bool COrbServGameLounge::ReadNodes(platform::PropertyNode answer) {
    answer.Read("interval", m_received.interval);
    const std::vector<platform::PropertyNode> waiting = answer.All("wait");
    // Repeated ids are kept, so two entries that wait for music 5 give 5 twice, and the number of
    // times an id occurs is the number of entries waiting for it.
    for (platform::PropertyNode entry : FirstOf(waiting, network::LoungeReply::kMaxMusics))
        m_received.musicIds.push_back(entry.Get<std::uint32_t>("m_id"));
    return true;
}

bool OrbinetSetRequestGameLounge(std::uint8_t filter) {
    return network::GetServiceRequest<COrbServGameLounge>().Enqueue(filter);
}

bool COrbServGameBuy::WriteNodes(platform::PropertyNode request) const {
    using Item = PurchaseRecord::Item;
    const PurchaseRecord& record = m_sent.fields;
    // The items travel as four parallel arrays, not as one node each, so all four must be built
    // from the same unchanged record.
    request.Put("refid", m_sent.card.cardRefId)
        .Put("catalog_type", record.catalogType)
        .Put("catalog_id", record.catalogId)
        .Put("earned_gamecoin_packet", record.earnedPackets)
        .Put("earned_gamecoin_block", record.earnedBlocks)
        .Put("currency_type", record.currencyType)
        .PutArray("item/item_type", GetColumn(record, &Item::type))
        .PutArray("item/item_id", GetColumn(record, &Item::id))
        .PutArray("item/param", GetColumn(record, &Item::param))
        .PutArray("item/price", GetColumn(record, &Item::price));
    return true;
}

bool COrbServGameBuy::ReadNodes(platform::PropertyNode answer) {
    m_received.result = answer.Get<std::int8_t>("result");
    // Both balances must be read for the reply to count. If the packets fail, the blocks are not
    // tried, though the result above has already been stored.
    return answer.Read("gamecoin_packet", m_received.packets) && answer.Read("gamecoin_block", m_received.blocks);
}

// Accepts up to 1024 items. A longer record is refused whole, as a shortened one would be a
// different purchase; the status is set to Failed as well, so that code which watches the request
// and not the return value sees the refusal too.
bool OrbinetSetRequestGameBuy(const PurchaseRecord& record) {
    auto& buy = network::GetServiceRequest<COrbServGameBuy>();
    if (record.items.size() <= PurchaseRecord::kMaxItems)
        return buy.Enqueue(record);
    buy.SetStatus(gamedata::ServiceRequestStatus::Failed);
    return false;
}

bool COrbServGameSaveHalgene::WriteNodes(platform::PropertyNode request) const {
    const network::GeneratorRecord& record = m_sent.fields;
    network::PutIfSet(request, "refid", m_sent.card.cardRefId)
        .Put("halgene_id", record.halgeneId)
        .Put("play_id", record.playId)
        .Put("consume_type", record.consumeType)
        .Put("price", record.price)
        .Put("use_ticket", record.useTicket)
        .Child("item/info")
        .Put("id", record.itemId)
        .Put("type", record.itemType)
        .Put("param", record.itemParam);
    // The chain above ends inside "item/info", so the location id is put through `request` to land
    // at the top level.
    return network::PutLocationId(request);
}

bool COrbServGameSaveHalgene::ReadNodes(platform::PropertyNode answer) {
    // Filled by position, so the values must keep the order of HalgeneReply's fields: result,
    // ticketCount, limitDate.
    m_received = {answer.Get("result"), gamedata::ReadServiceCount(answer, "ticket_num", "qm6_save_halgene"),
                  gamedata::ReadServiceTime(answer, "limit_date")};
    return true;
}

bool OrbinetSetRequestGameSaveHalgene(const network::GeneratorRecord& record) {
    return network::GetServiceRequest<COrbServGameSaveHalgene>().Enqueue(record);
}

bool COrbServGamePrint::WriteNodes(platform::PropertyNode request) const {
    // The play id is the one current when the nodes are written, not when the request was queued.
    // Without a location id the method gives up here, before the print source is asked for
    // anything.
    if (!network::PutLocationId(
            network::PutIfSet(request.Put("play_id", CurrentPlayId()), "refid", m_sent.card.cardRefId)))
        return false;
    // The source may be null; the request then carries just the ids.
    if (const gamedata::IPrintReportSource* prints = gamedata::GetReportSources().prints)
        prints->WritePrintRequest(request);
    return true;
}

bool COrbServGamePrint::ReadNodes(platform::PropertyNode answer) {
    // Without a source the answer is dropped but still counts as read.
    if (gamedata::IPrintReportSource* prints = gamedata::GetReportSources().prints)
        prints->ReadPrintReply(answer);
    return true;
}

bool OrbinetSetRequestGamePrint() {
    return network::GetServiceRequest<COrbServGamePrint>().Enqueue();
}

bool COrbServGamePrintHistory::WriteNodes(platform::PropertyNode request) const {
    // The reference id comes from the request's own field, fixed when it was queued, whereas the
    // print request above takes it from `m_sent.card`.
    return network::PutLocationId(network::PutIfSet(request, "refid", m_sent.fields));
}

bool COrbServGamePrintHistory::ReadNodes(platform::PropertyNode answer) {
    if (gamedata::IPrintReportSource* prints = gamedata::GetReportSources().prints)
        prints->ReadPrintHistory(answer);
    return true;
}

bool OrbinetSetRequestGamePrintHistory() {
    return network::GetServiceRequest<COrbServGamePrintHistory>().Enqueue(ulm_cardmng_get_refid());
}

bool COrbServGameSaveCampaign::WriteNodes(platform::PropertyNode request) const {
    const network::CampaignRecord& record = m_sent.fields;
    // Kept in a local so that every goods entry below is appended under the same "quill_factory"
    // node.
    const platform::PropertyNode factory =
        request.Put("locid", network::GetRegistrationText("location/id")).Child("quill_factory");
    for (const auto& [factoryId, goodsId, count] : record.goods) {
        // A 0 in any of the three marks an unused slot: factory 3, goods 120, count 0 is skipped,
        // while the same goods with count 2 are sent.
        if (factoryId != 0 && goodsId != 0 && count != 0)
            factory.Append("info").Put("factory_id", factoryId).Put("goods_id", goodsId).Put("num", count);
    }
    request.Child("lumenfair2018")
        .Put("id", record.id)
        .Put("before", record.before)
        .Put("after", record.after)
        .Put("num", record.num);
    return true;
}

bool COrbServGameSaveCampaign::ReadNodes(platform::PropertyNode answer) {
    // The result is the whole reply, so an answer from which it cannot be read fails.
    return answer.Read("result", m_received);
}

bool OrbinetSetRequestGameSaveCampaign(const network::CampaignRecord& record) {
    return network::GetServiceRequest<COrbServGameSaveCampaign>().Enqueue(record);
}
