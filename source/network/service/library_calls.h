#pragma once

#include <cstdint>

#include "host/ulm/card_manager.h"
#include "host/ulm/credit.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin.h"

namespace network {

// The service library in the forms that card entry, payment and the attract scenes share. Main thread only.

enum class CardMngOperation : std::uint32_t {
    None = 0,
    Inquire = 1,
    CardActivate = 2,
    PlayerLogin = 3,
    PlayerLogout = 4,
    BindModel = 5,
};

}  // namespace network

/// Whoever starts a card-manager request sets this first, and clears it when the wait is over.
network::CardMngOperation& CardMngPendingOperation();
/// Blocks until that request has ended, or for about a minute.
void WaitCardManagerIdle();

namespace network {

/// The kind of the card that the reader holds.
UlmCardKind GetInsertedCardKind();

/// The cabinet is in event mode or free play, or this play is a free first one.
bool IsPlayFreeOfCharge();

/// The online service cannot be used now: the library is offline or its network is not up.
bool IsOnlineServiceUnavailable();

/// The UlmPlayType that the credit library is asked about: the free start in place of the light start while the play
/// is free of charge.
int ToChargedPlayType(int playType);

}  // namespace network

/// Whether the credits for a UlmPlayType are in. The light start costs nothing when the play is free of charge.
bool CanConsumeCreditPlayType(int playType);

namespace network {

inline constexpr std::uint32_t kNoCreditOption = 999;

}  // namespace network

/// The credits that a UlmPlayType costs.
std::uint32_t GetCreditPlayTypePrice(int playType);

UlmOrbcoinResult OrbcoinCheckoutIfCheckedIn();

namespace network {

/// Reads the credit options of the service into the copy that card entry and the credit line show from; on failure
/// every price reads as not sold.
void ReadCreditOptionBlock();
/// As last read.
const CreditOptionRecord& GetCreditOptionBlock();

}  // namespace network

/// Whether a message that has been shown for so many frames is over, or START cuts it short.
bool WaitCardUnitOrTimeout(int frames);
