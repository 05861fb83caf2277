/*
 * Logs the driver's card in as one blocking sequence in which each request is started first and
 * then polled, with a short sleep between polls, until it is answered. An inquiry decides whether
 * the card has to be activated, login follows, and the ids read after it go into the shared card
 * identity, which the profile request carries. A failed step throws StepFailure, so the player is
 * marked as a card holder after all of them have succeeded.
 */
#include "tools/drive/steps/member_card.h"

#include <string>

#include "gamedata/player/player_info.h"
#include "host/service/line.h"
#include "host/ulm/card_manager.h"
#include "host/zel/thread.h"
#include "network/service/request_core.h"
#include "network/service/request_nodes.h"
#include "tools/drive/session.h"

namespace drive {
namespace {

constexpr const char* kMemberCard = "E004D217E0000001";
constexpr const char* kMemberPin = "1234";
constexpr const char* kMemberName = "MEMBER";
/// Milliseconds of the host's clock between two looks at the service's answer.
constexpr int kPollPauseMs = 1;

// Done means that an answer came, not that it was favourable, so the caller has to judge the
// returned status. The parameter is a plain function pointer, so a lambda passed here must capture
// nothing.
UlmCardStatus AwaitCard(UlmWait (*wait)(UlmCardStatus&)) {
    UlmCardStatus status = UlmCardStatus::Unset;
    UlmWait state = wait(status);
    for (; state == UlmWait::Busy; state = wait(status))
        zel_thread_sleep(kPollPauseMs);
    if (state != UlmWait::Done)
        throw StepFailure("the service did not answer the member's card");
    return status;
}

UlmCardStatus Inquire() {
    ulm_cardmng_inquire(kMemberCard, UlmCardKind::Vicinity, false);
    return AwaitCard([](UlmCardStatus& status) {
        UlmCardInquiry inquiry;
        return ulm_cardmng_inquire_wait(status, inquiry);
    });
}

/// A profile that exists already is kept as it is.
void MakeProfile(const network::CardIdentity& card) {
    // Sent at every login, so the service has to report success for a profile that exists too, or
    // the step fails.
    service::Call call("game.qm6_new", service::Message()
                                           .With("k@", network::GetClientKey())
                                           .With("dataid", card.cardDataId)
                                           .With("refid", card.cardRefId)
                                           .With("cardno", std::string(kMemberCard))
                                           .With("name", std::string(kMemberName)));
    std::optional<service::Result> result = call.Poll();
    for (; !result; result = call.Poll())
        zel_thread_sleep(kPollPauseMs);
    if (*result != service::kSucceeded)
        throw StepFailure("the service made no profile for the member: " + std::to_string(result->code) + "/" +
                          std::to_string(result->detail));
}

}  // namespace

void LogInMemberCard() {
    // Any status other than NewCard goes straight on to login, and a card that cannot be used
    // fails there.
    if (Inquire() == UlmCardStatus::NewCard) {
        ulm_cardmng_cardactivate(kMemberCard, UlmCardKind::Vicinity, kMemberPin);
        if (AwaitCard(ulm_cardmng_cardactivate_wait) != UlmCardStatus::Ok)
            throw StepFailure("the service did not activate the member's card");
    }
    ulm_cardmng_playerlogin(kMemberPin);
    if (AwaitCard(ulm_cardmng_playerlogin_wait) != UlmCardStatus::Ok)
        throw StepFailure("the service did not log the member's card in");
    network::CardIdentity& card = network::GetCardIdentity();
    card = {ulm_cardmng_get_dataid(), ulm_cardmng_get_refid()};
    MakeProfile(card);
    PlayerInfo& player = gamedata::GetPlayerInfo();
    player.hasCard = true;
    player.name = kMemberName;
}

}  // namespace drive
