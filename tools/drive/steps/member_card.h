#pragma once

namespace drive {

/// Gives the player whom a scene starts with as a member the card that the card entry would have left: activated at
/// the service, logged in, with a profile, named by the identity that every load and save carries, and with the
/// profile's name, which the screens show in place of GUEST. The driver's own card is activated on first use and stays
/// so in the state folder. Main thread, before the scene runs.
void LogInMemberCard();

}  // namespace drive
