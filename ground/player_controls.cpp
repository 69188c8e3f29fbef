// The player's controls on the ground: the bowling meters stopped by taps or S, the pitching spot moved by
// drag and arrow keys, the power ring, the Run and Cancel buttons, the swipe's trail for the screen, and the
// resume countdown that runs on real time while the game stands still.
#include "ground/player_controls.h"

#include "core/controller/controller.h"
#include "ground/ground_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace cricket {

UserSpotLimits UserSpotBox(const platform::Vec3& minLimit, const platform::Vec3& maxLimit) {
    UserSpotLimits box;
    box.minX = std::min(minLimit.x, maxLimit.x);
    box.maxX = std::max(minLimit.x, maxLimit.x);
    box.minZ = std::min(minLimit.z, maxLimit.z);
    box.maxZ = std::max(minLimit.z, maxLimit.z);
    return box;
}

platform::Vec2 SpotDragStep(platform::Vec2 pixelDelta, bool touch) {
    const float across = 0.02f;
    const float along = touch ? 0.06f : 0.02f;
    return {pixelDelta.x * across, -pixelDelta.y * along};
}

platform::Vec2 SpotKeyStep(bool left, bool right, bool up, bool down, float dt) {
    const float x = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    const float z = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    return {2.0f * x * dt, 5.0f * z * dt};
}

platform::Vec3 MoveSpot(const platform::Vec3& spot, platform::Vec2 step, const UserSpotLimits& box) {
    platform::Vec3 moved = spot;
    moved.x = std::clamp(spot.x + step.x, box.minX, box.maxX);
    moved.z = std::clamp(spot.z + step.y, box.minZ, box.maxZ);
    return moved;
}

int SectorFromFlags(bool up, bool down, bool left, bool right) {
    // The stroke table reads left with right (and no up or down) as right alone, and left with up and down
    // as left and up; the feedback follows it.
    if (left && right && !up && !down) left = false;
    if (up && down && left) down = false;
    if (down && left) return 2;
    if (down && right) return 8;
    if (up && left) return 4;
    if (up && right) return 6;
    if (down) return 1;
    if (left) return 3;
    if (right) return 7;
    return 0;
}

std::string_view SectorLabel(int sector, bool leftHanded) {
    // A left-hander's swipe to one side is a right-hander's to the other.
    if (leftHanded) {
        switch (sector) {
        case 2:
            sector = 8;
            break;
        case 8:
            sector = 2;
            break;
        case 3:
            sector = 7;
            break;
        case 7:
            sector = 3;
            break;
        case 4:
            sector = 6;
            break;
        case 6:
            sector = 4;
            break;
        default:
            break;
        }
    }
    switch (sector) {
    case 1:
        return "STRAIGHT";
    case 2:
        return "COVERS";
    case 3:
        return "POINT";
    case 4:
        return "THIRD MAN";
    case 6:
        return "FINE LEG";
    case 7:
        return "SQUARE LEG";
    case 8:
        return "MID-WICKET";
    default:
        return "DEFEND";
    }
}

// ---- GroundController

namespace {

// The meters know the kinds by code: 0 fast, 3 medium, 1 and 2 the spinners.
int MetersBowlerType(std::string_view bowlerType) {
    if (bowlerType == "fast") return 0;
    if (bowlerType == "medium") return 3;
    const int kind = CONTROLLER::BowlerType;
    return kind == 1 || kind == 2 ? kind : 1;
}

} // namespace

bool GroundController::PlayerBowlsWithMeters() const {
    return bowlingBy == "user" && !autoBowlForUser && bowlingControls.PlayerBowls();
}

bool GroundController::PointerOnControl(platform::Vec2 screenPoint) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return false;
    for (platform::Widget* w = engine->ui().WidgetAt(screenPoint); w; w = w->Parent())
        if (w->AsSelectable()) return true;
    return false;
}

