#include "host/ulm/card_manager.h"

#include "host/service/settings.h"
#include "host/ulm/internal.h"

using service::Message;
using service::Status;

namespace {

enum class Kind { None, Inquire, Activate, Login, Bind, Logout };

struct CardManager {
    std::string card;
    std::string refId;
    std::string dataId;
    Kind kind = Kind::None;
    std::optional<ulm::Operation> operation;
} g_manager;

/// A request takes the place of one that was given up.
UlmRequest Start(Kind kind, std::string_view method, Message request) {
    g_manager.kind = Kind::None;
    if (g_manager.card.empty())
        return UlmRequest::Refused;
    g_manager.kind = kind;
    g_manager.operation.emplace(method, std::move(request).With("card", g_manager.card));
    return UlmRequest::Started;
}

UlmCardStatus ToCardStatus(Status status) {
    switch (status) {
        case Status::Ok: return UlmCardStatus::Ok;
        case Status::UnknownCard: return UlmCardStatus::NewCard;
        case Status::WrongSecret: return UlmCardStatus::WrongPin;
        case Status::Locked: return UlmCardStatus::Locked;
        default: return UlmCardStatus::Invalid;
    }
}

UlmWait Wait(Kind kind, UlmCardStatus& status) {
    if (g_manager.kind != kind)
        return UlmWait::Failed;
    const auto result = g_manager.operation->Poll();
    if (result != service::kSucceeded)
        return result ? UlmWait::Failed : UlmWait::Busy;
    status = ToCardStatus(g_manager.operation->GetStatus());
    return UlmWait::Done;
}

void TakeCard(std::string_view card, bool keepLogin) {
    if (!keepLogin || card != g_manager.card)
        g_manager = {};
    g_manager.card = card;
}

}  // namespace

void ulm::ForgetCard() {
    g_manager = {};
}

UlmRequest ulm_cardmng_inquire(std::string_view card, UlmCardKind, bool keepLogin) {
    TakeCard(card, keepLogin);
    return Start(Kind::Inquire, "card.inquire", {});
}

UlmWait ulm_cardmng_inquire_wait(UlmCardStatus& status, UlmCardInquiry& inquiry) {
    const UlmWait wait = Wait(Kind::Inquire, status);
    if (wait == UlmWait::Done) {
        inquiry = {.bound = status == UlmCardStatus::Ok,
                   .vorlixLinked = status != UlmCardStatus::Invalid && service::IsEmoneyOffered()};
    }
    return wait;
}

UlmRequest ulm_cardmng_cardactivate(std::string_view card, UlmCardKind, std::string_view pin) {
    TakeCard(card, false);
    return Start(Kind::Activate, "card.activate", Message().With("pin", pin));
}

UlmWait ulm_cardmng_cardactivate_wait(UlmCardStatus& status) {
    return Wait(Kind::Activate, status);
}

UlmRequest ulm_cardmng_playerlogin(std::string_view pin) {
    g_manager.refId.clear();
    g_manager.dataId.clear();
    return Start(Kind::Login, "card.login", Message().With("pin", pin));
}

UlmWait ulm_cardmng_playerlogin_wait(UlmCardStatus& status) {
    const UlmWait wait = Wait(Kind::Login, status);
    if (wait == UlmWait::Done) {
        g_manager.refId = zel::ReadText(g_manager.operation->GetReply(), "refid");
        g_manager.dataId = zel::ReadText(g_manager.operation->GetReply(), "dataid");
    }
    return wait;
}

UlmRequest ulm_cardmng_bindmodel() {
    return Start(Kind::Bind, "card.bind", Message().With("refid", g_manager.refId));
}

UlmWait ulm_cardmng_bindmodel_wait(UlmCardStatus& status) {
    return Wait(Kind::Bind, status);
}

/// The service keeps no session, so this works while it is away too.
UlmRequest ulm_cardmng_playerlogout() {
    g_manager = {};
    g_manager.kind = Kind::Logout;
    return UlmRequest::Started;
}

UlmWait ulm_cardmng_playerlogout_wait(UlmCardStatus& status) {
    if (g_manager.kind != Kind::Logout)
        return UlmWait::Failed;
    status = UlmCardStatus::Ok;
    return UlmWait::Done;
}

std::string ulm_cardmng_get_dataid() {
    return g_manager.dataId;
}

std::string ulm_cardmng_get_refid() {
    return g_manager.refId;
}
