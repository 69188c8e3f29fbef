// Real matches from ball-by-ball CSV records. The record sets the batsmen before every ball (real strike
// changes follow laws the game simplifies); everything else goes through the game's own rules.
#include "core/replay/replay_input.h"
#include "core/rules/scoring_rules.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <map>
#include <optional>
#include <span>

namespace cricket {
namespace {

// CSV text as rows of fields: commas separate, double quotes enclose fields holding commas, quotes or line
// breaks, and a doubled quote inside stands for one. A field is a view of the text where it can be (every
// field of the usual files); only a field whose quotes must be taken out is copied.
class CsvRows {
public:
    using Row = std::span<const std::string_view>;

    explicit CsvRows(std::string_view text);
    size_t size() const { return rowEnds_.size(); }
    bool empty() const { return rowEnds_.empty(); }
    Row operator[](size_t row) const {
        const size_t begin = row == 0 ? 0 : rowEnds_[row - 1];
        return Row(fields_.data() + begin, rowEnds_[row] - begin);
    }

private:
    // The field starting at `i`, quotes taken out; `i` is left at the comma, line break or end after it.
    std::string_view ReadField(std::string_view text, size_t& i);

    std::vector<std::string_view> fields_;
    std::vector<size_t> rowEnds_;      // one past each row's last field
    std::deque<std::string> unquoted_; // the copied fields (a deque keeps them where they are)
};

std::string_view CsvRows::ReadField(std::string_view text, size_t& i) {
    const size_t start = i;
    const auto ends = [&](size_t at) {
        return at == text.size() || text[at] == ',' || text[at] == '\n' || text[at] == '\r';
    };
    if (i < text.size() && text[i] == '"') {
        const size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) { // the file ends inside the quotes
            i = text.size();
            return text.substr(start + 1);
        }
        if (ends(close + 1)) {
            i = close + 1;
            return text.substr(start + 1, close - start - 1);
        }
    } else {
        // A plain loop: find_first_of looks each character up in the set with a call of its own.
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r' && text[i] != '"')
            ++i;
        if (i == text.size() || text[i] != '"') return text.substr(start, i - start);
    }
    // Quotes doubled, or quotes and text side by side: the field is put together character by character.
    std::string field;
    bool quoted = false;
    for (i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (ends(i)) {
            break;
        } else {
            field += c;
        }
    }
    return unquoted_.emplace_back(std::move(field));
}

CsvRows::CsvRows(std::string_view text) {
    size_t i = 0;
    size_t rowStart = 0; // in fields_
    for (;;) {
        const size_t start = i;
        fields_.push_back(ReadField(text, i));
        // A line with nothing on it (not even a comma or a quote) is no row.
        const bool blankLine = i == start && fields_.size() == rowStart + 1;
        if (i < text.size() && text[i] == ',') {
            ++i;
            continue;
        }
        if (blankLine) {
            fields_.pop_back();
        } else {
            rowEnds_.push_back(fields_.size());
            rowStart = fields_.size();
        }
        if (i == text.size()) break;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++i;
    }
}

int Number(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

using Row = CsvRows::Row;

struct Columns {
    int matchId = -1, innings = -1, battingTeam = -1, bowlingTeam = -1, striker = -1, nonStriker = -1,
        bowler = -1, runs = -1, extras = -1, wides = -1, noballs = -1, wicketType = -1, dismissed = -1,
        otherType = -1, otherDismissed = -1, ball = -1, targetRuns = -1, targetOvers = -1;
};

bool FindColumns(Row header, Columns& c, std::string& error) {
    const auto at = [&](const char* name) {
        const auto it = std::find(header.begin(), header.end(), name);
        return it == header.end() ? -1 : static_cast<int>(it - header.begin());
    };
    c.matchId = at("match_id");
    c.innings = at("innings");
    c.battingTeam = at("batting_team");
    c.bowlingTeam = at("bowling_team");
    c.striker = at("striker");
    c.nonStriker = at("non_striker");
    c.bowler = at("bowler");
    c.runs = at("runs_off_bat");
    c.extras = at("extras");
    c.wides = at("wides");
    c.noballs = at("noballs");
    c.wicketType = at("wicket_type");
    c.dismissed = at("player_dismissed");
    c.otherType = at("other_wicket_type");
    c.otherDismissed = at("other_player_dismissed");
    c.ball = at("ball");
    c.targetRuns = at("target_runs");
    c.targetOvers = at("target_overs");
    for (const auto& [name, index] : {std::pair{"match_id", c.matchId},
                                      {"innings", c.innings},
                                      {"batting_team", c.battingTeam},
                                      {"bowling_team", c.bowlingTeam},
                                      {"striker", c.striker},
                                      {"non_striker", c.nonStriker},
                                      {"bowler", c.bowler},
                                      {"runs_off_bat", c.runs},
                                      {"extras", c.extras},
                                      {"wides", c.wides},
                                      {"noballs", c.noballs},
                                      {"wicket_type", c.wicketType},
                                      {"player_dismissed", c.dismissed}}) {
        if (index < 0) {
            error = std::string("the header has no column \"") + name + "\"";
            return false;
        }
    }
    return true;
}

std::string_view Field(Row row, int column) {
    return column >= 0 && column < static_cast<int>(row.size()) ? row[static_cast<size_t>(column)]
                                                                : std::string_view();
}

bool IsRetirement(std::string_view kind) {
    return kind.starts_with("retired");
}

// A dismissal of the record as the game's code, with the status text for kinds the game has no text for.
struct MappedDismissal {
    int code = 0;
    bool caughtAndBowled = false;
    std::string status;
    bool statusNamesBowler = false;
};

MappedDismissal MapDismissal(std::string_view kind) {
    MappedDismissal m;
    if (kind == "bowled") {
        m.code = kBowled;
    } else if (kind == "lbw") {
        m.code = kLegBeforeWicket;
    } else if (kind == "caught") {
        m.code = kCaught;
    } else if (kind == "caught and bowled") {
        m.code = kCaught;
        m.caughtAndBowled = true;
    } else if (kind == "run out") {
        m.code = kRunOut;
    } else if (kind == "stumped") {
        m.code = kStumped;
    } else if (kind == "hit wicket") {
        // Credited to the bowler like the game's own kinds; the game has no text for it.
        m.code = 7;
        m.status = "hit wicket";
        m.statusNamesBowler = true;
    } else {
        // Timed out, obstructing the field, handled the ball: out, but not the bowler's wicket.
        m.code = kRunOut;
        m.status = std::string(kind);
    }
    return m;
}

class SquadBuilder {
public:
    int Add(std::string_view name) {
        if (name.empty()) return -1;
        const auto it = ids_.find(name);
        if (it != ids_.end()) return it->second;
        const int id = static_cast<int>(names_.size());
        ids_.emplace(std::string(name), id);
        names_.emplace_back(name);
        return id;
    }
    int Find(std::string_view name) const {
        const auto it = ids_.find(name);
        return it == ids_.end() ? -1 : it->second;
    }
    ReplayTeam Team(const std::string& teamName) const {
        ReplayTeam team;
        team.name = teamName;
        for (const std::string& name : names_)
            team.players.push_back(ReplayPlayer{name});
        // The record names only the players who took part; the rest of the eleven are unnamed reserves.
        for (int reserve = 1; team.players.size() < 11; ++reserve)
            team.players.push_back(ReplayPlayer{"Reserve " + std::to_string(reserve)});
        return team;
    }

private:
    std::map<std::string, int, std::less<>> ids_;
    std::vector<std::string> names_;
};

// The overs the rows hold (the over of an innings' last ball, "49.6" being the fiftieth; without a ball
// column its legal balls) and a target the second innings' rows carry when it is not the game's own.
void NoteLengthAndTarget(const std::vector<Row>& match, const Columns& c, ReplayInput& input) {
    int firstRuns = 0;
    int legalBalls[2] = {0, 0};
    int lastOver[2] = {-1, -1};
    std::optional<ReplayInput::Target> target;
    for (const Row row : match) {
        const int innings = Number(Field(row, c.innings)) - 1;
        if (innings == 0) firstRuns += Number(Field(row, c.runs)) + Number(Field(row, c.extras));
        if (Number(Field(row, c.wides)) == 0 && Number(Field(row, c.noballs)) == 0) ++legalBalls[innings];
        if (c.ball >= 0 && !Field(row, c.ball).empty())
            lastOver[innings] = std::max(lastOver[innings], Number(Field(row, c.ball)));
        if (innings == 1 && !target && !Field(row, c.targetRuns).empty())
            target = ReplayInput::Target{Number(Field(row, c.targetRuns)), Number(Field(row, c.targetOvers))};
    }
    for (int innings = 0; innings < 2; ++innings) {
        const int overs = lastOver[innings] >= 0 ? lastOver[innings] + 1 : (legalBalls[innings] + 5) / 6;
        input.recordOvers = std::max(input.recordOvers, overs);
    }
    if (target &&
        (target->runs != firstRuns + 1 || (target->overs > 0 && target->overs != input.recordOvers)))
        input.revisedTarget = target;
}

} // namespace

std::vector<std::string> BallByBallMatchIds(std::string_view text) {
    std::vector<std::string> ids;
    const CsvRows rows(text);
    if (rows.empty()) return ids;
    const auto it = std::find(rows[0].begin(), rows[0].end(), "match_id");
    if (it == rows[0].end()) return ids;
    const int column = static_cast<int>(it - rows[0].begin());
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::string_view id = Field(rows[i], column);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.emplace_back(id);
    }
    return ids;
}

