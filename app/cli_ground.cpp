/*
 * Bowls a seeded run of overs on the simulated ground and reports it ball by ball, as text or as
 * one JSON document. RunGround parses the options, resets the shared CONTROLLER state, hands a
 * GroundRunOptions to GroundMatchRunner and then counts strokes, extras, edges and timing grades
 * over the returned deliveries. For text, the runner's callback prints balls while the run is
 * going on; for JSON, they are written afterwards from the result. Both forms get their grade
 * names from GradeTexts. The exit code is 2 for bad arguments, 1 for an inconsistent run and 0
 * otherwise.
 */
#include "app/cli_ground.h"

#include "core/controller/controller.h"
#include "ground/batting_timing.h"
#include "ground/ground_match_runner.h"
#include "ground/shot_table.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/text_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>

namespace cricket {
namespace {

struct GroundCliOptions {
    int overs = 2;
    uint64_t seed = 1;
    bool json = false;
    std::vector<int> swipes; // the user's side swipes these sectors in turn
    std::string swipeTiming; // the user's side swipes with the needle in the middle of this band
};

// Writes to value only when the text parses, so a failure leaves what was there before. The type
// of value picks the number type: int for overs and sectors, uint64_t for the seed.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
    const auto parsed = platform::ParseWholeNumber<T>(text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

// "1,3,7": swipe sectors 1 to 8, comma-separated.
bool ParseSwipes(const std::string& text, std::vector<int>& swipes) {
    swipes.clear();
    size_t start = 0;
    // The <= gives the piece after the last comma its own turn, even an empty one. For "1,3" the
    // first pass takes "1" and sets start to 2; the second finds no further comma, uses the size 3
    // as the end, takes "3" and sets start to 4, which ends the loop. Inside the loop start is at
    // most the size, as substr requires.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        int sector = 0;
        // One bad piece, such as 0 or 9, refuses the whole list. Sectors read before it stay in
        // the vector, so a caller must not use it after a failure.
        if (!ParseWhole(text.substr(start, comma - start), sector) || sector < 1 || sector > 8) return false;
        swipes.push_back(sector);
        start = comma + 1;
    }
    return !swipes.empty();
}

// Reads from left to right and stops at the first mistake with a message on err; a repeated option
// overwrites its earlier value. An option that takes a value matches only if another word follows,
// so a closing --overs reaches the last branch and is reported as incomplete.
bool ParseOptions(const std::vector<std::string>& args, GroundCliOptions& options, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--overs" && hasValue) {
            const std::string& text = args[++i];
            if (!ParseWhole(text, options.overs) || options.overs < 1 || options.overs > 50) {
                err << "ground: --overs needs a whole number from 1 to 50, not '" << text << "'\n";
                return false;
            }
        } else if (arg == "--swipes" && hasValue) {
            const std::string& text = args[++i];
            if (!ParseSwipes(text, options.swipes)) {
                err << "ground: --swipes needs sectors 1 to 8 separated by commas, not '" << text << "'\n";
                return false;
            }
        } else if (arg == "--swipe-timing" && hasValue) {
            const std::string& text = args[++i];
            TimingBand band{};
            // The band itself is thrown away: the lookup only checks the name. The runner is given
            // the text, so a wrong name is stopped here, where the choices can be listed.
            if (!TimingBandByName(text, band)) {
                err << "ground: --swipe-timing needs one of too-early, early, good, perfect, slightly-late, "
                       "late, too-late, not '"
                    << text << "'\n";
                return false;
            }
            options.swipeTiming = text;
        } else if (arg == "--seed" && hasValue) {
            const std::string& text = args[++i];
            if (!ParseWhole(text, options.seed)) {
                err << "ground: --seed needs a whole number of 0 or more, not '" << text << "'\n";
                return false;
            }
        } else {
            err << "ground: unknown or incomplete argument '" << arg << "'\n";
            return false;
        }
    }
    return true;
}

