/*
 * Turns the running match into one text document, kept in a preference store under a key chosen by
 * the play mode, and turns such a document back into a running match. Saving gathers the
 * CONTROLLER statics, the model's saveState and both squads in BuildDocument. Resuming goes the
 * other way: ParseSavedMatch checks the whole document first and only then changes the game, after
 * which RestartGame copies saveState into the model and lets play go on. Reader and writer share
 * several tables of names and fields. The play mode must be set before either direction, because
 * it picks the key and the optional sections.
 */
#include "core/save/auto_save.h"

#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/records/play_mode.h"
#include "core/rules/player_names.h"
#include "core/save/save_document.h"
#include "platform/log.h"
#include "platform/prefs.h"

#include <functional>

namespace cricket {

namespace {

constexpr const char* kTag = "save";
// The upper limit used by Loader::Figure. At ten million, over two hundred such values can be
// added before a 32-bit int overflows.
constexpr int kMaxFigure = 10'000'000;

using save::DocumentWriter;
using save::Node;

// Asked by the writer and the loader alike. A document written outside a test match has no test
// figures, and loading it in a test match would fail on the first one.
bool TestMatch() {
    return CONTROLLER::PlayModeSelected == PlayMode::kTestMatch;
}

// The batting record's figures that are plain integers, by attribute name; the test-match twins after.
struct IntAttribute {
    // The attribute's name in the document. Changing it makes the loader refuse matches saved
    // under the old name.
    const char* name;
    // A row sets either `bat` or `bowl` and leaves the other null. The code tests `bat` and
    // otherwise uses `bowl` unchecked, so a row with both null would go through a null member
    // pointer.
    int BatsmenInfo::*bat;
    int BowlerInfo::*bowl;
};
// WritePlayers and Loader::Player both walk this table, so a new row is saved and loaded at once.
// The loader requires each attribute, though: a match saved before the row was added is then
// refused, and RestoreMatch deletes it. The order of the rows is free, as attributes are found by
// name.
constexpr IntAttribute kFigures[] = {
    {"RunsScored", &BatsmenInfo::RunsScored, nullptr},
    {"BallsPlayed", &BatsmenInfo::BallsPlayed, nullptr},
    {"Fours", &BatsmenInfo::Fours, nullptr},
    {"Sixes", &BatsmenInfo::Sixes, nullptr},
    {"FOW", &BatsmenInfo::FOW, nullptr},
    {"RunsGiven", nullptr, &BowlerInfo::RunsGiven},
    {"BallsBowled", nullptr, &BowlerInfo::BallsBowled},
    {"Maiden", nullptr, &BowlerInfo::Maiden},
    {"Wicket", nullptr, &BowlerInfo::Wicket},
    {"maxBallInMatch", nullptr, &BowlerInfo::maxBallInMatch},
    {"WicketsInBallCount", nullptr, &BowlerInfo::WicketsInBallCount},
};
// Written and required in test matches only, in addition to kFigures.
constexpr IntAttribute kTestFigures[] = {
    {"RunsScored1", &BatsmenInfo::TMRunsScored1, nullptr},
    {"RunsScored2", &BatsmenInfo::TMRunsScored2, nullptr},
    {"BallsPlayed1", &BatsmenInfo::TMBallsPlayed1, nullptr},
    {"BallsPlayed2", &BatsmenInfo::TMBallsPlayed2, nullptr},
    {"Fours1", &BatsmenInfo::TMFours1, nullptr},
    {"Fours2", &BatsmenInfo::TMFours2, nullptr},
    {"Sixes1", &BatsmenInfo::TMSixes1, nullptr},
    {"Sixes2", &BatsmenInfo::TMSixes2, nullptr},
    {"FOW1", &BatsmenInfo::TMFOW1, nullptr},
    {"FOW2", &BatsmenInfo::TMFOW2, nullptr},
    {"RunsGiven1", nullptr, &BowlerInfo::TMRunsGiven1},
    {"BallsBowled1", nullptr, &BowlerInfo::TMBallsBowled1},
    {"Wicket1", nullptr, &BowlerInfo::TMWicket1},
    {"RunsGiven2", nullptr, &BowlerInfo::TMRunsGiven2},
    {"BallsBowled2", nullptr, &BowlerInfo::TMBallsBowled2},
    {"Wicket2", nullptr, &BowlerInfo::TMWicket2},
    {"Maiden1", nullptr, &BowlerInfo::TMMaiden1},
    {"Maiden2", nullptr, &BowlerInfo::TMMaiden2},
};
// The same idea for true-or-false members that sit directly in PlayerInfo, so a single member
// pointer is enough.
struct BoolAttribute {
    const char* name;
    bool PlayerInfo::*flag;
};
constexpr BoolAttribute kTestFlags[] = {
    {"TMreachedHalfCentury1", &PlayerInfo::TMreachedHalfCentury1},
    {"TMreachedCentury1", &PlayerInfo::TMreachedCentury1},
    {"TMreachedHalfCentury2", &PlayerInfo::TMreachedHalfCentury2},
    {"TMreachedCentury2", &PlayerInfo::TMreachedCentury2},
};

struct TeamValue {
    const char* name;
    int TeamInfo::*field;
};
// The saved name need not match the member's spelling: "currentMatchByes" stands for
// currentMatchbyes and "currentMatchWide" for currentMatchWideBall. The left column is the
// document's format and the right one can be renamed freely.
constexpr TeamValue kTeamValues[] = {
    {"currentMatchScores", &TeamInfo::currentMatchScores},
    {"currentMatchBalls", &TeamInfo::currentMatchBalls},
    {"currentMatchWickets", &TeamInfo::currentMatchWickets},
    {"currentMatchExtras", &TeamInfo::currentMatchExtras},
    {"currentMatchLbs", &TeamInfo::currentMatchLbs},
    {"currentMatchByes", &TeamInfo::currentMatchbyes},
    {"currentMatchNoBall", &TeamInfo::currentMatchNoball},
    {"currentMatchWide", &TeamInfo::currentMatchWideBall},
};
// Used by WriteTeam and Loader::Team in test matches only, after the values above.
constexpr TeamValue kTestTeamValues[] = {
    {"currentMatchWickets1", &TeamInfo::TMcurrentMatchWickets1},
    {"currentMatchWickets2", &TeamInfo::TMcurrentMatchWickets2},
    {"currentMatchScores1", &TeamInfo::TMcurrentMatchScores1},
    {"currentMatchScores2", &TeamInfo::TMcurrentMatchScores2},
    {"currentMatchBalls1", &TeamInfo::TMcurrentMatchBalls1},
    {"currentMatchBalls2", &TeamInfo::TMcurrentMatchBalls2},
};

// CONTROLLER integers of the "controller" section, by element name.
struct ControllerInt {
    const char* name;
    int* field;
};
// This table serves the reading side. BuildDocument writes the same elements by hand, so a new row
// also needs a Value call there, or the next load fails on a missing element. ParseSavedMatch also
// relies on some of these rows when it looks the elements up again without a null check.
const ControllerInt kControllerInts[] = {
    {"myTeamIndex", &CONTROLLER::myTeamIndex},
    {"opponentTeamIndex", &CONTROLLER::opponentTeamIndex},
    {"oversSelectedIndex", &CONTROLLER::oversSelectedIndex},
    {"meFirstBatting", &CONTROLLER::meFirstBatting},
    {"BattingTeamIndex", &CONTROLLER::BattingTeamIndex},
    {"BowlingTeamIndex", &CONTROLLER::BowlingTeamIndex},
    {"StrikerIndex", &CONTROLLER::StrikerIndex},
    {"NonStrikerIndex", &CONTROLLER::NonStrikerIndex},
    {"CurrentBowlerIndex", &CONTROLLER::CurrentBowlerIndex},
    {"wickerKeeperIndex", &CONTROLLER::wickerKeeperIndex},
    {"currentInnings", &CONTROLLER::currentInnings},
    {"RunsInAOver", &CONTROLLER::RunsInAOver},
    {"WideInAOver", &CONTROLLER::WideInAOver},
    {"DotInAOver", &CONTROLLER::DotInAOver},
};
// Values of pages that are not built yet: written with their defaults, read and checked, then left.
constexpr const char* kPlaceholderInts[] = {"currentPageIndex", "MyTeamStateIndex", "OppTeamStateIndex",
                                            "ConfidenceVal",    "TournamentSixes",  "TournamentStage"};

struct TraceField {
    const char* name;
    std::string* field;
};
// One list for three uses: ResetFields clears these texts, BuildDocument writes them and
// ParseSavedMatch stages them.
const TraceField kTraceFields[] = {
    {"simulatedBallAngle", &AutoSave::simulatedBallAngle},
    {"simulatedBallHorizontalSpeed", &AutoSave::simulatedBallHorizontalSpeed},
    {"simulatedBallProjectileHeight", &AutoSave::simulatedBallProjectileHeight},
    {"simulatedBallSpotLength", &AutoSave::simulatedBallSpotLength},
    {"simulatedBallSwingValue", &AutoSave::simulatedBallSwingValue},
    {"simulatedBallSpinValue", &AutoSave::simulatedBallSpinValue},
    {"currentBowlerType", &AutoSave::currentBowlerType},
    {"currentBowlerHand", &AutoSave::currentBowlerHand},
    {"bowlerSide", &AutoSave::bowlerSide},
    {"ballScoreData", &AutoSave::ballScoreData},
    {"noOfBallDataSetted", &AutoSave::noOfBallDataSetted},
};

// Writes one team's totals. `drsName` is a parameter because that element is named differently for
// the two teams, "myteamDRS" and "oppteamDRS", while the rest share their names and are told apart
// by the enclosing element.
void WriteTeam(DocumentWriter& w, const TeamInfo& team, const char* drsName) {
    for (const TeamValue& v : kTeamValues)
        w.Value(v.name, team.*v.field);
    w.Value(drsName, team.noofDRSLeft);
    if (TestMatch()) {
        for (const TeamValue& v : kTestTeamValues)
            w.Value(v.name, team.*v.field);
        w.Value("isDeclared1", team.isDeclared1);
        w.Value("isDeclared2", team.isDeclared2);
    }
}

// Writes the squad in list order, one element per player. The loader gives the first element to
// the first player and so on, so the order carries the identity and no index is stored.
void WritePlayers(DocumentWriter& w, const TeamInfo& team) {
    for (size_t i = 0; i < team.PlayerList.size(); ++i) {
        const PlayerInfo& p = team.PlayerList[i];
        w.BeginEmpty("player");
        w.Attribute("name", std::string_view(p.PlayerName));
        w.Attribute("battingHand", std::string_view(p.BatsmanList.BattingHand));
        w.Attribute("bowlingHand", std::string_view(p.BowlerList.BowlingHand));
        w.Attribute("bowlingStyle", std::string_view(p.BowlerList.Style));
        w.Attribute("bowlingRank", std::string_view(p.BowlerList.bowlingRank));
        // The mark is written just for the player at that index; the loader reads its absence as
        // false.
        if (static_cast<int>(i) == team.KeeperIndex) w.Attribute("isKeeper", std::string_view("1"));
        if (static_cast<int>(i) == team.CaptainIndex) w.Attribute("isCaptain", std::string_view("1"));
        w.Attribute("ConfidenceVal", p.ConfidenceVal);
        w.Attribute("LoftMeterFill", p.LoftMeterFillVal);
        w.Attribute("reachedHalfCentury", p.reachedHalfCentury);
        w.Attribute("reachedCentury", p.reachedCentury);
        w.Attribute("Status", std::string_view(p.BatsmanList.Status));
        // Whichever member pointer the row sets decides whether the figure comes from the batting
        // or the bowling record.
        for (const IntAttribute& a : kFigures)
            w.Attribute(a.name, a.bat ? p.BatsmanList.*a.bat : p.BowlerList.*a.bowl);
        if (TestMatch()) {
            w.Attribute("Status1", std::string_view(p.BatsmanList.TMStatus1));
            w.Attribute("Status2", std::string_view(p.BatsmanList.TMStatus2));
            for (const IntAttribute& a : kTestFigures)
                w.Attribute(a.name, a.bat ? p.BatsmanList.*a.bat : p.BowlerList.*a.bowl);
            for (const BoolAttribute& f : kTestFlags)
                w.Attribute(f.name, p.*f.flag);
        }
        w.EndEmpty();
    }
}

// Reads a document into staged changes that are applied only when every required value was good.
class Loader {
public:
    // Goes false at the first failure and stays so. Reading carries on after most failures, and
    // ParseSavedMatch looks at this flag at a few points.
    bool ok = true;
    // The first failure's reason; later ones are often just its consequences.
    std::string error;
    // The delayed writes, run in the order they were staged once ParseSavedMatch has passed its
    // last check.
    std::vector<std::function<void()>> apply;

