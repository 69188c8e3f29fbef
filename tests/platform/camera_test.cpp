/*
 * Checks the camera's mapping between world points and screen pixels in both directions. The
 * parameterised fixture places a camera for every pairing of pose and screen size, then projects
 * known points and sends rays back through pixels to see that they agree. A second fixture uses
 * one unrotated camera to pin down field of view, depth range and the handling of unusable
 * settings. Screen points carry the pixel in x and y and the signed distance along the camera's
 * forward axis in z.
 */
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

using platform::Camera;
using platform::GameObject;
using platform::Ray;
using platform::Scene;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace {

// The scale belongs to the camera's own object. HighAndScaled makes it uneven to check that it
// does not stretch the picture or change the depths.
struct Pose {
    const char* name;
    Vec3 position;
    Vec3 target;
    Vec3 scale;
};

struct Screen {
    float width;
    float height;
};

const Pose kPoses[] = {
    {"BehindTheBowler", Vec3(0, 5, -20), Vec3(0, 0, 0), Vec3(1.0f)},
    {"SquareLeg", Vec3(12, 3, 8), Vec3(-2, 1, -3), Vec3(1.0f)},
    {"DownThePitch", Vec3(0, 1, -12), Vec3(0, 1, 12), Vec3(1.0f)},
    {"HighAndScaled", Vec3(-30, 40, 25), Vec3(0, 0, 0), Vec3(3.0f, 0.5f, 2.0f)},
};
// Landscape, portrait, 4:3 and very wide shapes. Each is combined with each of the four poses,
// giving 16 runs per test.
const Screen kScreens[] = {{1280, 720}, {720, 1280}, {1024, 768}, {2400, 1080}};

class CameraTest : public ::testing::TestWithParam<std::tuple<Pose, Screen>> {
protected:
    CameraTest() {
        const auto& [pose, screen] = GetParam();
        object = scene.CreateObject("Camera");
        object->localPosition = pose.position;
        object->localScale = pose.scale;
        // The position must be set first, because the direction to the target depends on where the
        // object stands.
        object->LookAt(pose.target);
        camera = object->AddComponent<Camera>();
        camera->SetViewport(screen.width, screen.height);
        target = pose.target;
    }

    Scene scene{"Test"};
    GameObject* object = nullptr;
    Camera* camera = nullptr;
    Vec3 target{0.0f};
};

TEST_P(CameraTest, LookAtPointIsTheCentreAndTheAxesFallOnTheRightSides) {
    const Vec2 size = camera->viewport();
    const Vec3 centre = camera->WorldToScreenPoint(target);
    EXPECT_NEAR(centre.x, size.x / 2, 1e-2f);
    EXPECT_NEAR(centre.y, size.y / 2, 1e-2f);
    // The target lies on the forward axis, so its depth equals its full distance: for
    // BehindTheBowler that is the square root of 425, about 20.6.
    EXPECT_NEAR(centre.z, glm::length(target - object->Position()), 1e-3f);

    // The camera's right is on the right of the screen, its up towards the top (smaller y).
    const Vec3 right = camera->WorldToScreenPoint(target + glm::normalize(object->Right()));
    EXPECT_GT(right.x, size.x / 2 + 1.0f);
    EXPECT_NEAR(right.y, size.y / 2, 1e-2f);
    const Vec3 up = camera->WorldToScreenPoint(target + glm::normalize(object->Up()));
    EXPECT_LT(up.y, size.y / 2 - 1.0f);
    EXPECT_NEAR(up.x, size.x / 2, 1e-2f);
    // World +x at the ground is on the right when the camera looks along +z from behind the bowler.
    if (std::string(std::get<0>(GetParam()).name) == "BehindTheBowler") {
        EXPECT_GT(camera->WorldToScreenPoint(Vec3(1, 0, 0)).x, size.x / 2);
    }

    const Vec3 behind = camera->WorldToScreenPoint(object->Position() - object->Forward() * 5.0f);
    // Depth is signed, so a point five units behind the camera gives -5 and callers can tell it
    // from one in front.
    EXPECT_NEAR(behind.z, -5.0f, 1e-3f);
}

// The first half goes from pixel to ray to world and back, including the screen's corners and
// edges. The second half starts from world points instead.
TEST_P(CameraTest, ScreenRaysAndProjectionsAreInverses) {
    const Vec2 size = camera->viewport();
    for (float fx : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f}) {
        for (float fy : {0.0f, 0.31f, 0.5f, 0.9f, 1.0f}) {
            const Vec2 pixel(fx * size.x, fy * size.y);
            const Ray ray = camera->ScreenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Rays start on the near plane and not at the eye, so GetPoint distances are measured
            // from there.
            EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClip(), 1e-4f);
            for (float distance : {1.0f, 7.5f, 40.0f}) {
                const Vec3 world = ray.GetPoint(distance);
                const Vec3 back = camera->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, pixel.x, 2e-2f) << fx << "," << fy << " at " << distance;
                EXPECT_NEAR(back.y, pixel.y, 2e-2f) << fx << "," << fy << " at " << distance;
                // The pixel alone names a whole ray; the depth kept in back.z picks out the single
                // point on it.
                const Vec3 again = camera->ScreenToWorldPoint(back);
                // Float error grows with distance, so the limit does too: 0.002 at distance 1 and
                // 0.041 at 40.
                EXPECT_LT(glm::length(again - world), 1e-3f * (1.0f + distance));
            }
        }
    }
    // From the world side: the ray through a point's pixel passes through the point, in front of the origin.
    for (const Vec3& offset : {Vec3(0.0f), Vec3(3, 1, -2), Vec3(-4, -0.5f, 6), Vec3(0.2f, 2, 0.3f)}) {
        const Vec3 world = target + offset;
        const Vec3 screen = camera->WorldToScreenPoint(world);
        // A point behind the camera could not lie on a ray that leads forwards, so the checks
        // below would mean nothing.
        ASSERT_GT(screen.z, 0.0f);
        const Ray ray = camera->ScreenPointToRay(Vec2(screen));
        // With a unit direction, this dot product is the distance along the ray to the point
        // nearest world. What remains between the two is how far the ray misses.
        const float along = glm::dot(world - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_LT(glm::length(ray.GetPoint(along) - world), 1e-4f * (1.0f + along));
    }
}

