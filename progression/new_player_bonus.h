#pragma once

// The welcome gift of a new player: 5000 coins and 5 tickets, so the first matches can be entered. It is
// offered while the protected "newUser" flag is 0 (a profile made on this start or an earlier one whose gift
// was never collected) and paid in the same profile write that sets the flag to 1, so it is paid once even
// if the game stops between the two or the button is pressed twice.
namespace cricket {

inline constexpr int kNewPlayerCoins = 5000;
inline constexpr int kNewPlayerTickets = 5;

// Whether the gift is still to be collected.
bool NewPlayerBonusDue();
// Pays the gift and marks it collected; false (and nothing paid) when it is not due or cannot be written.
bool GrantNewPlayerBonus();

} // namespace cricket
