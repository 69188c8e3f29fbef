/*
 * Puts the stored profile in order when a scene is created, then copies it into CONTROLLER's
 * static fields. OnCreated finishes a pending sign-out; in the start-up scene it also moves
 * misplaced values, checks them, asks for the first-run popups and pays refunds. RunLoadSequence
 * comes after that, so the balances, grades and settings it reads are already repaired and include
 * the refunds. The popup buttons write marker keys that later starts test by presence. Screens,
 * sounds and saved matches are reached through optional hooks, so the same steps also run when
 * none are installed.
 */
#include "progression/load_player_prefs.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "progression/profile_catalogue.h"
#include "progression/profile_hooks.h"
#include "progression/profile_keys.h"
#include "progression/profile_records.h"
#include "progression/profile_store.h"
#include "progression/profile_text.h"
#include "progression/save_player_prefs.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace cricket {
namespace {

constexpr std::string_view kTag = "profile";
// Indices 0 to 8 are accepted. The catalogue has a constant of its own for the range of
// LastUsedLanguage, and the two must stay equal: an index accepted here but not there would be
// removed by CheckStoredValues at the next start-up.
constexpr int kLanguageCount = 9;
// Play modes whose saved matches were cleared by the upgrade that added the loft meter (two-player matches,
// mode 6, are never saved but were included).
constexpr int kModesClearedForLoftMeter = 7;

using C = CONTROLLER;

// The stored count of `key` (never below 0), written as 0 first when missing.
int LoadCount(std::string_view key, bool createWhenMissing) {
    platform::PrefStore& prot = ProtectedPrefs();
    // Only callers that pass true leave a key behind; with false an absent counter is not created
    // here. HasKey comes first so that a value already stored is not reset to 0.
    if (createWhenMissing && !prot.HasKey(key)) prot.SetInt(key, 0);
    return CheckedInt(prot, key, 0, 0, INT_MAX);
}

// Turns a stored value of the wrong type into the int it stands for, when it plainly is one.
std::optional<int> IntFromOtherType(const platform::PrefStore& store, std::string_view key) {
    // The default acts as a marker: getting it back means the key holds no text. When there is
    // text, the answer of ParseProfileInt is final and the float test below is not tried.
    const std::string text = store.GetString(key, "\x01");
    if (text != "\x01") return ParseProfileInt(text);
    // NaN marks a key without a float and fails the isfinite test. The floor test admits 7.0 and
    // turns away 7.5, and the 2.0e9 bound keeps the cast within int, since converting a larger
    // float would be undefined behaviour.
    const float f = store.GetFloat(key, NAN);
    if (std::isfinite(f) && std::floor(f) == f && std::fabs(f) < 2.0e9f) return static_cast<int>(f);
    return std::nullopt;
}

// Settles one present key: an int in range stays as it is, a usable value of another type is
// rewritten as an int, and anything else is deleted. With a range of 0 to 1, the text "1" becomes
// 1, while the text "5" and the int 5 are both removed. Callers check first that the key exists,
// because an absent one would be logged as not a whole number.
void CheckInt(platform::PrefStore& store, const ProfileKeyInfo& info) {
    std::optional<int> value = StoredInt(store, info.name);
    if (!value) {
        value = IntFromOtherType(store, info.name);
        if (value && *value >= info.min && *value <= info.max) {
            platform::LogWarning(kTag, "'", info.name, "' was stored as another type; kept as ", *value);
            store.SetInt(info.name, *value);
            return;
        }
        platform::LogWarning(kTag, "'", info.name, "' is not a whole number; it reads as ", info.defaultInt,
                             " again");
        store.DeleteKey(info.name);
        return;
    }
    if (*value < info.min || *value > info.max) {
        platform::LogWarning(kTag, "'", info.name, "' is ", *value, ", outside ", info.min, " to ", info.max,
                             "; it reads as ", info.defaultInt, " again");
        store.DeleteKey(info.name);
    }
}

// Reads the record into a scratch object that is thrown away, because only the verdict matters.
// Just Malformed leads to deletion; a readable record is not rewritten here.
template <typename Record, std::size_t N>
void CheckRecord(platform::PrefStore& store, const RecordFormat<Record, N>& format) {
    Record scratch;
    if (LoadRecord(store, format, scratch) == RecordReadResult::Malformed) {
        platform::LogWarning(kTag, "'", format.key, "' removed; its fields read as their defaults");
        store.DeleteKey(format.key);
    }
}

// Each record has a format of its own type, so the key is matched by hand. A Record row in the
// catalogue without a branch here would pass unchecked, so a new record needs both.
void CheckRecordKey(platform::PrefStore& store, std::string_view key) {
    if (key == prefkey::Settings)
        CheckRecord(store, kSettingsFormat);
    else if (key == prefkey::QuickPlayTeams)
        CheckRecord(store, kQuickPlayFormat);
    else if (key == prefkey::SuperOverLevelDetail)
        CheckRecord(store, kSuperOverLevelFormat);
    else if (key == prefkey::ChaseTargetLevelDetail)
        CheckRecord(store, kChaseTargetLevelFormat);
}

// The catalogue once put these in the plain store while the game kept them in the protected one, so the
// maintainers' tool set them where the game never read them.
constexpr std::string_view kMovedKeys[] = {prefkey::npldiff, prefkey::CTBowler, prefkey::drs};

// Copies the value of `key` with its type.
void CopyValue(const platform::PrefStore& from, platform::PrefStore& to, std::string_view key) {
    // Int is tried first, then float, and text is what remains. A number kept as text is therefore
    // copied as text; for drs and CTBowler, CheckStoredValues turns it into an int afterwards.
    if (const auto i = StoredInt(from, key)) {
        to.SetInt(key, *i);
        return;
    }
    // A store never holds a float that is not finite, so NaN can only be the default.
    if (const float f = from.GetFloat(key, NAN); !std::isnan(f)) {
        to.SetFloat(key, f);
        return;
    }
    to.SetString(key, from.GetString(key));
}

std::string_view ActiveSceneName() {
    // Without an engine or an active scene the name is empty and matches neither scene constant,
    // so Start does nothing and OnCreated skips both scene branches.
    auto* engine = platform::Engine::Current();
    if (!engine || !engine->scenes().Active()) return {};
    return engine->scenes().Active()->name();
}

} // namespace

