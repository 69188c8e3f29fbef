#pragma once

#include <string_view>

namespace platform {
class Camera;
class Scene;
} // namespace platform

// How the ground looks: the stadium built in code as meshes (outfield with mown stripes, the pitch and its
// creases, stumps and bails, the rope and boards, sight screens, stands and floodlights, a sky), the
// players dressed as simple figures on their rigs, and the broadcast camera behind the bowler's end. Only
// looks: nothing here is bound by the ground controller, and every part hangs below "Stadium" or below the
// object it dresses, so it follows that object (a stump that flies, a joint a clip turns).
namespace cricket {

struct GroundSceneValues;
struct TeamKit;

inline constexpr std::string_view kStadiumRoot = "Stadium";
inline constexpr std::string_view kBroadcastCamera = "BroadcastCamera";
// Parts below "Stadium", by name.
inline constexpr std::string_view kOutfieldPart = "Outfield";
inline constexpr std::string_view kPitchPart = "Pitch";
inline constexpr std::string_view kCreasesPart = "Creases";
inline constexpr std::string_view kRopePart = "Rope";
inline constexpr std::string_view kStandsPart = "Stands";
inline constexpr std::string_view kSkyPart = "Sky";
// The child that carries a dressed object's mesh ("Stump1/Left/Look", "Batsman/Pelvis/Spine/Look").
inline constexpr std::string_view kLookChild = "Look";

// Builds the stadium and the camera into a scene made by BuildGroundScene, and dresses its players, stumps,
// bails, ball and boards. Returns the broadcast camera.
platform::Camera* BuildStadiumView(platform::Scene& scene, const GroundSceneValues& values);

// Places the broadcast camera high behind the bowler's stumps, looking down the pitch at the striker, framed
// for a screen `aspect` wide (width over height).
void PlaceBroadcastCamera(platform::Camera& camera, const GroundSceneValues& values,
                          float aspect = 16.0f / 9.0f);

// Dresses the striker and the runner in the batting side's kit, the bowler, keeper and fielders in the
// fielding side's; the umpires keep their own.
void DressSides(platform::Scene& scene, const TeamKit& batting, const TeamKit& fielding);

} // namespace cricket
