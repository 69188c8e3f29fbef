/*
 * Loads keyframe clips from JSON text, caches them by name and plays them on the objects below an
 * animated game object, telling components about named events on the way. Clips are sorted by
 * frame before they are shared as read-only data, because the sampling code searches them by
 * frame. Starting a clip just records state; the next system update binds joint names to objects,
 * moves the playhead, writes the pose and then calls the event handlers. Handlers come last
 * because they may restart or free the animator, which a generation counter and a shared alive
 * flag reveal to the running step.
 */
#include "platform/animation.h"

#include "platform/current.h"
#include "platform/game_object.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {
constexpr std::string_view kTag = "animation";

// Playhead tolerance, in frames: float frame times summed over a long clip drift by far less than this, and a
// frame time that lands a hair short of an event frame still reaches it.
constexpr double kFrameEpsilon = 1e-3;
// A step longer than this many loops of a looping clip reports its events for this many only (a tiny clip
// at a huge speed must not stall the frame).
constexpr int kMaxLoopsPerStep = 64;
// Small enough for an int, and below 16,777,216, up to which a float holds whole numbers exactly,
// so whole key frames in this range lose nothing when stored as float.
constexpr int kMaxFrameCount = 10'000'000;

// Collects problems of one clip text and logs the first few, so a broken file cannot flood the log.
class Problems {
public:
    explicit Problems(std::string where) : where_(std::move(where)) {}
    // Reports what Add counted but did not print: with 8 problems, five are logged as they come
    // and this adds "3 more problems".
    ~Problems() {
        if (count_ > kShown) LogWarning(kTag, where_, ": ", count_ - kShown, " more problems");
    }
    // A copy would log the closing summary a second time from its own destructor.
    Problems(const Problems&) = delete;
    Problems& operator=(const Problems&) = delete;

    template <typename... Args>
    void Add(const Args&... args) {
        if (++count_ <= kShown) LogWarning(kTag, where_, ": ", args...);
    }
    const std::string& where() const { return where_; }

private:
    static constexpr int kShown = 5;
    std::string where_;
    int count_ = 0;
};

