/*
 * Decides from the stored flag whether the welcome gift is due, and pays it by putting coins,
 * tickets and the changed flag into one transaction.
 */
#include "progression/new_player_bonus.h"

#include "core/controller/controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"

namespace cricket {

bool NewPlayerBonusDue() {
    // A missing flag means not due, so CheckIfNewUser must have created it first. After payment it
    // is 1 and a second call pays nothing.
    const auto flag = StoredInt(ProtectedPrefs(), prefkey::newUser);
    return flag && *flag == 0;
}

bool GrantNewPlayerBonus() {
    if (!NewPlayerBonusDue()) return false;
    ProfileTransaction transaction;
    SavePlayerPrefs::SaveUserCoins(kNewPlayerCoins, 0, kNewPlayerCoins);
    SavePlayerPrefs::SaveUserTickets(kNewPlayerTickets, 0, kNewPlayerTickets);
    ProtectedPrefs().SetInt(prefkey::newUser, 1);
    CONTROLLER::newUser = false;
    if (!transaction.Commit()) {
        platform::LogWarning("profile",
                             "the welcome gift is not written yet; it is written with the next change");
    }
    return true;
}

} // namespace cricket
