#pragma once

#include <span>

// The steps of the player's progress that end in a request. Main thread only.

/// Raises the player's bests on the course just played; a guest's result is sent at once, a card player's goes with
/// the save. False outside the skill analyzer.
bool UpdateSkillCourseRecords();

namespace network {

enum class PurchaseState { None = 0, Sent = 1, Done = 2, Refused = 3, Failed = 4 };

}  // namespace network

/// Buys the cards that the station's generator of this kind drew. Gives None, and does nothing, for no cards, fewer
/// than `required` or more than a request holds. A guest's purchase is settled here.
network::PurchaseState RequestAppealCardPurchase(int kind, std::span<const int> cardIds, int required);

/// For a purchase that was sent; takes over the service's balance once it has answered.
network::PurchaseState PollAppealCardPurchase();
