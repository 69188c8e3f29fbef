#include "ground/ground_scene.h"

#include "platform/animation.h"
#include "platform/scene.h"

namespace cricket {

void ConfigureGroundLayers() {}
GroundSceneValues BuildGroundScene(platform::Scene&) {
    return {};
}
const std::vector<GroundObjectPath>& GroundObjectPaths() {
    static const std::vector<GroundObjectPath> paths;
    return paths;
}
platform::GameObject* FindGroundObject(const platform::Scene& scene, std::string_view name) {
    return scene.Find(name);
}
float ReleasePointX(bool, bool) {
    return 0.0f;
}
float RunUpLength(std::string_view, int) {
    return 0.0f;
}
BowlerStartPoints BowlerStartPointsFor(std::string_view, int, bool, bool) {
    return {};
}
std::string BowlerRunUpClipName(std::string_view bowlerType, int bowlerAnimNumber) {
    return "Tundra_" + std::string(bowlerType) + "PaceBowling0" + std::to_string(bowlerAnimNumber);
}
int FrontFootFrame(std::string_view bowlerType) {
    return bowlerType == "fast" ? kFrontFootFrameFast : kFrontFootFrameSlow;
}
int UltraSlowMotionFrame(std::string_view bowlerType) {
    return bowlerType == "fast" ? kUltraSlowFrameFast : kUltraSlowFrameSlow;
}
const std::vector<std::string>& GroundClipNames() {
    static const std::vector<std::string> names;
    return names;
}
int LoadGroundClips(platform::ClipLibrary&) {
    return 0;
}
const std::vector<std::string_view>& FigureJointNames() {
    static const std::vector<std::string_view> names;
    return names;
}
platform::GameObject* BuildFigure(platform::GameObject& root) {
    return &root;
}
platform::Vec3 FieldSetPosition(int, int, float) {
    return platform::Vec3(0.0f);
}
std::string_view FieldSetCode(int) {
    return {};
}

} // namespace cricket
