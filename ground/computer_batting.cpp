/*
 * Picks the computer batsman's stroke as direction flags, a loft key and, on some balls, an aim
 * bearing. GetComputerBattingKeyInput runs the steps: it decides whether to aim, turns the
 * inner-ring fielders into bearings and picks one aim, then settles the loft and the flags for the
 * ball's line. An aim replaces those line flags, while an unaimed ball may have them varied. An
 * aim of 0 means "no aim" throughout, so real bearings of 0 are passed on as 360. Chance comes
 * through BattingDraws, so adding, dropping or reordering a draw changes what later steps get from
 * the same sequence.
 */
#include "ground/computer_batting.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/ground_random.h"
#include "platform/log.h"
#include "platform/random.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace cricket {

namespace {

constexpr std::string_view kTag = "ComputerBatting";

bool IsTest(const ComputerBattingInput& in) {
    return in.playMode == PlayMode::kTestMatch;
}

// A chance of p in 100.
bool Chance(BattingDraws& draws, int p) {
    return draws.Int(0, 100) < p;
}

DirectionFlags Only(bool up, bool down, bool left, bool right) {
    return DirectionFlags{up, down, left, right};
}

// Rule 1 of both hands: the ball wide of the off stump.
DirectionFlags WideOffSideFlags(const ComputerBattingInput& in, BattingDraws& draws) {
    DirectionFlags f;
    f.left = true;
    const float len = in.ballSpotLength;
    if (len > 13) f.down = true;
    // A shorter ball is played to the right instead in 40 of 100 cases; the next rule turns 5 in
    // 100 very full balls to up and left. The lengths do not overlap, so at most one of the two
    // draws is made, and at exactly 13 only left remains.
    if (len < 13 && Chance(draws, 40)) f = Only(false, false, false, true);
    if (len > 16.8f && Chance(draws, 5)) f = Only(true, false, true, false);
    return f;
}

// (a + b) / 2 on the bearing circle, for bounds that may run past 360.
float Wrap360(float angle) {
    return angle > 360.0f ? angle - 360.0f : angle;
}

} // namespace

int GeneratorDraws::Int(int min, int max) {
    return DrawInt(random_, min, max, "computer batting");
}

// The level serves both as a divisor and as a threshold in DecideAIHitInGap, so it must not become
// 0.
int DifficultyLevel(std::string_view difficulty) {
    if (difficulty == "hard") return 1;
    if (difficulty == "medium") return 2;
    return 3;
}

float ParseRank(std::string_view rank) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string text(rank);
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Spaces after the number were skipped above, so "4 " is 4, while "4th", an empty text, an
    // infinity or a NaN falls back to 0.
    if (end == begin || (end && *end) || !std::isfinite(value)) {
        platform::LogWarning(kTag, "team rank \"", text, "\" is not a number; batting as rank 0");
        return 0.0f;
    }
    return static_cast<float>(value);
}

// In a test match a draw of 0 to 9 aims 2 balls in 10 on hard, 3 on medium and 4 otherwise. In
// other modes there is no draw: the team's ball count decides, giving every ball on hard, every
// second on medium and every third otherwise.
bool DecideAIHitInGap(const ComputerBattingInput& in, BattingDraws& draws) {
    const int level = DifficultyLevel(in.difficulty);
    if (IsTest(in)) return draws.Int(0, 10) <= level;
    return in.teamBalls % level == 0;
}

std::vector<int> AiFieldScan(const std::array<platform::Vec3, kComputerBattingFielders>& fielders,
                             const platform::Vec3& groundCenter) {
    std::vector<int> scanned;
    for (int i = 0; i < kComputerBattingFielders; ++i) {
        const float dx = fielders[i].x - groundCenter.x;
        const float dz = fielders[i].z - groundCenter.z;
        // Fielders are numbered from 1, so the index is raised by one here and lowered again in
        // ScanForUserFielders. Height is ignored, and a fielder exactly on the ring is left out.
        if (std::sqrt(dx * dx + dz * dz) < kInnerRingRadius) scanned.push_back(i + 1);
    }
    return scanned;
}

