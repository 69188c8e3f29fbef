#pragma once

#include <string>
#include <string_view>

// The one payment of a finished match. The coins, tickets and experience are written in the same profile
// commit as a marker naming the match, so whatever happens afterwards (the result pages shown again, a
// double tap, the game killed and started again) the same match never pays twice: the guard lives in the
// profile, not in the screen that asked for the payment.
namespace cricket {

// Protected-store key of the marker: the token of the last match that was paid.
inline constexpr std::string_view kLastPaidMatchKey = "LastPaidMatch";

struct MatchPayment {
    int coins = 0;
    int tickets = 0;
    int xp = 0;
};

enum class PayoutStatus {
    Paid,        // credited and committed with the marker
    AlreadyPaid, // the marker already names this match: nothing changed
    NotWritten,  // credited in memory with the marker, but the store could not be written yet
    Refused,     // no token, or a negative amount: nothing changed (logged)
};

// Credits `payment` through SaveUserCoins, SaveUserTickets and SaveUserXPs and stores `matchToken` as the
// last paid match, all in one commit, unless that marker already holds `matchToken`.
PayoutStatus PayMatchOnce(std::string_view matchToken, const MatchPayment& payment);

// The marker names `matchToken`.
bool MatchAlreadyPaid(std::string_view matchToken);

// A short stable token for a text that describes a finished match (64-bit FNV-1a, in hex).
std::string MatchToken(std::string_view description);

} // namespace cricket