// The timing grade as the meter shows it in English: "541 - 542" is "Early - Good".
class GradeTexts {
public:
    GradeTexts() : texts_(store_) { texts_.loadLocalizationData(kEnglish); }
    std::string Text(const std::string& ids) const {
        std::string out;
        size_t start = 0;
        while (start < ids.size()) {
            const size_t end = ids.find(" - ", start);
            // For "541 - 542" the first end is 3, so the part is "541" and start moves to 6; the
            // second part runs to the end of the text. A part that is no number, or a number whose
            // text is empty, is passed on as it stands.
            const std::string part = ids.substr(start, end == std::string::npos ? end : end - start);
            int id = 0;
            const std::string& text = ParseWhole(part, id) ? texts_.getText(id) : part;
            if (!out.empty()) out += " - ";
            out += text.empty() ? part : text;
            if (end == std::string::npos) break;
            start = end + 3;
        }
        return out;
    }

private:
    // store_ must stay declared before texts_: members are built in the order of declaration, and
    // texts_ is constructed from store_.
    platform::MemoryPrefStore store_;
    LocalizationData texts_;
};

// Builds one ball's JSON object. Some keys depend on the ball: grade and meter need a timing text,
// while the hit angle, first bounce and edge flags need contact with the bat. A reader has to test
// for them before use.
platform::JsonValue ReportJson(const DeliveryRecord& d, const GradeTexts& grades) {
    const DeliveryReport& r = d.report;
    platform::JsonValue report = platform::JsonValue::Array();
    // The report is a positional array of ten integers followed by isBoundary, in the order
    // PrintReport also uses after the word "report". Change both together or the two outputs
    // disagree.
    for (const int value : {r.validBall, r.canCountBall, r.runsScored, r.extraRun, r.batsmanID, r.isWicket,
                            r.wicketType, r.bowlerID, r.catcherID, r.batsmanOut})
        report.Append(value);
    report.Append(r.isBoundary);
    platform::JsonValue ball = platform::JsonValue::Object();
    ball.Set("outcome", d.outcome);
    ball.Set("report", report);
    ball.Set("bowlerType", d.bowlerType);
    ball.Set("bowlerSide", d.bowlerSide);
    ball.Set("speed", static_cast<double>(d.bowlingSpeed));
    ball.Set("spin", static_cast<double>(d.spinValue));
    ball.Set("swing", static_cast<double>(d.swingValue));
    platform::JsonValue spot = platform::JsonValue::Array();
    spot.Append(static_cast<double>(d.spot.x));
    spot.Append(static_cast<double>(d.spot.z));
    ball.Set("spot", spot);
    ball.Set("wide", d.wide);
    ball.Set("noBall", d.overStep);
    ball.Set("freeHit", d.freeHit);
    ball.Set("fullToss", d.fullToss);
    ball.Set("lbwAppeal", d.lbwAppeal);
    ball.Set("keeper", d.keeperStatus);
    ball.Set("stroke", d.stroke);
    ball.Set("batContact", d.batContact);
    if (!d.timingText.empty()) {
        ball.Set("grade", grades.Text(d.timingText));
        // Rounded to one decimal: 12.34 becomes 123.4, rounds to 123 and is written as 12.3.
        ball.Set("meter", std::round(static_cast<double>(d.timingMeter) * 10.0) / 10.0);
    }
    ball.Set("swung", d.swung);
    if (d.batContact) {
        ball.Set("hitAngle", static_cast<double>(d.ballAngle));
        ball.Set("firstBounce", static_cast<double>(d.firstBounce));
        ball.Set("keeperEdge", d.edgeCatch);
        ball.Set("slipEdge", d.slipShot);
    }
    return ball;
}