float FielderBearing(const platform::Vec3& batsman, const platform::Vec3& fielder) {
    const float dx = batsman.x - fielder.x;
    const float dz = batsman.z - fielder.z;
    // Bearings run from 0 along +x through 90 along +z to 270 along -z. A fielder straight along
    // +z gives dx 0 and a negative dz, so atan2 is 180 degrees and 270 - 180 + 360 = 450 wraps to
    // 90.
    const float bearing = std::fmod(270.0f - std::atan2(dx, dz) * platform::kRadToDeg + 360.0f, 360.0f);
    return bearing < 0 ? bearing + 360.0f : bearing;
}

std::vector<float> ScanForUserFielders(const platform::Vec3& batsman,
                                       const std::array<platform::Vec3, kComputerBattingFielders>& fielders,
                                       const std::vector<int>& scanned) {
    std::vector<float> bearings;
    for (const int number : scanned) {
        if (number < 1 || number > kComputerBattingFielders) continue;
        bearings.push_back(FielderBearing(batsman, fielders[number - 1]));
    }
    std::sort(bearings.begin(), bearings.end());
    return bearings;
}

// Keeps the fielders on the ball's side of x 0 and adds the two ends of that arc, so there are at
// least two entries and one gap even with nobody in it. The sorted result is what MakeAIHitInGap
// takes neighbouring pairs from.
std::vector<float> CheckShotRegion(float ballAtCreaseX, const std::vector<float>& bearings) {
    std::vector<float> refined;
    if (ballAtCreaseX < 0) {
        refined.push_back(110.0f);
        for (const float a : bearings)
            if (a >= 110.0f && a <= 270.0f) refined.push_back(a);
        refined.push_back(270.0f);
    } else {
        refined.push_back(270.0f);
        for (const float a : bearings) {
            // This arc crosses bearing 0, so its far part is lifted past 360 to keep the order: a
            // fielder at 30 becomes 390, and the gap from 270 to 390 has its middle at 330.
            if (a <= 70.0f)
                refined.push_back(a + 360.0f);
            else if (a > 270.0f)
                refined.push_back(a);
        }
        refined.push_back(430.0f);
    }
    std::sort(refined.begin(), refined.end());
    return refined;
}

// Mirrors a bearing across the z axis: 30 becomes 150, and 270 stays 270. 180 would become 0,
// which means "no aim", so it is returned as 360.
float MirrorForLeftHand(float angle) {
    const float mirrored = std::fmod(180.0f - angle + 360.0f, 360.0f);
    const float wrapped = mirrored < 0 ? mirrored + 360.0f : mirrored;
    return wrapped == 0.0f ? 360.0f : wrapped;
}

namespace {
float HandedAim(float angle, std::string_view strikerHand) {
    if (angle == 0.0f) angle = 360.0f; // a real aim along bearing 0 is not "no aim"
    return strikerHand == "left" ? MirrorForLeftHand(angle) : angle;
}
} // namespace

float MakeAIHitInGap(const std::vector<float>& refined, std::string_view strikerHand, BattingDraws& draws) {
    if (refined.size() < 2) return 0.0f;
    const int count = static_cast<int>(refined.size());
    // The upper bound is not drawn, so i + 1 stays inside the list. Each gap is equally likely
    // whatever its width: {110, 150, 270} gives 130 or 210.
    const int i = draws.Int(0, count - 1);
    return HandedAim(Wrap360((refined[i] + refined[i + 1]) / 2.0f), strikerHand);
}

float MakeAIHitToFielder(const std::vector<float>& bearings, std::string_view strikerHand,
                         BattingDraws& draws) {
    // With no fielder in the ring the result is 0, and the caller goes back to the ball's line.
    if (bearings.empty()) return 0.0f;
    const int i = draws.Int(0, static_cast<int>(bearings.size()));
    return HandedAim(Wrap360(bearings[i]), strikerHand);
}

