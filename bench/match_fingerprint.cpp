// Seeded matches on the ground, each summed up in one line: frames, game time, the card and a hash of every
// field of every delivery record (floats by their bits). Run it before and after a change meant only to make
// the step faster: the lines must not change. `match_fingerprint 1` plays the first match only (for a
// profile under callgrind).
#include "core/controller/controller.h"
#include "ground/ground_match_runner.h"
#include "platform/hash.h"
#include "platform/log.h"

#include <cstdint>
#include <cstdio>
#include <string>

using cricket::CONTROLLER;
using cricket::DeliveryRecord;
using cricket::GroundMatchRunner;
using cricket::GroundRunOptions;
using cricket::GroundRunResult;

namespace {
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) { h = platform::Fnv1a(p, n, h); }
    template <typename T>
    void V(const T& v) {
        Bytes(&v, sizeof v);
    }
    void S(const std::string& s) {
        Bytes(s.data(), s.size());
        V(s.size());
    }
};
} // namespace

int main(int argc, char**) {
    platform::SetMinLogLevel(platform::LogLevel::Error);
    struct Run {
        uint64_t seed;
        int overs;
        int userSide;      // -1: the computer plays both sides
        bool computerBats; // with no user side: false leaves every ball of the first innings
    };
    const Run runs[] = {{1, 20, -1, true}, {2, 20, -1, true}, {3, 20, -1, true}, {4, 20, -1, true},
                        {5, 5, -1, false}, {7, 5, 0, true},   {8, 5, 1, true}};
    for (const Run& r : runs) {
        if (argc > 1 && r.seed != 1) continue;
        CONTROLLER::ResetToDefaults();
        GroundRunOptions o;
        o.overs = r.overs;
        o.seed = r.seed;
        o.bothInnings = r.computerBats;
        o.computerBatsBoth = r.computerBats;
        o.userSide = r.userSide;
        GroundMatchRunner runner(o);
        const GroundRunResult res = runner.Run();
        Fnv f;
        for (const DeliveryRecord& d : res.deliveries) {
            f.V(d.report.validBall);
            f.V(d.report.canCountBall);
            f.V(d.report.runsScored);
            f.V(d.report.extraRun);
            f.V(d.report.batsmanID);
            f.V(d.report.isWicket);
            f.V(d.report.wicketType);
            f.V(d.report.bowlerID);
            f.V(d.report.catcherID);
            f.V(d.report.batsmanOut);
            f.V(d.report.isBoundary);
            f.S(d.outcome);
            f.S(d.bowlerType);
            f.S(d.bowlerSide);
            f.V(d.bowlingSpeed);
            f.V(d.spinValue);
            f.V(d.swingValue);
            f.V(d.spot);
            f.V(d.wide);
            f.V(d.overStep);
            f.V(d.freeHit);
            f.V(d.fullToss);
            f.V(d.lbwAppeal);
            f.S(d.keeperStatus);
            f.V(d.flightSeconds);
            f.S(d.stroke);
            f.V(d.batContact);
            f.V(d.leftHanded);
            f.V(d.edgeCatch);
            f.V(d.slipShot);
            f.V(d.topEdge);
            f.V(d.ballAngle);
            f.V(d.firstBounce);
            f.V(d.contactFrame);
            f.V(d.swipeSector);
            f.S(d.timingText);
            f.V(d.timingMeter);
            f.V(d.swung);
        }
        std::printf("seed %llu overs %d side %d: %zu deliveries, frames %lld, game %.9g s, runs %d/%d edges "
                    "%lld, fine hash %016llx\n",
                    (unsigned long long)r.seed, r.overs, r.userSide, res.deliveries.size(),
                    (long long)res.frames, res.gameSeconds, res.runs, res.wickets, (long long)res.keeperEdges,
                    (unsigned long long)f.h);
    }
    CONTROLLER::ResetToDefaults();
}