// Gives nothing for a non-number, an infinity or a NaN, so callers can range-check and cast the
// result without those cases slipping through.
std::optional<double> FiniteNumber(const JsonValue& value) {
    if (!value.IsNumber()) return std::nullopt;
    const double number = value.AsDouble();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

// [frame, n1, n2, ...] with `count` numbers in all.
bool ReadNumbers(const JsonValue& key, size_t count, double* out) {
    // The length must match exactly, so a rotation key with a missing component is refused instead
    // of being read as something shorter. On a false return `out` may be partly written.
    if (!key.IsArray() || key.Size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        std::optional<double> number = FiniteNumber(key.At(i));
        if (!number) return false;
        out[i] = *number;
    }
    return true;
}

// Appends the usable keys to `curve` and skips bad ones one by one, so one broken key costs that
// key and not the joint. Keys stay in file order here; ParseClip sorts them afterwards through
// Normalise.
void ReadJoint(const std::string& joint, const JsonValue& value, JointCurve& curve, Problems& problems) {
    if (!value.IsObject()) {
        problems.Add("joint '", joint, "' is not an object; skipped");
        return;
    }
    if (value.Has("pos")) {
        const JsonValue keys = value["pos"];
        if (!keys.IsArray()) problems.Add("joint '", joint, "': \"pos\" is not an array; skipped");
        for (size_t i = 0; i < keys.Size(); ++i) {
            double n[4];
            if (!ReadNumbers(keys.At(i), 4, n)) {
                problems.Add("joint '", joint, "': position key ", i, " is not [frame, x, y, z]; skipped");
                continue;
            }
            curve.position.push_back({static_cast<float>(n[0]), Vec3(n[1], n[2], n[3])});
        }
    }
    if (value.Has("rot")) {
        const JsonValue keys = value["rot"];
        if (!keys.IsArray()) problems.Add("joint '", joint, "': \"rot\" is not an array; skipped");
        for (size_t i = 0; i < keys.Size(); ++i) {
            double n[5];
            if (!ReadNumbers(keys.At(i), 5, n)) {
                problems.Add("joint '", joint, "': rotation key ", i, " is not [frame, x, y, z, w]; skipped");
                continue;
            }
            // The file stores x, y, z, w after the frame, while the quaternion constructor takes w
            // first, hence n[4] in front.
            const Quat q(static_cast<float>(n[4]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                         static_cast<float>(n[3]));
            // A quaternion of zero length cannot be normalised into a rotation. Written as a
            // negated comparison so that a NaN length is refused too.
            if (!(glm::length(q) > 1e-6f)) {
                problems.Add("joint '", joint, "': rotation key ", i, " has no length; skipped");
                continue;
            }
            curve.rotation.push_back({static_cast<float>(n[0]), q});
        }
    }
}

// "Batting/Drive" gives "Drive"; a name without a slash comes back whole.
std::string LastPart(std::string_view name) {
    const size_t slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// First key strictly after `frame`, or end() when there is none. With keys on frames 0, 10, 10 and
// 20, frame 10 gives the key on 20, so the key before it is the last one on frame 10. The keys
// must be sorted by frame.
template <typename Key>
typename std::vector<Key>::const_iterator KeyAfter(const std::vector<Key>& keys, float frame) {
    return std::upper_bound(keys.begin(), keys.end(), frame,
                            [](float f, const Key& k) { return f < k.frame; });
}

// Depth first, parents before children, skipping what is being destroyed. A name with '/' is a path.
GameObject* FindJoint(GameObject& root, std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        GameObject* found = root.Find(name);
        // A path that resolves to the root counts as not found, in line with the name search
        // below, which looks at descendants and not at the root itself.
        return found == &root ? nullptr : found;
    }
    for (const auto& child : root.children()) {
        if (child->IsBeingDestroyed()) continue;
        if (child->name() == name) return child.get();
        if (GameObject* found = FindJoint(*child, name)) return found;
    }
    return nullptr;
}

// Counts the live descendants whose address is in `bound`, which must be sorted for the binary
// search. The pointers in `bound` are compared and not followed, so they may be stale.
size_t CountBound(const GameObject& root, const std::vector<const GameObject*>& bound) {
    size_t n = 0;
    for (const auto& child : root.children()) {
        if (child->IsBeingDestroyed()) continue;
        if (std::binary_search(bound.begin(), bound.end(), child.get())) ++n;
        n += CountBound(*child, bound);
    }
    return n;
}
} // namespace

// ----------------------------------------------------------------------------------------------------------

Vec3 JointCurve::SamplePosition(float frame) const {
    // A curve without keys gives the origin; before the first key and after the last one, the
    // value of that end key holds.
    if (position.empty()) return Vec3(0.0f);
    auto next = KeyAfter(position, frame);
    if (next == position.begin()) return next->value;
    if (next == position.end()) return position.back().value;
    // Keys on frames 10 and 20 sampled at 12.5 give t = 0.25, so three quarters of the first value
    // and one quarter of the second.
    auto prev = next - 1;
    const float span = next->frame - prev->frame;
    const float t = span > 0.0f ? (frame - prev->frame) / span : 1.0f;
    return prev->value * (1.0f - t) + next->value * t;
}

// Plain version without a cursor: it searches and works out the arc on each call. The cursor
// version must give the same rotation, so change the two together.
Quat JointCurve::SampleRotation(float frame) const {
    if (rotation.empty()) return kIdentityQuat;
    auto next = KeyAfter(rotation, frame);
    if (next == rotation.begin()) return next->value;
    if (next == rotation.end()) return rotation.back().value;
    auto prev = next - 1;
    const float span = next->frame - prev->frame;
    const float t = span > 0.0f ? (frame - prev->frame) / span : 1.0f;
    return glm::normalize(glm::slerp(prev->value, next->value, t));
}

// Same result as the plain version, but the key search and the arc setup are reused while the
// frame stays between the same two keys. The cursor belongs to one curve with unchanged keys: the
// check below compares frames, so values worked out from another curve could pass as current.
Quat JointCurve::SampleRotation(float frame, RotationCursor& cursor) const {
    if (rotation.empty()) return kIdentityQuat;
    // The span the search would find: the first key after the frame, with every key before it at or before.
    const size_t count = rotation.size();
    size_t next = cursor.next;
    // Tests whether the remembered index is what KeyAfter would return. The bound on `next` comes
    // first because the later parts index with it; 0 means before the first key and `count` means
    // past the last.
    if (!(next <= count && (next == 0 || rotation[next - 1].frame <= frame) &&
          (next == count || frame < rotation[next].frame))) {
        next = static_cast<size_t>(KeyAfter(rotation, frame) - rotation.begin());
        cursor.next = next;
        if (next > 0 && next < count) {
            // What glm::slerp works out from the two keys alone, the same way.
            const Quat& x = rotation[next - 1].value;
            Quat z = rotation[next].value;
            float cosTheta = glm::dot(x, z);
            // A quaternion and its negation are the same rotation. Flipping one end when the dot
            // product is negative makes the blend take the shorter way round.
            if (cosTheta < 0.0f) {
                z = -z;
                cosTheta = -cosTheta;
            }
            cursor.target = z;
            // For nearly equal rotations the sine of the angle approaches 0 and the division at
            // the end would break down, so these blend component by component.
            cursor.linear = cosTheta > 1.0f - glm::epsilon<float>();
            if (!cursor.linear) {
                cursor.angle = glm::acos(cosTheta);
                cursor.sinAngle = glm::sin(cursor.angle);
            }
        }
    }
    if (next == 0) return rotation.front().value;
    if (next == count) return rotation.back().value;
    const RotationKey& prev = rotation[next - 1];
    const float span = rotation[next].frame - prev.frame;
    const float t = span > 0.0f ? (frame - prev.frame) / span : 1.0f;
    const Quat& x = prev.value;
    const Quat& z = cursor.target;
    if (cursor.linear)
        return glm::normalize(
            Quat(glm::mix(x.w, z.w, t), glm::mix(x.x, z.x, t), glm::mix(x.y, z.y, t), glm::mix(x.z, z.z, t)));
    return glm::normalize((glm::sin((1.0f - t) * cursor.angle) * x + glm::sin(t * cursor.angle) * z) /
                          cursor.sinAngle);
}

// Brings a clip into the form sampling relies on: keys in frame order and rotations of unit
// length. The sorts are stable, so keys sharing a frame keep their order, which allows a hard cut:
// with A then B on frame 10, the curve runs towards A before frame 10 and continues from B at 10.
void AnimationClip::Normalise() {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.frame < b.frame; });
    for (auto& [joint, curve] : joints) {
        std::stable_sort(curve.position.begin(), curve.position.end(),
                         [](const PositionKey& a, const PositionKey& b) { return a.frame < b.frame; });
        std::stable_sort(curve.rotation.begin(), curve.rotation.end(),
                         [](const RotationKey& a, const RotationKey& b) { return a.frame < b.frame; });
        // ReadJoint drops zero-length rotations from files, but a clip handed to Register has not
        // passed through it, so such a key becomes the identity here.
        for (auto& key : curve.rotation)
            key.value = glm::length(key.value) > 1e-6f ? glm::normalize(key.value) : kIdentityQuat;
    }
}