// Cuts the circle into eight sectors of 45 degrees centred on multiples of 45, each including its
// lower bound: 210 gives code 2, which AIShotSelected turns into down and left. The test for 0
// must come first, or "no aim" would fall into the sector of code 7.
int DetermineAIShot(float a) {
    if (a == 0.0f) return 5;
    if ((a >= -22.5f && a < 22.5f) || (a >= 337.5f && a <= 360.0f)) return 7;
    if (a >= 22.5f && a < 67.5f) return 6;
    if (a >= 67.5f && a < 112.5f) return 5;
    if (a >= 112.5f && a < 157.5f) return 4;
    if (a >= 157.5f && a < 202.5f) return 3;
    if (a >= 202.5f && a < 247.5f) return 2;
    if (a >= 247.5f && a < 292.5f) return 1;
    if (a >= 292.5f && a < 337.5f) return 8;
    return 0;
}

DirectionFlags AIShotSelected(int code) {
    switch (code) {
    case 1:
        return Only(false, true, false, false);
    case 2:
        return Only(false, true, true, false);
    case 3:
        return Only(false, false, true, false);
    case 4:
        return Only(true, false, true, false);
    case 6:
        return Only(true, false, false, true);
    case 7:
        return Only(false, false, false, true);
    case 8:
        return Only(false, true, false, true);
    // Code 5, the sector around 90, and code 0, for an angle outside the ranges, both hold no
    // direction.
    default:
        return DirectionFlags{};
    }
}

// The result is a bar on the scale of DecideLoft's draw from 0 to 9, not a fraction of 1. Wickets
// lost and the innings shape a cap, and form, required rate and rank make the value held under it.
float LoftProbability(const ComputerBattingInput& in, BattingDraws& draws) {
    const float rank = ParseRank(in.rank);
    const bool oversKnown = in.totalOvers > 0;
    if (!oversKnown)
        platform::LogWarning(kTag, "total overs ", in.totalOvers,
                             " is not a match length; the loft model leaves out its per-over terms");

    float a = 1.0f;
    if (!IsTest(in)) {
        if (in.innings == 1)
            a = in.reqRunRate;
        else
            a = 10.0f - rank / 5.0f + static_cast<float>(oversKnown ? 50 / in.totalOvers : 0);
    }

    const int k = draws.Int(0, 2);
    const float perOver = oversKnown ? 0.5f / static_cast<float>(in.totalOvers) : 0.0f;
    // Confidence 5, no required rate, k = 1, 20 overs and rank 5 give (1.25 + 1 + 0.025) x 0.75,
    // about 1.71. A rank above 20 makes the factor negative; the lower bound of 0 below catches
    // that.
    float b = (in.confidence * 0.25f + in.reqRunRate / 5.0f + static_cast<float>(k) + perOver) *
              (1.0f - rank / 20.0f);
    if (in.difficulty == "hard") b += 1.0f;
    if (in.powerPlay) b += 0.5f;

    const int wickets = std::max(0, in.teamWickets);
    const int h = (wickets + 1) / 2;
    // The 0.5 keeps the divisor above 0 with no wickets down. With a = 11 and 3 wickets, h is 2
    // and 11 / 2.5 = 4.4 leaves 1.4, a cap of 6.4. Because of the remainder the cap does not
    // simply fall as wickets do, but for a positive a it stays from 5 to below 8.
    const float cap = std::fmod(a / (static_cast<float>(h) + 0.5f), 3.0f) + 5.0f;
    float p = std::max(0.0f, std::min(b, cap));

    // The last twelve balls come after the cap, so the bar may pass it. An easy chase drops to 1;
    // otherwise the side adds 2 with no wicket down and 0.5 with three. A required rate of 0
    // counts as the second case.
    if (!IsTest(in) && oversKnown && in.totalOvers * 6 - in.teamBalls <= 12) {
        if (in.reqRunRate > 0 && in.reqRunRate <= 3)
            p = 1.0f;
        else
            p += 2.0f / static_cast<float>(wickets + 1);
    }
    return p;
}

