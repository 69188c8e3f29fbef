#pragma once

#include "platform/singleton.h"

#include <array>
#include <span>
#include <string_view>

// Start-up loading of the profile: first-run popups, refunds of entry fees for matches that never started,
// and reading the wallet, experience, upgrades and settings into CONTROLLER. One per scene ("Preloader",
// "MainMenu", "Ground"); what it does at creation depends on the scene.
namespace cricket {

struct QuickPlayChoice;
struct SuperOverLevelRecord;
struct ChaseTargetLevelRecord;

inline constexpr std::string_view kProfilePreloaderScene = "Preloader";
inline constexpr std::string_view kProfileMainMenuScene = "MainMenu";

class LoadPlayerPrefs : public platform::Singleton<LoadPlayerPrefs> {
public:
    // The innings lengths offered by the mode pages (the last four are test-match overs per day).
    static constexpr std::array<int, 10> kOversChoices = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};
    static constexpr int kBuildNumber = 18;
    static constexpr int kDefaultLanguage = 1;

    // Creation runs the first-run and refund flow for the loaded scene; Start runs the load sequence in the
    // start-up scene.
    void Awake() override;
    void Start() override;

    // The same two steps for a named scene, without an engine (tools and tests).
    void OnCreated(std::string_view sceneName);
    void RunLoadSequence();

    // The first start of an empty profile, as the start-up scene runs it.
    static void RunFirstStart();

    // Each reads its keys into CONTROLLER; a missing key is first written with 0.
    static void CheckIfNewUser();
    static void GetUserTicketDetails();
    static void GetUserSpinDetails();
    static void GetSixesCount();
    static void GetUserXPDetails();
    static void GetUserCoinDetails();
    static void GetUserEarnedCoinDetails();
    // Also sets each total to bought + earned points.
    static void GetPowerUpDetails();
    // Reads "Settings" into CONTROLLER (writing the defaults when missing) and applies the sound switches.
    static void getSettingsList();
    static void InitializeGame();

    // Mode progress and the last quick-play choice, read with their stored records' rules.
    static QuickPlayChoice GetQuickPlayList();
    static SuperOverLevelRecord GetSuperOverLevelDetails();
    static ChaseTargetLevelRecord GetChaseTargetLevelDetails();

    // Pays back the tickets of every mode whose refund key is present and removes the key, in one commit:
    // a kill leaves either the key or the tickets, so each refund is paid exactly once.
    static bool CheckForRefund();

    // Checks every stored value the profile knows for its type and range: a value that cannot be taken is
    // removed (so it reads as its default) with a log line; an int kept as text or as a whole float is
    // turned back into an int.
    static void CheckStoredValues();

    // Keys whose store the catalogue once named wrongly, so that the maintainers' tool may have set them in
    // the other store.
    static const std::span<const std::string_view> kKeysThatChangedStore;
    // Moves each value kept in the store the game does not read it from (where an older maintainers' tool
    // set it) into the one the catalogue names, unless that one has a value already, and removes the stray
    // copy; one log line for each value moved.
    static void MoveStrayValues();

    // The first-run popups' buttons.
    void OnLanguagesClicked(int index);
    void LocalizationOKButton();
    void GDPRCompliance();
    void InstallationOKBtn();
    void OpenPrivacyPolicy();
    void LoadMenuScene();
    int selectedLanguage() const { return selectedLanguage_; }

private:
    int selectedLanguage_ = kDefaultLanguage;
};

} // namespace cricket