// Refuses the text when it is not an object or has no usable frame count, since playback divides
// by that count. Other faults are logged and cost the faulty part or fall back to a default.
std::optional<AnimationClip> ParseClip(std::string_view text, std::string_view sourceName) {
    Problems problems(sourceName.empty() ? std::string("clip") : "clip " + std::string(sourceName));
    const JsonValue root = JsonValue::Parse(text);
    if (!root.IsObject()) {
        problems.Add("not a JSON object; refused");
        return std::nullopt;
    }

    AnimationClip clip;
    const std::optional<double> frames = FiniteNumber(root["frames"]);
    if (!frames || *frames < 1.0 || *frames > kMaxFrameCount) {
        problems.Add("\"frames\" must be a frame count from 1 to ", kMaxFrameCount, "; refused");
        return std::nullopt;
    }
    // The range was checked first because casting a double that does not fit an int is undefined.
    // The cast drops the fraction: 12.7 becomes 12, with a log line.
    clip.frameCount = static_cast<int>(*frames);
    if (static_cast<double>(clip.frameCount) != *frames)
        problems.Add("\"frames\" ", *frames, " is not a whole number; ", clip.frameCount, " used");

    // Set before "name" is looked at, so the fallback is already in place when that entry is
    // missing, empty or not a text.
    clip.name = LastPart(sourceName);
    if (root.Has("name")) {
        if (root["name"].IsString() && !root["name"].AsText().empty())
            clip.name = root["name"].AsText();
        else
            problems.Add("\"name\" is not a text; '", clip.name, "' used");
    }

    if (root.Has("frameRate")) {
        const std::optional<double> rate = FiniteNumber(root["frameRate"]);
        if (rate && *rate > 0.0 && *rate <= 1000.0)
            clip.frameRate = static_cast<float>(*rate);
        else
            problems.Add("\"frameRate\" is not a positive number; ", clip.frameRate, " used");
    }

    if (root.Has("loop")) {
        if (root["loop"].IsBool())
            clip.loop = root["loop"].AsBool();
        else
            problems.Add("\"loop\" is not true or false; the clip does not loop");
    }

    if (root.Has("events")) {
        const JsonValue events = root["events"];
        if (!events.IsArray()) problems.Add("\"events\" is not an array; no events");
        for (size_t i = 0; i < events.Size(); ++i) {
            const JsonValue event = events.At(i);
            const std::optional<double> frame = FiniteNumber(event["frame"]);
            const std::string name = event["name"].IsString() ? event["name"].AsText() : std::string();
            if (!frame || name.empty() || *frame != std::floor(*frame)) {
                problems.Add("event ", i, " is not {\"frame\": whole number, \"name\": text}; skipped");
                continue;
            }
            // Frames count from 0, so a 30-frame clip takes events on 0 to 29.
            if (*frame < 0 || *frame >= clip.frameCount) {
                problems.Add("event '", name, "' on frame ", *frame, " is outside frames 0 to ",
                             clip.frameCount - 1, "; skipped");
                continue;
            }
            clip.events.push_back({static_cast<int>(*frame), name});
        }
    }

    if (root.Has("joints")) {
        const JsonValue joints = root["joints"];
        if (!joints.IsObject()) problems.Add("\"joints\" is not an object; no joints");
        for (const std::string& joint : joints.Keys()) {
            JointCurve curve;
            ReadJoint(joint, joints[joint], curve, problems);
            // A joint left without a single usable key is dropped, so Bind does not look for an
            // object that the clip would not move.
            if (curve.HasPosition() || curve.HasRotation()) clip.joints.emplace(joint, std::move(curve));
        }
    }

    clip.Normalise();
    return clip;
}

