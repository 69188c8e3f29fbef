// The game's own delivery reports as JSON lines.
#include "core/records/play_mode.h"
#include "core/replay/replay_input.h"
#include "platform/json.h"

#include <cmath>

namespace cricket {
namespace {

// Writes the reason together with its line number and returns false, so a caller can report and
// leave in one statement. ReadGameReports passes a count that starts at 1.
bool Fail(std::string& error, size_t line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
}

bool IsWhole(const platform::JsonValue& value) {
    if (!value.IsNumber()) return false;
    const double number = value.AsDouble();
    return std::floor(number) == number && std::fabs(number) < 1e9;
}

// A player is either a bare name or an object. In the object form the value already in `player` is
// passed as the fallback of each optional field, so the defaults of ReplayPlayer stand where the
// input is silent. An empty name is refused in both forms.
bool ReadPlayer(const platform::JsonValue& value, ReplayPlayer& player) {
    if (value.IsString()) {
        player.name = value.AsText();
        return !player.name.empty();
    }
    if (!value.IsObject() || !value["name"].IsString()) return false;
    player.name = value["name"].AsText();
    player.battingHand = value["battingHand"].AsText(player.battingHand);
    player.bowlingHand = value["bowlingHand"].AsText(player.bowlingHand);
    player.bowlingRank = value["bowlingRank"].AsText(player.bowlingRank);
    player.confidence = static_cast<float>(value["confidence"].AsDouble(player.confidence));
    player.confidenceInc = static_cast<float>(value["confidenceInc"].AsDouble(player.confidenceInc));
    player.confidenceDec = static_cast<float>(value["confidenceDec"].AsDouble(player.confidenceDec));
    // The check follows the narrowing to float, so it judges the values as they are stored.
    return !player.name.empty() && std::isfinite(player.confidence) && std::isfinite(player.confidenceInc) &&
           std::isfinite(player.confidenceDec);
}

// Stops at the first bad field and leaves the reason in `why`, to which ReadGameReports adds the
// line number. `setup` may be partly filled by then, so it is only of use after a true result.
bool ReadSetup(const platform::JsonValue& value, ReplaySetup& setup, std::string& why) {
    if (!value.IsObject()) {
        why = "\"setup\" must be an object";
        return false;
    }
    const platform::JsonValue teams = value["teams"];
    if (!teams.IsArray() || teams.Size() != 2) {
        why = "\"teams\" must hold the two squads";
        return false;
    }
    for (size_t t = 0; t < 2; ++t) {
        const platform::JsonValue team = teams.At(t);
        ReplayTeam& into = setup.teams[t];
        into = {};
        into.name = team["name"].AsText();
        into.keeper = team["keeper"].AsInt(0);
        const platform::JsonValue players = team["players"];
        if (into.name.empty() || !players.IsArray()) {
            why = "team " + std::to_string(t) + " needs a \"name\" and a \"players\" list";
            return false;
        }
        for (size_t p = 0; p < players.Size(); ++p) {
            ReplayPlayer player;
            if (!ReadPlayer(players.At(p), player)) {
                why = "player " + std::to_string(p) + " of team " + std::to_string(t) + " is not a name";
                return false;
            }
            into.players.push_back(std::move(player));
        }
        // The keeper can be checked only once the squad is read, because its size is the upper
        // bound. An index outside it falls back to player 0 instead of failing: keeper 11 in a
        // squad of eleven becomes 0.
        if (into.keeper < 0 || into.keeper >= static_cast<int>(into.players.size())) into.keeper = 0;
    }
    // Reads an optional whole number with both limits included. A null field succeeds and leaves
    // `out` at its default. IsWhole comes before AsInt, so 2.5 overs is refused and not cut to 2.
    const auto readInt = [&](const char* name, int& out, int min, int max) {
        const platform::JsonValue field = value[name];
        if (field.IsNull()) return true;
        if (!IsWhole(field) || field.AsInt() < min || field.AsInt() > max) {
            why = std::string("\"") + name + "\" must be a whole number from " + std::to_string(min) +
                  " to " + std::to_string(max);
            return false;
        }
        out = field.AsInt();
        return true;
    };
    // The calls short-circuit, so `why` names the first field that failed.
    if (!readInt("overs", setup.overs, 1, 500) || !readInt("battingFirst", setup.battingFirst, 0, 1) ||
        !readInt("userTeam", setup.userTeam, 0, 1) ||
        !readInt("mode", setup.mode, PlayMode::kQuickMatch, PlayMode::kWorldCup))
        return false;
    setup.difficulty = value["difficulty"].AsText(setup.difficulty);
    if (setup.difficulty != "easy" && setup.difficulty != "medium" && setup.difficulty != "hard") {
        why = "\"difficulty\" must be \"easy\", \"medium\" or \"hard\"";
        return false;
    }
    // Without the key the default seed stays. Being a number is enough here, so a seed may exceed
    // the one billion limit that IsWhole sets for the other fields.
    if (value.Has("seed")) {
        if (!IsWhole(value["seed"]) && !value["seed"].IsNumber()) {
            why = "\"seed\" must be a number";
            return false;
        }
        setup.seed = static_cast<uint64_t>(value["seed"].AsInt64(1));
    }
    return true;
}

// Turns one delivery line into a Ball event: the report from the "ball" array by position, the
// ground's facts and the rebowl answer from named keys that may be left out.
bool ReadBall(const platform::JsonValue& value, ReplayEvent& event, std::string& why) {
    const platform::JsonValue ball = value["ball"];
    if (!ball.IsArray() || ball.Size() != 11) {
        why = "\"ball\" must hold the eleven values of the report";
        return false;
    }
    // The first ten values are whole numbers and are kept in the order in which they arrive. Error
    // texts count them from 1, so index 0 is reported as value 1.
    int numbers[10];
    for (size_t i = 0; i < 10; ++i) {
        if (!IsWhole(ball.At(i))) {
            why = "value " + std::to_string(i + 1) + " of \"ball\" is not a whole number";
            return false;
        }
        numbers[i] = ball.At(i).AsInt();
    }
    // The boundary flag may be a JSON boolean, as WriteGameReports writes it, or a whole number,
    // of which anything but 0 counts as true.
    const platform::JsonValue boundary = ball.At(10);
    if (!boundary.IsBool() && !IsWhole(boundary)) {
        why = "the last value of \"ball\" (boundary) must be true, false, 0 or 1";
        return false;
    }
    event.kind = ReplayEvent::Kind::Ball;
    // The fields are filled by position, so this order must agree with DeliveryReport and with the
    // list in WriteGameReports. A swap would still compile, since the first ten are all numbers.
    event.report = DeliveryReport{numbers[0],
                                  numbers[1],
                                  numbers[2],
                                  numbers[3],
                                  numbers[4],
                                  numbers[5],
                                  numbers[6],
                                  numbers[7],
                                  numbers[8],
                                  numbers[9],
                                  boundary.IsBool() ? boundary.AsBool() : boundary.AsInt() != 0};
    event.facts = {};
    // The flag is tried as a number and as a boolean, so both 1 and true set it, and a line
    // without the key leaves it false.
    event.facts.wide = value["wide"].AsInt(0) != 0 || value["wide"].AsBool(false);
    event.facts.noBall = value["noBall"].AsInt(0) != 0 || value["noBall"].AsBool(false);
    event.facts.keeperStatus = value["keeper"].AsText();
    event.facts.strikerZ = static_cast<float>(value["strikerZ"].AsDouble(0));
    // A position that is not finite is replaced by 0; it does not reject the delivery.
    if (!std::isfinite(event.facts.strikerZ)) event.facts.strikerZ = 0;
    // No "rebowl" key gives an empty text, which leaves the answer at None. Other unknown words
    // are an error, so a misspelt answer is not taken for no answer.
    const std::string rebowl = value["rebowl"].AsText();
    if (rebowl == "accept")
        event.rebowl = RebowlAnswer::Accept;
    else if (rebowl == "decline")
        event.rebowl = RebowlAnswer::Decline;
    else if (!rebowl.empty()) {
        why = "\"rebowl\" must be \"accept\" or \"decline\"";
        return false;
    }
    return true;
}

} // namespace

// Goes through the text line by line and stops at the first bad one. `input` is cleared at the
// start and filled on the way, so after a failure it can hold the set-up and the events read so
// far.
bool ReadGameReports(std::string_view text, ReplayInput& input, std::string& error) {
    input = {};
    bool haveSetup = false;
    size_t lineNumber = 0;
    size_t start = 0;
    // The last line needs no line break: `end` then becomes the text's size and `start` moves past
    // it, which ends the loop. Blank lines are counted too, so reported numbers match an editor's.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Removes the carriage return of Windows line ends. The blank test below looks for spaces
        // and tabs, so a line holding just '\r' would otherwise reach the parser and fail.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const platform::JsonValue value = platform::JsonValue::Parse(line);
        if (!value.IsObject()) return Fail(error, lineNumber, "not a JSON object");
        std::string why;
        if (value.Has("setup")) {
            if (haveSetup) return Fail(error, lineNumber, "a second set-up");
            if (!ReadSetup(value["setup"], input.setup, why)) return Fail(error, lineNumber, why);
            haveSetup = true;
            continue;
        }
        // Events are accepted only after the set-up, which WriteGameReports therefore writes
        // first.
        if (!haveSetup) return Fail(error, lineNumber, "the first line must be the {\"setup\": ...}");
        ReplayEvent event;
        if (value.Has("bowler")) {
            if (!IsWhole(value["bowler"])) return Fail(error, lineNumber, "\"bowler\" must be a player id");
            event.kind = ReplayEvent::Kind::Bowler;
            event.player = value["bowler"].AsInt();
        } else if (value.Has("ball")) {
            if (!ReadBall(value, event, why)) return Fail(error, lineNumber, why);
        } else {
            return Fail(error, lineNumber, "neither \"bowler\" nor \"ball\"");
        }
        input.events.push_back(std::move(event));
    }
    // Reached without a set-up when the text is empty or holds nothing but blank lines, so there
    // is no line to name.
    if (!haveSetup) {
        error = "no {\"setup\": ...} line";
        return false;
    }
    return true;
}

