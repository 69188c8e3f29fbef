#pragma once

#include "platform/math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Tweens: values that move from one end to another over some seconds, for menus, presentation and small
// object moves. The engine updates them once per frame, after the routines and before animation:
//
//     Tweens().MoveTo(ball, Vec3(0, 1, 10), 0.5f).SetEase(Ease::OutQuad).OnComplete([this] { Land(); });
//     Tweens().Fade(0, 1, 0.25f, [panel](float a) { panel->SetAlpha(a); }).IgnoreTimeScale().LinkTo(owner);
//
// Lifetime of the objects a tween moves. A tween never touches an object after it is freed:
// - the engine calls `Forget(object)` for every object just before it frees it (the scene's destroyed-object
//   hook) and `Clear()` when a scene is unloaded; anything else that runs a TweenManager on its own scene
//   must do the same;
// - an object marked for destruction (IsBeingDestroyed) ends its tweens at the next update without being
//   touched, so a tween never moves an object in the frames between Destroy() and the sweep either.
// Tweens that are ended this way, or cancelled, never call OnComplete.
namespace platform {

class GameObject;

using TweenId = uint64_t;
inline constexpr TweenId kNoTween = 0;

// Shapes of the progress curve. In* start slowly, Out* end slowly, InOut* do both. OutBack overshoots the end
// a little before settling; OutBounce bounces on the end.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
};

// The eased progress for linear progress t in [0, 1] (values outside are clamped). Every curve gives 0 at 0
// and 1 at 1.
float EaseValue(Ease ease, float t);

// Restart plays every cycle from the start to the end; PingPong plays every other cycle backwards.
enum class LoopMode { Restart, PingPong };

class TweenManager;

// A handle to set the options of a tween just made. Every setter does nothing once the tween has ended, so a
// handle may be used at any time; keep the TweenId (the handle converts to it) rather than the handle when
// the tween is to be cancelled later.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

    TweenHandle SetEase(Ease ease) const;
    // Seconds before the tween starts; an object tween reads its start value when the delay is over.
    TweenHandle SetDelay(float seconds) const;
    // Runs on real time, so it goes on while the game is paused (menus).
    TweenHandle IgnoreTimeScale(bool ignore = true) const;
    // Number of cycles to play (1, the default, plays once); -1 repeats until cancelled.
    TweenHandle SetLoops(int cycles, LoopMode mode = LoopMode::Restart) const;
    // Called once, after the final value is set. Not called when the tween is cancelled.
    TweenHandle OnComplete(std::function<void()> onComplete) const;
    // Ends the tween (without OnComplete) when `owner` is forgotten, cancelled with CancelAll or marked for
    // destruction: for value tweens whose callbacks touch that object.
    TweenHandle LinkTo(GameObject* owner) const;

private:
    TweenManager* manager_ = nullptr;
    TweenId id_ = kNoTween;
};

class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Object tweens. The start value is the object's value when the tween starts (after any delay).
    // MoveTo and RotateTo work in world space, MoveLocalTo and ScaleTo on the local transform.
    TweenHandle MoveTo(GameObject* object, const Vec3& worldTarget, float seconds);
    TweenHandle MoveLocalTo(GameObject* object, const Vec3& localTarget, float seconds);
    TweenHandle RotateTo(GameObject* object, const Quat& worldTarget, float seconds);
    TweenHandle ScaleTo(GameObject* object, const Vec3& localScale, float seconds);

    // Value tweens: `apply` receives the value each update, and the exact `to` at the end. Fade is the same
    // as Value, named for what the UI uses it for (alpha of a panel, volume of a sound).
    TweenHandle Value(float from, float to, float seconds, std::function<void(float)> apply);
    TweenHandle Value(const Vec3& from, const Vec3& to, float seconds,
                      std::function<void(const Vec3&)> apply);
    TweenHandle Fade(float from, float to, float seconds, std::function<void(float)> apply);

    // Advances every tween: game-time tweens by Time().deltaTime(), the others by Time().unscaledDeltaTime().
    // Tweens made during an update start at the next one. Callbacks may make and cancel tweens.
    void Update();

    // Ends a tween without completing it. False when there is no such live tween.
    bool Cancel(TweenId id);
    // Ends every tween that moves `object` or is linked to it. Returns how many ended.
    size_t CancelAll(GameObject* object);
    // The engine calls this just before it frees `object`: its tweens end and the pointer is dropped.
    void Forget(GameObject* object) { CancelAll(object); }
    // Ends every tween (scene unload).
    void Clear();

    bool IsAlive(TweenId id) const;
    bool IsTweening(const GameObject* object) const;
    // Live tweens, including those still in their delay.
    size_t Count() const;

private:
    friend class TweenHandle;
    struct Tween;

    Tween* FindLive(TweenId id);
    const Tween* FindLive(TweenId id) const;
    TweenHandle Add(std::unique_ptr<Tween> tween);
    void Step(Tween& tween, float delta);
    void Finish(Tween& tween);
    void Compact();

    std::vector<std::unique_ptr<Tween>> tweens_; // in the order made; ids increase along it
    TweenId nextId_ = 1;
    bool updating_ = false;
    bool needsCompact_ = false;
};

// The tween manager of the running engine (a process-wide one when no engine has set its own).
TweenManager& Tweens();
void SetCurrentTweenManager(TweenManager* manager);

} // namespace platform