// ----------------------------------------------------------------------------------------------------------

std::shared_ptr<const AnimationClip> ClipLibrary::Get(std::string_view name) {
    // A hit may be a null pointer: failed loads are cached as well, so a missing or refused clip
    // is loaded and logged once and then fails quietly here. Register or Clear lifts that.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<const AnimationClip> clip;
    const std::string resource = "Animations/" + std::string(name);
    if (std::optional<std::string> text = LoadTextResource(resource)) {
        if (std::optional<AnimationClip> parsed = ParseClip(*text, name))
            clip = std::make_shared<const AnimationClip>(std::move(*parsed));
    } else {
        LogWarning(kTag, "no clip named '", name, "' (no resource ", resource, ")");
    }
    clips_.emplace(std::string(name), clip);
    return clip;
}

// Adds a clip built in code, replacing an entry of the same name, including a cached failure.
// Animators already playing the replaced clip hold their own shared pointer and carry on with it.
void ClipLibrary::Register(AnimationClip clip) {
    if (clip.name.empty() || clip.frameCount <= 0 || !(clip.frameRate > 0.0f)) {
        LogWarning(kTag, "clip '", clip.name, "' needs a name, frames and a frame rate; not registered");
        return;
    }
    clip.Normalise();
    // Copied before the clip is moved from: the right side of the assignment is evaluated first,
    // so clip.name could no longer serve as the key.
    std::string name = clip.name;
    clips_[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
}

// Looks at the cache and loads nothing, so a clip that exists as a resource but has not been asked
// for yet gives false. A cached failure gives false too.
bool ClipLibrary::Contains(std::string_view name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second;
}

void ClipLibrary::Clear() {
    clips_.clear();
}

size_t ClipLibrary::Size() const {
    return static_cast<size_t>(
        std::count_if(clips_.begin(), clips_.end(), [](const auto& e) { return !!e.second; }));
}

// ----------------------------------------------------------------------------------------------------------

Animator::Animator() : alive_(std::make_shared<bool>(true)) {}

// Clears the shared flag that a running Step holds a copy of, so that Step can tell the animator
// is gone without touching its members.
Animator::~Animator() {
    Detach();
    *alive_ = false;
}

// The system is remembered instead of looked up again later, so Detach unregisters from the one
// that was joined even if another has become current since.
void Animator::Awake() {
    awake_ = true;
    system_ = &Animations();
    system_->Register(this);
}

void Animator::OnDestroy() {
    Detach();
}

// Called from both OnDestroy and the destructor; clearing system_ makes the second call do
// nothing.
void Animator::Detach() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

std::string Animator::Where() const {
    return awake_ ? gameObject().Path() : std::string("(no object)");
}

bool Animator::Play(std::string_view clipName, float startNormalizedTime) {
    return Begin(clipName, startNormalizedTime, 0.0f);
}

bool Animator::CrossFade(std::string_view clipName, float fadeSeconds) {
    // Asking for the clip that is already running changes nothing, so this can be called on each
    // frame without restarting it. A clip that has ended does start again.
    if (clip_ && playing_ && clipName_ == clipName) return true;
    if (!std::isfinite(fadeSeconds) || fadeSeconds <= 0.0f) return Begin(clipName, 0.0f, 0.0f);
    return Begin(clipName, 0.0f, fadeSeconds);
}

// Shared start of Play and CrossFade. An unknown clip returns false before anything is changed, so
// the current one keeps playing. It also works before Awake, taking the clip from the current
// system; binding then waits for Step, which needs the object.
bool Animator::Begin(std::string_view clipName, float startNormalizedTime, float fadeSeconds) {
    ClipLibrary& library = system_ ? system_->clips() : Animations().clips();
    std::shared_ptr<const AnimationClip> found = library.Get(clipName);
    if (!found) {
        LogWarning(kTag, "cannot play '", clipName, "' on ", Where(), ": no such clip");
        return false;
    }
    if (!std::isfinite(startNormalizedTime)) startNormalizedTime = 0.0f;
    double start = startNormalizedTime;
    if (found->loop) {
        // Keeps the fractional part: 1.25 starts at 0.25 and -0.25 at 0.75. On a 40-frame clip
        // 0.25 is frame 10.
        start -= std::floor(start);
    } else {
        start = std::clamp(start, 0.0, 1.0);
    }
    clip_ = std::move(found);
    // This is the name asked for, which can differ from clip_->name because the clip text may set
    // its own. CrossFade compares against this one.
    clipName_ = std::string(clipName);
    position_ = start * clip_->frameCount;
    playing_ = true;
    startPending_ = true;
    // The present bindings still point at curves of the previous clip, so Step must bind again
    // before a pose is applied.
    bindPending_ = true;
    fadeSeconds_ = fadeSeconds;
    fadeElapsed_ = 0.0f;
    // Lets a Step that is still delivering events see that playback was restarted and drop the
    // remaining ones.
    ++generation_;
    return true;
}

void Animator::SetSpeed(float speed) {
    // The negated comparison catches NaN as well as negative speeds; the playhead does not run
    // backwards.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        LogWarning(kTag, "speed ", speed, " refused on ", Where(), "; held at 0");
        speed = 0.0f;
    }
    speed_ = speed;
}

