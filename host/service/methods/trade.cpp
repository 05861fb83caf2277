/*
 * Handles what players spend and receive: items bought with a currency, draws from a generator,
 * and printed cards. Buying and drawing check the balance, change it, and then read it again for
 * the reply, so the cabinet is told what is left after the trade. Printing keeps a row for each
 * job, found again by its id or by what it prints, and charges only when a new row is made. The
 * history is read from those same rows.
 */
#include <algorithm>
#include <numeric>
#include <vector>

#include "host/service/methods/methods.h"
#include "host/service/methods/possessions.h"
#include "host/service/settings.h"

namespace service {
namespace {

constexpr int kCannotPay = 1;
/// The answer to a generator's draw: a draw taken counts from 1, so that a reply that was lost reads as refused.
constexpr int kDrawTaken = 1;
constexpr int kDrawRefused = 0;
/// By currency type.
constexpr std::string_view kCurrencies[] = {"gamecoin_packet", "gamecoin_block"};
constexpr std::string_view kGeneratorTickets = "halgene_ticket/ticket_num";

// Jobs with either of these two states are finished: FindOrAddPrint no longer matches them, so the
// same card sent again without an id becomes a new job. Only printed ones count as reprints in the
// history.
constexpr int kPrinted = 3;
constexpr int kCancelled = 6;
constexpr int kHistoryLength = 30;

// The list is first sized by the values present, then cut to the number really read, so it can
// come out shorter than expected. AnswerBuy compares the lengths for this reason.
std::vector<std::uint32_t> ReadList(const Context& call, std::string_view path) {
    std::vector<std::uint32_t> values(zel::ValueCount(call.request, path));
    values.resize(zel::ReadArray(call.request, path, std::span(values)));
    return values;
}

/// A new card uses up its ticket and adds its power to its generator's.
void ChargeForPrint(Context& call, Player player, const ZelNode* job) {
    // An id of 0 means that the job has no ticket or no generator, and that part is skipped. The
    // amounts in the reply are read after the change.
    Possessions owned(call.db, player);
    if (const std::int64_t ticket = Number(job, "ticket_id")) {
        owned.AddItem(kTicketItem, ticket, -1);
        Put(zel::Append(call.reply, "after_ticket"),
            {{"ticket_id", ticket}, {"param", owned.GetItem(kTicketItem, ticket)}});
    }
    if (const std::int64_t generator = Number(job, "generator_id")) {
        owned.AddItem(kGeneratorPowerItem, generator, Number(job, "generator_power"));
        Put(zel::Append(call.reply, "after_power"),
            {{"generator_id", generator}, {"param", owned.GetItem(kGeneratorPowerItem, generator)}});
    }
}

/// A job that comes without its id is new, unless the reply that gave the id was lost.
std::int64_t FindOrAddPrint(Context& call, Player player, const ZelNode* job) {
    if (const std::int64_t id = Number(job, "print_id"))
        return id;
    const std::int64_t parent = Number(job, "reprint_parent_id");
    // A repeated job matches the unfinished row of its first sending by cabinet, player, play,
    // slot, card and parent. It gets the same id back and returns before the charge, so the ticket
    // is not taken twice.
    const auto known = call.db.Number(
        "SELECT id FROM prints WHERE cabinet = ? AND player = ? AND play = ? AND slot = ? AND card = ? AND parent = ? "
        "AND status NOT IN (?, ?)",
        {call.cabinet, player, call.Number("play_id"), Number(job, "index"), Number(job, "card_id"), parent, kPrinted,
         kCancelled});
    if (known)
        return *known;
    // Reprints, which name a parent, and cards printed without a known player cost nothing.
    if (player != 0 && parent == 0)
        ChargeForPrint(call, player, job);
    // The row starts with status 0, and AnswerPrint sets the reported one right after. The job's
    // XML is kept whole because AnswerPrintHistory builds its entries from it.
    return call.db.Insert("INSERT INTO prints VALUES (NULL, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                          {call.cabinet, player, call.Number("play_id"), Number(job, "index"), Number(job, "card_id"),
                           parent, call.now, zel_property_write(job)});
}

}  // namespace

