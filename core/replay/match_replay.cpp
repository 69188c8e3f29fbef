/*
 * Feeds recorded events to a GameModel that runs on headless services. Start loads the set-up into
 * CONTROLLER, creates the model and pumps it until it waits for a delivery; Apply then changes
 * CONTROLLER or the model event by event, and Card collects the figures. Events must come in match
 * order, because many act on whichever innings and sides CONTROLLER holds at that moment. The
 * bowlers' order and the fall of wickets are recorded here as balls and dismissals are booked. A
 * checkpoint joins those records and the generator state to the stored save, and Resume runs Start
 * again with them.
 */
#include "core/replay/match_replay.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/replay/match_card.h"
#include "core/rules/scoring_rules.h"
#include "core/save/auto_save.h"
#include "core/scorecards/scorecards.h"
#include "platform/log.h"

#include <algorithm>

namespace cricket {
namespace {

constexpr const char* kTag = "replay";

// A player's position in the list becomes his id, the number that events and cards use, so the
// order of the set-up must be kept.
TeamInfo MakeTeam(const ReplayTeam& team) {
    TeamInfo info;
    info.teamName = team.name;
    // substr clips the count, so a name shorter than three characters is used whole.
    info.abbrevation = team.name.substr(0, 3);
    info.KeeperIndex = team.keeper;
    for (const ReplayPlayer& p : team.players) {
        PlayerInfo player;
        player.PlayerName = p.name;
        player.BatsmanList.BattingHand = p.battingHand;
        player.BowlerList.BowlingHand = p.bowlingHand;
        player.BowlerList.bowlingRank = p.bowlingRank;
        player.ConfidenceLevel = p.confidence;
        player.ConfidenceInc = p.confidenceInc;
        player.ConfidenceDec = p.confidenceDec;
        info.PlayerList.push_back(std::move(player));
    }
    return info;
}

// The game's save, written after a delivery only when the replay asks for it. A resume and the end of a
// match's save still go to the store: a resumed match starts from its slot, and a finished one leaves none.
class ReplayMatchSave : public MatchSave {
public:
    ReplayMatchSave(ProfileMatchSave& save, ReplaySaves saves) : save_(save), saves_(saves) {}
    // With saving off the request is dropped silently and the store keeps what it had.
    void SaveInGameMatch(const GameModel& model) override {
        if (saves_ == ReplaySaves::EveryDelivery) save_.SaveInGameMatch(model);
    }
    void DeleteFile() override { save_.DeleteFile(); }
    bool RestoreMatch(GameModel& model) override { return save_.RestoreMatch(model); }

private:
    // Borrowed, not owned. MatchReplay declares save_ ahead of replaySave_, and members are
    // destroyed in reverse order, so the target outlives this wrapper.
    ProfileMatchSave& save_;
    ReplaySaves saves_;
};

} // namespace

// The order of these steps matters: the fallback store lives inside services_, save_ is built on
// the chosen store, and the wrapper on save_. A store passed in stays the caller's and must
// outlive the replay.
MatchReplay::MatchReplay(platform::PrefStore* store, ReplaySaves saves)
    : services_(std::make_unique<HeadlessMatch>(store)) {
    // A rebowl offer is left open by the services, so that Apply can answer it from the event.
    services_->offerAnswer = HeadlessMatch::OfferAnswer::Hold;
    store_ = store ? store : &services_->ownStore;
    save_ = std::make_unique<ProfileMatchSave>(*store_);
    replaySave_ = std::make_unique<ReplayMatchSave>(*save_, saves);
}

// Defined here because the header only forward declares ProfileMatchSave, and unique_ptr needs the
// full type to delete it.
MatchReplay::~MatchReplay() = default;

// started_ is cleared ahead of the checks, so after a rejected set-up Apply refuses every event,
// even if an earlier match was under way.
bool MatchReplay::Start(const ReplaySetup& setup) {
    setup_ = setup;
    started_ = false;
    if (setup.overs < 1 || setup.overs > 500) {
        platform::LogError(kTag, "an innings of ", setup.overs, " overs cannot be played");
        return false;
    }
    if (setup.battingFirst < 0 || setup.battingFirst > 1 || setup.userTeam < 0 || setup.userTeam > 1) {
        platform::LogError(kTag, "the side batting first and the user's side must be team 0 or 1");
        return false;
    }
    if (setup.mode < PlayMode::kQuickMatch || setup.mode > PlayMode::kWorldCup) {
        platform::LogError(kTag, "mode ", setup.mode, " is not a limited-overs match mode (0 to 3)");
        return false;
    }
    for (const ReplayTeam& team : setup.teams) {
        // Two is the least that can fill both ends, as a Batsmen event needs two different ids.
        if (team.players.size() < 2 || team.players.size() > 40) {
            platform::LogError(kTag, "team '", team.name, "' needs 2 to 40 players, not ",
                               team.players.size());
            return false;
        }
    }
    // Globals are reset only once the whole set-up has passed, and before the assignments below,
    // which the reset could otherwise undo.
    CONTROLLER::ResetToDefaults();
    // Moved in: a list of two would copy both squads.
    CONTROLLER::TeamList.reserve(2);
    // Team 0 must land at index 0 and team 1 at index 1, because userTeam, battingFirst and
    // teamOfInnings_ are all used as indices into this list.
    CONTROLLER::TeamList.push_back(MakeTeam(setup.teams[0]));
    CONTROLLER::TeamList.push_back(MakeTeam(setup.teams[1]));
    CONTROLLER::myTeamIndex = setup.userTeam;
    CONTROLLER::opponentTeamIndex = 1 - setup.userTeam;
    CONTROLLER::meFirstBatting = setup.battingFirst == setup.userTeam ? 1 : 0;
    CONTROLLER::PlayModeSelected = setup.mode;
    CONTROLLER::difficultyMode = setup.difficulty;
    CONTROLLER::Overs = {};
    CONTROLLER::Overs[0] = setup.overs;
    CONTROLLER::oversSelectedIndex = 0;
    // Maps an innings to its batting side. With battingFirst 1 it holds {1, 0}; 1 - x gives the
    // other side only because both values were checked to be 0 or 1.
    teamOfInnings_ = {setup.battingFirst, 1 - setup.battingFirst};
    for (auto& order : bowlerOrder_)
        order.clear();
    for (auto& fall : fallOfWickets_)
        fall.clear();
    reportsApplied = reportsRefused = eventsSkipped = inningsEndedEarly = 0;

    // Seeding comes ahead of the resume block, where SetState replaces the seeded state with the
    // checkpoint's. The other way round, the resumed match would draw different numbers.
    random_.Seed(setup.seed);
    services_->queue.Clear();
    AutoSave::ResetFields();
    if (resumeFrom_) {
        // As the game does when the player resumes: the slot holds the save, the ground scene resumes it.
        AutoSave::WriteFile(*store_, resumeFrom_->document);
        // Set before BeginMatch, and tested again by Resume once Start returns.
        CONTROLLER::GameStartsFromSave = true;
        bowlerOrder_ = resumeFrom_->bowlerOrder;
        fallOfWickets_ = resumeFrom_->fallOfWickets;
        reportsApplied = resumeFrom_->reportsApplied;
        reportsRefused = resumeFrom_->reportsRefused;
        eventsSkipped = resumeFrom_->eventsSkipped;
        inningsEndedEarly = resumeFrom_->inningsEndedEarly;
        random_.SetState(resumeFrom_->random);
    }
    MatchServices services = services_->services();
    // The wrapper has to be in place before the model is built from these services, or saving
    // would not follow the ReplaySaves choice.
    services.save = replaySave_.get();
    // Any earlier model is destroyed here, so references obtained from model() do not survive a
    // new Start.
    model_ = std::make_unique<GameModel>(services, random_);
    model_->BeginMatch();
    Pump();
    started_ = model_->AwaitingDelivery();
    if (!started_) platform::LogError(kTag, "the match did not start");
    return started_;
}

// The document is the last save written, while the other fields are read now, so the two match
// only when this is called before further events are applied. On false only the document has been
// touched.
bool MatchReplay::TakeCheckpoint(Checkpoint& out) const {
    out.document = AutoSave::ReadFile(*store_);
    if (out.document.empty()) return false;
    out.bowlerOrder = bowlerOrder_;
    out.fallOfWickets = fallOfWickets_;
    out.reportsApplied = reportsApplied;
    out.reportsRefused = reportsRefused;
    out.eventsSkipped = eventsSkipped;
    out.inningsEndedEarly = inningsEndedEarly;
    out.random = random_.GetState();
    return true;
}

bool MatchReplay::Resume(const ReplaySetup& setup, const Checkpoint& checkpoint) {
    // Borrowed just for the call to Start and cleared whatever the outcome, so a later plain Start
    // begins a fresh match.
    resumeFrom_ = &checkpoint;
    const bool started = Start(setup);
    resumeFrom_ = nullptr;
    // A match that started is not enough: the flag must still be set as well, or the resume is
    // reported as failed.
    if (started && CONTROLLER::GameStartsFromSave) return true;
    platform::LogError(kTag, "the match could not be resumed from its save");
    return false;
}

void MatchReplay::Pump() {
    services_->Pump(*model_);
}

bool MatchReplay::MatchOver() const {
    return model_ && model_->MatchOver();
}

// Keeps the order of first appearance: balls by 10, 9 and 10 again leave {10, 9}. This gives the
// card one line per bowler.
void MatchReplay::NoteBowler(int innings, int bowler) {
    auto& order = bowlerOrder_[static_cast<size_t>(innings) % 2];
    if (std::find(order.begin(), order.end(), bowler) == order.end()) order.push_back(bowler);
}

// Call this after the model has booked the wicket, since number, score and overs are read from the
// team's running totals. The side comes from the innings number, not from BattingTeamIndex, which
// may have moved on. An id outside the squad still leaves an entry, with an empty name.
void MatchReplay::NoteWicket(int inningsNumber, int batsmanOut) {
    const int innings = inningsNumber % 2;
    const TeamInfo& team =
        CONTROLLER::TeamList[static_cast<size_t>(teamOfInnings_[static_cast<size_t>(innings)])];
    const auto& players =
        setup_.teams[static_cast<size_t>(teamOfInnings_[static_cast<size_t>(innings)])].players;
    FallOfWicket fall;
    fall.wicket = team.currentMatchWickets;
    fall.runs = team.currentMatchScores;
    fall.batsman = batsmanOut >= 0 && batsmanOut < static_cast<int>(players.size())
                       ? players[static_cast<size_t>(batsmanOut)].name
                       : std::string();
    fall.overs = OversText(team.currentMatchBalls);
    fallOfWickets_[static_cast<size_t>(innings)].push_back(std::move(fall));
}

// True does not mean that something changed: events for a finished match or another innings can be
// passed over with true, so that a caller may carry on. False means the event was refused or no
// match is running.
bool MatchReplay::Apply(const ReplayEvent& event) {
    if (!started_) return false;
    GameModel& model = *model_;
    const auto battingSize = [] {
        return static_cast<int>(
            CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].PlayerList.size());
    };
    switch (event.kind) {
    case ReplayEvent::Kind::Innings:
        // For this kind, player carries a zero-based innings number. Only a later one closes the
        // current innings: 1 during innings 0 ends it, while 0 during innings 0 does nothing.
        if (!MatchOver() && event.player > CONTROLLER::currentInnings) {
            platform::LogInfo(kTag, "innings ", CONTROLLER::currentInnings + 1,
                              " ends early, as it did in the record");
            ++inningsEndedEarly;
            EndInnings();
        }
        return true;
    case ReplayEvent::Kind::Bowler: {
        const int size = static_cast<int>(
            CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].PlayerList.size());
        if (event.player < 0 || event.player >= size) {
            platform::LogWarning(kTag, "bowler ", event.player, " is not in the bowling side");
            return false;
        }
        // The bowler joins the card's order only when a ball of his is booked, not here.
        CONTROLLER::CurrentBowlerIndex = event.player;
        return true;
    }
    case ReplayEvent::Kind::Batsmen: {
        // A negative innings number means the current one. A pair meant for another innings is
        // passed over, as it would overwrite the batsmen now at the crease.
        if (MatchOver() || (event.innings >= 0 && event.innings != CONTROLLER::currentInnings)) return true;
        const int size = battingSize();
        if (event.player < 0 || event.player >= size || event.other < 0 || event.other >= size ||
            event.player == event.other) {
            platform::LogWarning(kTag, "batsmen ", event.player, " and ", event.other,
                                 " cannot be at the crease");
            return false;
        }
        CONTROLLER::StrikerIndex = event.player;
        CONTROLLER::NonStrikerIndex = event.other;
        auto& list = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].PlayerList;
        for (const int id : {event.player, event.other}) {
            // rfind from position 0 is a prefix test. Other texts, such as a dismissal, are left
            // as they are.
            std::string& status = list[static_cast<size_t>(id)].BatsmanList.Status;
            // A batsman who comes in without a wicket (after a retirement), or comes back, is batting again.
            if (status.empty() || status.rfind("retired", 0) == 0) status = "not out";
            // Raised but never lowered here: with 3 stored, the pair 2 and 5 makes it 5, and a
            // later return of 2 leaves it at 5.
            if (id > model.NewBatsmanIndex) model.NewBatsmanIndex = id;
        }
        return true;
    }
    case ReplayEvent::Kind::Retire: {
        if (event.player < 0 || event.player >= battingSize()) return false;
        // Only the text changes and no wicket is counted. A text starting with "retired" is what
        // lets a later Batsmen event turn it back into "not out".
        CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)]
            .PlayerList[static_cast<size_t>(event.player)]
            .BatsmanList.Status = event.status;
        return true;
    }
    // A wicket booked without a delivery report, so neither the ball counts nor the bowlers' order
    // change. Here other is the bowler's id.
    case ReplayEvent::Kind::Dismissal: {
        if (MatchOver()) return true;
        const int bowlers = static_cast<int>(
            CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)].PlayerList.size());
        if (event.player < 0 || event.player >= battingSize() || event.other < 0 || event.other >= bowlers)
            return false;
        model.WicketBall(0, CONTROLLER::StrikerIndex, event.wicketType, event.other, 0, event.player);
        auto& out = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)]
                        .PlayerList[static_cast<size_t>(event.player)];
        // Written after WicketBall so that the event's own wording is what stays. "lbw" with
        // statusNamesBowler becomes "lbw b " and the bowler's ScoreboardName.
        if (!event.status.empty()) {
            out.BatsmanList.Status = event.status;
            if (event.statusNamesBowler)
                out.BatsmanList.Status +=
                    " b " + CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)]
                                .PlayerList[static_cast<size_t>(event.other)]
                                .ScoreboardName;
        }
        NoteWicket(CONTROLLER::currentInnings, event.player);
        const TeamInfo& team = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)];
        // No delivery goes through the model here, so all out is tested by hand. It has to follow
        // NoteWicket, which needs the totals and innings number as they stand before the change of
        // innings.
        if (team.currentMatchWickets >= CONTROLLER::totalWickets) EndInnings();
        return true;
    }
    case ReplayEvent::Kind::Ball:
        break;
    }

    if (MatchOver() || (event.innings >= 0 && event.innings != CONTROLLER::currentInnings)) {
        ++eventsSkipped;
        return true;
    }
    services_->ground.facts = event.facts;
    // Remembered now because booking or pumping the ball may move the match to the next innings;
    // the notes and the status below belong to this one.
    const int innings = CONTROLLER::currentInnings;
    if (!model.UpdateCurrentBall(event.report)) {
        ++reportsRefused;
        return false;
    }
    ++reportsApplied;
    NoteBowler(innings, event.report.bowlerID);
    // Sampled before Pump and used for the rest of the ball. While an offer is open the wicket is
    // not noted, since the answer decides whether it counts.
    const bool offerOpen = model.rebowlStatus == -1;
    // The model must agree that it was a wicket, so one that the report claims but the model did
    // not count adds no entry.
    if (!offerOpen && event.report.isWicket == 1 && model.IsWicketBall)
        NoteWicket(innings, event.report.batsmanOut);
    Pump();
    if (offerOpen) {
        if (event.rebowl == RebowlAnswer::Accept) {
            // The delivery is to be bowled again, so its wicket gets no entry in the fall of
            // wickets.
            model.RebowlSelected();
        } else {
            // Any answer but Accept, including none given, declines the offer, and the wicket held
            // back above is noted now.
            model.DisableRVPopUp();
            if (event.report.isWicket == 1) NoteWicket(innings, event.report.batsmanOut);
        }
        Pump();
    } else if (event.rebowl == RebowlAnswer::Accept && warnUnusedAnswers) {
        platform::LogWarning(kTag, "a rebowl was asked for but no offer was open; the ball stands");
    }
    if (!event.status.empty() && event.report.isWicket == 1) {
        // Taken from the remembered innings, because BattingTeamIndex may already name the other
        // side when this wicket closed the innings. 1 - team is then the fielding side.
        const int team = teamOfInnings_[static_cast<size_t>(innings) % 2];
        auto& list = CONTROLLER::TeamList[static_cast<size_t>(team)].PlayerList;
        std::string status = event.status;
        if (event.statusNamesBowler) {
            const auto& bowlers = CONTROLLER::TeamList[static_cast<size_t>(1 - team)].PlayerList;
            status += " b " + bowlers[static_cast<size_t>(event.report.bowlerID)].ScoreboardName;
        }
        list[static_cast<size_t>(event.report.batsmanOut)].BatsmanList.Status = std::move(status);
    }
    // The facts belong to this ball alone and must not carry over to the next.
    services_->ground.facts = {};
    return true;
}