bool DecideLoft(const ComputerBattingInput& in, BattingDraws& draws) {
    if (in.freeHit) return true;
    const float p = LoftProbability(in, draws);
    // Both ends count: a bar of 0 still lofts one ball in ten, and 9 or more lofts each time. A
    // free hit returns before any draw.
    const bool loft = static_cast<float>(draws.Int(0, 10)) <= p;
    if (IsTest(in)) return loft && in.loftMeterFill >= 100.0f;
    return loft;
}

// Works through bands of x, with the far off side handled first. Larger lengths are fuller balls.
DirectionFlags LineFlagsRightHand(const ComputerBattingInput& in, BattingDraws& draws) {
    const float x = in.ballAtCreaseX;
    const float len = in.ballSpotLength;
    if (x < -0.35f) return WideOffSideFlags(in, draws);

    DirectionFlags f;
    if (x >= 0) {
        f.right = true;
        // Against a fast bowler up is added without a draw; against others it takes 46 to 49 out
        // of 0 to 49, 4 chances in 50.
        if (x >= 0.3f && (in.bowlerType == "fast" || draws.Int(0, 50) >= 46)) f.up = true;
        if (x < 0.05f && len > 16) {
            const int r = draws.Int(0, 100);
            // One draw splits a full ball near x 0 three ways. Below 50 in a test match, or below
            // 5 elsewhere, no direction is held; up to 54 it is right alone, and from 55 right and
            // down.
            if (r < (IsTest(in) ? 50 : 5)) {
                f = DirectionFlags{};
            } else {
                f.right = true;
                if (r >= 55) f.down = true;
            }
        }
        return f;
    }

    f.down = true;
    if (x >= -0.12f) {
        f.right = true;
        // Close to x 0 a fuller ball loses down and goes right alone; a shorter one keeps both.
        if (len > 14.5f) f.down = false;
    }
    // 19 short balls in 100 are played to the right alone, whatever the rules above chose.
    if (len < 13 && draws.Int(0, 100) >= 81) f = Only(false, false, false, true);
    return f;
}

// The signs of x are turned round from the right-hander's rules, but the bands and chances differ,
// so the two are not exact mirrors and a change to one does not carry over.
DirectionFlags LineFlagsLeftHand(const ComputerBattingInput& in, BattingDraws& draws) {
    const float x = in.ballAtCreaseX;
    const float len = in.ballSpotLength;
    if (x > 0.35f) return WideOffSideFlags(in, draws);

    DirectionFlags f;
    if (x <= -0.15f) {
        f.right = true;
        if (x <= -0.2f && (in.bowlerType == "fast" || draws.Int(0, 50) >= 46)) f.up = true;
        return f;
    }

    f.down = true;
    if (x >= 0 && x <= 0.2f) f.right = true;
    // 9 short balls in 100 at a positive x swap down for right.
    if (x > 0 && len < 13 && draws.Int(0, 100) >= 91) {
        f.right = true;
        f.down = false;
    }
    return f;
}

DirectionFlags LineBasedFlags(const ComputerBattingInput& in, BattingDraws& draws) {
    if (in.batsmanHand == "left") return LineFlagsLeftHand(in, draws);
    return LineFlagsRightHand(in, draws);
}

// Without an aim, 6 balls in 10 are varied on hard and 5 otherwise. Aimed balls and test matches
// return before the draw.
bool ShouldVaryFlags(const ComputerBattingInput& in, bool aimed, BattingDraws& draws) {
    if (aimed || IsTest(in)) return false;
    return draws.Int(0, 10) < (in.difficulty == "hard" ? 6 : 5);
}