float Animator::Time() const {
    return clip_ ? static_cast<float>(position_ / clip_->frameRate) : 0.0f;
}

void Animator::SetTime(float seconds) {
    if (!clip_) return;
    const double frames = clip_->frameCount;
    double position = std::isfinite(seconds) ? static_cast<double>(seconds) * clip_->frameRate : 0.0;
    if (clip_->loop) {
        // fmod keeps the sign of its first argument: -2 in a 10-frame loop stays -2, and adding
        // the length gives frame 8.
        position = std::fmod(position, frames);
        if (position < 0) position += frames;
        playing_ = true;
    } else {
        position = std::clamp(position, 0.0, frames);
        playing_ = position < frames - kFrameEpsilon;
    }
    position_ = position;
    // An event exactly on the frame jumped to is not reported: after a jump to frame 5, the next
    // step reports events past 5. The new generation also ends event delivery when a handler makes
    // the jump.
    startPending_ = false;
    ++generation_;
}

float Animator::NormalizedTime() const {
    return clip_ ? static_cast<float>(position_ / clip_->frameCount) : 0.0f;
}

int Animator::CurrentFrame() const {
    if (!clip_) return 0;
    // The tolerance matches the one for events, so 4.9995 already counts as frame 5. The clamp
    // covers the end position: a finished 10-frame clip stands at 10 and reports frame 9.
    const int frame = static_cast<int>(std::floor(position_ + kFrameEpsilon));
    return std::clamp(frame, 0, clip_->frameCount - 1);
}