    // Returns false so that readers can end with `return Fail(...)`.
    bool Fail(std::string why) {
        if (ok) error = std::move(why);
        ok = false;
        return false;
    }

    // Figures of a match are counts: never negative, and far below where sums could overflow.
    static bool Figure(int value) { return value >= 0 && value <= kMaxFigure; }
    // The range test with the name put into the error, for team totals. Player figures are tested
    // in AttrInt.
    bool FigureOf(const char* name, int value) {
        return Figure(value) || Fail(std::string("a figure out of range: ") + name);
    }

    // Accepts a null parent, so calls can be chained: when "teams" is absent, asking it for
    // "myteam" just fails again, and the error kept is still the one about "teams".
    const Node* Need(const Node* parent, std::string_view name) {
        const Node* child = parent ? parent->Child(name) : nullptr;
        if (!child) Fail("missing element " + std::string(name));
        return child;
    }

    // True when the element exists and holds a number. The range is left to the caller, because
    // some of these values may be negative, such as the ball of the over at -1.
    bool Int(const Node* parent, std::string_view name, int& out) {
        const Node* n = Need(parent, name);
        if (n && !save::ParseInt(n->text, out)) return Fail("not a number: " + std::string(name));
        return n != nullptr;
    }
    bool Bool(const Node* parent, std::string_view name, bool& out) {
        const Node* n = Need(parent, name);
        if (n && !save::ParseBool(n->text, out)) return Fail("not True or False: " + std::string(name));
        return n != nullptr;
    }
    // An empty text is accepted; only an absent element is an error.
    bool Text(const Node* parent, std::string_view name, std::string& out) {
        const Node* n = Need(parent, name);
        if (n) out = n->text;
        return n != nullptr;
    }

