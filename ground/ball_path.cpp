#include "ground/ball_path.h"

#include "platform/random.h"

namespace cricket {

void BallMovement(BallPath&, float) {}
float BallProbeYaw(const BallPath&) {
    return 0.0f;
}
void BallSwingMovement(BallPath&, float) {}
DeliveryStep BowlingBallStep(BallPath&, float, float) {
    return {};
}
BattingStep BattingBallStep(BallPath&, int&, const BattingStepInput&, float) {
    return {};
}
float DrawSpeedReduceFactor(platform::Random&) {
    return 10.0f;
}
void PadDeflection(BallPath&, int) {}
ThrowStep ThrowingBallStep(BallPath&, float, float) {
    return {};
}
float GroundDistance(const platform::Vec3&, const platform::Vec3&) {
    return 0.0f;
}
bool IsBeyondBoundary(const platform::Vec3&, const platform::Vec3&, float) {
    return false;
}
BoundaryScore ScoreBoundary(int, bool, bool) {
    return {};
}
BowlingParameters FindBowlingParameters(const BowlingParametersInput&) {
    return {};
}
PostPitchPoint PostPitchCrossing(const platform::Vec3&, float, float, float) {
    return {};
}
BallPath ReleasePath(const BowlingParameters&, const platform::Vec3&, float) {
    return {};
}
FullTossGeometry FullTossFunction(const FullTossInput&) {
    return {};
}
platform::Vec3 ClampFullTossMarker(platform::Vec3 marker, float) {
    return marker;
}
float GetMaxMinPoint(bool, const platform::Vec3&, const platform::Vec3&, const platform::Vec3&) {
    return 0.0f;
}
WideCorridor WideCorridorFor(const WideCorridorInput&) {
    return {};
}
ComputerSpot ChooseComputerSpot(platform::Random&, const ComputerSpotInput&, StraightLineCounters&) {
    return {};
}
int DrawFullTossChance(platform::Random&, int) {
    return 5;
}
platform::Vec3 ApplySideCorrection(platform::Vec3 spot, bool, bool) {
    return spot;
}
void AvoidWideBall(platform::Random&, platform::Vec3&, bool, bool, StraightLineCounters&, bool*, bool*) {}

} // namespace cricket