const std::span<const std::string_view> LoadPlayerPrefs::kKeysThatChangedStore = kMovedKeys;

// ---- Creation and the load sequence

void LoadPlayerPrefs::Awake() {
    OnCreated(ActiveSceneName());
}

void LoadPlayerPrefs::Start() {
    if (ActiveSceneName() == kProfilePreloaderScene) RunLoadSequence();
}

void LoadPlayerPrefs::OnCreated(std::string_view sceneName) {
    const ProfileHooks& hooks = CurrentProfileHooks();
    auto* engine = platform::Engine::Current();
    if (engine && engine->services().ads) engine->services().ads->HideBanner();
    // Before anything reads the profile, so that nothing sees half a sign-out.
    SavePlayerPrefs::FinishInterruptedSignOut();

    if (sceneName == kProfilePreloaderScene) {
        platform::PrefStore& plain = PlainPrefs();
        // Moving has to come before checking: CheckStoredValues looks for a key only in the store
        // its catalogue entry names, so a value still in the other store would escape the type and
        // range test.
        MoveStrayValues();
        CheckStoredValues();
        // The key is written as soon as the popup has been requested, not when its button is
        // pressed. A player who quits with the popup still open is not shown it again.
        if (!plain.HasKey(prefkey::InstallationPopup)) {
            if (hooks.showInstallationPopup) hooks.showInstallationPopup();
            plain.SetInt(prefkey::InstallationPopup, 1);
            CommitProfile();
        }
        // On a first start the key was written just above, so both popups are requested in one
        // pass. The consent key waits for GDPRCompliance, so this request returns at each start
        // until the player has answered.
        if (plain.HasKey(prefkey::InstallationPopup) && !plain.HasKey(prefkey::GDPRClicked) &&
            hooks.showConsentPopup)
            hooks.showConsentPopup();
        CheckForRefund();
        if (hooks.buildAchievementTable) hooks.buildAchievementTable();
        if (hooks.buildKitTable) hooks.buildKitTable();
        C::CanRetrieveAchievements = true;
        C::fromPreloader = true;
        if (engine) {
            const auto size = engine->ui().ScreenSize();
            // The offset is 0 on a 4:3 screen and negative on a wider one: 1920 by 1080 gives
            // (1.333 - 1.778) * 300, about -133. The height test prevents a division by zero.
            if (size.y > 0) C::xOffSet = (4.0f / 3.0f - size.x / size.y) * 600.0f * 0.5f;
        }
        C::gameCompleted = false;
        // Covers a start after consent was given but before a language was confirmed. While
        // consent is still open, the language popup is left to GDPRCompliance.
        if (!plain.HasKey(prefkey::Localization) && plain.HasKey(prefkey::GDPRClicked)) {
            selectedLanguage_ = kDefaultLanguage;
            if (hooks.showLanguagePopup) hooks.showLanguagePopup(kDefaultLanguage);
        }
    } else if (sceneName == kProfileMainMenuScene) {
        // A match that was paid for and left before it started is refunded on the return to the
        // menu, without waiting for the next start of the game.
        CheckForRefund();
    }
    C::SceneIsLoading = false;
}

