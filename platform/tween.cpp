/*
 * Runs timed changes of object transforms and plain values. The factory methods build a Tween and
 * Add files it under a rising id; callers get a TweenHandle, whose setters look the tween up by
 * that id on each use and do nothing once it has ended. Update steps the live tweens in the order
 * they were made: wait out the delay, read the start value, ease, loop, finish. Ending a tween
 * only marks it dead; Compact frees it later, and never while Update is walking the list, because
 * callbacks may add or cancel tweens in the middle of it.
 */
#include "platform/tween.h"

#include "platform/current.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {
constexpr std::string_view kTag = "tween";

// Exact at both ends (a * 0 + b * 1 == b), which a + (b - a) * t is not.
float Mix(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a * (1.0f - t) + b * t;
}

// Four parabolas, each touching 1 at its borders because n is d squared. At t = 1/d the first
// gives 1, and the second gives 0.5 * 0.5 + 0.75 = 1, so the curve has no jump there. The
// constants belong together: changing one alone breaks the joins.
float BounceOut(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Negative, infinite and NaN lengths become 0, which Step treats as "finish at once" for a
// duration and as no wait for a delay.
float SanitiseSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}
} // namespace

// Progress outside (0, 1) is pinned before the switch, so every curve starts at exactly 0 and ends
// at exactly 1, whatever its formula rounds to.
float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    constexpr float kBack = 1.70158f;
    constexpr float kBack3 = kBack + 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The second half mirrors the first: 0.25 gives 0.125 and 0.75 gives 1 - 0.25 / 2 = 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InBack:
        // Dips below 0 before it rises: t = 0.5 gives about -0.088.
        return kBack3 * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        // Overshoots 1 and comes back: t = 0.5 gives about 1.088.
        return 1.0f + kBack3 * u * u * u + kBack * u * u;
    }
    case Ease::OutBounce:
        return BounceOut(t);
    }
    return t;
}

// One running change. `kind` decides which of the from/to pairs and which apply callback are in
// use; the others keep their defaults.
struct TweenManager::Tween {
    enum class Kind { Move, MoveLocal, Rotate, Scale, Float, Vector };

    TweenId id = kNoTween;
    Kind kind = Kind::Float;
    GameObject* target = nullptr; // the object moved; dropped when forgotten
    GameObject* owner = nullptr;  // the object linked with LinkTo
    // For object tweens the start is filled in by ReadStart on the first step; value tweens get
    // theirs from the caller.
    Vec3 fromV{0.0f};
    Vec3 toV{0.0f};
    Quat fromQ = kIdentityQuat;
    Quat toQ = kIdentityQuat;
    float fromF = 0.0f;
    float toF = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f; // within the current cycle
    int cycles = 1;       // -1: forever
    // Counted from 0. An endless tween keeps only whether it is odd or even, so the number cannot
    // grow without limit.
    int cycle = 0;
    Ease ease = Ease::Linear;
    LoopMode mode = LoopMode::Restart;
    bool ignoreTimeScale = false;
    // Set once, after the delay, so later cycles reuse the first start value instead of reading
    // the moved object again.
    bool started = false;
    // A dead tween may stay in the list until Compact; lookups and counts pass over it.
    bool dead = false;
    std::function<void(float)> applyF;
    std::function<void(const Vec3&)> applyV;
    std::function<void()> onComplete;

    bool IsObjectTween() const { return kind != Kind::Float && kind != Kind::Vector; }

    // Runs when the delay is over, not when the tween is made, so the movement begins from
    // wherever the object is by then.
    void ReadStart() {
        switch (kind) {
        case Kind::Move:
            fromV = target->Position();
            break;
        case Kind::MoveLocal:
            fromV = target->localPosition;
            break;
        case Kind::Rotate:
            fromQ = target->Rotation();
            break;
        case Kind::Scale:
            fromV = target->localScale;
            break;
        case Kind::Float:
        case Kind::Vector:
            break;
        }
    }

    // `e` is eased progress from the start (0) to the end (1) value; may leave [0, 1] with OutBack.
    void Apply(float e) {
        switch (kind) {
        case Kind::Move:
            target->SetPosition(Mix(fromV, toV, e));
            break;
        case Kind::MoveLocal:
            target->localPosition = Mix(fromV, toV, e);
            break;
        case Kind::Rotate:
            // The slerp takes the shorter way round; normalising keeps the result a unit
            // quaternion despite rounding.
            target->SetRotation(glm::normalize(glm::slerp(fromQ, toQ, e)));
            break;
        case Kind::Scale:
            target->localScale = Mix(fromV, toV, e);
            break;
        case Kind::Float:
            if (applyF) applyF(Mix(fromF, toF, e));
            break;
        case Kind::Vector:
            if (applyV) applyV(Mix(fromV, toV, e));
            break;
        }
    }