    template <typename T>
    void Stage(T* field, T value) {
        // The closure owns the value but merely points at the field, so the field must still exist
        // when `apply` is run. The callers pass static members and members of the model, which
        // outlive the Loader.
        apply.push_back([field, value = std::move(value)] { *field = value; });
    }
    // When the value is bad nothing is staged, and the recorded failure keeps the other staged
    // writes from running as well.
    void StageInt(const Node* parent, std::string_view name, int* field) {
        int v = 0;
        if (Int(parent, name, v)) Stage(field, v);
    }
    // Optional values: staged when present, an error only when present and malformed.
    void StageOptionalInt(const Node* parent, std::string_view name, int* field) {
        // When the element is absent the field keeps the value it has at the time of loading.
        if (parent && parent->Child(name)) StageInt(parent, name, field);
    }

    // The attribute must be there but may be empty, as a status can be.
    bool AttrText(const Node& n, const char* name, std::string& out) {
        const std::string* v = n.Attribute(name);
        if (!v) return Fail(std::string("player without ") + name);
        out = *v;
        return true;
    }
    // Besides being a number, the value must lie between 0 and kMaxFigure. It is parsed straight
    // into `out`, which is harmless because the squads being filled are copies.
    bool AttrInt(const Node& n, const char* name, int& out) {
        const std::string* v = n.Attribute(name);
        if (!v || !save::ParseInt(*v, out) || !Figure(out))
            return Fail(std::string("player with a bad ") + name);
        return true;
    }
    bool AttrBool(const Node& n, const char* name, bool& out) {
        const std::string* v = n.Attribute(name);
        if (!v || !save::ParseBool(*v, out)) return Fail(std::string("player with a bad ") + name);
        return true;
    }
    bool AttrFloat(const Node& n, const char* name, float& out) {
        const std::string* v = n.Attribute(name);
        if (!v || !save::ParseFloat(*v, out)) return Fail(std::string("player with a bad ") + name);
        return true;
    }

    // Fills one team from its totals and its players. Errors are gathered through Fail, not
    // returned, and `team` may be half changed after one, so it has to be a copy that can be
    // dropped.
    void Team(const Node* teamNode, const Node* playersNode, const char* drsName, TeamInfo& team) {
        for (const TeamValue& v : kTeamValues) {
            int value = 0;
            if (Int(teamNode, v.name, value) && FigureOf(v.name, value)) team.*v.field = value;
        }
        // The one team value that may be absent; the squad's current number then stays.
        if (teamNode && teamNode->Child(drsName)) Int(teamNode, drsName, team.noofDRSLeft);
        if (TestMatch()) {
            for (const TeamValue& v : kTestTeamValues) {
                int value = 0;
                if (Int(teamNode, v.name, value) && FigureOf(v.name, value)) team.*v.field = value;
            }
            Bool(teamNode, "isDeclared1", team.isDeclared1);
            Bool(teamNode, "isDeclared2", team.isDeclared2);
        }
        // Need has already recorded the absent element, so there is nothing to report here.
        if (!playersNode) return;
        size_t i = 0;
        for (const Node& n : playersNode->children) {
            if (n.name != "player") continue;
            // The count must match the squad exactly. This test stops a surplus player before he
            // is used as an index, and the one after the loop catches a squad that was saved
            // short.
            if (i >= team.PlayerList.size()) {
                Fail("more players saved than the squad holds");
                return;
            }
            Player(n, static_cast<int>(i), team);
            ++i;
        }
        if (i != team.PlayerList.size()) Fail("fewer players saved than the squad holds");
    }