void PrintReport(std::ostream& out, int number, const DeliveryRecord& d, const GradeTexts& grades) {
    const DeliveryReport& r = d.report;
    out << number << ". " << d.outcome;
    if (d.overStep) out << " (no-ball)";
    if (d.freeHit) out << " (free hit)";
    if (d.fullToss) out << " (full toss)";
    if (d.report.isBoundary && d.batContact) out << " " << d.report.runsScored;
    out << "  " << d.bowlerType << " " << d.bowlerSide << ", speed " << d.bowlingSpeed;
    if (!d.stroke.empty()) out << "  " << d.stroke;
    if (d.swipeSector >= 0) out << " swipe " << d.swipeSector;
    if (d.swung) out << " (" << grades.Text(d.timingText) << ")";
    if (d.batContact) {
        out << " hit " << static_cast<int>(d.ballAngle) << " deg";
        if (d.edgeCatch) out << " (keeper edge)";
        if (d.slipShot) out << " (slip edge)";
    }
    out << "  report " << r.validBall << "," << r.canCountBall << "," << r.runsScored << "," << r.extraRun
        << "," << r.batsmanID << "," << r.isWicket << "," << r.wicketType << "," << r.bowlerID << ","
        << r.catcherID << "," << r.batsmanOut << "," << (r.isBoundary ? "true" : "false") << "\n";
}

// The hit went into the swiped sector (seen as a right-hander's swipe, so a left-hander's hit is mirrored
// back). A swipe up or without direction plays a defensive stroke and has no sector to land in.
bool SwipeLanded(const DeliveryRecord& d) {
    if (d.swipeSector == 0 || d.swipeSector == 5) return true;
    float a = d.leftHanded ? MirrorForLeftHander(d.ballAngle) : d.ballAngle;
    // Brings the angle into the range from 0 up to, but not including, 360: -30 becomes 330, and
    // 360 becomes 0. An exact 0 is then looked up as 0.01 instead.
    a = std::fmod(a + 360.0f, 360.0f);
    return SwipeSector(a == 0.0f ? 0.01f : a) == d.swipeSector;
}

} // namespace