    // Sets exactly the start or the end value, with no interpolation rounding.
    void ApplyExact(bool atEnd) {
        switch (kind) {
        case Kind::Move:
            target->SetPosition(atEnd ? toV : fromV);
            break;
        case Kind::MoveLocal:
            target->localPosition = atEnd ? toV : fromV;
            break;
        case Kind::Rotate:
            target->SetRotation(atEnd ? toQ : fromQ);
            break;
        case Kind::Scale:
            target->localScale = atEnd ? toV : fromV;
            break;
        case Kind::Float:
            if (applyF) applyF(atEnd ? toF : fromF);
            break;
        case Kind::Vector:
            if (applyV) applyV(atEnd ? toV : fromV);
            break;
        }
    }

    // In PingPong the odd cycles run back from the end to the start; in Restart none do.
    bool Reversed(int cycleIndex) const { return mode == LoopMode::PingPong && cycleIndex % 2 == 1; }
};

// ----------------------------------------------------------------------------------------------------------

TweenHandle TweenHandle::SetEase(Ease ease) const {
    // Takes effect from the next step, so changing the curve of a tween already under way can make
    // its value jump.
    if (auto* t = manager_ ? manager_->FindLive(id_) : nullptr) t->ease = ease;
    return *this;
}

// Sets the wait still to come. Step looks at the delay before anything else, so calling this on a
// tween that has already started pauses it for that long.
TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto* t = manager_ ? manager_->FindLive(id_) : nullptr) t->delay = SanitiseSeconds(seconds);
    return *this;
}

TweenHandle TweenHandle::IgnoreTimeScale(bool ignore) const {
    if (auto* t = manager_ ? manager_->FindLive(id_) : nullptr) t->ignoreTimeScale = ignore;
    return *this;
}

// The count and mode also decide where the tween comes to rest: 3 PingPong cycles finish at the
// end value, 2 finish back at the start.
TweenHandle TweenHandle::SetLoops(int cycles, LoopMode mode) const {
    if (auto* t = manager_ ? manager_->FindLive(id_) : nullptr) {
        if (cycles == 0 || cycles < -1) {
            LogWarning(kTag, "loop count ", cycles, " is not a count of cycles nor -1; the tween plays once");
            cycles = 1;
        }
        t->cycles = cycles;
        t->mode = mode;
    }
    return *this;
}

// Replaces any earlier callback. It runs only when the tween finishes by itself, not when it is
// cancelled, cleared or dropped with its object.
TweenHandle TweenHandle::OnComplete(std::function<void()> onComplete) const {
    if (auto* t = manager_ ? manager_->FindLive(id_) : nullptr) t->onComplete = std::move(onComplete);
    return *this;
}

// The tween ends without completing when the owner is being destroyed or is passed to CancelAll.
// There is one owner at a time; linking again replaces it.
TweenHandle TweenHandle::LinkTo(GameObject* owner) const {
    if (auto* t = manager_ ? manager_->FindLive(id_) : nullptr) t->owner = owner;
    return *this;
}

// ----------------------------------------------------------------------------------------------------------

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Destroying a callback may run code that calls back in; the list must not be mid-destruction then.
    std::vector<std::unique_ptr<Tween>> doomed;
    // From here tweens_ is empty, so a lookup made by a dying callback finds none of the old
    // tweens.
    doomed.swap(tweens_);
    for (auto& t : doomed)
        t->dead = true;
}

// Rising ids appended at the back keep the list sorted by id, which the binary search in FindLive
// depends on.
TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    tween->id = nextId_++;
    const TweenId id = tween->id;
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, id);
}

namespace {
bool CheckObject(const GameObject* object, const char* what) {
    if (object) return true;
    LogWarning(kTag, what, " of no object ignored");
    return false;
}
} // namespace

// An older tween on the same object is not stopped: both keep running, and the one made later
// writes last in each update. Cancel the old one first if only the new one should count.
TweenHandle TweenManager::MoveTo(GameObject* object, const Vec3& worldTarget, float seconds) {
    if (!CheckObject(object, "MoveTo")) return {};
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::Move;
    t->target = object;
    t->toV = worldTarget;
    t->duration = SanitiseSeconds(seconds);
    return Add(std::move(t));
}