// Walks through steps for left (1), down (2), right (3 and 4) and up (5), changing the flags as it
// goes. Each move is to a higher step or a return, so the loop ends. Left and down with o = 0 and
// draws 5, 2, 3 become right and down in step 1, stay so in step 2 and are returned by step 4.
DirectionFlags VaryShotFlags(DirectionFlags f, float o, BattingDraws& draws) {
    const bool wideOff = o > 0.35f;
    int step = 1;
    int given = -1; // a draw of step 4 that step 5 reuses
    for (;;) {
        switch (step) {
        case 1: {
            if (!f.left) {
                step = 2;
                break;
            }
            // Drawn only when left is held. The wide case jumps straight to step 5, so its up and
            // right are still open to change there.
            const int r = draws.Int(0, 10);
            if (f.down) {
                if (r <= 2) {
                    f.up = true;
                    f.down = false;
                    step = 3;
                } else if (r <= 7) {
                    f.left = false;
                    f.right = true;
                    step = 2;
                } else if (wideOff) {
                    f = Only(true, false, false, true);
                    step = 5;
                } else {
                    step = 2;
                }
            } else {
                if (r <= 2) {
                    f.up = true;
                    step = 2;
                } else if (r <= 5) {
                    f.down = true;
                    f.left = false;
                    step = 2;
                } else if (r == 6 && wideOff) {
                    f = Only(true, false, false, true);
                    step = 5;
                } else {
                    step = 2;
                }
            }
            break;
        }
        case 2: {
            if (!f.down) {
                step = 3;
                break;
            }
            // Down stays with right added in 4 of 10 draws, gives way to up and right in 4, and
            // gains left in 2.
            const int r = draws.Int(0, 10);
            if (r <= 3) {
                f.right = true;
                step = 4;
            } else if (r <= 7) {
                f.right = true;
                f.up = true;
                f.down = false;
                step = 5;
            } else {
                f.left = true;
                step = 3;
            }
            break;
        }
        case 3:
            if (!f.right) return f;
            step = 4;
            break;
        case 4: {
            const int r = draws.Int(0, 10);
            if (f.down) {
                // Two draws in ten drop right; draws 2 to 4 turn a wide ball to up and left, and
                // otherwise the pair stays.
                if (r <= 1)
                    f.right = false;
                else if (r <= 4 && wideOff)
                    f = Only(true, false, true, false);
                return f;
            }
            if (f.up) {
                // The same draw settles step 5, so up and right take one draw here, not two.
                given = r;
                step = 5;
                break;
            }
            if (r <= 1) {
                f.up = true;
            } else if (r <= 3) {
                f.up = true;
                f.left = true;
            }
            return f;
        }
        default: {
            const int r = given >= 0 ? given : draws.Int(0, 10);
            // Up becomes down on 0 to 3, is dropped on 4 and 5, and is kept on 6 to 9.
            if (r <= 3) {
                f.up = false;
                f.down = true;
            } else if (r <= 5) {
                f.up = false;
            }
            return f;
        }
        }
    }
}

