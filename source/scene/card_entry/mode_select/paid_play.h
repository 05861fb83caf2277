#pragma once

#include <optional>

#include "gamedata/credit_state.h"
#include "ui/pay/pay_kinds.h"

namespace scene {

/// Books a play that has just been paid for: a new or continued play, and a free first play, into the bookkeeping while
/// it is on; one e-money discount play used up; how it was paid; and the service's counters of its start, and of a
/// free first play that is a light start. Returns the start that the kind buys, none for a kind that buys no play.
std::optional<gamedata::StartType> BookPaidPlay(PayKind kind);

}  // namespace scene