// Looks up the object of each joint and records its present pose as the start of a fade. With
// `snapshotPose` false during a fade, joints found again keep their earlier start pose; otherwise
// the fade would begin anew from a half-blended one. Joints without an object are left out.
void Animator::Bind(bool snapshotPose) {
    std::vector<Binding> previous;
    previous.swap(bindings_);
    boundObjects_.clear();
    if (!clip_ || !awake_) return;
    for (const auto& [joint, curve] : clip_->joints) {
        GameObject* object = FindJoint(gameObject(), joint);
        if (!object) continue;
        Binding binding{object, &curve, joint, object->localPosition, object->localRotation};
        if (!snapshotPose && IsFading()) {
            // Found again during a fade: keep the pose the fade started from.
            for (const Binding& old : previous)
                if (old.joint == joint && old.object == object) {
                    binding.fromPosition = old.fromPosition;
                    binding.fromRotation = old.fromRotation;
                }
        }
        bindings_.push_back(std::move(binding));
        boundObjects_.push_back(object);
    }
    std::sort(boundObjects_.begin(), boundObjects_.end());
    // Two joint names can lead to the same object, such as a plain name and a path. Without
    // removing the duplicate, CountBound would come out below the list size and the bindings would
    // be rebuilt whenever they are checked.
    boundObjects_.erase(std::unique(boundObjects_.begin(), boundObjects_.end()), boundObjects_.end());
}

// The bound joints are all still live descendants: found by walking the live tree and comparing addresses,
// so a joint freed since the last step is never dereferenced.
bool Animator::BindingsValid() const {
    if (boundObjects_.empty()) return true;
    // Joints only go when the scene graph changes shape; until it does, the last check stands.
    if (bindingsCheckedAt_ == GameObject::StructureVersion()) return true;
    // A smaller count means a joint was freed, moved out of this object's tree or is being
    // destroyed. The version is not recorded then, so the check runs again after rebinding.
    if (CountBound(gameObject(), boundObjects_) != boundObjects_.size()) return false;
    bindingsCheckedAt_ = GameObject::StructureVersion();
    return true;
}

void Animator::ApplyPose() {
    if (!clip_) return;
    const float frame = static_cast<float>(position_);
    // Share of the new clip in the pose: 0.05 s into a 0.2 s fade gives 0.25, the rest coming from
    // the pose saved in Bind.
    const float weight = IsFading() ? std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f) : 1.0f;
    for (Binding& b : bindings_) {
        if (b.curve->HasPosition()) {
            const Vec3 p = b.curve->SamplePosition(frame);
            b.object->localPosition = weight < 1.0f ? b.fromPosition * (1.0f - weight) + p * weight : p;
        }
        if (b.curve->HasRotation()) {
            const Quat r = b.curve->SampleRotation(frame, b.rotationCursor);
            b.object->localRotation =
                weight < 1.0f ? glm::normalize(glm::slerp(b.fromRotation, r, weight)) : r;
        }
    }
}

namespace {
// Events the playhead reaches going from `from` to `to` (frames); `from` itself counts when `inclusive`.
void CollectEvents(const AnimationClip& clip, double from, bool inclusive, double to,
                   std::vector<const AnimationEvent*>& out) {
    for (const AnimationEvent& event : clip.events) {
        const double f = event.frame;
        // Excluding the start stops double reports. A step ending at 4.9995 reports an event on
        // frame 5, since 5 is within the tolerance; the next step starts at 4.9995 and needs a
        // frame above 5.0005.
        const bool afterStart = inclusive ? f >= from - kFrameEpsilon : f > from + kFrameEpsilon;
        if (afterStart && f <= to + kFrameEpsilon) out.push_back(&event);
    }
}
} // namespace