int RunGround(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    GroundCliOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    // The run's own diagnostics stay out of the printed report unless they are warnings.
    platform::SetMinLogLevel(platform::LogLevel::Warning);
    // CONTROLLER is shared by the whole program, so it is reset before the runner is built; the
    // run should depend on its options and not on what was set earlier.
    CONTROLLER::ResetToDefaults();
    GroundRunOptions run;
    run.overs = options.overs;
    run.seed = options.seed;
    // The computer bats for both sides here: a run shows strokes, not a batsman leaving every ball.
    // With --swipes the user's side swipes instead, sector by sector.
    // With --swipe-timing it swipes every ball with the needle in the middle of that band.
    run.computerBatsBoth = options.swipes.empty() && options.swipeTiming.empty();
    run.userSwipes = options.swipes;
    run.swipeTiming = options.swipeTiming;
    const GradeTexts grades;
    GroundMatchRunner runner(run);
    int number = 0;
    // The callback is set only for text, since in JSON mode out must hold nothing but the
    // document. It captures number and grades by reference, which works because both live until
    // after Run returns.
    if (!options.json)
        runner.onDelivery = [&](const DeliveryRecord& d) { PrintReport(out, ++number, d, grades); };
    const GroundRunResult result = runner.Run();
    platform::SetMinLogLevel(platform::LogLevel::Info);

    std::map<std::string, int> outcomes;
    int noBalls = 0, wides = 0, freeHits = 0, appeals = 0, strokes = 0, contacts = 0, fours = 0, sixes = 0;
    int swipesMet = 0, swipesLanded = 0, swung = 0;
    std::map<std::string, int> gradesOfSwings;
    for (const DeliveryRecord& d : result.deliveries) {
        if (d.swung) {
            ++swung;
            ++gradesOfSwings[grades.Text(d.timingText)];
        }
        // Edges are left out because such a ball does not go where the swipe aimed it. The landed
        // count is therefore measured against swipes that had a sector and met the bat cleanly,
        // and cannot exceed swipesMet.
        if (d.swipeSector > 0 && d.batContact && !d.edgeCatch && !d.slipShot) {
            ++swipesMet;
            swipesLanded += SwipeLanded(d);
        }
        // The comparisons add up as 0 or 1. bt6Leave also appears as a stroke name, but is not
        // counted as a stroke.
        strokes += !d.stroke.empty() && d.stroke != "bt6Leave";
        contacts += d.batContact;
        // Fours and sixes need contact with the bat, so boundary runs from a ball that missed it
        // add to neither.
        const bool hitBoundary = d.report.isBoundary && d.batContact;
        fours += hitBoundary && d.report.runsScored == 4;
        sixes += hitBoundary && d.report.runsScored == 6;
        ++outcomes[d.outcome];
        noBalls += d.overStep;
        wides += d.wide;
        freeHits += d.freeHit;
        appeals += d.lbwAppeal;
    }
    // A consistent run has finished and sent as many reports as deliveries were asked for. The
    // result is acted on only after the output, so a failed run still shows its figures before
    // returning 1.
    const bool consistent = result.finished && result.reportsSent == result.deliveriesAsked;
    if (options.json) {
        platform::JsonValue doc = platform::JsonValue::Object();
        doc.Set("overs", options.overs);
        doc.Set("seed", options.seed);
        platform::JsonValue balls = platform::JsonValue::Array();
        for (const DeliveryRecord& d : result.deliveries)
            balls.Append(ReportJson(d, grades));
        doc.Set("deliveries", balls);
        platform::JsonValue summary = platform::JsonValue::Object();
        summary.Set("deliveriesAsked", result.deliveriesAsked);
        summary.Set("reportsSent", result.reportsSent);
        summary.Set("runs", result.runs);
        summary.Set("wickets", result.wickets);
        summary.Set("legalBalls", result.legalBalls);
        summary.Set("extras", result.extras);
        summary.Set("noBalls", noBalls);
        summary.Set("wides", wides);
        summary.Set("freeHits", freeHits);
        summary.Set("lbwAppeals", appeals);
        summary.Set("strokes", strokes);
        summary.Set("batContacts", contacts);
        summary.Set("fours", fours);
        summary.Set("sixes", sixes);
        summary.Set("keeperEdges", result.keeperEdges);
        if (!options.swipes.empty()) {
            summary.Set("swipesMet", swipesMet);
            summary.Set("swipesLandedInSector", swipesLanded);
        }
        if (!options.swipes.empty() || !options.swipeTiming.empty()) {
            summary.Set("swung", swung);
            platform::JsonValue gradeCounts = platform::JsonValue::Object();
            for (const auto& [grade, count] : gradesOfSwings)
                gradeCounts.Set(grade, count);
            summary.Set("grades", gradeCounts);
        }
        platform::JsonValue kinds = platform::JsonValue::Object();
        for (const auto& [kind, count] : outcomes)
            kinds.Set(kind, count);
        summary.Set("outcomes", kinds);
        summary.Set("gameSeconds", result.gameSeconds);
        summary.Set("frames", result.frames);
        summary.Set("finished", result.finished);
        doc.Set("summary", summary);
        out << doc.Dump(2) << "\n";
    } else {
        // Overs are written as whole overs and remaining balls: 13 legal balls give 13 / 6 = 2 and
        // 13 % 6 = 1, printed as 2.1.
        out << "\n"
            << result.runs << "/" << result.wickets << " off " << result.legalBalls / 6 << "."
            << result.legalBalls % 6 << " overs, extras " << result.extras << "\n";
        out << result.reportsSent << " reports for " << result.deliveriesAsked << " deliveries: ";
        bool first = true;
        for (const auto& [kind, count] : outcomes) {
            out << (first ? "" : ", ") << count << " " << kind;
            first = false;
        }
        out << "; " << noBalls << " no-balls, " << freeHits << " free hits, " << wides << " wides, "
            << appeals << " leg-before appeals\n";
        out << strokes << " strokes, " << contacts << " met the bat, " << fours << " fours, " << sixes
            << " sixes, " << result.keeperEdges << " keeper edges\n";
        if (!options.swipes.empty())
            out << swipesLanded << " of " << swipesMet << " swiped hits went into their sector\n";
        if (!options.swipes.empty() || !options.swipeTiming.empty()) {
            out << swung << " balls swung at, graded";
            for (const auto& [grade, count] : gradesOfSwings)
                out << " " << count << " " << grade << ";";
            out << "\n";
        }
        out << result.frames << " frames, " << result.gameSeconds << " s of game time\n";
    }
    if (!consistent) {
        err << "ground: the run did not finish with one report per delivery\n";
        return 1;
    }
    return 0;
}

} // namespace cricket
