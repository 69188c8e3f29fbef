#pragma once

#include <string_view>

namespace cricket {

// The values behind the profile's CONTROLLER fields, with their defaults in one place so that a reset can
// never disagree with a fresh start.
struct ProfileStateValues {
    // Wallet and the counters of what changed since the last wallet sync with the server.
    int Coins = 0;
    int earnedCoins = 0;
    int spendCoins = 0;
    int tickets = 0;
    int earnedTickets = 0;
    int spendTickets = 0;
    int XPs = 0;
    int earnedXPs = 0;
    int ArcadeXPs = 0;
    int earnedArcade = 0;
    int weekly_Xps = 0;
    int weekly_ArcadeXps = 0;
    // Spins before the profile is loaded.
    int FreeSpin = 3;
    int sixMeterCount = 0;

    // Upgrade points: bought, earned and their sum, and the grade the sum gives.
    int boughtPowerSubGrade = 0;
    int earnedPowerSubGrade = 0;
    int totalPowerSubGrade = 0;
    int boughtControlSubGrade = 0;
    int earnedControlSubGrade = 0;
    int totalControlSubGrade = 0;
    int boughtAgilitySubGrade = 0;
    int earnedAgilitySubGrade = 0;
    int totalAgilitySubGrade = 0;
    int powerGrade = 0;
    int controlGrade = 0;
    int agilityGrade = 0;

    // Sound and tutorial settings: switches are 1 on and 0 off, volumes run from 0 to 1.
    int bgMusicVal = 1;
    int ambientVal = 1;
    float menuBgVolume = 1.0f;
    float sfxVolume = 1.0f;
    int tutorialToggle = 1;
    bool PlayerMode = false;

    bool newUser = false;
    int AppVersionCode = 18;
    int userID = 0;

    // Start-up flags.
    bool fromPreloader = false;
    bool SceneIsLoading = false;
    bool CanRetrieveAchievements = false;
    bool gameCompleted = false;
    // Horizontal shift of the menu panels for screens narrower than 4:3, in reference units.
    float xOffSet = 0.0f;
};

// The CONTROLLER fields that the profile and the start-up sequence read and write. Each field is a name for
// one member of a single block of values, so a reset is one assignment.
struct ControllerProfileState {
    static inline ProfileStateValues profileValues_{};

    // Names of the balance keys, as the server sync refers to them.
    static constexpr std::string_view CoinsKey = "userCoins";
    static constexpr std::string_view TicketsKey = "userTickets";
    static constexpr std::string_view XPKey = "userXP";
    static constexpr std::string_view ArcadeXPKey = "arcadeXPs";

    static inline int& Coins = profileValues_.Coins;
    static inline int& earnedCoins = profileValues_.earnedCoins;
    static inline int& spendCoins = profileValues_.spendCoins;
    static inline int& tickets = profileValues_.tickets;
    static inline int& earnedTickets = profileValues_.earnedTickets;
    static inline int& spendTickets = profileValues_.spendTickets;
    static inline int& XPs = profileValues_.XPs;
    static inline int& earnedXPs = profileValues_.earnedXPs;
    static inline int& ArcadeXPs = profileValues_.ArcadeXPs;
    static inline int& earnedArcade = profileValues_.earnedArcade;
    static inline int& weekly_Xps = profileValues_.weekly_Xps;
    static inline int& weekly_ArcadeXps = profileValues_.weekly_ArcadeXps;
    static inline int& FreeSpin = profileValues_.FreeSpin;
    static inline int& sixMeterCount = profileValues_.sixMeterCount;

    static inline int& boughtPowerSubGrade = profileValues_.boughtPowerSubGrade;
    static inline int& earnedPowerSubGrade = profileValues_.earnedPowerSubGrade;
    static inline int& totalPowerSubGrade = profileValues_.totalPowerSubGrade;
    static inline int& boughtControlSubGrade = profileValues_.boughtControlSubGrade;
    static inline int& earnedControlSubGrade = profileValues_.earnedControlSubGrade;
    static inline int& totalControlSubGrade = profileValues_.totalControlSubGrade;
    static inline int& boughtAgilitySubGrade = profileValues_.boughtAgilitySubGrade;
    static inline int& earnedAgilitySubGrade = profileValues_.earnedAgilitySubGrade;
    static inline int& totalAgilitySubGrade = profileValues_.totalAgilitySubGrade;
    static inline int& powerGrade = profileValues_.powerGrade;
    static inline int& controlGrade = profileValues_.controlGrade;
    static inline int& agilityGrade = profileValues_.agilityGrade;

    static inline int& bgMusicVal = profileValues_.bgMusicVal;
    static inline int& ambientVal = profileValues_.ambientVal;
    static inline float& menuBgVolume = profileValues_.menuBgVolume;
    static inline float& sfxVolume = profileValues_.sfxVolume;
    static inline int& tutorialToggle = profileValues_.tutorialToggle;
    static inline bool& PlayerMode = profileValues_.PlayerMode;

    static inline bool& newUser = profileValues_.newUser;
    static inline int& AppVersionCode = profileValues_.AppVersionCode;
    static inline int& userID = profileValues_.userID;

    static inline bool& fromPreloader = profileValues_.fromPreloader;
    static inline bool& SceneIsLoading = profileValues_.SceneIsLoading;
    static inline bool& CanRetrieveAchievements = profileValues_.CanRetrieveAchievements;
    static inline bool& gameCompleted = profileValues_.gameCompleted;
    static inline float& xOffSet = profileValues_.xOffSet;

    static void ResetProfileStateDefaults() { profileValues_ = ProfileStateValues{}; }
};

} // namespace cricket