void LoadPlayerPrefs::RunLoadSequence() {
    const ProfileHooks& hooks = CurrentProfileHooks();
    platform::PrefStore& plain = PlainPrefs();
    // Opened before the first write and committed after the last loader, so it spans the whole
    // sequence, including the loaders' own calls to CommitProfile.
    ProfileTransaction transaction;
    if (!plain.HasKey(prefkey::LoftMeterAdded)) {
        for (int mode = 0; mode < kModesClearedForLoftMeter; ++mode) {
            // deleteSavedMatch takes no argument and works on the selected mode, so the selection
            // must come first. The quick match is selected after the loop so that mode 6 does not
            // stay selected.
            if (hooks.setPlayModeSelected) hooks.setPlayModeSelected(mode);
            if (hooks.deleteSavedMatch) hooks.deleteSavedMatch();
        }
        plain.SetInt(prefkey::LoftMeterAdded, 1);
        if (hooks.setPlayModeSelected) hooks.setPlayModeSelected(PlayMode::kQuickMatch);
    }
    plain.SetInt(prefkey::AppVersionCode, kBuildNumber);
    C::AppVersionCode = kBuildNumber;
    CheckIfNewUser();
    GetPowerUpDetails();
    GetSixesCount();
    GetUserTicketDetails();
    GetUserSpinDetails();
    GetUserXPDetails();
    GetUserCoinDetails();
    GetUserEarnedCoinDetails();
    InitializeGame();
    getSettingsList();
    C::userID = CheckedInt(ProtectedPrefs(), prefkey::GetUserId, 0, 0, INT_MAX);
    transaction.Commit();
}

void LoadPlayerPrefs::RunFirstStart() {
    LoadPlayerPrefs loader;
    loader.OnCreated(kProfilePreloaderScene);
    loader.RunLoadSequence();
}

// ---- Loaders

void LoadPlayerPrefs::CheckIfNewUser() {
    platform::PrefStore& prot = ProtectedPrefs();
    platform::PrefStore& plain = PlainPrefs();
    // Two markers in two stores tell the cases apart: newUser in the protected one and
    // profileStarted in the plain one. CONTROLLER::newUser becomes true only when the first is
    // missing and the second does not read 1.
    if (prot.HasKey(prefkey::newUser)) {
        // A profile from before the plain marker gets it now.
        if (!plain.HasKey(prefkey::profileStarted)) {
            plain.SetInt(prefkey::profileStarted, 1);
            CommitProfile();
        }
        return;
    }
    prot.SetInt(prefkey::newUser, 0);
    if (plain.GetInt(prefkey::profileStarted, 0) == 1) {
        // The folder had a profile whose protected part is gone or will not open: not a new player.
        platform::LogWarning(kTag, "this folder had a profile but its protected part is missing or cannot be "
                             "opened; no welcome gift is paid");
        CommitProfile();
        return;
    }
    plain.SetInt(prefkey::profileStarted, 1);
    C::newUser = true;
    CommitProfile();
}

void LoadPlayerPrefs::GetUserTicketDetails() {
    C::tickets = LoadCount(prefkey::userTickets, true);
    C::earnedTickets = LoadCount(prefkey::userEarnedTickets, false);
    C::spendTickets = LoadCount(prefkey::userSpendTickets, false);
    CommitProfile();
}

void LoadPlayerPrefs::GetUserSpinDetails() {
    C::FreeSpin = LoadCount(prefkey::userSpins, true);
    CommitProfile();
}

void LoadPlayerPrefs::GetSixesCount() {
    C::sixMeterCount = LoadCount(prefkey::ArcadeSixes, true);
    CommitProfile();
}

void LoadPlayerPrefs::GetUserXPDetails() {
    C::XPs = LoadCount(prefkey::userXP, true);
    C::earnedXPs = LoadCount(prefkey::userEarnedXP, true);
    C::ArcadeXPs = LoadCount(prefkey::arcadeXPs, false);
    C::earnedArcade = LoadCount(prefkey::userEarnedArcadeXP, false);
    C::weekly_Xps = LoadCount(prefkey::weeklyXP, false);
    C::weekly_ArcadeXps = LoadCount(prefkey::weeklyArcadeXP, false);
    CommitProfile();
}