// Advances by `deltaSeconds` times the speed. The order matters: bindings are checked before the
// pose writes through them, and handlers run last, when position and pose are already those of
// this step.
void Animator::Step(float deltaSeconds) {
    if (!clip_ || !awake_) return;
    if (!playing_ && !IsFading()) return; // ended: holds its last pose

    // Kept for the whole step: a handler may start another clip or free this animator.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const std::shared_ptr<bool> alive = alive_;
    const uint64_t generation = generation_;

    const double seconds = std::max(0.0f, deltaSeconds) * static_cast<double>(speed_);
    // On the first step of a clip the present pose is taken as the start of a fade. A later
    // rebind, forced by a changed hierarchy, must keep that start pose.
    if (bindPending_) {
        Bind(IsFading());
        bindPending_ = false;
    } else if (!BindingsValid()) {
        Bind(false);
    }

    // These point into the events of `clip`, so the local shared pointer must outlive the delivery
    // loop below.
    std::vector<const AnimationEvent*> reached;
    const bool inclusive = startPending_;
    startPending_ = false;
    if (playing_) {
        const double frames = clip->frameCount;
        double position = position_;
        double remaining = seconds * clip->frameRate;
        if (!clip->loop) {
            // Stops at the end: from frame 8 of 10, a step of 5 frames lands on 10 and playing_
            // goes false. The pose is still applied below, so the clip ends on its last keys.
            const double target = std::min(position + remaining, frames);
            CollectEvents(*clip, position, inclusive, target, reached);
            position_ = target;
            if (target >= frames - kFrameEpsilon) {
                position_ = frames;
                playing_ = false;
            }
        } else {
            bool fromStart = inclusive;
            // Handles one pass through the clip per turn. From frame 8 of 10 with 5 frames to go,
            // the first turn collects events after 8 and leaves 3, and the second collects from
            // frame 0 inclusive up to 3 and stops there.
            for (int loops = 0;; ++loops) {
                const double target = position + remaining;
                if (target < frames - kFrameEpsilon) {
                    CollectEvents(*clip, position, fromStart, target, reached);
                    position_ = target;
                    break;
                }
                CollectEvents(*clip, position, fromStart, frames, reached);
                remaining = std::max(0.0, target - frames);
                position = 0.0;
                fromStart = true;
                // Drops whole loops once the limit is reached but keeps the fraction, so the
                // playhead still lands where the full step would have put it.
                if (loops + 1 == kMaxLoopsPerStep && remaining > frames)
                    remaining = std::fmod(remaining, frames);
            }
        }
    }

    // Fades run on time scaled by the speed, so at speed 0 a fade stands still too. Adding before
    // ApplyPose lets the last step of a fade show the new clip at full weight before the fade is
    // cleared.
    if (IsFading()) fadeElapsed_ += static_cast<float>(seconds);
    ApplyPose();
    if (IsFading() && fadeElapsed_ >= fadeSeconds_) {
        fadeSeconds_ = 0.0f;
        fadeElapsed_ = 0.0f;
    }

    for (const AnimationEvent* event : reached) {
        // Indexing, and checking before each call: a handler may add components, restart this animator or
        // destroy its object (even free it, when it unloads a scene outside a frame).
        for (size_t i = 0;; ++i) {
            if (!*alive || generation_ != generation || !IsActiveAndEnabled()) return;
            const auto& components = gameObject().components();
            // The size is read again on each turn, so a component added by a handler gets this
            // event as well.
            if (i >= components.size()) break;
            Component* component = components[i].get();
            if (component->IsActiveAndEnabled()) component->OnAnimationEvent(event->name);
        }
    }
}

// ----------------------------------------------------------------------------------------------------------

AnimationSystem::AnimationSystem() = default;

// Animators can outlive the system; clearing their pointer keeps a later Detach from calling into
// a destroyed object.
AnimationSystem::~AnimationSystem() {
    for (Animator* animator : animators_)
        if (animator) animator->system_ = nullptr;
}

void AnimationSystem::Register(Animator* animator) {
    if (!animator || std::find(animators_.begin(), animators_.end(), animator) != animators_.end()) return;
    animators_.push_back(animator);
}

// During Update the entry is set to null instead of erased, because erasing would shift later
// animators down and the running index would skip one.
void AnimationSystem::Unregister(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    if (updating_)
        *it = nullptr; // the update pass removes it
    else
        animators_.erase(it);
}

size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Update() {
    if (updating_) {
        LogWarning(kTag, "Update called from an animation event; ignored");
        return;
    }
    updating_ = true;
    const float delta = platform::Time().deltaTime();
    // Taken once, so animators registered by a handler during the pass are first stepped in the
    // next update. The loop indexes because such a registration can reallocate the vector.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i];
        if (animator && animator->IsActiveAndEnabled()) animator->Step(delta);
    }
    updating_ = false;
    // Runs after updating_ is cleared and removes the entries Unregister set to null during the
    // pass.
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

void SetCurrentAnimationSystem(AnimationSystem* system) {
    CurrentInstance<AnimationSystem>::Set(system);
}

AnimationSystem& Animations() {
    return CurrentInstance<AnimationSystem>::Get();
}

} // namespace platform
