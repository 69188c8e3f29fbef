// Cost of the ball's path maths and of the ground scene: one delivery flown to the keeper, a ground stroke
// rolled to rest, building the scene, and the ball's contact probe against it.
#include "ground/ball_path.h"
#include "ground/ground_scene.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"

#include <benchmark/benchmark.h>

namespace {

using platform::Vec3;

void BM_DeliveryToTheKeeper(benchmark::State& state) {
    cricket::BowlingParametersInput in;
    in.releasePoint = Vec3(-0.7f, 2.2f, -8.8f);
    in.spot = Vec3(0.1f, 0.06f, 5.0f);
    in.bowlingSpeed = 7.0f;
    in.spinValue = 3.0f;
    int frames = 0;
    for (auto _ : state) {
        const cricket::BowlingParameters p = cricket::FindBowlingParameters(in);
        cricket::BallPath path = cricket::ReleasePath(p, in.releasePoint, 0.0f);
        // The ball starts at z = -8.8 and is stepped at 0.02 s until it reaches 19.5, so one
        // iteration flies it 28.3 units along the pitch. The loop has no step limit: it ends only
        // because the ball keeps moving towards +z, and an input that stalled it would hang the
        // benchmark.
        while (path.position.z < 19.5f) {
            cricket::BowlingBallStep(path, in.spinValue, 0.02f);
            ++frames;
        }
        benchmark::DoNotOptimize(path);
    }
    // The frames are summed over all iterations, so the division gives the mean steps per
    // delivery. If this number moves, the path itself has changed, not just the cost of a step.
    state.counters["frames/delivery"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DeliveryToTheKeeper);

void BM_GroundStrokeToRest(benchmark::State& state) {
    cricket::BattingStepInput in;
    for (auto _ : state) {
        cricket::BallPath path;
        path.position = Vec3(0.0f, 0.3f, 9.0f);
        path.ballAngle = 230.0f;
        path.horizontalSpeed = 20.0f;
        path.ballProjectileAngle = 180.0f;
        // 1200 degrees a second: the half turn from 180 takes 0.15 s, in which 20 units a second
        // cover 3 units.
        path.ballProjectileAnglePerSecond = 180.0f / 3.0f * 20.0f;
        path.ballProjectileHeight = 0.3f;
        path.speedReduceFactor = 10.0f;
        int canBe4or6 = 6;
        // The step runs inside the condition, so the body stays empty and the boundary is tested
        // on the moved position. A stroke ends at rest or past the boundary, whichever comes
        // first.
        while (!cricket::BattingBallStep(path, canBe4or6, in, 0.02f).stopped &&
               !cricket::IsBeyondBoundary(path.position, in.groundCentre, in.groundRadius)) {
        }
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_GroundStrokeToRest);

void BM_ComputerSpot(benchmark::State& state) {
    platform::Random random(1);
    cricket::ComputerSpotInput in;
    in.box = {Vec3(0.25f, 0.06f, 9.6f), Vec3(-0.6f, 0.06f, 10.3f)};
    cricket::StraightLineCounters counters;
    for (auto _ : state) {
        const cricket::ComputerSpot spot = cricket::ChooseComputerSpot(random, in, counters);
        // Feeds the last choice into the next one, so the calls form a chain as in a run of
        // deliveries. With the fixed seed the chain repeats from run to run.
        in.previousFullTossChance = spot.FullTossChance;
        if (counters.bowlerBowlStraight > 5) counters = {};
        benchmark::DoNotOptimize(spot);
    }
}
BENCHMARK(BM_ComputerSpot);

void BM_BuildGroundScene(benchmark::State& state) {
    size_t objects = 0;
    for (auto _ : state) {
        platform::Scene scene("Ground");
        cricket::BuildGroundScene(scene);
        objects = scene.ObjectCount();
        // Teardown is inside the timed loop, so the result is the cost of building and destroying
        // together.
        scene.DestroyAll();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildGroundScene)->Unit(benchmark::kMillisecond);

void BM_ContactProbe(benchmark::State& state) {
    platform::Scene scene("Ground");
    cricket::BuildGroundScene(scene);
    const uint32_t mask = platform::LayerMask::AllBut(cricket::kIgnoreBallProbeLayer);
    float z = -8.0f;
    for (auto _ : state) {
        platform::RaycastHit hit;
        const bool found = platform::Physics().Raycast(Vec3(0.0f, 0.3f, z), Vec3(0, 0, 1), 1.0f, mask, hit,
                                                       platform::QueryTriggers::Collide);
        benchmark::DoNotOptimize(found);
        // The start moves 0.36 along z and returns to -8 once past 10. The ray is 1 unit long, so
        // successive probes overlap and leave no gap in the sweep.
        z = z > 10.0f ? -8.0f : z + 0.36f;
    }
    scene.DestroyAll();
}
BENCHMARK(BM_ContactProbe);

} // namespace