void LoadPlayerPrefs::GetUserCoinDetails() {
    C::Coins = LoadCount(prefkey::userCoins, true);
    C::spendCoins = LoadCount(prefkey::userSpendCoins, false);
    CommitProfile();
}

void LoadPlayerPrefs::GetUserEarnedCoinDetails() {
    C::earnedCoins = LoadCount(prefkey::userEarnedCoins, true);
    CommitProfile();
}

void LoadPlayerPrefs::GetPowerUpDetails() {
    C::powerGrade = LoadCount(prefkey::powerGrade, true);
    C::controlGrade = LoadCount(prefkey::controlGrade, true);
    C::agilityGrade = LoadCount(prefkey::agilityGrade, true);
    C::boughtPowerSubGrade = LoadCount(prefkey::powerBSG, true);
    C::earnedPowerSubGrade = LoadCount(prefkey::powerESG, true);
    C::boughtControlSubGrade = LoadCount(prefkey::controlBSG, true);
    C::earnedControlSubGrade = LoadCount(prefkey::controlESG, true);
    C::boughtAgilitySubGrade = LoadCount(prefkey::agilityBSG, true);
    C::earnedAgilitySubGrade = LoadCount(prefkey::agilityESG, true);
    // Each counter may be as large as INT_MAX, so the sum is made in long long and then capped: 3
    // and 4 give 7, while INT_MAX and 1 give INT_MAX instead of overflowing.
    auto sum = [](int a, int b) { return static_cast<int>(std::min<long long>(INT_MAX, 0LL + a + b)); };
    C::totalPowerSubGrade = sum(C::boughtPowerSubGrade, C::earnedPowerSubGrade);
    C::totalControlSubGrade = sum(C::boughtControlSubGrade, C::earnedControlSubGrade);
    C::totalAgilitySubGrade = sum(C::boughtAgilitySubGrade, C::earnedAgilitySubGrade);
    CommitProfile();
}

void LoadPlayerPrefs::getSettingsList() {
    platform::PrefStore& prot = ProtectedPrefs();
    SettingsRecord settings = SavePlayerPrefs::CurrentSettings();
    // Only a missing key resets the settings to a default-constructed record and writes it out.
    // With any other result the values LoadRecord left in the object are used, and PlayerMode is
    // not touched.
    if (LoadRecord(prot, kSettingsFormat, settings) == RecordReadResult::Missing) {
        settings = SettingsRecord{};
        C::PlayerMode = false;
        prot.SetString(prefkey::Settings, WriteRecord(kSettingsFormat, settings));
        CommitProfile();
    }
    C::bgMusicVal = settings.bgMusicVal;
    C::ambientVal = settings.ambientVal;
    C::menuBgVolume = settings.menuBgVolume;
    C::sfxVolume = settings.sfxVolume;
    C::tutorialToggle = settings.tutorialToggle;
    if (const auto& apply = CurrentProfileHooks().applySoundSettings) apply(settings);
}

void LoadPlayerPrefs::InitializeGame() {
    // Stored overs choices are positions in this table: index 2 is 10 overs and index 5 is 50.
    // Reordering it would give existing choices, and the fees looked up by them, different match
    // lengths.
    if (const auto& setOvers = CurrentProfileHooks().setOvers) setOvers(kOversChoices);
}

QuickPlayChoice LoadPlayerPrefs::GetQuickPlayList() {
    QuickPlayChoice choice;
    // The read result is dropped, so a caller cannot tell a missing record from a stored one. The
    // two level readers below work the same way.
    LoadRecord(ProtectedPrefs(), kQuickPlayFormat, choice);
    return choice;
}

SuperOverLevelRecord LoadPlayerPrefs::GetSuperOverLevelDetails() {
    SuperOverLevelRecord record;
    LoadRecord(ProtectedPrefs(), kSuperOverLevelFormat, record);
    return record;
}

ChaseTargetLevelRecord LoadPlayerPrefs::GetChaseTargetLevelDetails() {
    ChaseTargetLevelRecord record;
    LoadRecord(ProtectedPrefs(), kChaseTargetLevelFormat, record);
    return record;
}

// ---- Refunds and checks