INSTANTIATE_TEST_SUITE_P(PosesAndScreens, CameraTest,
                         ::testing::Combine(::testing::ValuesIn(kPoses), ::testing::ValuesIn(kScreens)),
                         [](const auto& tp) {
                             // Sizes are cast to int because to_string on a float adds decimals,
                             // and a dot is not allowed in a test name. A result looks like
                             // SquareLeg_1280x720.
                             const Screen& s = std::get<1>(tp.param);
                             return std::string(std::get<0>(tp.param).name) + "_" +
                                    std::to_string(static_cast<int>(s.width)) + "x" +
                                    std::to_string(static_cast<int>(s.height));
                         });

// The object is moved but not turned, so the camera looks along world +z and expected values can
// be worked out by hand.
class CameraSettingsTest : public ::testing::Test {
protected:
    CameraSettingsTest() {
        GameObject* object = scene.CreateObject("Camera");
        object->localPosition = Vec3(1, 2, 3);
        camera = object->AddComponent<Camera>();
    }
    Scene scene{"Test"};
    Camera* camera = nullptr;
};

TEST_F(CameraSettingsTest, FieldOfViewIsVerticalInDegreesAndDepthIsOpenGlStyle) {
    camera->SetViewport(1600, 900);
    camera->SetFieldOfView(40.0f);
    camera->SetClipPlanes(0.5f, 300.0f);
    const Vec3 eye(1, 2, 3);
    // Half of the 40 degree field of view, whose tangent is about 0.364. At depth 10 the picture
    // therefore reaches about 3.64 units above the axis and, at 16:9, about 6.47 to the side.
    const float tanHalf = std::tan(20.0f * platform::kDegToRad);
    // The top edge is half the field of view above the forward axis; the right edge reaches aspect times as
    // far.
    const Vec3 top = camera->WorldToScreenPoint(eye + Vec3(0, 10 * tanHalf, 10));
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
    EXPECT_NEAR(top.x, 800.0f, 1e-2f);
    const Vec3 rightEdge = camera->WorldToScreenPoint(eye + Vec3(10 * tanHalf * 16.0f / 9.0f, 0, 10));
    EXPECT_NEAR(rightEdge.x, 1600.0f, 1e-2f);
    EXPECT_NEAR(rightEdge.y, 450.0f, 1e-2f);

    // Dividing by w gives normalised depth, which runs from -1 at the near plane to 1 at the far
    // plane and rises in between.
    const auto ndcDepth = [&](float distance) {
        const Vec4 clip = camera->ViewProjectionMatrix() * Vec4(eye + Vec3(0, 0, distance), 1.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcDepth(300.0f), 1.0f, 1e-4f);
    EXPECT_LT(ndcDepth(10.0f), ndcDepth(20.0f));
}

TEST_F(CameraSettingsTest, SettingsThatMakeNoPictureAreReportedAndKept) {
    // Valid settings go in before the capture starts, giving the rejected calls known values to
    // leave untouched.
    camera->SetViewport(800, 600);
    camera->SetFieldOfView(50.0f);
    camera->SetClipPlanes(0.2f, 100.0f);
    testing_common::LogCapture log;
    camera->SetViewport(0, 600);
    // NaN compares false with everything, so a plain check for a height of zero or less would let
    // it through.
    camera->SetViewport(800, NAN);
    camera->SetFieldOfView(0.0f);
    camera->SetFieldOfView(180.0f);
    camera->SetClipPlanes(0.0f, 100.0f);
    camera->SetClipPlanes(5.0f, 1.0f);
    // One line for each of the six refused calls. Both ends of the field of view range, 0 and 180,
    // count as unusable, as does a near plane beyond the far one.
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(camera->viewport(), Vec2(800, 600));
    EXPECT_EQ(camera->fieldOfView(), 50.0f);
    EXPECT_EQ(camera->nearClip(), 0.2f);
    EXPECT_EQ(camera->farClip(), 100.0f);
    // Depth is zero here, so an unguarded perspective divide would give infinity or NaN.
    EXPECT_TRUE(std::isfinite(camera->WorldToScreenPoint(Vec3(1, 2, 3)).x)); // at the eye itself
}

} // namespace
