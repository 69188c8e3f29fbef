#pragma once

#include "platform/math.h"

#include <string_view>

// The player's hands on the ground, as plain rules: how a drag or a held arrow key moves the pitching spot
// inside the player's box, and what the screen says about a swipe's direction. The per-frame code that reads
// the input and calls them is GroundController's (player_controls.cpp).
namespace cricket {

// The box the player's pitching spot stays in, from the two limit markers in any order.
struct UserSpotLimits {
    float minX = -1.0f, maxX = 1.0f;
    float minZ = 3.0f, maxZ = 10.6f;
};
UserSpotLimits UserSpotBox(const platform::Vec3& minLimit, const platform::Vec3& maxLimit);

// A finger's drag moves the spot 0.02 across and 0.06 along the pitch per pixel, the mouse's 0.02 both
// ways. The broadcast camera looks down the pitch from behind the bowler, so screen right is +x and screen
// up (y falling) is towards the striker (+z). Returns (dx, dz).
platform::Vec2 SpotDragStep(platform::Vec2 pixelDelta, bool touch);
// Held arrow keys: 2 units a second across, 5 along the pitch. Returns (dx, dz).
platform::Vec2 SpotKeyStep(bool left, bool right, bool up, bool down, float dt);
// The spot moved by (dx, dz) and kept inside the box.
platform::Vec3 MoveSpot(const platform::Vec3& spot, platform::Vec2 step, const UserSpotLimits& box);

// The swipe sector of a set of direction flags as a right-hander's flags (1 down ... 8 down and right,
// 0 none), so that the keys get the same feedback as a swipe.
int SectorFromFlags(bool up, bool down, bool left, bool right);
// The part of the field a sector sends the ball to, for the striker's hand ("COVERS", "MID-WICKET"...).
std::string_view SectorLabel(int sector, bool leftHanded);

// The resume countdown after a pause, in real seconds.
inline constexpr double kResumeCountdownSeconds = 3.0;

} // namespace cricket
