/*
 * Credits a match's coins, tickets and XP together with a marker holding the match's token, and
 * uses that marker to turn down a repeated payment. The same match must therefore be given the
 * same token, which MatchToken derives from its description.
 */
#include "progression/earnings/match_payout.h"

#include "platform/hash.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"

#include <cstdint>

namespace cricket {
namespace {

constexpr std::string_view kTag = "payout";

} // namespace

bool MatchAlreadyPaid(std::string_view matchToken) {
    const platform::PrefStore& prot = ProtectedPrefs();
    return !matchToken.empty() && prot.HasKey(kLastPaidMatchKey) &&
           prot.GetString(kLastPaidMatchKey, "") == matchToken;
}

PayoutStatus PayMatchOnce(std::string_view matchToken, const MatchPayment& payment) {
    // The refusals and the marker check come before the transaction is opened, so these early
    // returns leave the profile unchanged.
    if (matchToken.empty()) {
        platform::LogError(kTag, "a match payment without a match token was refused");
        return PayoutStatus::Refused;
    }
    if (payment.coins < 0 || payment.tickets < 0 || payment.xp < 0) {
        platform::LogError(kTag, "a match payment with a negative amount was refused (", payment.coins,
                           " coins, ", payment.tickets, " tickets, ", payment.xp, " XP)");
        return PayoutStatus::Refused;
    }
    if (MatchAlreadyPaid(matchToken)) {
        platform::LogInfo(kTag, "match ", matchToken, " was paid already; nothing is paid again");
        return PayoutStatus::AlreadyPaid;
    }
    ProfileTransaction transaction;
    if (payment.coins > 0) SavePlayerPrefs::SaveUserCoins(payment.coins, 0, payment.coins);
    if (payment.tickets > 0) SavePlayerPrefs::SaveUserTickets(payment.tickets, 0, payment.tickets);
    if (payment.xp > 0) SavePlayerPrefs::SaveUserXPs(payment.xp, payment.xp);
    // The marker is set between the credits and Commit. Moved out of the transaction, a stop in
    // between could leave coins without a marker, or a marker without coins.
    ProtectedPrefs().SetString(kLastPaidMatchKey, matchToken);
    if (!transaction.Commit()) {
        platform::LogWarning(kTag, "match ", matchToken, " was paid in memory; the store is written later");
        // Credits and marker are already in memory, so callers must not treat this status as
        // unpaid.
        return PayoutStatus::NotWritten;
    }
    platform::LogInfo(kTag, "match ", matchToken, " paid ", payment.coins, " coins, ", payment.tickets,
                      " tickets and ", payment.xp, " XP");
    return PayoutStatus::Paid;
}

std::string MatchToken(std::string_view description) {
    return platform::Fnv1aHex(description);
}

} // namespace cricket
