/*
 * Answers card queries from the card unit and remembers each answer, so that a hold can repeat it
 * after the card is gone.
 */
#include "io/card.h"

#include "qzio/hub/device_hub.h"

namespace IOUtility {
namespace {

struct LastAnswers {
    bool hold = false;
    std::string id;
    std::string number;
    qzio::CardKind kind = qzio::CardKind::None;
};

LastAnswers g_last;

const CCardUnitDevice& GetCardUnit() {
    return IO::GetDeviceHub().GetCardUnit();
}

template <class Value>
Value Answer(Value& last, const Value& live) {
    // Only the field asked for is refreshed. One never queried before the hold stays empty, or
    // None, while it lasts.
    if (!g_last.hold)
        last = live;
    return last;
}

}  // namespace

bool IsCardInserted() {
    return GetCardUnit().GetCardKind() != qzio::CardKind::None;
}

std::string GetCardId() {
    return Answer(g_last.id, GetCardUnit().GetCardId());
}

std::string GetCardNumber() {
    return Answer(g_last.number, GetCardUnit().GetCardNumber());
}

qzio::CardKind GetCardKind() {
    return Answer(g_last.kind, GetCardUnit().GetCardKind());
}

void SetCardHold(bool hold) {
    g_last.hold = hold;
}

bool IsCardHeld() {
    return g_last.hold;
}

void ForgetHeldCard() {
    // The flag is part of the record, so this ends the hold as well.
    g_last = {};
}

}  // namespace IOUtility
