// The scene objects of the ground controller, found by their fixed names when the controller is created.
#include "ground/ground_controller.h"
#include "ground/ground_markers.h"
#include "ground/ground_scene.h"
#include "platform/log.h"
#include "platform/scene.h"

#include <iterator>

namespace cricket {
namespace {

// Fills the controller's set of scene object pointers from a table that pairs a lookup name with a
// member of GroundObjects. Awake runs BindScene before it reads any of those pointers, so the ball
// position, animators and bowler component it sets up depend on this step. An object that is not
// found is logged and leaves a null pointer, and binding carries on with the next entry.
constexpr const char* kTag = "ground";

struct Binding {
    std::string_view name;
    // A pointer to member names a field without needing an object, so the table can be constexpr
    // and is applied to objects_ only when BindScene runs.
    platform::GameObject* GroundObjects::*slot;
};

#define CRICKET_BIND(member) {markers::member, &GroundObjects::member},
#define CRICKET_BIND_FIGURE(member, figure) {markers::member##Figure, &GroundObjects::member},
constexpr Binding kBindings[] = {CRICKET_GROUND_MARKERS(CRICKET_BIND, CRICKET_BIND_FIGURE)};
constexpr Binding kActorBindings[] = {CRICKET_GROUND_ACTORS(CRICKET_BIND)};
#undef CRICKET_BIND_FIGURE
#undef CRICKET_BIND
// Every object slot comes from the lists, so a member declared beside them would never be bound.
static_assert(sizeof(GroundObjects) ==
              sizeof(platform::GameObject*) * (std::size(kBindings) + std::size(kActorBindings)));

} // namespace

int GroundController::BindScene(platform::Scene& scene) {
    objects_ = GroundObjects{};
    int missing = 0;
    for (const Binding& binding : kBindings) {
        platform::GameObject* object = FindGroundObject(scene, binding.name);
        if (!object) {
            platform::LogError(kTag, "the ground scene has no object named \"", binding.name, "\"");
            ++missing;
        }
        objects_.*binding.slot = object;
    }
    // The actors' names are the scene builder's; they are optional for the rules.
    for (const Binding& actor : kActorBindings)
        objects_.*actor.slot = FindGroundObject(scene, actor.name);
    if (!objects_.Bowler) platform::LogWarning(kTag, "the ground scene has no \"", markers::Bowler, "\"");
    bound_ = true;
    return missing;
}

} // namespace cricket
