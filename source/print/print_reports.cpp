// What the print queue tells the service, and what it takes from the replies.

#include <algorithm>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "network/service/trade_requests.h"
#include "platform/property.h"
#include "print/real_generator_game_data.h"

namespace {

constexpr char kJobNode[] = "zedizoz_card";

// Gives 0 when the catalogue does not know the generator, which is also what a job without one
// sends. ReadPrintReply skips ticket 0 in turn.
int GetTicketId(int generatorId) {
    const GeneratorTypeInfo* generator = gamedata::GameData<CGeneratorTypeInfoData>().Find(generatorId);
    return generator ? static_cast<int>(generator->ticketItem) : 0;
}

// Reads job.card without a test, so the caller must pass only jobs that are not empty.
void WriteJob(platform::PropertyNode node, int index, const PrintJob& job) {
    node = node.Put("index", index)
               .Put("print_id", job.printId)
               .Put("card_id", job.card->id)
               .Put("status", static_cast<std::int32_t>(job.state))
               .Put("generator_id", job.generatorId)
               .Put("ticket_id", GetTicketId(job.generatorId))
               .Put("reprint_parent_id", job.reprintParentId)
               .Put("reprint_no", job.reprintNumber)
               .Put("generator_power", job.generatorPower);
    print::PutServiceOptions(node, job.options)
        .Put("oc_type", job.output.mode)
        .Put("oc_param", static_cast<std::int32_t>(job.output.factor))
        .OrThrow(kJobNode);
}

/// The service has booked the print, so its figure needs no saving.
void TakeBalance(gamedata::ItemType type, int id, int value) {
    // The state is only raised to Opened, never lowered. Both param and loadedParam take the
    // figure, so the item shows no difference left to save.
    if (PlayerItem* item = gamedata::GetPlayerItems().FindItem(type, static_cast<std::uint32_t>(id))) {
        item->state = std::max(item->state, gamedata::ItemState::Opened);
        item->param = item->loadedParam = static_cast<std::uint32_t>(value);
        item->changed = false;
    }
}

}  // namespace

// A pending request that has not yet been written will carry the change itself. One already
// written will not, so another is owed, and Update calls here each frame until it can go out. Both
// flags are cleared before the request is made, so that a write during that call still counts.
void CRealGeneratorGameData::NotifyService() {
    if (network::GetServiceRequest<COrbServGamePrint>().IsPending()) {
        m_requestOwed = m_requestWritten;
        return;
    }
    m_requestOwed = false;
    m_requestWritten = false;
    OrbinetSetRequestGamePrint();
}

std::vector<int> CRealGeneratorGameData::GetUnprintedCardIds() const {
    std::vector<int> cards;
    for (const PrintJob& job : m_jobs) {
        // A failed card counts as unprinted, a cancelled one does not. Two jobs for the same card
        // give its id twice.
        if (job.IsInProgress() || job.state == print::PrintState::Failed)
            cards.push_back(job.card->id);
    }
    return cards;
}

// Marks the moment from which a change of state needs a further request, hence the mutable flag in
// a const method.
void CRealGeneratorGameData::WritePrintRequest(platform::PropertyNode request) const {
    m_requestWritten = true;
    // The index is the slot number, by which the reply finds the job again. Empty slots leave
    // gaps: with slots 0 and 2 in use, 0 and 2 are sent.
    for (int index = 0; index < kJobCount; ++index) {
        if (m_jobs[index].state != print::PrintState::Empty)
            WriteJob(request.Append(kJobNode), index, m_jobs[index]);
    }
}

void CRealGeneratorGameData::ReadPrintReply(platform::PropertyNode reply) {
    for (const platform::PropertyNode node : reply.All(kJobNode)) {
        const int index = node.Require("index");
        const int printId = node.Require("print_id");
        // The range is tested before the array is read. A slot that was emptied while the request
        // was under way is passed over.
        if (index < 0 || index >= kJobCount || m_jobs[index].state == print::PrintState::Empty)
            continue;
        m_jobs[index].printId = printId;
        // Otherwise a job could be released before the service has heard of its last state.
        if (!m_requestOwed)
            m_jobs[index].settledState = m_jobs[index].state;
    }
    for (const platform::PropertyNode node : reply.All("after_ticket")) {
        const int ticket = node.Require("ticket_id");
        const int count = node.Require("param");
        if (ticket != 0)
            TakeBalance(gamedata::ItemType::Ticket, ticket, count);
    }
    for (const platform::PropertyNode node : reply.All("after_power"))
        TakeBalance(gamedata::ItemType::GeneratorCounter, node.Require("generator_id"), node.Require("param"));
}

void CRealGeneratorGameData::ReadPrintHistory(platform::PropertyNode reply) {
    // Emptied first, so nothing of an earlier reply stays in the list.
    ClearServiceHistory();
    serviceHistory.ReadReply(reply);
}

void CRealGeneratorGameData::ClearServiceHistory() {
    serviceHistory = {.capacity = PrintHistoryList::kServiceCapacity, .changed = true};
}