/// What was earned so far is banked even when it does not pay for the items: the cabinet forgets it either way.
void AnswerBuy(Context& call) {
    Possessions owned(call.db, call.RequireProfile());
    const auto types = ReadList(call, "item/item_type"), ids = ReadList(call, "item/item_id");
    const auto params = ReadList(call, "item/param"), prices = ReadList(call, "item/price");
    // Being unsigned, a negative type turns into a huge number, so the one comparison below
    // refuses it as well. The four lists must have equal lengths, because they are read side by
    // side by index.
    const std::uint64_t currency = call.Number("currency_type");
    if (currency >= std::size(kCurrencies) || ids.size() != types.size() || params.size() != types.size() ||
        prices.size() != types.size())
        throw Refusal{kBadRequest};

    for (const std::string_view name : kCurrencies)
        owned.Add(name, call.Number(std::string("earned_").append(name)));
    // Summed in 64 bits, since 32 would wrap: two prices of 3000000000 make 6000000000.
    const std::int64_t total = std::accumulate(prices.begin(), prices.end(), std::int64_t{0});
    // The balance already includes what was just earned. With 100 kept and 50 earned, a total of
    // 120 is paid and leaves 30, while 160 is refused and leaves 150. Either all items are given
    // or none.
    const bool affordable = total <= owned.Get(kCurrencies[currency]);
    if (affordable) {
        owned.Add(kCurrencies[currency], -total);
        for (std::size_t index = 0; index < types.size(); ++index)
            owned.AddItem(types[index], ids[index], params[index]);
    }
    zel::Write<std::int8_t>(call.reply, "result", affordable ? 0 : kCannotPay);
    for (const std::string_view name : kCurrencies)
        Put(call.reply, {{name, owned.Get(name)}});
}

void AnswerSaveHalgene(Context& call) {
    Possessions owned(call.db, call.RequireProfile());
    const bool useTicket = call.Number("use_ticket") != 0;
    // A draw without a ticket is always granted and leaves the count alone. With one, at least one
    // ticket must be left; a refused draw changes nothing and is not logged.
    const bool paid = !useTicket || owned.Get(kGeneratorTickets) > 0;
    if (paid) {
        owned.Add(kGeneratorTickets, useTicket ? -1 : 0);
        owned.AddItem(call.Number("item/info/type"), call.Number("item/info/id"), call.Number("item/info/param"));
        call.Log("halgene", call.GetRequestXml());
    }
    Put(call.reply, {{"result", paid ? kDrawTaken : kDrawRefused},
                     {"ticket_num", owned.Get(kGeneratorTickets)},
                     {"limit_date", owned.Get("halgene_ticket/limit_date")}});
}

void AnswerPrint(Context& call) {
    const Player player = call.FindPlayer().value_or(0);
    for (const ZelNode* job : zel::FindAll(call.request, "zedizoz_card")) {
        const std::int64_t id = FindOrAddPrint(call, player, job);
        // The id may come from the request, so the cabinet is compared too: a job can change only
        // the status of prints made on its own cabinet.
        call.db.Run("UPDATE prints SET status = ? WHERE id = ? AND cabinet = ?",
                    {Number(job, "status"), id, call.cabinet});
        Put(zel::Append(call.reply, "zedizoz_card"), {{"index", Number(job, "index")}, {"print_id", id}});
    }
}

/// "remain" counts the reprints already made of a print; the cabinet holds the limit and refuses one past it.
void AnswerPrintHistory(Context& call) {
    // Lists the player's last 30 originals, newest first, whatever their status. Reprints are not
    // listed but counted under their parent: two printed and one cancelled give 2.
    Rows print = call.db.Query(
        "SELECT id, time, xml, (SELECT count(*) FROM prints AS again WHERE again.parent = first.id AND status = ?) "
        "FROM prints AS first WHERE player = ? AND parent = 0 ORDER BY id DESC LIMIT ?",
        {kPrinted, call.RequirePlayer(), kHistoryLength});
    while (print.Next()) {
        ZelNode* history = zel::Append(call.reply, "zedizoz_card/history");
        CopyChildren(history, print.Text(2));
        Put(history, {{"print_id", print.Number(0)},
                      {"print_time", StoredTimeMs(print.Number(1), "prints", print.Number(0))},
                      {"remain", print.Number(3)}});
    }
}

}  // namespace service