void GroundController::PlayerControlsInput() {
    platform::GameTime& time = platform::Time();
    if (resumeCountdownEndsAt_ >= 0 && time.unscaledTime() >= resumeCountdownEndsAt_) {
        resumeCountdownEndsAt_ = -1;
        pauseCountdown();
    }
    if (!ballReleased) bowlingInterfaceHidden = false;
    if (!bowlingInterfaceHidden && ballReleased && objects_.HideBowlingInterface &&
        path.position.z > objects_.HideBowlingInterface->Position().z)
        bowlingInterfaceHidden = true;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || gamePaused) return;
    const platform::Input& in = engine->input();

    if (UserBats()) {
        // D asks for a run while it is held, C calls the run off, as the two buttons do.
        if (in.GetKey(platform::Key::D)) PassToRun();
        if (in.GetKeyDown(platform::Key::C)) CancelRunPressed();
        // The finger's path, for the trail drawn over the ground.
        for (const platform::Pointer& p : in.Pointers()) {
            if (p.phase == platform::PointerPhase::Began && !PointerOnControl(p.position)) {
                swipePointer_ = p.id;
                swipeTrailLive = true;
                swipeTrailCount = 0;
            }
            if (p.id != swipePointer_) continue;
            if (swipeTrailCount < kSwipeTrailPoints) {
                swipeTrail[swipeTrailCount++] = p.position;
            } else {
                // A long swipe keeps its first and newest points.
                std::rotate(swipeTrail + 1, swipeTrail + 2, swipeTrail + kSwipeTrailPoints);
                swipeTrail[kSwipeTrailPoints - 1] = p.position;
            }
            if (p.phase == platform::PointerPhase::Ended || p.phase == platform::PointerPhase::Canceled) {
                swipePointer_ = -1;
                swipeTrailLive = false;
                swipeTrailEndedAt = time.unscaledTime();
            }
        }
        return;
    }

    if (!PlayerBowlsWithMeters()) return;
    if (bowlingControls.WaitingForPlayer() && !reported_ && action == -1) {
        bowlingControls.UpdateMeters(time.deltaTime());
        if (in.GetKeyDown(platform::Key::A))
            bowlingControls.ChangeSwingParameter(MetersBowlerType(currentBowlerType));
        if (in.GetKeyDown(platform::Key::Left)) BowlerSideChange("left");
        if (in.GetKeyDown(platform::Key::Right)) BowlerSideChange("right");
        bool press = in.GetKeyDown(platform::Key::S);
        for (const platform::Pointer& p : in.Pointers())
            if (p.phase == platform::PointerPhase::Began && !PointerOnControl(p.position)) press = true;
        // A tap and a key in the same frame are one press.
        if (press) PlayerMeterPress();
        return;
    }
    if (action == 2 && userBowlerCanMoveBowlingSpot) UserChangingBowlingSpot(time.deltaTime());
}

void GroundController::PlayerMeterPress() {
    if (!PlayerBowlsWithMeters() || reported_ || action != -1 || gamePaused) return;
    const bool set =
        bowlingControls.PlayerTap(MetersBowlerType(currentBowlerType), currentBowlerHand == "left");
    if (set) StartBowling();
}

void GroundController::UserChangingBowlingSpot(float dt) {
    if (!objects_.BowlingSpot || !userBowlerCanMoveBowlingSpot) return;
    // Not in slow motion: the spot is the player's before the run-up, not during a replay's slow frames.
    if (platform::Time().timeScale < 1.0f) return;
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const platform::Input& in = engine->input();
    if (in.GetKeyDown(platform::Key::S)) {
        FreezeTheBowlingSpot();
        return;
    }
    platform::Vec2 step = SpotKeyStep(in.GetKey(platform::Key::Left), in.GetKey(platform::Key::Right),
                                      in.GetKey(platform::Key::Up), in.GetKey(platform::Key::Down), dt);
    for (const platform::Pointer& p : in.Pointers())
        if (p.phase == platform::PointerPhase::Moved && !PointerOnControl(p.position))
            step = step + SpotDragStep(p.delta, p.id != platform::kMousePointerId);
    if (step.x == 0.0f && step.y == 0.0f) return;
    const UserSpotLimits box =
        UserSpotBox(Marker(objects_.UserBowlingMinLimit, platform::Vec3(-1.0f, 0.06f, 10.6f)),
                    Marker(objects_.UserBowlingMaxLimit, platform::Vec3(1.0f, 0.06f, 3.0f)));
    const platform::Vec3 spot = MoveSpot(objects_.BowlingSpot->Position(), step, box);
    objects_.BowlingSpot->SetPosition(spot);
    const float triggerZ =
        Marker(objects_.UserBowlingMinFullTossTrigger, platform::Vec3(0.0f, 0.06f, 9.8f)).z;
    if (spot.z > triggerZ && !IsFullTossBall) {
        FullTossFunction(false);
    } else if (spot.z <= triggerZ && IsFullTossBall) {
        // Back on a length: the spot shows again and the crease marker goes.
        IsFullTossBall = false;
        ShowBowlingSpot();
        if (objects_.BowlingSpotModel) objects_.BowlingSpotModel->SetActive(true);
    }
}

bool GroundController::BowlerSideChangeOpen() const {
    return PlayerBowlsWithMeters() && bowlingControls.action == 0 && !reported_ && action == -1 &&
           !gamePaused;
}

bool GroundController::BowlingOverTheWicket() const {
    const bool leftArm = currentBowlerHand == "left";
    return (bowlerSide == "left") != leftArm;
}

void GroundController::BowlerSideChange(std::string_view from) {
    if (!BowlerSideChangeOpen()) return;
    // An arrow moves the bowler to its side; the button crosses him over.
    if (!from.empty() && from == bowlerSide) return;
    bowlerSide = bowlerSide == "left" ? "right" : "left";
    SetBowlerSide();
}

void GroundController::loftButtonClivked() {
    loftToggle = !loftToggle;
    CONTROLLER::prevPowerShot = loftToggle;
}

void GroundController::PassToRun() {
    if (onRunPressed) onRunPressed();
}

void GroundController::CancelRunPressed() {
    if (onCancelRunPressed) onCancelRunPressed();
}

void GroundController::StartResumeCountdown() {
    resumeCountdownEndsAt_ = platform::Time().unscaledTime() + kResumeCountdownSeconds;
}

int GroundController::ResumeCountdownLeft() const {
    if (resumeCountdownEndsAt_ < 0) return 0;
    const double left = resumeCountdownEndsAt_ - platform::Time().unscaledTime();
    return std::max(1, static_cast<int>(std::ceil(left)));
}

} // namespace cricket
