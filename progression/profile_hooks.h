#pragma once

#include <array>
#include <functional>

namespace platform {
class PrefStore;
}

// What the profile asks of the rest of the game. The profile sits in the game's bottom layer, so the match
// core, the pages, the timers and the server connection are reached through these; `app/` fills them in
// (tests fill in recorders). A hook that is not set is skipped.
namespace cricket {

struct SettingsRecord;

struct ProfileHooks {
    // Match core: select a play mode, and delete the saved in-progress match of the selected mode.
    std::function<void(int playMode)> setPlayModeSelected;
    std::function<void()> deleteSavedMatch;
    // Match core: the selectable innings lengths.
    std::function<void(const std::array<int, 10>& overs)> setOvers;
    // Achievements and kits: build their tables at start-up.
    std::function<void()> buildAchievementTable;
    std::function<void()> buildKitTable;
    // Sound: apply the music and ambient switches and the volumes.
    std::function<void(const SettingsRecord& settings)> applySoundSettings;
    // Tournaments: forget the progress held in memory.
    std::function<void()> clearTournamentProgress;
    // Modes menu: redraw the arcade six meter.
    std::function<void()> refreshArcadeMeter;
    // Reward timers: arm the daily reward timer afresh, writing its end time into the protected store.
    std::function<void(platform::PrefStore& protectedStore)> rearmDailyRewards;
    // Server connection: ask for a guest account after a sign-out.
    std::function<void()> requestGuestAccount;
    // Texts: load the chosen language.
    std::function<void(int language)> loadLanguage;
    // First-run popups and the privacy page.
    std::function<void()> showInstallationPopup;
    std::function<void()> hideInstallationPopup;
    std::function<void()> showConsentPopup;
    std::function<void()> hideConsentPopup;
    std::function<void(int preselectedLanguage)> showLanguagePopup;
    std::function<void()> hideLanguagePopup;
    std::function<void()> openPrivacyPolicy;
};

void SetProfileHooks(ProfileHooks hooks);
const ProfileHooks& CurrentProfileHooks();

} // namespace cricket
