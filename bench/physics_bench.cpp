#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"

#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::GameObject;
using platform::LayerBit;
using platform::PhysicsWorld;
using platform::Scene;
using platform::Vec3;

constexpr int kGround = 8;
constexpr int kStumps = 9;
constexpr int kBat = 10;
constexpr int kFielders = 11;
constexpr int kZones = 12;
constexpr float kStep = 1.0f / 50.0f;
constexpr float kGravity = 9.81f;

// A world of the benchmark's own, current while it lives.
struct Ground {
    Ground() { platform::SetCurrentPhysicsWorld(&world); }
    ~Ground() {
        scene.DestroyAll();
        platform::SetCurrentPhysicsWorld(nullptr);
    }

    GameObject* Object(const std::string& name, const Vec3& position, int layer) {
        GameObject* object = scene.CreateObject(name);
        object->localPosition = position;
        object->layer = layer;
        return object;
    }
    BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size, int layer) {
        auto* box = Object(name, position, layer)->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    CapsuleCollider* Fielder(const std::string& name, const Vec3& position) {
        auto* capsule = Object(name, position, kFielders)->AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->isKinematicBody = true;
        return capsule;
    }

    // The ground plane, both sets of stumps and bails, and a bat at the striker's end.
    void BuildPitch() {
        Object("Ground", Vec3(0.0f), kGround)->AddComponent<platform::PlaneCollider>();
        for (float end : {-10.06f, 10.06f}) {
            for (int i = -1; i <= 1; ++i)
                Box("Stump", Vec3(0.0975f * static_cast<float>(i), 0.355f, end), Vec3(0.035f, 0.71f, 0.035f),
                    kStumps);
            for (float x : {-0.049f, 0.049f})
                Box("Bail", Vec3(x, 0.717f, end), Vec3(0.11f, 0.013f, 0.013f), kStumps);
        }
        Box("Bat", Vec3(0.35f, 0.55f, 9.3f), Vec3(0.108f, 0.56f, 0.1f), kBat);
    }

    PhysicsWorld world;
    Scene scene{"Bench"};
};

// Ball physics steps per second against the ground and stumps: the ball flies a bounced path down the pitch
// at 50 steps a second and each step probes from its previous position to the new one, as the ground does.
void BM_BallProbeSteps(benchmark::State& state) {
    Ground ground;
    ground.BuildPitch();
    for (int i = 0; i < 6; ++i) {
        const float angle = 0.9f * static_cast<float>(i);
        ground.Fielder("Fielder", Vec3(25.0f * std::cos(angle), 0.9f, 25.0f * std::sin(angle)));
    }
    const uint32_t mask = LayerBit(kGround) | LayerBit(kStumps) | LayerBit(kBat);
    const PhysicsWorld& world = ground.world;

    int delivery = 0;
    Vec3 position;
    Vec3 velocity;
    auto bowl = [&] {
        // Each delivery a little wider of the stumps than the last, some hitting and some missing.
        const float line = 0.02f * static_cast<float>(delivery % 13) - 0.12f;
        position = Vec3(0.2f, 2.2f, -9.0f);
        velocity = Vec3((line - 0.2f) / 0.6f, -1.5f, 32.0f);
        ++delivery;
    };
    bowl();
    int64_t probes = 0;
    int64_t contacts = 0;
    for (auto _ : state) {
        Vec3 next = position + velocity * kStep;
        velocity.y -= kGravity * kStep;
        platform::RaycastHit hit;
        if (world.Linecast(position, next, mask, hit)) {
            ++contacts;
            if (hit.collider->layer() == kGround) {
                // Bounce: reflect off the surface, losing some pace and most of the vertical speed.
                velocity = glm::reflect(velocity, hit.normal) * Vec3(0.9f, 0.55f, 0.9f);
                next = hit.point + hit.normal * 0.001f;
            } else {
                bowl();
                next = position;
            }
        }
        position = next;
        if (position.z > 12.0f || position.y < -1.0f) bowl();
        benchmark::DoNotOptimize(hit);
        ++probes;
    }
    state.SetItemsProcessed(probes);
    state.counters["contacts"] = static_cast<double>(contacts);
}
BENCHMARK(BM_BallProbeSteps);

// Counts what the trigger volumes hear, so the callbacks do a little work.
struct ZoneCounter : platform::Component {
    int events = 0;
    void OnTriggerEnter(platform::Collider&) override { ++events; }
    void OnTriggerExit(platform::Collider&) override { ++events; }
};

// One fixed step with twelve fielders running about the field and six trigger volumes to run through.
void BM_StepWithFieldersAndTriggers(benchmark::State& state) {
    Ground ground;
    ground.BuildPitch();
    std::vector<GameObject*> fielders;
    for (int i = 0; i < 12; ++i)
        fielders.push_back(&ground.Fielder("Fielder", Vec3(0.0f))->gameObject());
    for (int i = 0; i < 6; ++i) {
        const float angle = 1.047f * static_cast<float>(i);
        BoxCollider* zone = ground.Box("Zone", Vec3(12.0f * std::cos(angle), 1.0f, 12.0f * std::sin(angle)),
                                       Vec3(4.0f, 2.0f, 4.0f), kZones);
        zone->isTrigger = true;
        zone->gameObject().AddComponent<ZoneCounter>();
    }
    PhysicsWorld& world = ground.world;
    float t = 0.0f;
    for (auto _ : state) {
        t += kStep;
        for (size_t i = 0; i < fielders.size(); ++i) {
            const float phase = t * 0.8f + 0.52f * static_cast<float>(i);
            const float radius = 8.0f + 6.0f * std::sin(t * 0.3f + static_cast<float>(i));
            fielders[i]->localPosition = Vec3(radius * std::cos(phase), 0.9f, radius * std::sin(phase));
        }
        world.Step();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["contacts"] = static_cast<double>(world.ContactCount());
}
BENCHMARK(BM_StepWithFieldersAndTriggers);

} // namespace
