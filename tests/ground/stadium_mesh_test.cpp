/*
 * Loads the Ground scene through the engine and measures what was built: camera projection, world
 * bounds, shirt colours and the number of draw calls. The fixture's scene callback lays out the
 * ground first and hands the resulting values to the view builder, so the meshes are compared with
 * the same dimensions they were made from. Small helpers find an object's renderers and carry
 * their mesh bounds into world space. Each test gets a newly loaded scene and may move objects
 * freely; the draw-call test also runs a frame before it gathers the plan.
 */
#include "ground/ground_markers.h"
#include "ground/ground_scene.h"
#include "ground/stadium_mesh.h"
#include "platform/camera.h"
#include "platform/draw_plan.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "tests/common/engine_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Bounds;
using platform::GameObject;
using platform::MeshRenderer;
using platform::Vec3;
namespace markers = cricket::markers;

// The ground as the Ground scene builds it: its content, then its looks.
class StadiumMeshTest : public testing_common::EngineTest {
protected:
    // Registration has to come before loading, as the callback fills values and camera. The tests
    // read both straight after construction, without running a frame. The member initialisers run
    // before this body, so the null camera does not overwrite the loaded one.
    StadiumMeshTest() {
        engine->scenes().RegisterScene("Ground", [this](platform::Scene& s) {
            values = cricket::BuildGroundScene(s);
            camera = cricket::BuildStadiumView(s, values);
        });
        engine->scenes().LoadScene("Ground");
    }

    // The renderer's mesh bounds carried into the world.
    static Bounds WorldBounds(const MeshRenderer& renderer) {
        return platform::TransformBounds(renderer.mesh()->ComputeBounds(),
                                         renderer.gameObject().LocalToWorld());
    }

    // A function that returns a value can't use ASSERT, so a missing object or renderer is
    // recorded as a failure and empty bounds come back, letting the caller finish without a null
    // access.
    Bounds PartBounds(std::string_view part) {
        GameObject* object = scene().Find(std::string(cricket::kStadiumRoot) + "/" + std::string(part));
        EXPECT_NE(object, nullptr) << part;
        const MeshRenderer* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
        EXPECT_NE(renderer, nullptr) << part;
        return renderer && renderer->mesh() ? WorldBounds(*renderer) : Bounds{};
    }

    static std::vector<const MeshRenderer*> RenderersBelow(const GameObject& root) {
        std::vector<const MeshRenderer*> found;
        // A std::function lets the lambda call itself. The walk starts with the root's own
        // components and goes down through all levels, inactive objects included.
        std::function<void(const GameObject&)> visit = [&](const GameObject& object) {
            for (const auto& c : object.components())
                if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) found.push_back(r);
            for (const auto& child : object.children())
                visit(*child);
        };
        visit(root);
        return found;
    }

    cricket::GroundSceneValues values;
    platform::Camera* camera = nullptr;
};

TEST_F(StadiumMeshTest, BroadcastCameraIsTheViewFromBehindTheBowlerDownThePitch) {
    ASSERT_NE(camera, nullptr);
    // The camera must also be the one the engine would pick for drawing, not just one that exists.
    EXPECT_EQ(platform::FindViewCamera(engine->scenes()), camera);
    EXPECT_EQ(camera->gameObject().name(), cricket::kBroadcastCamera);
    const Vec3 at = camera->gameObject().Position();
    // The bowler's end lies at negative z and the striker's at positive z, so behind the bowler
    // means more than 5 below -stumpZ.
    EXPECT_LT(at.z, -values.stumpZ - 5.0f) << "behind the bowler's stumps";
    EXPECT_GT(at.y, 2.0f) << "raised over the bowler";
    EXPECT_LT(at.z, 0.0f);
    EXPECT_GT(at.z, -values.groundBannerRadius) << "inside the ground";
    // For a unit vector, 0.9 allows about 26 degrees away from straight down the pitch, leaving
    // room for the downward tilt.
    EXPECT_GT(camera->gameObject().Forward().z, 0.9f);

    // The viewport is set before projecting, so the points come out in pixels of a 1280 by 720
    // screen.
    camera->SetViewport(1280.0f, 720.0f);
    const Vec3 striker = camera->WorldToScreenPoint(Vec3(0.0f, 0.4f, values.stumpZ));
    const Vec3 batsman =
        camera->WorldToScreenPoint(cricket::FindGroundObject(scene(), markers::Batsman)->Position());
    const Vec3 bowlerEnd = camera->WorldToScreenPoint(Vec3(0.0f, 0.4f, -values.stumpZ));
    for (const Vec3& p : {striker, batsman, bowlerEnd}) {
        // Depth is tested as well as position, because a point behind a perspective camera can
        // still project to coordinates inside the screen.
        EXPECT_GT(p.z, camera->nearClip());
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 1280.0f);
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 720.0f);
    }
    // The striker's stumps are near the middle of the screen, farther up than the bowler's.
    EXPECT_NEAR(striker.x, 640.0f, 40.0f);
    // Screen y grows downwards, so the smaller value is higher up.
    EXPECT_LT(striker.y, bowlerEnd.y);
}

