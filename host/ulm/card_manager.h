#pragma once

#include <string>
#include <string_view>

#include "host/ulm/system.h"

// The card manager. A request is followed by its `_wait` call once a frame, which writes its outputs when it gives
// Done. A card is named by its 16 hexadecimal digits or, once it has played, by its printed number.

enum class UlmRequest { Started = 0, Refused = 1 };

enum class UlmCardKind { Unknown = 0, Vicinity = 1, Proximity = 2 };

enum class UlmCardStatus {
    Ok = 0,
    WrongPin = 2,  ///< Of an activation: the PIN is refused.
    NewCard = 3,
    Invalid = 4,
    Locked = 5,  ///< After too many wrong PINs, for a while.
    Unset = 6,
};

struct UlmCardInquiry {
    bool bound = false;    ///< The card is bound to this game.
    bool expired = false;  ///< It must be bound again.
    bool vorlixLinked = false;
};

/// Forgets the last card unless `keepLogin`.
UlmRequest ulm_cardmng_inquire(std::string_view card, UlmCardKind kind, bool keepLogin);
UlmWait ulm_cardmng_inquire_wait(UlmCardStatus& status, UlmCardInquiry& inquiry);

/// Registers a new card with a PIN of four digits.
UlmRequest ulm_cardmng_cardactivate(std::string_view card, UlmCardKind kind, std::string_view pin);
UlmWait ulm_cardmng_cardactivate_wait(UlmCardStatus& status);

/// For the card of the last inquiry or activation.
UlmRequest ulm_cardmng_playerlogin(std::string_view pin);
UlmWait ulm_cardmng_playerlogin_wait(UlmCardStatus& status);

UlmRequest ulm_cardmng_bindmodel();
UlmWait ulm_cardmng_bindmodel_wait(UlmCardStatus& status);

UlmRequest ulm_cardmng_playerlogout();
UlmWait ulm_cardmng_playerlogout_wait(UlmCardStatus& status);

// Empty unless a player is logged in. The reference id authorises every load and save: never log or show it.
std::string ulm_cardmng_get_dataid();
std::string ulm_cardmng_get_refid();
