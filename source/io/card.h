#pragma once

#include <string>

#include "qzio/records.h"

// The card that the card unit has read. Reads are started and stopped on the hub's CCardUnitDevice.
namespace IOUtility {

/// Whether the card unit holds a card now, held or not.
bool IsCardInserted();

/// 16 hexadecimal digits; empty without a card.
std::string GetCardId();
/// The 16 characters printed on the card; empty without a card.
std::string GetCardNumber();
qzio::CardKind GetCardKind();

/// While the card is held, each of the three queries above repeats the answer it last gave before, so that a
/// player who has logged in may take the card away.
void SetCardHold(bool hold);
bool IsCardHeld();
void ForgetHeldCard();

}  // namespace IOUtility