TEST_F(StadiumMeshTest, StadiumPartsLieWhereTheGroundIsLaidOut) {
    const Bounds pitch = PartBounds(cricket::kPitchPart);
    // The pitch runs from one set of stumps to the other and is a flat sheet, hence a height of
    // zero.
    EXPECT_NEAR(pitch.min.z, -values.stumpZ, 0.01f);
    EXPECT_NEAR(pitch.max.z, values.stumpZ, 0.01f);
    EXPECT_NEAR(pitch.Size().x, 3.05f, 0.01f);
    EXPECT_NEAR(pitch.Size().y, 0.0f, 0.01f);

    const Bounds creases = PartBounds(cricket::kCreasesPart);
    // The markings reach past the crease distance at both ends. They are raised a little, as
    // surfaces at the same height would flicker against each other.
    EXPECT_LT(creases.min.z, -values.creaseZ);
    EXPECT_GT(creases.max.z, values.creaseZ);
    EXPECT_GT(creases.min.y, pitch.min.y) << "the lines lie over the pitch";

    const Bounds outfield = PartBounds(cricket::kOutfieldPart);
    // The grass has to reach at least as far as the banners, or a gap would show in front of them.
    EXPECT_GE(outfield.max.x, values.groundBannerRadius);
    EXPECT_LE(outfield.min.z, -values.groundBannerRadius);

    const Bounds rope = PartBounds(cricket::kRopePart);
    // The half-unit tolerance leaves room for the rope's own thickness around the boundary radius.
    EXPECT_NEAR(rope.max.x, values.groundRadius, 0.5f);
    EXPECT_NEAR(rope.min.z, -values.groundRadius, 0.5f);
    EXPECT_LT(rope.max.y, 0.5f);

    const Bounds stands = PartBounds(cricket::kStandsPart);
    EXPECT_GT(stands.max.x, values.groundBannerRadius + 20.0f);
    EXPECT_GT(stands.max.y, 10.0f);
    EXPECT_GE(stands.min.y, 0.0f);

    // Every renderer of the scene has a whole, consistent mesh.
    const auto renderers = scene().FindObjectsOfType<MeshRenderer>();
    // The minimum count keeps the loop below from passing on an almost empty scene.
    EXPECT_GT(renderers.size(), 100u);
    for (const MeshRenderer* r : renderers) {
        ASSERT_NE(r->mesh(), nullptr) << r->gameObject().Path();
        EXPECT_TRUE(r->mesh()->Valid()) << r->gameObject().Path();
        EXPECT_GT(r->mesh()->TriangleCount(), 0u) << r->gameObject().Path();
    }
}

TEST_F(StadiumMeshTest, StumpsStandOnTheCreaseLinesToTheirFullHeight) {
    for (const std::string_view end : {markers::Stump1, markers::Stump2}) {
        GameObject* stumps = scene().Find(end);
        ASSERT_NE(stumps, nullptr) << end;
        // The extremes start inverted, so the first stump replaces both.
        float left = 1e9f;
        float right = -1e9f;
        for (const char* name : {"Left", "Middle", "Right"}) {
            GameObject* stump = stumps->FindChild(name);
            ASSERT_NE(stump, nullptr);
            const auto looks = RenderersBelow(*stump);
            // Exactly one renderer per stump ensures that the bounds measured are the stump's and
            // nothing else's.
            ASSERT_EQ(looks.size(), 1u) << end << "/" << name;
            const Bounds b = WorldBounds(*looks.front());
            EXPECT_NEAR(b.min.y, 0.0f, 0.01f);
            EXPECT_NEAR(b.max.y, 0.71f, 0.01f);
            EXPECT_NEAR(b.Centre().z, stumps->Position().z, 0.01f);
            left = std::min(left, b.min.x);
            right = std::max(right, b.max.x);
        }
        // The width is taken between the outer edges of the outer stumps, not between their
        // centres. It is the 9 inches of a standard wicket.
        EXPECT_NEAR(right - left, 0.2286f, 0.005f) << end;
        // The two ends have opposite signs, so the distance from the middle is compared.
        EXPECT_NEAR(std::fabs(stumps->Position().z), values.stumpZ, 0.01f);
    }
}