// The inverse of ReadGameReports. Values that equal the reader's defaults are left out of a
// delivery line, and reading it back restores them.
std::string WriteGameReports(const ReplayInput& input) {
    const ReplaySetup& s = input.setup;
    platform::JsonValue setup = platform::JsonValue::Object();
    setup.Set("overs", s.overs);
    platform::JsonValue teams = platform::JsonValue::Array();
    for (const ReplayTeam& team : s.teams) {
        platform::JsonValue t = platform::JsonValue::Object();
        t.Set("name", team.name);
        t.Set("keeper", team.keeper);
        platform::JsonValue players = platform::JsonValue::Array();
        for (const ReplayPlayer& p : team.players) {
            platform::JsonValue player = platform::JsonValue::Object();
            player.Set("name", p.name);
            player.Set("battingHand", p.battingHand);
            player.Set("bowlingHand", p.bowlingHand);
            player.Set("bowlingRank", p.bowlingRank);
            player.Set("confidence", static_cast<double>(p.confidence));
            player.Set("confidenceInc", static_cast<double>(p.confidenceInc));
            player.Set("confidenceDec", static_cast<double>(p.confidenceDec));
            players.Append(player);
        }
        t.Set("players", players);
        teams.Append(t);
    }
    setup.Set("teams", teams);
    setup.Set("battingFirst", s.battingFirst);
    setup.Set("userTeam", s.userTeam);
    setup.Set("difficulty", s.difficulty);
    setup.Set("seed", static_cast<uint64_t>(s.seed));
    setup.Set("mode", s.mode);
    // The set-up must be the first line, since the reader refuses an event that comes before it.
    std::string out = platform::JsonValue::Object().Set("setup", setup).Dump() + "\n";
    for (const ReplayEvent& e : input.events) {
        platform::JsonValue line = platform::JsonValue::Object();
        if (e.kind == ReplayEvent::Kind::Bowler) {
            line.Set("bowler", e.player);
        } else if (e.kind == ReplayEvent::Kind::Ball) {
            const DeliveryReport& r = e.report;
            platform::JsonValue ball = platform::JsonValue::Array();
            // The same order as ReadBall's ten numbers, with the boundary flag appended last;
            // change both together.
            for (const int v : {r.validBall, r.canCountBall, r.runsScored, r.extraRun, r.batsmanID,
                                r.isWicket, r.wicketType, r.bowlerID, r.catcherID, r.batsmanOut})
                ball.Append(v);
            ball.Append(r.isBoundary);
            line.Set("ball", ball);
            if (e.facts.wide) line.Set("wide", 1);
            if (e.facts.noBall) line.Set("noBall", 1);
            if (!e.facts.keeperStatus.empty()) line.Set("keeper", e.facts.keeperStatus);
            if (e.facts.strikerZ != 0) line.Set("strikerZ", static_cast<double>(e.facts.strikerZ));
            if (e.rebowl != RebowlAnswer::None)
                line.Set("rebowl", e.rebowl == RebowlAnswer::Accept ? "accept" : "decline");
        } else {
            // Batsmen, Dismissal, Retire and Innings events have no form in these lines and are
            // left out, so an input that holds them does not come back whole.
            continue;
        }
        out += line.Dump();
        out += '\n';
    }
    return out;
}

} // namespace cricket
