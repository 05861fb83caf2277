#pragma once

namespace service {

/// The "status" in the replies of the card and e-money methods.
enum class Status { Ok, UnknownCard, InvalidCard, WrongSecret, Locked, BalanceTooLow };

}  // namespace service