TEST_F(StadiumMeshTest, PlayersAreDressedInTheirSidesColoursAndFollowTheirObjects) {
    struct Player {
        std::string path;
        char side; // 'b' batting, 'f' fielding, 'u' umpire
    };
    std::vector<Player> players = {
        {std::string(markers::Batsman), 'b'},          {std::string(markers::Runner), 'b'},
        {std::string(markers::Bowler), 'f'},           {std::string(markers::WicketKeeper), 'f'},
        {std::string(markers::MainUmpireFigure), 'u'}, {std::string(markers::SideUmpireFigure), 'u'}};
    // Fielders are numbered from 1 in their object names, up to and including the last.
    for (int i = 1; i <= cricket::kNoOfFielders; ++i)
        players.push_back({"Fielder" + std::to_string(i), 'f'});
    // One list per side: 0 batting, 1 fielding, 2 umpires.
    std::vector<platform::Color> shirts[3];
    for (const Player& player : players) {
        GameObject* root = scene().Find(player.path);
        ASSERT_NE(root, nullptr) << player.path;
        GameObject* torso = root->Find("Pelvis/Spine/Look");
        ASSERT_NE(torso, nullptr) << player.path;
        EXPECT_GE(RenderersBelow(*root).size(), 12u) << player.path << ": head, body and limbs";
        const int side = player.side == 'b' ? 0 : player.side == 'f' ? 1 : 2;
        shirts[side].push_back(torso->GetComponent<MeshRenderer>()->colour());

        // The figure stands on the ground where its object is, and goes where the object goes.
        Bounds body;
        for (const MeshRenderer* r : RenderersBelow(*root)) {
            // The bat is left out because it could reach below the feet or above the head and
            // spoil the body's height.
            if (r->gameObject().parent()->name() == cricket::kBatJoint) continue;
            const Bounds part = WorldBounds(*r);
            body.Add(part.min);
            body.Add(part.max);
        }
        EXPECT_NEAR(body.min.y, root->Position().y, 0.05f) << player.path;
        EXPECT_GT(body.max.y, 1.7f) << player.path;
        const Vec3 before = torso->Position();
        // The torso is read again with no frame in between, so its world position must follow from
        // its parents at once and not from a later update.
        root->SetPosition(root->Position() + Vec3(3.0f, 0.0f, -2.0f));
        const Vec3 moved = torso->Position() - before;
        EXPECT_NEAR(moved.x, 3.0f, 1e-3f) << player.path;
        EXPECT_NEAR(moved.z, -2.0f, 1e-3f) << player.path;
    }
    // Alpha is left out: only the visible colour makes a kit.
    const auto same = [](const platform::Color& a, const platform::Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    for (const auto& side : shirts)
        for (const platform::Color& c : side)
            EXPECT_TRUE(same(c, side.front())) << "one kit per side";
    // Each side has just been shown to wear one colour, so comparing the first shirts settles all
    // pairs of sides.
    EXPECT_FALSE(same(shirts[0].front(), shirts[1].front()));
    EXPECT_FALSE(same(shirts[0].front(), shirts[2].front()));
    EXPECT_FALSE(same(shirts[1].front(), shirts[2].front()));

    // The bat is shown on the striker's bat joint.
    GameObject* bat = cricket::FindGroundObject(scene(), "Bat");
    ASSERT_NE(bat, nullptr);
    EXPECT_FALSE(RenderersBelow(*bat).empty());
}

// A phone pays for every draw call: the whole ground, shadows included, is drawn in a few dozen, as each
// moving mesh's copies go in one call and the stadium is merged.
TEST_F(StadiumMeshTest, AGroundFrameIsDrawnInAFewDozenCalls) {
    engine->Frame();
    const platform::Frustum view = platform::Frustum::FromMatrix(camera->ViewProjectionMatrix());
    // The sun's volume as wide as the whole place: every caster counts.
    const platform::Frustum sun =
        platform::Frustum::FromMatrix(glm::orthoRH_NO(-600.0f, 600.0f, -600.0f, 600.0f, -600.0f, 600.0f));
    platform::DrawPlan plan;
    plan.Gather(engine->scenes(), view, sun);

    size_t renderers = 0;
    size_t statics = 0;
    for (const MeshRenderer* r : scene().FindObjectsOfType<MeshRenderer>()) {
        // Renderers that are disabled, have no mesh or have an empty one draw nothing, so they
        // must not enter the totals compared with the plan.
        if (!r->IsActiveAndEnabled() || !r->mesh() || r->mesh()->indices.empty()) continue;
        ++renderers;
        statics += r->isStatic();
    }
    // Static casters add a single call however many there are, while moving meshes cost one call
    // per run in each pass.
    const size_t calls = plan.viewRuns().size() + plan.shadowRuns().size() + (plan.staticCasters() ? 1 : 0);
    // Without this minimum the limit of 120 calls could be met by a scene that simply has little
    // in it.
    EXPECT_GT(renderers, 300u) << "the ground this counts against";
    EXPECT_LE(calls, 120u) << renderers << " renderers";
    // The plan must account for each static renderer counted in the scene, none dropped and none
    // doubled.
    EXPECT_EQ(static_cast<size_t>(plan.staticRenderers()), statics);
    // The sky, the outfield, the stands and every board are among the merged.
    EXPECT_GT(statics, 40u);
    for (const platform::InstanceRun& run : plan.viewRuns()) {
        // The inner loop also meets the run itself, so a count of 1 means no other run shares its
        // mesh. A 2 would mean copies that should go together were split over two calls.
        size_t same = 0;
        for (const platform::InstanceRun& other : plan.viewRuns())
            same += other.mesh == run.mesh;
        EXPECT_EQ(same, 1u) << "one call per mesh";
    }
}

} // namespace