TweenHandle TweenManager::MoveLocalTo(GameObject* object, const Vec3& localTarget, float seconds) {
    if (!CheckObject(object, "MoveLocalTo")) return {};
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::MoveLocal;
    t->target = object;
    t->toV = localTarget;
    t->duration = SanitiseSeconds(seconds);
    return Add(std::move(t));
}

TweenHandle TweenManager::RotateTo(GameObject* object, const Quat& worldTarget, float seconds) {
    if (!CheckObject(object, "RotateTo")) return {};
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::Rotate;
    t->target = object;
    t->toQ = worldTarget;
    t->duration = SanitiseSeconds(seconds);
    return Add(std::move(t));
}

TweenHandle TweenManager::ScaleTo(GameObject* object, const Vec3& localScale, float seconds) {
    if (!CheckObject(object, "ScaleTo")) return {};
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::Scale;
    t->target = object;
    t->toV = localScale;
    t->duration = SanitiseSeconds(seconds);
    return Add(std::move(t));
}

// No object is involved, so nothing but its own end or a cancel stops this tween unless LinkTo
// gives it an owner. `apply` is first called from a step, not from here, and may be empty.
TweenHandle TweenManager::Value(float from, float to, float seconds, std::function<void(float)> apply) {
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::Float;
    t->fromF = from;
    t->toF = to;
    t->duration = SanitiseSeconds(seconds);
    t->applyF = std::move(apply);
    return Add(std::move(t));
}

TweenHandle TweenManager::Value(const Vec3& from, const Vec3& to, float seconds,
                                std::function<void(const Vec3&)> apply) {
    auto t = std::make_unique<Tween>();
    t->kind = Tween::Kind::Vector;
    t->fromV = from;
    t->toV = to;
    t->duration = SanitiseSeconds(seconds);
    t->applyV = std::move(apply);
    return Add(std::move(t));
}

TweenHandle TweenManager::Fade(float from, float to, float seconds, std::function<void(float)> apply) {
    return Value(from, to, seconds, std::move(apply));
}

// Moves all live tweens on by one frame. A nested call is refused, since it would step tweens
// twice and clear `updating_` while the outer loop still relies on it.
void TweenManager::Update() {
    if (updating_) {
        LogWarning(kTag, "Update called from a tween callback; ignored");
        return;
    }
    updating_ = true;
    const float gameDelta = Time().deltaTime();
    const float realDelta = Time().unscaledDeltaTime();
    // Indexing, not iterating: callbacks may append tweens, which wait for the next update.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference survives a callback that grows the vector, because each Tween has its own
        // allocation, and Compact frees nothing while `updating_` is set.
        Tween& t = *tweens_[i];
        if (!t.dead) Step(t, t.ignoreTimeScale ? realDelta : gameDelta);
    }
    // Must be cleared before Compact, which otherwise returns at once and leaves the dead tweens
    // in the list.
    updating_ = false;
    Compact();
}

void TweenManager::Step(Tween& t, float delta) {
    // Checked before anything reads or writes the target, so an object on its way out is not
    // touched again.
    if ((t.target && t.target->IsBeingDestroyed()) || (t.owner && t.owner->IsBeingDestroyed())) {
        t.dead = true;
        needsCompact_ = true;
        return;
    }
    delta = std::max(0.0f, delta);
    if (t.delay > 0.0f) {
        t.delay -= delta;
        if (t.delay > 0.0f) return;
        // The part of the frame beyond the delay counts as play time: 0.1 s left and a 0.15 s
        // frame give 0.05 s of movement.
        delta = -t.delay;
        t.delay = 0.0f;
    }
    if (!t.started) {
        t.started = true;
        if (t.IsObjectTween()) t.ReadStart();
    }
    // With no length there is nothing to divide by or to repeat: the tween jumps to its final
    // value and ends, even when it was set to loop for ever.
    if (t.duration <= 0.0f) {
        Finish(t);
        return;
    }
    t.elapsed += delta;
    if (t.elapsed >= t.duration) {
        // Whole cycles passed in this step (a long frame, or a short cycle).
        const float whole = std::floor(t.elapsed / t.duration);
        // Converting a float too large for int is undefined behaviour, hence the limit before the
        // cast.
        const int passed = whole > 1e6f ? 1000000 : static_cast<int>(whole);
        if (t.cycles != -1 && t.cycle + passed >= t.cycles) {
            Finish(t);
            return;
        }
        t.cycle = t.cycles == -1 ? (t.cycle + passed) % 2 : t.cycle + passed; // parity is all that matters
        // Keeps the time beyond the whole cycles so that loops do not drift: with a 0.5 s
        // duration, 1.2 s elapsed passes 2 cycles and leaves 0.2 s in the next.
        t.elapsed = std::max(0.0f, t.elapsed - static_cast<float>(passed) * t.duration);
    }
    const float progress = std::clamp(t.elapsed / t.duration, 0.0f, 1.0f);
    // A reversed cycle retraces the same curve backwards instead of easing afresh: InQuad a
    // quarter of the way back is at 0.75 * 0.75 = 0.5625.
    t.Apply(t.Reversed(t.cycle) ? EaseValue(t.ease, 1.0f - progress) : EaseValue(t.ease, progress));
}