bool ReadBallByBallCsv(std::string_view text, std::string_view matchId, int overs, ReplayInput& input,
                       std::string& error) {
    input = {};
    input.endsWithRecord = true;
    const CsvRows rows(text);
    if (rows.empty()) {
        error = "the file is empty";
        return false;
    }
    Columns c;
    if (!FindColumns(rows[0], c, error)) return false;
    std::vector<Row> match;
    for (size_t i = 1; i < rows.size(); ++i) {
        const Row row = rows[i];
        if (Field(row, c.matchId) != matchId) continue;
        const int innings = Number(Field(row, c.innings));
        if (innings == 1 || innings == 2) match.push_back(row);
    }
    if (match.empty()) {
        error = "no rows of match " + std::string(matchId) + " in innings 1 or 2";
        return false;
    }
    const std::string firstBatting(Field(match.front(), c.battingTeam));
    const std::string firstBowling(Field(match.front(), c.bowlingTeam));
    if (firstBatting.empty() || firstBowling.empty() || firstBatting == firstBowling) {
        error = "the first row does not name two teams";
        return false;
    }
    // Squads in order of appearance: each side's batsmen in its own innings, then its bowlers.
    SquadBuilder squads[2];
    const auto sideOf = [&](std::string_view team) {
        return team == firstBatting ? 0 : team == firstBowling ? 1 : -1;
    };
    for (const Row row : match) {
        const int side = sideOf(Field(row, c.battingTeam));
        if (side < 0 || sideOf(Field(row, c.bowlingTeam)) != 1 - side) {
            error = "a row names a team that is not one of " + firstBatting + " and " + firstBowling;
            return false;
        }
        squads[side].Add(Field(row, c.striker));
        squads[side].Add(Field(row, c.nonStriker));
        squads[side].Add(Field(row, c.dismissed));
        squads[side].Add(Field(row, c.otherDismissed));
    }
    for (const Row row : match)
        squads[1 - sideOf(Field(row, c.battingTeam))].Add(Field(row, c.bowler));

    ReplaySetup& setup = input.setup;
    setup.overs = overs;
    setup.teams = {squads[0].Team(firstBatting), squads[1].Team(firstBowling)};
    setup.battingFirst = 0;
    setup.userTeam = 0;

    int lastInnings = 0;
    int lastBowler = -1;
    for (const Row row : match) {
        const int innings = Number(Field(row, c.innings)) - 1;
        const int side = sideOf(Field(row, c.battingTeam));
        if (innings != side) {
            error = "innings " + std::to_string(innings + 1) + " is batted by the side that batted the other";
            return false;
        }
        if (innings != lastInnings) {
            ReplayEvent next;
            next.kind = ReplayEvent::Kind::Innings;
            next.player = innings;
            input.events.push_back(next);
            lastInnings = innings;
            lastBowler = -1;
        }
        const SquadBuilder& batting = squads[side];
        const SquadBuilder& bowling = squads[1 - side];
        const int striker = batting.Find(Field(row, c.striker));
        const int nonStriker = batting.Find(Field(row, c.nonStriker));
        const int bowler = bowling.Find(Field(row, c.bowler));
        if (striker < 0 || nonStriker < 0 || bowler < 0 || striker == nonStriker) {
            error = "a row of innings " + std::to_string(innings + 1) +
                    " does not name its striker, non-striker and bowler";
            return false;
        }
        if (bowler != lastBowler) {
            ReplayEvent change;
            change.kind = ReplayEvent::Kind::Bowler;
            change.player = bowler;
            input.events.push_back(change);
            lastBowler = bowler;
        }
        ReplayEvent crease;
        crease.kind = ReplayEvent::Kind::Batsmen;
        crease.innings = innings;
        crease.player = striker;
        crease.other = nonStriker;
        input.events.push_back(crease);

        ReplayEvent ball;
        ball.kind = ReplayEvent::Kind::Ball;
        ball.innings = innings;
        DeliveryReport& r = ball.report;
        const int wides = Number(Field(row, c.wides));
        const int noballs = Number(Field(row, c.noballs));
        r.runsScored = Number(Field(row, c.runs));
        // Byes and leg-byes (the game has only byes) and penalty runs are all extras of the ball.
        r.extraRun = Number(Field(row, c.extras));
        r.validBall = wides > 0 || noballs > 0 ? 0 : 1;
        r.canCountBall = wides > 0 ? 0 : 1;
        if (r.validBall == 0 && r.extraRun < 1) r.extraRun = 1;
        ball.facts.wide = wides > 0;
        ball.facts.noBall = noballs > 0;
        r.batsmanID = striker;
        r.bowlerID = bowler;
        r.isBoundary = r.runsScored == 4 || r.runsScored == 6;
        const std::string_view kind = Field(row, c.wicketType);
        const std::string_view out = Field(row, c.dismissed);
        const int outId = batting.Find(out);
        std::vector<ReplayEvent> after;
        if (!kind.empty() && outId >= 0) {
            if (IsRetirement(kind)) {
                ReplayEvent retire;
                retire.kind = ReplayEvent::Kind::Retire;
                retire.player = outId;
                retire.status = std::string(kind);
                after.push_back(retire);
            } else {
                const MappedDismissal m = MapDismissal(kind);
                r.isWicket = 1;
                r.wicketType = m.code;
                r.batsmanOut = outId;
                r.isBoundary = false;
                // Rows name no fielders: a catch credits nobody by name, a return catch the bowler.
                r.catcherID = m.code == kRunOut   ? (outId == striker ? 0 : 1)
                              : m.caughtAndBowled ? bowler
                                                  : -1;
                ball.status = m.status;
                ball.statusNamesBowler = m.statusNamesBowler;
            }
        }
        const std::string_view otherKind = Field(row, c.otherType);
        const int otherId = batting.Find(Field(row, c.otherDismissed));
        if (!otherKind.empty() && otherId >= 0) {
            ReplayEvent second;
            if (IsRetirement(otherKind)) {
                second.kind = ReplayEvent::Kind::Retire;
                second.status = std::string(otherKind);
            } else {
                const MappedDismissal m = MapDismissal(otherKind);
                second.kind = ReplayEvent::Kind::Dismissal;
                second.wicketType = m.code;
                second.other = bowler;
                second.status = m.status;
                second.statusNamesBowler = m.statusNamesBowler;
            }
            second.player = otherId;
            after.push_back(second);
        }
        input.events.push_back(std::move(ball));
        for (auto& e : after)
            input.events.push_back(std::move(e));
    }
    NoteLengthAndTarget(match, c, input);
    return true;
}

} // namespace cricket