    // Loads one player over the squad's own entry at the same position, which supplies the name to
    // compare with.
    void Player(const Node& n, int index, TeamInfo& team) {
        PlayerInfo& p = team.PlayerList[static_cast<size_t>(index)];
        // The save holds the shown name, cut at match start; the resume cuts names again. When the squad's
        // own name cuts to the saved one it is kept, so the short names come out as they were.
        std::string savedName;
        // For example, a squad name "ARLO  PENDRY" is formatted to "Arlo Pendry". If that is the
        // saved name, the longer original is left in place.
        if (AttrText(n, "name", savedName)) {
            // The formatting replaces PlayerName, so it runs on a scratch player and leaves the
            // squad's name alone.
            PlayerInfo probe;
            probe.PlayerName = p.PlayerName;
            FormatPlayerName(probe);
            // A cut to 12 characters can end on a blank: "Christopher Pine" becomes "Christopher "
            // and needs the trim before it is compared.
            TrimLastSpaces(probe.PlayerName);
            if (probe.PlayerName != savedName && p.PlayerName != savedName)
                p.PlayerName = std::move(savedName);
        }
        AttrText(n, "battingHand", p.BatsmanList.BattingHand);
        AttrText(n, "bowlingHand", p.BowlerList.BowlingHand);
        AttrText(n, "bowlingStyle", p.BowlerList.Style);
        AttrText(n, "bowlingRank", p.BowlerList.bowlingRank);
        const std::string* keeper = n.Attribute("isKeeper");
        p.isKeeper = keeper && *keeper == "1";
        // The index is moved only when a player carries the mark. If none does, the squad's own
        // keeper index stays; the captain below works the same way.
        if (p.isKeeper) team.KeeperIndex = index;
        const std::string* captain = n.Attribute("isCaptain");
        p.isCaptain = captain && *captain == "1";
        if (p.isCaptain) team.CaptainIndex = index;
        AttrFloat(n, "ConfidenceVal", p.ConfidenceVal);
        AttrFloat(n, "LoftMeterFill", p.LoftMeterFillVal);
        AttrBool(n, "reachedHalfCentury", p.reachedHalfCentury);
        AttrBool(n, "reachedCentury", p.reachedCentury);
        AttrText(n, "Status", p.BatsmanList.Status);
        // Both branches name an int member, so the conditional is itself a reference and AttrInt
        // writes through it into the right record.
        for (const IntAttribute& a : kFigures)
            AttrInt(n, a.name, a.bat ? p.BatsmanList.*a.bat : p.BowlerList.*a.bowl);
        if (TestMatch()) {
            AttrText(n, "Status1", p.BatsmanList.TMStatus1);
            AttrText(n, "Status2", p.BatsmanList.TMStatus2);
            for (const IntAttribute& a : kTestFigures)
                AttrInt(n, a.name, a.bat ? p.BatsmanList.*a.bat : p.BowlerList.*a.bowl);
            for (const BoolAttribute& f : kTestFlags)
                AttrBool(n, f.name, p.*f.flag);
        }
    }
};

// The upper limit is excluded, so a list's size can be passed as it is.
bool InRange(int value, int low, int high) {
    return value >= low && value < high;
}

} // namespace

// Empties the texts that are saved along with the match: the ball list, the extras and the trace
// fields.
void AutoSave::ResetFields() {
    ballListInfo.clear();
    ballextras.clear();
    for (const TraceField& f : kTraceFields)
        f.field->clear();
    // This field is also in kTraceFields, so its "0" has to be set after the loop that clears
    // them.
    noOfBallDataSetted.assign(1, '0');
}

// The store key of the current mode's single slot. An empty result means that the mode has no
// slot, and the functions that save, read, restore or delete all stop on it.
std::string AutoSave::GenerateFileName() {
    switch (CONTROLLER::PlayModeSelected) {
    case PlayMode::kQuickMatch:
        return "Exhibition";
    case PlayMode::kT20Tournament:
        return "Tournament";
    case PlayMode::kNationalLeague:
        // Each of these leagues has a slot of its own; with another tournament type nothing is
        // saved.
        if (tournamentType == "NPL") return "Tour-NPLINDIA";
        if (tournamentType == "PAK") return "Tour-NPLPAK";
        if (tournamentType == "AUS") return "Tour-NPLAUS";
        return {};
    case PlayMode::kWorldCup:
        return "Tour-WC";
    case PlayMode::kSuperOver:
        // The mode's text becomes part of the key, so "bat" gives "SuperOverbat" and does not
        // overwrite another super over mode.
        return "SuperOver" + CONTROLLER::SuperOverMode;
    case PlayMode::kSuperChase:
        return "SuperChase";
    case PlayMode::kTestMatch:
        return "TestMatch";
    default:
        return {};
    }
}

// Replaces whatever the slot held, so a mode keeps its latest save alone.
void AutoSave::WriteFile(platform::PrefStore& store, std::string_view output) {
    const std::string key = GenerateFileName();
    if (key.empty()) return;
    store.SetString(key, output);
}

// Gives an empty text both for an absent slot and for a slot that holds nothing. RestoreMatch
// tells the two apart by asking HasKey first.
std::string AutoSave::ReadFile(const platform::PrefStore& store) {
    const std::string key = GenerateFileName();
    if (key.empty() || !store.HasKey(key)) return {};
    return store.GetString(key, "");
}

void AutoSave::DeleteFile(platform::PrefStore& store) {
    const std::string key = GenerateFileName();
    if (!key.empty() && store.HasKey(key)) store.DeleteKey(key);
}

// Writes the document from the state as it stands and changes nothing. The team indices in
// CONTROLLER must be valid, since they are used on TeamList without a check. Apart from the
// players, the loader finds elements by name, so their order here is free.
std::string AutoSave::BuildDocument(const GameModel& model) {
    std::string out;
    // Room set aside at the start so that the text does not have to grow again and again.
    out.reserve(12 * 1024);
    DocumentWriter w(out);
    const int mode = CONTROLLER::PlayModeSelected;
    w.Open("SavedDetail");
    w.Open("controller");
    // ParseSavedMatch refuses a document without this element, so the fixed 0 has to stay; the
    // same goes for the other zeros in this section.
    w.Value("currentPageIndex", 0);
    w.Value("myTeamIndex", CONTROLLER::myTeamIndex);
    w.Value("opponentTeamIndex", CONTROLLER::opponentTeamIndex);
    w.Value("oversSelectedIndex", CONTROLLER::oversSelectedIndex);
    w.Value("MyTeamStateIndex", 0);
    w.Value("OppTeamStateIndex", 0);
    w.Value("meFirstBatting", CONTROLLER::meFirstBatting);
    w.Value("BattingTeamIndex", CONTROLLER::BattingTeamIndex);
    w.Value("BowlingTeamIndex", CONTROLLER::BowlingTeamIndex);
    w.Value("StrikerIndex", CONTROLLER::StrikerIndex);
    w.Value("NonStrikerIndex", CONTROLLER::NonStrikerIndex);
    w.Value("CurrentBowlerIndex", CONTROLLER::CurrentBowlerIndex);
    w.Value("wickerKeeperIndex", CONTROLLER::wickerKeeperIndex);
    w.Value("difficultyMode", std::string_view(CONTROLLER::difficultyMode));
    w.Value("ConfidenceVal", 0);
    // These two indices live in the model, not in CONTROLLER, and are staged back into the model.
    w.Value("fielderChangeIndex", model.fielderChangeIndex);
    w.Value("computerFielderChangeIndex", model.computerFielderChangeIndex);
    w.Value("HattrickBall", CONTROLLER::HattrickBall);
    w.Value("currentInnings", CONTROLLER::currentInnings);
    w.Value("RunsInAOver", CONTROLLER::RunsInAOver);
    w.Value("WideInAOver", CONTROLLER::WideInAOver);
    w.Value("DotInAOver", CONTROLLER::DotInAOver);
    w.Value("NewOver", CONTROLLER::NewOver);
    w.Value("InBetweenOvers", CONTROLLER::InBetweenOvers);
    w.Value("TournamentSixes", 0);
    w.Value("TournamentStage", 0);
    w.Value("BowlerSide", std::string_view(CONTROLLER::BowlerSide));
    // Each ball text followed by "|", so that a text of more than one character reads back whole.
    std::string ballTexts;
    for (const std::string& text :
         CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)].ballUpdate) {
        ballTexts += text;
        ballTexts += '|';
    }
    w.Value("ballUpdate", std::string_view(ballTexts));
    w.Value("ballListInfo", std::string_view(ballListInfo));
    w.Value("ballExtras", std::string_view(ballextras));
    for (const TraceField& f : kTraceFields)
        w.Value(f.name, std::string_view(*f.field));
    // Written only while partnerships are shown, which is why the loader treats the four values as
    // optional.
    if (CONTROLLER::canShowPartnerShip) {
        w.Value("strikerScore", CONTROLLER::strikerPartnershipRuns);
        w.Value("strikerBallPlayed", CONTROLLER::strikerPartnershipBall);
        w.Value("runnerScore", CONTROLLER::NonstrikerPartnershipRuns);
        w.Value("runnerBallPlayed", CONTROLLER::NonstrikerPartnershipBall);
    }
    w.Close("controller");

    // The progress of the over is taken from the saveState snapshot, not from the model's live
    // members of the same names. RestartGame later copies the snapshot back into those members.
    const InGameSaveState& s = model.saveState;
    w.Open("gamemodel");
    w.Value("currentBall", s.currentBall);
    w.Value("runsScoredInOver", s.runsScoredInOver);
    w.Value("WicketsInOver", s.WicketsInOver);
    w.Value("maxRunsReached", s.maxRunsReached);
    w.Value("maxWidesReached", s.maxWidesReached);
    w.Value("currentPartnership", s.currentPartnership);
    w.Value("fourInOver", s.fourInOver);
    w.Value("sixInOver", s.sixInOver);
    w.Value("maxSixes", s.maxSixes);
    w.Close("gamemodel");

    const TeamInfo& my = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::myTeamIndex)];
    const TeamInfo& opp = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::opponentTeamIndex)];
    w.Open("teams");
    w.Open("myteam");
    WriteTeam(w, my, "myteamDRS");
    w.Close("myteam");
    w.Open("oppteam");
    WriteTeam(w, opp, "oppteamDRS");
    w.Close("oppteam");
    w.Close("teams");
    w.Open("players");
    w.Open("myteam");
    WritePlayers(w, my);
    w.Close("myteam");
    w.Open("oppteam");
    WritePlayers(w, opp);
    w.Close("oppteam");
    w.Close("players");

    w.Open("Game");
    w.Value("FreeHit", CONTROLLER::isFreeHitBall);
    w.Value("BIndex", CONTROLLER::noBallFacedBatsmanId);
    w.Close("Game");
    // The sections from here on depend on the mode, and ParseSavedMatch repeats the same
    // conditions before it looks for them.
    if (mode == PlayMode::kSuperOver && CONTROLLER::SuperOverMode == "bat") {
        w.Open("SuperOverBatting");
        w.Value("SOtotFour", CONTROLLER::totalFours);
        w.Value("SOtotSix", CONTROLLER::totalSixes);
        w.Value("SOtotContFour", CONTROLLER::continousBoundaries);
        w.Value("SOtotContSix", CONTROLLER::continousSixes);
        w.Value("SOLevID", CONTROLLER::LevelId);
        w.Close("SuperOverBatting");
    }
    if (mode == PlayMode::kSuperChase) {
        w.Open("SuperChase");
        w.Value("SCTotalOvers", CONTROLLER::totalOvers);
        w.Value("SCTarget", CONTROLLER::TargetToChase);
        w.Value("SCLevelID", CONTROLLER::CTLevelId);
        w.Value("SCSubLevelID", CONTROLLER::CTSubLevelId);
        w.Close("SuperChase");
    }
    if (mode == PlayMode::kTestMatch) {
        w.Open("TestMatch");
        w.Value("ballsBowledPerDay", CONTROLLER::ballsBowledPerDay);
        // Writes the sides of the innings begun so far: with currentInnings at 2, the numbers 0, 1
        // and 2. The loader runs over the same range, and the limit of 4 keeps the index inside
        // the arrays.
        for (int i = 0; i <= CONTROLLER::currentInnings && i < 4; ++i) {
            w.Value("TMBatting" + std::to_string(i), CONTROLLER::BattingTeam[static_cast<size_t>(i)]);
            w.Value("TMBowling" + std::to_string(i), CONTROLLER::BowlingTeam[static_cast<size_t>(i)]);
        }
        w.Value("currentSession", CONTROLLER::currentSession);
        w.Value("currentDay", CONTROLLER::currentDay);
        w.Value("AIFirstInningsDeclareRuns", CONTROLLER::AIFirstInningsDeclareRuns);
        w.Value("AIFirstInningsDeclareBalls", CONTROLLER::AIFirstInningsDeclareBalls);
        w.Value("AiFirstInngsLeadDeclareRuns", CONTROLLER::AiFirstInngsLeadDeclareRuns);
        w.Value("AiTargetDeclareRuns", CONTROLLER::AiTargetDeclareRuns);
        w.Value("totalWickets", CONTROLLER::totalWickets);
        w.Value("TMTotalOvers", CONTROLLER::totalOvers);
        w.Value("followOnTarget", CONTROLLER::followOnTarget);
        w.Close("TestMatch");
    }
    w.Close("SavedDetail");
    return out;
}