// Fills only the match's part of the input; the ball, the bowler, the fielders and batsmanHand are
// left to the caller. A bad team or striker index returns early, so the fields after it keep their
// earlier values.
void ReadMatchForComputerBatting(ComputerBattingInput& in) {
    in.difficulty = CONTROLLER::difficultyMode;
    in.playMode = CONTROLLER::PlayModeSelected;
    in.innings = CONTROLLER::currentInnings;
    in.totalOvers = CONTROLLER::totalOvers;
    in.reqRunRate = CONTROLLER::ReqRunRate;
    in.powerPlay = CONTROLLER::PowerPlay;
    in.strikerHand = CONTROLLER::StrikerHand;

    const auto& teams = CONTROLLER::TeamList;
    const int team = CONTROLLER::BattingTeamIndex;
    if (team < 0 || team >= static_cast<int>(teams.size())) {
        platform::LogWarning(kTag, "batting team ", team, " is not in the team table of ", teams.size(),
                             "; its figures are left as they were");
        return;
    }
    const TeamInfo& batting = teams[static_cast<size_t>(team)];
    in.teamBalls = batting.currentMatchBalls;
    in.teamWickets = batting.currentMatchWickets;
    in.rank = batting.rank;

    const int striker = CONTROLLER::StrikerIndex;
    if (striker < 0 || striker >= static_cast<int>(batting.PlayerList.size())) {
        platform::LogWarning(kTag, "striker ", striker, " is not in the batting team's ",
                             batting.PlayerList.size(),
                             " players; the striker's confidence is left as it was");
        return;
    }
    const PlayerInfo& player = batting.PlayerList[static_cast<size_t>(striker)];
    in.confidence = player.ConfidenceVal;
    in.loftMeterFill = player.LoftMeterFillVal;
}

ComputerBattingOutput GetComputerBattingKeyInput(const ComputerBattingInput& in, BattingDraws& draws) {
    ComputerBattingOutput out;
    out.AIHitInGap = DecideAIHitInGap(in, draws);
    if (out.AIHitInGap) {
        out.CheckCount = 0;
        out.aiFielderScanArray = AiFieldScan(in.fielders, in.groundCenter);
        out.userFielderScanList = ScanForUserFielders(in.batsman, in.fielders, out.aiFielderScanArray);
        out.userFielderScanListRefined = CheckShotRegion(in.ballAtCreaseX, out.userFielderScanList);
        // An unset or unknown striker hand falls back to the batsman's, so the aim is still
        // mirrored for a left-hander.
        const std::string_view hand =
            (in.strikerHand == "left" || in.strikerHand == "right") ? in.strikerHand : in.batsmanHand;
        // A test match aims at a fielder anywhere in the inner ring; other modes aim between
        // fielders on the ball's side.
        out.AIBallAngle = IsTest(in) ? MakeAIHitToFielder(out.userFielderScanList, hand, draws)
                                     : MakeAIHitInGap(out.userFielderScanListRefined, hand, draws);
        // Nobody to aim at: the ball is played on its line like an unaimed one.
        if (out.AIBallAngle == 0.0f) out.AIHitInGap = false;
    }

    out.powerKeyDown = DecideLoft(in, draws);
    // Drawn even for an aimed ball, whose flags are replaced below, so the line's draws are used
    // up either way.
    out.flags = LineBasedFlags(in, draws);

    if (out.AIHitInGap) {
        out.flags = AIShotSelected(DetermineAIShot(out.AIBallAngle));
    } else if (ShouldVaryFlags(in, out.AIHitInGap, draws)) {
        out.flags = VaryShotFlags(out.flags, in.lineOffset, draws);
        out.varied = true;
    }
    return out;
}

ComputerBattingOutput GetComputerBattingKeyInput(const ComputerBattingInput& in, platform::Random& random) {
    GeneratorDraws draws(random);
    return GetComputerBattingKeyInput(in, draws);
}

// Each grade adds 0.02, so grade 10 gives the 0.2 of MaxPowerUpFactors. Higher grades are not
// capped here.
UpgradeFactors EnhancedModeFactors(int powerGrade, int controlGrade, int agilityGrade) {
    auto factor = [](int grade, std::string_view name) {
        if (grade < 0) {
            platform::LogWarning(kTag, name, " grade ", grade, " is below 0; no upgrade");
            return 0.0f;
        }
        return static_cast<float>(grade) * 0.02f;
    };
    return UpgradeFactors{factor(powerGrade, "power"), factor(controlGrade, "control"),
                          factor(agilityGrade, "agility")};
}

UpgradeFactors MaxPowerUpFactors() {
    return UpgradeFactors{0.2f, 0.2f, 0.2f};
}

} // namespace cricket
