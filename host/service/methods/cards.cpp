#include "host/service/methods/methods.h"
#include "host/service/secrets.h"
#include "host/service/settings.h"
#include "host/service/status.h"

namespace service {
namespace {

constexpr std::size_t kCardDigits = 16;
constexpr std::size_t kPinDigits = 4;
constexpr std::size_t kIdDigits = 32;
constexpr std::size_t kLinkIdDigits = 12;

bool IsCardId(std::string_view card) {
    return IsMadeOf(card, kCardDigits, "0123456789ABCDEF");
}

/// The operator's pages name a card by its printed number.
std::optional<Player> FindCard(Context& call) {
    return call.db.Number("SELECT id FROM cards WHERE card_id = ?1 OR number = ?1 ORDER BY card_id = ?1 DESC",
                          {call.Text("card")});
}

std::string PinOwner(Player player) {
    return "card " + std::to_string(player);
}

void SetStatus(Context& call, Status status) {
    zel::Write(call.reply, "status", status);
}

}  // namespace

std::optional<Player> Authenticate(Context& call) {
    const std::optional<Player> player = FindCard(call);
    if (!player) {
        SetStatus(call, Status::UnknownCard);
        return std::nullopt;
    }
    const SecretCheck check = CheckSecret(call.db, PinOwner(*player), call.Text("pin"), call.now);
    if (check != SecretCheck::Right) {
        SetStatus(call, check == SecretCheck::Locked ? Status::Locked : Status::WrongSecret);
        return std::nullopt;
    }
    SetStatus(call, Status::Ok);
    return player;
}

void AnswerInquire(Context& call) {
    if (FindCard(call))
        SetStatus(call, Status::Ok);
    else
        SetStatus(call, IsCardId(call.Text("card")) ? Status::UnknownCard : Status::InvalidCard);
}

void AnswerActivate(Context& call) {
    if (!IsCardId(call.Text("card")) || FindCard(call))
        return SetStatus(call, Status::InvalidCard);
    if (!IsMadeOf(call.Text("pin"), kPinDigits, kDigits))
        return SetStatus(call, Status::WrongSecret);

    const std::int64_t gift = GetSetting("emoney/new_card_balance");
    const Player player = call.db.Insert("INSERT INTO cards (card_id, ref_id, data_id, balance) VALUES (?, ?, ?, ?)",
                                         {call.Text("card"), RandomHex(kIdDigits), RandomHex(kIdDigits), gift});
    StoreSecret(call.db, PinOwner(player), call.Text("pin"));
    WriteLedger(call, player, 0, gift, 0);
    SetStatus(call, Status::Ok);
}

void AnswerLogin(Context& call) {
    const std::optional<Player> player = Authenticate(call);
    if (!player)
        return;
    Rows card = call.db.Query("SELECT ref_id, data_id, balance FROM cards WHERE id = ?", {*player});
    card.Next();
    zel::Write(call.reply, "refid", card.Text(0));
    zel::Write(call.reply, "dataid", card.Text(1));
    Put(call.reply, {{"balance", card.Number(2)}});
}

/// The service knows one game, to which a card is bound from its activation.
void AnswerBind(Context& call) {
    call.RequirePlayer();
    SetStatus(call, Status::Ok);
}

// Cabinets that share the database keep clocks of their own, and a clock may be set back. A release (0 seconds) frees
// the card on every clock. A hold that reaches further ahead than the span asked for was set by a clock that is
// ahead of this one: it is held to that span from now, so that it lasts no longer than one freeze on this clock.
void AnswerFrozen(Context& call) {
    const std::int64_t seconds = call.Number("sec");
    const Player player = call.RequirePlayer();
    const bool ours = call.db.Run(
                          "UPDATE cards SET frozen_by = ?1, frozen_until = CASE WHEN ?3 = 0 THEN 0 ELSE ?2 + ?3 END "
                          "WHERE id = ?4 AND (frozen_by = ?1 OR frozen_until <= ?2)",
                          {call.cabinet, call.now, seconds, player}) > 0;
    if (!ours && seconds > 0)
        call.db.Run("UPDATE cards SET frozen_until = ?1 + ?2 WHERE id = ?3 AND frozen_until > ?1 + ?2",
                    {call.now, seconds, player});
    zel::Write<std::uint8_t>(call.reply, "result", ours ? 0 : 1);
}

void AnswerSaveRuvoLink(Context& call) {
    const Player player = call.RequirePlayer("ruvo_link/ref_id");
    StoreSecret(call.db, "link " + std::to_string(player), std::to_string(call.Number("ruvo_link/pin")));
    Rows card = call.db.Query("UPDATE cards SET link_id = ifnull(link_id, ?) WHERE id = ? RETURNING link_id",
                              {RandomHex(kLinkIdDigits), player});
    card.Next();
    zel::Write(call.reply, "ruvo_link/link_id", card.Text(0));
}

}  // namespace service