// Puts the tween exactly on its resting value, however far the frame overshot, then marks it dead
// before telling the caller, so inside onComplete the tween already counts as ended.
void TweenManager::Finish(Tween& t) {
    // Index of the final cycle, from 0: 2 cycles give 1, which PingPong plays in reverse, so the
    // start value is applied.
    const int last = t.cycles == -1 ? t.cycle : t.cycles - 1;
    t.ApplyExact(!t.Reversed(last));
    if (t.dead) return; // the apply callback cancelled it
    t.dead = true;
    needsCompact_ = true;
    // Moved out first: the callback may cancel or make tweens, and the tween may be freed after it.
    std::function<void()> onComplete = std::move(t.onComplete);
    if (onComplete) onComplete();
}

// Frees the dead tweens. During Update it leaves `needsCompact_` set, and the call at the end of
// Update does the work.
void TweenManager::Compact() {
    if (updating_ || !needsCompact_) return;
    needsCompact_ = false;
    std::vector<std::unique_ptr<Tween>> doomed;
    for (auto& t : tweens_)
        if (t->dead) doomed.push_back(std::move(t));
    // The entries moved out above are null now. std::remove keeps the rest in order, so the list
    // stays sorted by id.
    tweens_.erase(std::remove(tweens_.begin(), tweens_.end(), nullptr), tweens_.end());
    // `doomed` goes here, after the list is whole again, in case a callback's captures call back in.
}

TweenManager::Tween* TweenManager::FindLive(TweenId id) {
    return const_cast<Tween*>(static_cast<const TweenManager*>(this)->FindLive(id));
}

// Binary search by id. A dead tween is reported as missing even while it is still in the list.
const TweenManager::Tween* TweenManager::FindLive(TweenId id) const {
    if (id == kNoTween) return nullptr;
    auto it =
        std::lower_bound(tweens_.begin(), tweens_.end(), id,
                         [](const std::unique_ptr<Tween>& t, TweenId wanted) { return t->id < wanted; });
    if (it == tweens_.end() || (*it)->id != id || (*it)->dead) return nullptr;
    return it->get();
}

// Leaves the value where the last step put it and does not run onComplete. Returns false when the
// tween has already ended.
bool TweenManager::Cancel(TweenId id) {
    Tween* t = FindLive(id);
    if (!t) return false;
    t->dead = true;
    needsCompact_ = true;
    Compact();
    return true;
}

size_t TweenManager::CancelAll(GameObject* object) {
    // Null would otherwise match every tween that lacks a target or an owner.
    if (!object) return 0;
    size_t ended = 0;
    for (auto& t : tweens_) {
        if (t->target != object && t->owner != object) continue;
        // The pointers go even from dead tweens, so nothing can reach the object through them.
        t->target = nullptr;
        t->owner = nullptr;
        // Tweens that were already dead lose their pointers but are not counted in the result.
        if (!t->dead) {
            t->dead = true;
            ++ended;
        }
        needsCompact_ = true;
    }
    Compact();
    return ended;
}

// Ends everything without completion callbacks. Called during Update, it leaves the dead tweens in
// place until the loop is over, and tweens added after it live on.
void TweenManager::Clear() {
    for (auto& t : tweens_) {
        t->dead = true;
        t->target = nullptr;
        t->owner = nullptr;
    }
    needsCompact_ = !tweens_.empty();
    Compact();
}

bool TweenManager::IsAlive(TweenId id) const {
    return FindLive(id) != nullptr;
}

// True also for a tween that is still in its delay, or that is merely linked to the object.
bool TweenManager::IsTweening(const GameObject* object) const {
    if (!object) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [object](const std::unique_ptr<Tween>& t) {
        return !t->dead && (t->target == object || t->owner == object);
    });
}

size_t TweenManager::Count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const std::unique_ptr<Tween>& t) { return !t->dead; }));
}

void SetCurrentTweenManager(TweenManager* manager) {
    CurrentInstance<TweenManager>::Set(manager);
}

TweenManager& Tweens() {
    return CurrentInstance<TweenManager>::Get();
}

} // namespace platform
