#pragma once

#include "core/controller/controller.h"
#include "core/match_services.h"

#include <string>
#include <string_view>

namespace platform {
class PrefStore;
}

namespace cricket {

class GameModel;

// The saved match of each play mode: one document per mode slot in the protected profile store, rewritten
// after every delivery. Static, like the match block it saves: one match runs at a time.
struct AutoSave {
    AutoSave() = delete;

    // The parts of the save that no record keeps: the ball list of the scoreboard (set by SaveBallList)
    // and the over-trace data of the ground (empty until the trace display fills them).
    // (CONTROLLER's fields, so a reset of the match state clears them too.)
    static inline std::string& ballListInfo = CONTROLLER::ballListInfo;
    static inline std::string& ballextras = CONTROLLER::ballextras;
    static inline std::string& simulatedBallAngle = CONTROLLER::simulatedBallAngle;
    static inline std::string& simulatedBallHorizontalSpeed = CONTROLLER::simulatedBallHorizontalSpeed;
    static inline std::string& simulatedBallProjectileHeight = CONTROLLER::simulatedBallProjectileHeight;
    static inline std::string& simulatedBallSpotLength = CONTROLLER::simulatedBallSpotLength;
    static inline std::string& simulatedBallSwingValue = CONTROLLER::simulatedBallSwingValue;
    static inline std::string& simulatedBallSpinValue = CONTROLLER::simulatedBallSpinValue;
    static inline std::string& currentBowlerType = CONTROLLER::currentBowlerType;
    static inline std::string& currentBowlerHand = CONTROLLER::currentBowlerHand;
    static inline std::string& bowlerSide = CONTROLLER::bowlerSide;
    static inline std::string& ballScoreData = CONTROLLER::ballScoreData;
    static inline std::string& noOfBallDataSetted = CONTROLLER::noOfBallDataSetted;
    // The national league's code ("NPL", "PAK", "AUS"), set by the league pages; it names the mode 2 slot.
    static inline std::string& tournamentType = CONTROLLER::tournamentType;
    static void ResetFields();

    // The slot key of the mode being played; empty when the mode is never saved.
    static std::string GenerateFileName();
    static void WriteFile(platform::PrefStore& store, std::string_view output);
    // The slot's document, or empty.
    static std::string ReadFile(const platform::PrefStore& store);
    static void DeleteFile(platform::PrefStore& store);

    // The whole document of the match as it stands after a delivery.
    static std::string BuildDocument(const GameModel& model);
    // Loads a document into the records, CONTROLLER, the model's save state and the fields above. A damaged
    // document changes nothing and returns false with a log line.
    static bool ParseSavedMatch(std::string_view document, GameModel& model);
};

// Puts the model back at the ball where the loaded match stopped (after ParseSavedMatch) and carries on:
// the innings-complete steps, the new over, or the next delivery. The ground's half (field, fielders and
// the bowler's side) is the ground's RestartGame hook.
void RestartGame(GameModel& model);

// The match save in a profile store (the protected store in the game): written after every delivery and
// committed with the rest of the store in one atomic replace.
class ProfileMatchSave : public MatchSave {
public:
    // `commit` writes the store (the profile's CommitProfile in the game; nothing in memory-only use).
    using CommitFn = bool (*)();
    explicit ProfileMatchSave(platform::PrefStore& store, CommitFn commit = nullptr)
        : store_(store), commit_(commit) {}

    void SaveInGameMatch(const GameModel& model) override;
    void DeleteFile() override;
    bool RestoreMatch(GameModel& model) override;

    int saves = 0;

private:
    platform::PrefStore& store_;
    CommitFn commit_;
};

} // namespace cricket
