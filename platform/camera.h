#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace platform {

// A perspective camera on its object. It looks along the object's forward (+z) with the object's up as up,
// and the object's right (+x) appears on the right of the screen, as the ground is laid out.
//
// ViewMatrix takes world points to camera space (x right, y up, z forward, so it mirrors glm's right-handed
// lookAt); ProjectionMatrix maps camera space to OpenGL clip space (depth -1 at the near plane, +1 at the far
// one). A renderer drawing with both should choose its front-face winding for the mirrored frame.
// Screen points are in pixels of the viewport: origin at the top left, x to the right, y down.
class Camera : public Component {
public:
    // Vertical field of view in degrees, within (0, 180).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    // 0 < near < far.
    void SetClipPlanes(float nearDistance, float farDistance);

    // The size of the screen area the camera draws into, in pixels.
    void SetViewport(float width, float height);
    Vec2 viewport() const { return viewport_; }
    float aspect() const { return viewport_.x / viewport_.y; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // Pixels, and in z the distance in front of the camera along its forward axis. A point behind the camera
    // has z < 0, and then x and y mean nothing.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the near plane through the pixel, with a unit direction.
    Ray ScreenPointToRay(const Vec2& pixels) const;
    // The world point at `pixelsAndDepth.z` in front of the camera under the pixel (the inverse of
    // WorldToScreenPoint for points in front).
    Vec3 ScreenToWorldPoint(const Vec3& pixelsAndDepth) const;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.1f;
    float far_ = 1000.0f;
    Vec2 viewport_{1280.0f, 720.0f};
};

} // namespace platform
