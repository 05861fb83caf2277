/*
 * Turns a card manager request into something a scene can poll once a frame, and picks the text
 * for a failed one. The operation stays marked as pending from the request until it is refused,
 * answered or given up.
 */
#include "scene/card_entry/common/card_manager_call.h"

#include "host/ulm/system.h"
#include "host/zel/log.h"
#include "scene/card_entry/common/service_waits.h"

namespace scene {

gamedata::TextId GetCallFailureText() {
    const std::string fault = ulm_orb3_get_storage_fault();
    if (fault.empty())
        return gamedata::TextId::ServersBusy;
    zel_log_warning("CardEntry", "the service cannot write its file (%s); the player is told to call the staff",
                    fault.c_str());
    return gamedata::TextId::StorageCannotBeWritten;
}

std::optional<CardCallAnswer> StepCardManagerCall(network::CardMngOperation operation, bool firstFrame,
                                                  std::uint32_t refreshes, const std::function<UlmRequest()>& start,
                                                  const std::function<UlmWait(UlmCardStatus&)>& wait) {
    network::CardMngOperation& pending = CardMngPendingOperation();
    if (firstFrame) {
        pending = operation;
        if (start() != UlmRequest::Refused)
            return std::nullopt;
        pending = network::CardMngOperation::None;
        // A default answer already counts as failed, with its status unset.
        return CardCallAnswer{};
    }
    CardCallAnswer answer;
    const UlmWait state = wait(answer.status);
    // Only a busy call is given up on the limit; an answer that arrives in a late frame is still
    // taken. Past the limit, Busy differs from Done and so becomes a failure.
    if (state == UlmWait::Busy && refreshes <= kServiceWaitRefreshes)
        return std::nullopt;
    pending = network::CardMngOperation::None;
    answer.failed = state != UlmWait::Done;
    return answer;
}

}  // namespace scene