// Works in two phases. First everything is read into locals, squad copies and staged writes, with
// checks on the way; then, past the last check, it is all put in place. A false result therefore
// leaves CONTROLLER and the model as they were, and a true one calls for RestartGame.
bool AutoSave::ParseSavedMatch(std::string_view document, GameModel& model) {
    Node root;
    std::string error;
    if (!save::ParseDocument(document, root, error)) {
        platform::LogWarning(kTag, "the saved match is damaged (", error, "); there is no match to resume");
        return false;
    }
    Loader L;
    if (root.name != "SavedDetail") L.Fail("the root is not a saved match");
    const Node* c = L.Need(&root, "controller");
    // The teams first: the indices decide which squads the later sections fill.
    int my = 0, opp = 0;
    // Staging delays a write until the end, but these two are needed now, so they are read here as
    // well as through kControllerInts below.
    L.Int(c, "myTeamIndex", my);
    L.Int(c, "opponentTeamIndex", opp);
    const int teams = static_cast<int>(CONTROLLER::TeamList.size());
    // Equal indices are refused because both saved squads would then be loaded into the same team.
    if (L.ok && (!InRange(my, 0, teams) || !InRange(opp, 0, teams) || my == opp))
        L.Fail("team indices outside the team list");
    // This check cannot wait for the later one: the indices are used on TeamList further down, and
    // a bad one would read outside it.
    if (!L.ok) {
        platform::LogWarning(kTag, "the saved match is damaged (", L.error, "); there is no match to resume");
        return false;
    }
    for (const ControllerInt& f : kControllerInts)
        L.StageInt(c, f.name, f.field);
    // The values are dropped, but each must be present and a number for the document to count as
    // whole.
    for (const char* name : kPlaceholderInts) {
        int ignored = 0;
        L.Int(c, name, ignored);
    }
    std::string difficulty, savedBowlerSide, ballUpdate, listInfo, extras;
    if (L.Text(c, "difficultyMode", difficulty)) L.Stage(&CONTROLLER::difficultyMode, difficulty);
    if (L.Text(c, "BowlerSide", savedBowlerSide)) L.Stage(&CONTROLLER::BowlerSide, savedBowlerSide);
    bool hattrick = false, newOver = false, between = false;
    if (L.Bool(c, "HattrickBall", hattrick)) L.Stage(&CONTROLLER::HattrickBall, hattrick);
    if (L.Bool(c, "NewOver", newOver)) L.Stage(&CONTROLLER::NewOver, newOver);
    if (L.Bool(c, "InBetweenOvers", between)) L.Stage(&CONTROLLER::InBetweenOvers, between);
    L.StageInt(c, "fielderChangeIndex", &model.fielderChangeIndex);
    L.StageInt(c, "computerFielderChangeIndex", &model.computerFielderChangeIndex);
    // Not staged for the batting team: the text travels in saveState, and RestartGame splits it
    // into the separate balls.
    L.Text(c, "ballUpdate", ballUpdate);
    if (L.Text(c, "ballListInfo", listInfo)) L.Stage(&ballListInfo, listInfo);
    if (L.Text(c, "ballExtras", extras)) L.Stage(&ballextras, extras);
    for (const TraceField& f : kTraceFields) {
        std::string value;
        if (L.Text(c, f.name, value)) L.Stage(f.field, value);
    }
    L.StageOptionalInt(c, "strikerScore", &CONTROLLER::strikerPartnershipRuns);
    L.StageOptionalInt(c, "strikerBallPlayed", &CONTROLLER::strikerPartnershipBall);
    L.StageOptionalInt(c, "runnerScore", &CONTROLLER::NonstrikerPartnershipRuns);
    L.StageOptionalInt(c, "runnerBallPlayed", &CONTROLLER::NonstrikerPartnershipBall);

    const Node* g = L.Need(&root, "gamemodel");
    // Filled as a local and copied into the model at the end, so a failure does not leave the
    // model with half a state.
    InGameSaveState s;
    L.Int(g, "currentBall", s.currentBall);
    L.Int(g, "runsScoredInOver", s.runsScoredInOver);
    L.Int(g, "WicketsInOver", s.WicketsInOver);
    L.Bool(g, "maxRunsReached", s.maxRunsReached);
    L.Bool(g, "maxWidesReached", s.maxWidesReached);
    L.Int(g, "currentPartnership", s.currentPartnership);
    L.Bool(g, "fourInOver", s.fourInOver);
    L.Bool(g, "sixInOver", s.sixInOver);
    L.Bool(g, "maxSixes", s.maxSixes);
    s.ballUpdate = ballUpdate;
    // Accepts -1 to 5. RestartGame takes 5 as an over that is complete.
    if (L.ok && !InRange(s.currentBall, -1, 6)) L.Fail("the ball of the over is out of range");

    // The squads are loaded into copies and swapped in at the end.
    TeamInfo myTeam = CONTROLLER::TeamList[static_cast<size_t>(my)];
    TeamInfo oppTeam = CONTROLLER::TeamList[static_cast<size_t>(opp)];
    const Node* t = L.Need(&root, "teams");
    const Node* p = L.Need(&root, "players");
    // The calls to Need may return null here; Team and the readers it uses accept that, and the
    // failure is already recorded.
    L.Team(L.Need(t, "myteam"), L.Need(p, "myteam"), "myteamDRS", myTeam);
    L.Team(L.Need(t, "oppteam"), L.Need(p, "oppteam"), "oppteamDRS", oppTeam);

    // The section may be absent, and the free-hit state then stays as it is. Once it is present,
    // both of its values are required.
    if (const Node* game = root.Child("Game")) {
        bool freeHit = false;
        if (L.Bool(game, "FreeHit", freeHit)) L.Stage(&CONTROLLER::isFreeHitBall, freeHit);
        L.StageInt(game, "BIndex", &CONTROLLER::noBallFacedBatsmanId);
    }
    const int mode = CONTROLLER::PlayModeSelected;
    if (mode == PlayMode::kSuperOver && CONTROLLER::SuperOverMode == "bat") {
        if (const Node* so = root.Child("SuperOverBatting")) {
            L.StageInt(so, "SOtotFour", &CONTROLLER::totalFours);
            L.StageInt(so, "SOtotSix", &CONTROLLER::totalSixes);
            L.StageInt(so, "SOtotContFour", &CONTROLLER::continousBoundaries);
            L.StageInt(so, "SOtotContSix", &CONTROLLER::continousSixes);
            L.StageInt(so, "SOLevID", &CONTROLLER::LevelId);
        }
    }
    if (mode == PlayMode::kSuperChase) {
        if (const Node* sc = root.Child("SuperChase")) {
            // Test matches stage the same totalOvers from "TMTotalOvers"; the two modes exclude
            // each other, so there is one write at most.
            L.StageInt(sc, "SCTotalOvers", &CONTROLLER::totalOvers);
            L.StageInt(sc, "SCTarget", &CONTROLLER::TargetToChase);
            L.StageInt(sc, "SCLevelID", &CONTROLLER::CTLevelId);
            L.StageInt(sc, "SCSubLevelID", &CONTROLLER::CTSubLevelId);
        }
    }
    // The staged currentInnings has not been applied yet, so the number is parsed again for the
    // range check and the loop below.
    int innings = 0;
    if (c && c->Child("currentInnings")) save::ParseInt(c->Child("currentInnings")->text, innings);
    if (L.ok && !InRange(innings, 0, 4)) L.Fail("the innings is out of range");
    // Testing L.ok here matters: it proves that the innings is 0 to 3 before the loop uses it as
    // an index into BattingTeam and BowlingTeam.
    if (mode == PlayMode::kTestMatch && L.ok) {
        if (const Node* tm = root.Child("TestMatch")) {
            L.StageInt(tm, "ballsBowledPerDay", &CONTROLLER::ballsBowledPerDay);
            for (int i = 0; i <= innings; ++i) {
                L.StageInt(tm, "TMBatting" + std::to_string(i),
                           &CONTROLLER::BattingTeam[static_cast<size_t>(i)]);
                L.StageInt(tm, "TMBowling" + std::to_string(i),
                           &CONTROLLER::BowlingTeam[static_cast<size_t>(i)]);
            }
            L.StageInt(tm, "currentSession", &CONTROLLER::currentSession);
            L.StageInt(tm, "currentDay", &CONTROLLER::currentDay);
            L.StageInt(tm, "AIFirstInningsDeclareRuns", &CONTROLLER::AIFirstInningsDeclareRuns);
            L.StageInt(tm, "AIFirstInningsDeclareBalls", &CONTROLLER::AIFirstInningsDeclareBalls);
            L.StageInt(tm, "AiFirstInngsLeadDeclareRuns", &CONTROLLER::AiFirstInngsLeadDeclareRuns);
            L.StageInt(tm, "AiTargetDeclareRuns", &CONTROLLER::AiTargetDeclareRuns);
            L.StageInt(tm, "totalWickets", &CONTROLLER::totalWickets);
            L.StageInt(tm, "TMTotalOvers", &CONTROLLER::totalOvers);
            L.StageInt(tm, "followOnTarget", &CONTROLLER::followOnTarget);
        }
    }
    // Past this point `c` and the required elements are known to exist and to be numbers, which is
    // what allows the lookups below to go without null checks.
    if (!L.ok) {
        platform::LogWarning(kTag, "the saved match is damaged (", L.error, "); there is no match to resume");
        return false;
    }

    // The sides, batsmen and bowler named must exist before anything is written.
    int bat = 0, bowl = 0, striker = 0, nonStriker = 0, bowler = 0;
    save::ParseInt(c->Child("BattingTeamIndex")->text, bat);
    save::ParseInt(c->Child("BowlingTeamIndex")->text, bowl);
    save::ParseInt(c->Child("StrikerIndex")->text, striker);
    save::ParseInt(c->Child("NonStrikerIndex")->text, nonStriker);
    save::ParseInt(c->Child("CurrentBowlerIndex")->text, bowler);
    // The side batting follows from the innings and the toss, as the resume sets it up again.
    int innings0 = 0, meFirst = 0;
    save::ParseInt(c->Child("currentInnings")->text, innings0);
    save::ParseInt(c->Child("meFirstBatting")->text, meFirst);
    // Even innings belong to the side that batted first. With meFirstBatting 1, innings 0 gives
    // `my` and innings 1 gives `opp`; with 0, innings 1 gives `my`.
    const int expectedBat = (innings0 % 2 == 0) == (meFirst == 1) ? my : opp;
    // Also ties both sides to the two team indices already checked, so squadOf cannot reach
    // outside TeamList.
    const bool sidesOk = bat == expectedBat && ((bat == my && bowl == opp) || (bat == opp && bowl == my));
    // The live squads can be measured in place of the loaded copies, because Team accepts a save
    // only when the number of players is the same.
    const auto squadOf = [&](int team) {
        return sidesOk ? static_cast<int>(CONTROLLER::TeamList[static_cast<size_t>(team)].PlayerList.size())
                       : 0;
    };
    // RestartGame uses these indices without further checks, so they have to be right here. The
    // two batsmen must also be different players.
    if (!sidesOk || !InRange(striker, 0, squadOf(bat)) || !InRange(nonStriker, 0, squadOf(bat)) ||
        striker == nonStriker || !InRange(bowler, 0, squadOf(bowl))) {
        platform::LogWarning(kTag, "the saved match names sides or players that do not exist; there is no "
                                   "match to resume");
        return false;
    }
    // From here on nothing can be refused: squads, saveState and staged writes go in together.
    CONTROLLER::TeamList[static_cast<size_t>(my)] = std::move(myTeam);
    CONTROLLER::TeamList[static_cast<size_t>(opp)] = std::move(oppTeam);
    model.saveState = s;
    for (const auto& write : L.apply)
        write();
    return true;
}

