#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "gamedata/text/text_ids.h"
#include "host/ulm/card_manager.h"
#include "network/service/library_calls.h"

namespace scene {

/// How a call of the card manager ended.
struct CardCallAnswer {
    /// Refused at once, failed, or not answered within the service's wait.
    bool failed = true;
    UlmCardStatus status = UlmCardStatus::Unset;

    bool IsOk() const { return !failed && status == UlmCardStatus::Ok; }
};

/// One call of the card manager as a scene step makes it: the request in the step's first frame, then one wait a
/// frame. The pending call is marked for the card-entry scene's detach meanwhile. An unanswered call is given up
/// after the service's wait, counted in the display's refreshes, so that it never holds the cabinet. Nothing while it
/// waits.
std::optional<CardCallAnswer> StepCardManagerCall(network::CardMngOperation operation, bool firstFrame,
                                                  std::uint32_t refreshes, const std::function<UlmRequest()>& start,
                                                  const std::function<UlmWait(UlmCardStatus&)>& wait);

/// What a player is told of a call to the service that failed: that the servers are busy, or, when the cabinet's own
/// storage failed it (a full disk under the service's database), that nothing can be saved and the staff should be
/// told; the storage's fault is logged then.
gamedata::TextId GetCallFailureText();

}  // namespace scene
