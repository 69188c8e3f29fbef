/*
 * Turns a perspective camera's settings and its object's pose into matrices, and maps points
 * between world and screen. The setters refuse bad values and keep the old ones, so the
 * conversions can divide by the viewport size and take the tangent of half the angle unchecked.
 * World to screen goes through the two matrices; the way back is worked out directly from the same
 * angle and aspect, so a change to one direction must be matched in the other.
 */
#include "platform/camera.h"

#include "platform/game_object.h"
#include "platform/log.h"

#include <cmath>

namespace platform {
namespace {
constexpr std::string_view kTag = "camera";
}

void Camera::SetFieldOfView(float degrees) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        LogWarning(kTag, "field of view ", degrees, " is outside (0, 180) degrees; kept ", fieldOfView_);
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::SetClipPlanes(float nearDistance, float farDistance) {
    if (!(nearDistance > 0.0f && farDistance > nearDistance && std::isfinite(farDistance))) {
        LogWarning(kTag, "clip planes ", nearDistance, " to ", farDistance, " need 0 < near < far; kept ",
                   near_, " to ", far_);
        return;
    }
    near_ = nearDistance;
    far_ = farDistance;
}

void Camera::SetViewport(float width, float height) {
    if (!(width >= 1.0f && height >= 1.0f && std::isfinite(width) && std::isfinite(height))) {
        LogWarning(kTag, "viewport ", width, " x ", height, " is not a screen size; kept ", viewport_.x,
                   " x ", viewport_.y);
        return;
    }
    viewport_ = Vec2(width, height);
}

Mat4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose without its scale: a scaled camera object still sees the world
    // unscaled.
    const GameObject& object = gameObject();
    // The conjugate is the inverse only for a unit quaternion, hence the normalize first.
    const Mat4 rotationInverse = glm::mat4_cast(glm::conjugate(glm::normalize(object.Rotation())));
    return rotationInverse * glm::translate(Mat4(1.0f), -object.Position());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView_ * kDegToRad, aspect(), near_, far_);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix() * view;
    // w is the depth in front of the camera; keep clear of a division by zero at the camera's own plane.
    float w = clip.w;
    if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    const float ndcX = clip.x / w;
    const float ndcY = clip.y / w;
    // Clip y points up and screen y down, so y is flipped: in a 1280 x 720 viewport, ndc (0, 0)
    // gives (640, 360) and ndc (-1, 1) gives (0, 0). The depth comes from view space, in world
    // units.
    return Vec3((ndcX * 0.5f + 0.5f) * viewport_.x, (0.5f - ndcY * 0.5f) * viewport_.y, view.z);
}

Ray Camera::ScreenPointToRay(const Vec2& pixels) const {
    const GameObject& object = gameObject();
    const float tanHalf = std::tan(0.5f * fieldOfView_ * kDegToRad);
    const float ndcX = 2.0f * pixels.x / viewport_.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * pixels.y / viewport_.y;
    // The pixel's point on the plane one unit in front of the camera, in camera space.
    const Vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    const Quat rotation = glm::normalize(object.Rotation());
    Ray ray;
    ray.direction = glm::normalize(rotation * local);
    // local has z = 1, so scaling it by near_ puts the origin on the near plane, not at the
    // camera.
    ray.origin = object.Position() + rotation * (local * near_);
    return ray;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& pixelsAndDepth) const {
    const GameObject& object = gameObject();
    const float tanHalf = std::tan(0.5f * fieldOfView_ * kDegToRad);
    const float ndcX = 2.0f * pixelsAndDepth.x / viewport_.x - 1.0f;
    const float ndcY = 1.0f - 2.0f * pixelsAndDepth.y / viewport_.y;
    const Vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    // local is left unnormalized on purpose: with z = 1, the scale is depth along the forward
    // axis, as WorldToScreenPoint returns it, not distance along the ray.
    return object.Position() + glm::normalize(object.Rotation()) * (local * pixelsAndDepth.z);
}

} // namespace platform