// Brings the live match in line with a loaded save and sets play going again. It trusts the
// indices in CONTROLLER, so it must follow a successful ParseSavedMatch.
void RestartGame(GameModel& model) {
    const InGameSaveState& s = model.saveState;
    model.currentBall = s.currentBall;
    model.runsScoredInOver = s.runsScoredInOver;
    model.WicketsInOver = s.WicketsInOver;
    model.maxRunsReached = s.maxRunsReached;
    model.maxWidesReached = s.maxWidesReached;
    model.currentPartnership = s.currentPartnership;
    model.fourInOver = s.fourInOver;
    model.sixInOver = s.sixInOver;
    model.maxSixes = s.maxSixes;

    // Called before the two sides are looked up, so that the references below are taken with the
    // indices it leaves behind.
    model.SetTeamIndex();
    TeamInfo& batting = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)];
    const TeamInfo& bowling = CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BowlingTeamIndex)];
    const auto squad = static_cast<int>(batting.PlayerList.size());
    BatsmenInfo& striker = batting.PlayerList[static_cast<size_t>(CONTROLLER::StrikerIndex)].BatsmanList;
    BatsmenInfo& nonStriker =
        batting.PlayerList[static_cast<size_t>(CONTROLLER::NonStrikerIndex)].BatsmanList;
    // The partnership is kept in CONTROLLER in the save and is handed back to the two batsmen at
    // the crease.
    striker.currPatnerShipRuns = CONTROLLER::strikerPartnershipRuns;
    striker.currPatnerShipBalls = CONTROLLER::strikerPartnershipBall;
    nonStriker.currPatnerShipRuns = CONTROLLER::NonstrikerPartnershipRuns;
    nonStriker.currPatnerShipBalls = CONTROLLER::NonstrikerPartnershipBall;

    // Players count from 0, so with no wicket down this is 1, the second opener, and with three
    // down it is 4, the last man to come in.
    model.NewBatsmanIndex = batting.currentMatchWickets + 1;
    // At ten wickets in a squad of eleven the sum is 11, one past the last player, so totalWickets
    // is used instead.
    if (model.NewBatsmanIndex >= squad) model.NewBatsmanIndex = CONTROLLER::totalWickets;

    // The over's ball texts: "|"-separated as written now; a text without bars holds one text per character.
    for (auto& text : batting.ballUpdate)
        text.clear();
    const std::string& texts = s.ballUpdate;
    size_t k = 0;
    // With bars, "4|wd|" gives "4" and "wd"; a text counts only when a bar closes it. Without
    // bars, "4W1" gives "4", "W" and "1". Both forms stop after six entries, and the slots not
    // reached stay empty from the clearing above.
    if (texts.find('|') != std::string::npos) {
        size_t start = 0;
        for (size_t bar; k < 6 && (bar = texts.find('|', start)) != std::string::npos; start = bar + 1)
            batting.ballUpdate[k++] = texts.substr(start, bar - start);
    } else {
        for (; k < 6 && k < texts.size(); ++k)
            batting.ballUpdate[k].assign(1, texts[k]);
    }

    model.scoreMoreThanCentury(CONTROLLER::StrikerIndex);
    model.scoreMoreThanCentury(CONTROLLER::NonStrikerIndex);
    // Hands the ball list and extras read from the document back to the scorecards;
    // SaveInGameMatch calls SaveBallList for the other direction.
    model.services().scorecards->RestoreBallList(AutoSave::ballListInfo, AutoSave::ballextras);
    // Worked out afresh from the restored totals: after 150 in the first innings the target is
    // 151. Test matches are left out, since their target does not follow from one innings.
    if (CONTROLLER::PlayModeSelected != PlayMode::kTestMatch && CONTROLLER::currentInnings == 1)
        CONTROLLER::TargetToChase = bowling.currentMatchScores + 1;
    model.services().ground->RestartGround(CONTROLLER::BowlerSide);
    model.services().scorecards->UpdateScoreboard();

    // Runs and wickets in the form "45/2".
    model.ScoreStr =
        std::to_string(batting.currentMatchScores) + "/" + std::to_string(batting.currentMatchWickets);
    model.ExtraStr =
        std::string(model.services().texts->GetText(235)) + " " + std::to_string(batting.currentMatchExtras);
    model.OversStr = model.GetOverStr() + "(" + std::to_string(CONTROLLER::totalOvers) + ")";

    // The end of the innings is tested first, because the last ball of an over can also be the
    // last of the innings and no new over may then begin. Otherwise ball 5 means that the over is
    // complete, and a lower number continues it.
    if (model.CheckForInningsComplete()) {
        model.EndInningsEarly();
    } else if (model.currentBall == 5) {
        model.services().ground->ShowPreviewCamera(false);
        model.NewOver();
    } else {
        model.BowlNextBall();
    }
}

