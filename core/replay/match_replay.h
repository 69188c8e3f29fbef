#pragma once

#include "core/replay/replay_types.h"
#include "platform/random.h"

#include <memory>

namespace cricket {

class ProfileMatchSave;

// Whether a replay writes the game's match save after every delivery, as the game does. Booking reports into
// the cards needs no save; a checkpoint does (TakeCheckpoint reads the last save written).
enum class ReplaySaves { Off, EveryDelivery };

// Plays a match from its set-up and events through the real GameModel on the headless stand-ins, and reads
// the scorecard back. It uses CONTROLLER, so one replay runs at a time.
class MatchReplay {
public:
    explicit MatchReplay(platform::PrefStore* store = nullptr, ReplaySaves saves = ReplaySaves::Off);
    explicit MatchReplay(ReplaySaves saves) : MatchReplay(nullptr, saves) {}
    ~MatchReplay();
    MatchReplay(const MatchReplay&) = delete;
    MatchReplay& operator=(const MatchReplay&) = delete;

    // Loads the teams into CONTROLLER and starts the match; false (with a log line) when the set-up is
    // unusable.
    bool Start(const ReplaySetup& setup);
    // Applies one event; false when the match refused it (the reason is logged).
    bool Apply(const ReplayEvent& event);
    // Ends the innings being played, and the match with it when it is the second (a real match whose rows
    // end before the game's rules end it).
    void EndInnings();

    MatchCard Card() const;

    // A cut of the match after a delivery: the match save as the game writes it, and what only this
    // tool's card keeps (the bowlers' order, the fall of wickets, its counts and the generator).
    struct Checkpoint {
        std::string document;
        std::array<std::vector<int>, 2> bowlerOrder;
        std::array<std::vector<FallOfWicket>, 2> fallOfWickets;
        int reportsApplied = 0, reportsRefused = 0, eventsSkipped = 0, inningsEndedEarly = 0;
        platform::Random::State random{};
    };
    // False when no save was written yet (always, unless the replay saves every delivery).
    bool TakeCheckpoint(Checkpoint& out) const;
    // Starts the same set-up again from a checkpoint's save, as the game resumes a saved match.
    bool Resume(const ReplaySetup& setup, const Checkpoint& checkpoint);
    bool MatchOver() const;
    GameModel& model() { return *model_; }
    HeadlessMatch& services() { return *services_; }

    // An answer to a rebowl offer that never opened is reported, unless the caller answers blindly.
    bool warnUnusedAnswers = true;

    int reportsApplied = 0;
    int reportsRefused = 0;
    int eventsSkipped = 0; // balls of an innings the match had already finished
    // Innings the rows ended before the game's rules would have (real matches: rain, a reduced match).
    int inningsEndedEarly = 0;

private:
    void Pump();
    void NoteWicket(int innings, int batsmanOut);
    void NoteBowler(int innings, int bowler);

    ReplaySetup setup_;
    platform::Random random_;
    std::unique_ptr<HeadlessMatch> services_;
    platform::PrefStore* store_ = nullptr;
    std::unique_ptr<ProfileMatchSave> save_;
    std::unique_ptr<MatchSave> replaySave_; // save_ behind the ReplaySaves choice
    std::unique_ptr<GameModel> model_;
    std::array<int, 2> teamOfInnings_{};
    std::array<std::vector<int>, 2> bowlerOrder_;
    std::array<std::vector<FallOfWicket>, 2> fallOfWickets_;
    bool started_ = false;
    const Checkpoint* resumeFrom_ = nullptr;
};

} // namespace cricket