bool LoadPlayerPrefs::CheckForRefund() {
    platform::PrefStore& prot = ProtectedPrefs();
    ProfileTransaction transaction;
    for (int mode = 0; mode < kPlayModeCount; ++mode) {
        const std::string key = ModeKey(mode, modekey::Refund);
        if (!prot.HasKey(key)) continue;
        const int tickets = CheckedInt(prot, key, 0, 0, INT_MAX);
        if (tickets > 0) {
            SavePlayerPrefs::SaveUserTickets(tickets, 0, tickets);
            platform::LogInfo(kTag, "returned ", tickets, " tickets paid for a mode ", mode,
                              " match that never started");
        }
        // Presence decides, not the amount: a key holding 0 pays nothing but is still removed. A
        // key holding 20 returns 20 tickets, and its deletion belongs to the same transaction.
        prot.DeleteKey(key);
    }
    return transaction.Commit();
}

void LoadPlayerPrefs::CheckStoredValues() {
    ProfileTransaction transaction;
    ForEachProfileKey([](const ProfileKeyInfo& info) {
        platform::PrefStore& store = PrefsOf(info.store);
        if (!store.HasKey(info.name)) return;
        // Flag and String entries pass through untouched. An absent key has already been skipped,
        // so checking never creates one.
        if (info.kind == ProfileValueKind::Int)
            CheckInt(store, info);
        else if (info.kind == ProfileValueKind::Record)
            CheckRecordKey(store, info.name);
    });
    transaction.Commit();
}

void LoadPlayerPrefs::MoveStrayValues() {
    ProfileTransaction transaction;
    for (std::string_view key : kKeysThatChangedStore) {
        const auto info = FindProfileKey(key);
        if (!info) continue;
        const ProfileStoreKind other =
            info->store == ProfileStoreKind::Plain ? ProfileStoreKind::Protected : ProfileStoreKind::Plain;
        platform::PrefStore& from = PrefsOf(other);
        platform::PrefStore& to = PrefsOf(info->store);
        if (!from.HasKey(key)) continue;
        // A value already in the right store wins, because that is the one the game has been
        // reading; the stray value is then dropped without being copied.
        if (!to.HasKey(key)) {
            CopyValue(from, to, key);
            platform::LogInfo(kTag, "moved '", key, "' from the ", StoreName(other), " store to the ",
                              StoreName(info->store), " one");
        }
        from.DeleteKey(key);
    }
    // Both halves in one commit, the protected store first: a kill leaves the value in both stores at worst,
    // and the next start then only removes the stray copy.
    transaction.Commit();
}

// ---- First-run popups

void LoadPlayerPrefs::OnLanguagesClicked(int index) {
    if (index < 0 || index >= kLanguageCount) {
        platform::LogWarning(kTag, "no language ", index, "; keeping ", selectedLanguage_);
        return;
    }
    // Only memory changes here. The choice is written to the profile by LocalizationOKButton, so a
    // player can try several languages before confirming one.
    selectedLanguage_ = index;
    if (const auto& load = CurrentProfileHooks().loadLanguage) load(index);
}

void LoadPlayerPrefs::LocalizationOKButton() {
    platform::PrefStore& plain = PlainPrefs();
    // The language and the marker that stops the popup go into one commit. If no language was
    // clicked, kDefaultLanguage is stored.
    plain.SetInt(prefkey::LastUsedLanguage, selectedLanguage_);
    plain.SetInt(prefkey::Localization, 1);
    CommitProfile();
    if (const auto& hide = CurrentProfileHooks().hideLanguagePopup) hide();
}

void LoadPlayerPrefs::GDPRCompliance() {
    platform::PrefStore& plain = PlainPrefs();
    plain.SetInt(prefkey::GDPRClicked, 1);
    CommitProfile();
    const ProfileHooks& hooks = CurrentProfileHooks();
    if (hooks.hideConsentPopup) hooks.hideConsentPopup();
    if (!plain.HasKey(prefkey::Localization)) {
        selectedLanguage_ = kDefaultLanguage;
        if (hooks.showLanguagePopup) hooks.showLanguagePopup(kDefaultLanguage);
    }
}

void LoadPlayerPrefs::InstallationOKBtn() {
    if (const auto& hide = CurrentProfileHooks().hideInstallationPopup) hide();
}

void LoadPlayerPrefs::OpenPrivacyPolicy() {
    if (const auto& open = CurrentProfileHooks().openPrivacyPolicy) open();
}

void LoadPlayerPrefs::LoadMenuScene() {
    // Set before the load is requested, because OnCreated of the next scene clears it. In the
    // reverse order, a load that created the scene at once would leave it stuck at true.
    C::SceneIsLoading = true;
    platform::Scenes().LoadScene(kProfileMainMenuScene);
}

} // namespace cricket