// Saves the match to its mode's slot and does nothing for two-player matches or modes without a
// slot.
void ProfileMatchSave::SaveInGameMatch(const GameModel& model) {
    const int mode = CONTROLLER::PlayModeSelected;
    if (mode == PlayMode::kTwoPlayer || AutoSave::GenerateFileName().empty()) return;
    // The key starts with the mode's number, as in "5Refund" for mode 5, and lives in the profile,
    // not in the store that holds the match.
    const std::string refund = std::to_string(mode) + "Refund";
    if (model.services().profile->HasKey(refund)) model.services().profile->DeleteKey(refund);
    // BuildDocument writes ballListInfo and ballextras as it finds them, so the scorecards must
    // save the ball list first.
    model.services().scorecards->SaveBallList();
    AutoSave::WriteFile(store_, AutoSave::BuildDocument(model));
    ++saves;
    // The callback is optional; it runs after the write so that it sees the new document.
    if (commit_) commit_();
}

// Empties the current mode's slot and commits even when there was nothing in it.
void ProfileMatchSave::DeleteFile() {
    AutoSave::DeleteFile(store_);
    if (commit_) commit_();
}

// True means that the match has been loaded and play is already going on through RestartGame.
// False means that there is nothing to resume, and a slot that was empty or damaged has been
// deleted.
bool ProfileMatchSave::RestoreMatch(GameModel& model) {
    const std::string key = AutoSave::GenerateFileName();
    // An absent slot is the ordinary case and passes without a warning; a slot that exists but is
    // empty is reported below.
    if (key.empty() || !store_.HasKey(key)) return false;
    const std::string document = AutoSave::ReadFile(store_);
    if (document.empty()) {
        platform::LogWarning(kTag, "the saved match of ", key, " is empty; there is no match to resume");
        DeleteFile();
        return false;
    }
    if (!AutoSave::ParseSavedMatch(document, model)) {
        // Nothing to resume: the damaged slot goes so the next match starts cleanly.
        DeleteFile();
        return false;
    }
    RestartGame(model);
    return true;
}

} // namespace cricket