// Does nothing before a match exists or once it is over. It leaves inningsEndedEarly alone, as a
// last dismissal also comes through here; only the Innings event counts one.
void MatchReplay::EndInnings() {
    if (!model_ || MatchOver()) return;
    model_->EndInningsEarly();
    Pump();
}

MatchCard MatchReplay::Card() const {
    if (!model_) return {};
    std::vector<CardInnings> innings;
    // currentInnings 0 gives one innings and 1 gives two. The cap keeps a larger value from
    // running past the two-slot arrays.
    const int played = std::min(CONTROLLER::currentInnings, 1) + 1;
    for (int i = 0; i < played; ++i) {
        const int teamIndex = teamOfInnings_[static_cast<size_t>(i)];
        const TeamInfo& team = CONTROLLER::TeamList[static_cast<size_t>(teamIndex)];
        CardInnings figures;
        figures.battingTeam = teamIndex;
        figures.fieldingTeam = 1 - teamIndex;
        figures.battingName = setup_.teams[static_cast<size_t>(teamIndex)].name;
        // Each side bats once, so its running totals are the figures of its innings, and a card
        // can be taken in mid-innings too.
        figures.runs = team.currentMatchScores;
        figures.wickets = team.currentMatchWickets;
        figures.balls = team.currentMatchBalls;
        figures.extras = team.currentMatchExtras;
        figures.bowlerOrder = bowlerOrder_[static_cast<size_t>(i)];
        figures.fallOfWickets = fallOfWickets_[static_cast<size_t>(i)];
        innings.push_back(std::move(figures));
    }
    // The names as the input gave them: the match cuts the players' own names to fit the scoreboard.
    return BuildMatchCard(innings, MatchOver(), [this](int team, int player) {
        // No range check is needed: BuildMatchCard has tested the ids against TeamList, which
        // Start filled player for player from this set-up.
        return setup_.teams[static_cast<size_t>(team)].players[static_cast<size_t>(player)].name;
    });
}

} // namespace cricket
