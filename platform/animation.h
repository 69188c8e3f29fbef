#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Animation clips of the players and the objects they move: joint curves sampled per frame and events on
// fixed frames that the game logic hangs on (the ball leaves the bowler's hand on a fixed frame of the
// run-up, the bat meets the ball on a fixed frame of the stroke).
//
// Clip files live in the resources as "Animations/<set>/<name>.json" (the comments here explain the members;
// JSON itself has none):
//
//     {
//       "name": "WaveTest",          // optional; the file's name when missing
//       "frameRate": 25,             // optional, frames per second; 25 when missing or not positive
//       "frames": 50,                // required, > 0: the clip lasts frames / frameRate seconds
//       "loop": true,                // optional, false when missing
//       "events": [                  // optional; frames 0 .. frames - 1
//         {"frame": 0, "name": "WaveStart"},
//         {"frame": 25, "name": "WaveTop"}
//       ],
//       "joints": {                  // optional; joint name -> keys, each key starting with its frame
//         "RightArm": {
//           "pos": [[0, 0.2, 1.4, 0], [25, 0.2, 1.6, 0]],            // [frame, x, y, z]
//           "rot": [[0, 0, 0, 0, 1], [25, 0, 0, 0.7071, 0.7071]]     // [frame, x, y, z, w]
//         }
//       }
//     }
//
// Key frames may be fractional and need not be in order. Between keys positions are interpolated linearly and
// rotations by slerp; before the first key and after the last the nearest key holds (a looping clip that
// should wrap smoothly repeats its first key at frame `frames`). A joint with only one kind of key leaves the
// other part of its transform alone. Keys and events that cannot be read are skipped with a log warning; a
// text that is not a JSON object, or a clip without a positive frame count, is refused.
//
// Playback. An Animator on an object plays one clip at a time (or fades from the pose it had into a new one)
// and moves the descendants of its object named like the clip's joints. The engine advances every animator
// once per frame through AnimationSystem::Update, after the tweens and before LateUpdate, by game time
// multiplied by the animator's speed.
//
// Events. When the playhead reaches an event's frame, OnAnimationEvent(name) is called on every active and
// enabled component of the animator's object (the animator's own included), during AnimationSystem::Update:
// - exactly once each time the playhead passes the frame, in frame order, even when one step passes several;
// - events on the first frame played fire on the first update after Play or CrossFade, even a paused one;
// - a looping clip fires its events again on every loop;
// - SetTime jumps; the events it skips do not fire.
// The playhead (Time(), CurrentFrame()) and the pose are already at the end of the step while events fire.
// A handler may call Play, CrossFade or SetTime on the same animator: the remaining events of the step are
// then dropped and the new clip starts at the next update. A handler may also destroy the object.
namespace platform {

struct AnimationEvent {
    int frame = 0;
    std::string name;
};

struct PositionKey {
    float frame = 0;
    Vec3 value{0.0f};
};

struct RotationKey {
    float frame = 0;
    Quat value = kIdentityQuat;
};

// Where the last sample of a rotation curve fell, so that the next one in the same span of keys needs no
// search and reuses the parts of the slerp that depend only on the span's two keys.
struct RotationCursor {
    size_t next = static_cast<size_t>(-1); // the span's later key, as the search finds it; none yet
    Quat target = kIdentityQuat;           // that key, on the near side of the earlier one
    float angle = 0.0f, sinAngle = 0.0f;
    bool linear = false; // keys so close that the slerp is a straight mix
};

struct JointCurve {
    std::vector<PositionKey> position; // sorted by frame
    std::vector<RotationKey> rotation; // sorted by frame, unit length

    bool HasPosition() const { return !position.empty(); }
    bool HasRotation() const { return !rotation.empty(); }
    // The value at a (fractional) frame; zero and identity when there are no keys.
    Vec3 SamplePosition(float frame) const;
    Quat SampleRotation(float frame) const;
    // The same value, bit for bit, with a cursor kept by the caller for this curve while its keys stay as
    // they are (an animator's, for the clip it plays).
    Quat SampleRotation(float frame, RotationCursor& cursor) const;
};

struct AnimationClip {
    std::string name;
    float frameRate = 25.0f;
    int frameCount = 0;
    bool loop = false;
    std::vector<AnimationEvent> events; // sorted by frame
    std::map<std::string, JointCurve, std::less<>> joints;

    // Seconds.
    float Length() const { return frameRate > 0.0f ? static_cast<float>(frameCount) / frameRate : 0.0f; }
    // Sorts events and keys and normalises rotations, for clips built in code.
    void Normalise();
};

// Reads a clip in the format above. `sourceName` names the text in log lines and is the clip's name when the
// text has none. Never throws; std::nullopt (with a log warning) for text that cannot be a clip.
std::optional<AnimationClip> ParseClip(std::string_view text, std::string_view sourceName = "");

// Clips by name: those registered in code first, then resources "Animations/<name>" ("Test/WaveTest" reads
// "Animations/Test/WaveTest.json"). A clip is read once and kept; a name that cannot be read is reported once
// and then answers nullptr until Clear.
class ClipLibrary {
public:
    std::shared_ptr<const AnimationClip> Get(std::string_view name);
    // Registers under clip.name, replacing a clip of that name (animators playing the old one keep it).
    void Register(AnimationClip clip);
    bool Contains(std::string_view name) const;
    void Clear();
    size_t Size() const;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_; // nullptr: unreadable
};

class AnimationSystem;
class GameObject;

// Plays clips on its object. The joints are the descendants of the object named like the clip's joints,
// depth first (a joint name with '/' is a path below the object); joints the object lacks are ignored. They
// are looked up at the first update of each clip, and again only when one of them is destroyed, so a joint
// made while a clip plays is moved from the next Play.
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    // Plays a clip of the library from a point of it (0 the start, 1 the end). False, with a log warning and
    // nothing changed, when the library has no such clip.
    bool Play(std::string_view clipName, float startNormalizedTime = 0.0f);
    // Starts a clip from its start and blends from the pose the joints have now into it over `fadeSeconds`
    // of the animator's time (positions linearly, rotations by slerp). Fading to the clip already playing
    // does nothing; no fade time is the same as Play.
    bool CrossFade(std::string_view clipName, float fadeSeconds);

    // Playback speed: 1 normal, 2 twice as fast, 0 frozen. Negative speeds are refused (held at 0, logged).
    void SetSpeed(float speed);
    float speed() const { return speed_; }

    // Seconds into the current clip.
    float Time() const;
    void SetTime(float seconds);
    // 0 at the start, 1 at the end of the clip.
    float NormalizedTime() const;
    // The frame the playhead is on, 0 .. frames - 1.
    int CurrentFrame() const;
    // The name given to the last Play or CrossFade that found its clip; empty before.
    const std::string& CurrentClip() const { return clipName_; }
    const AnimationClip* clip() const { return clip_.get(); }
    // True while a clip plays; false before the first Play and once a clip that does not loop has ended
    // (it then holds its last pose).
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view clipName) const { return playing_ && clipName_ == clipName; }
    bool IsFading() const { return fadeSeconds_ > 0.0f; }

    void Awake() override;
    void OnDestroy() override;

    // Advances by `deltaSeconds` of game time (multiplied by the speed), poses the joints and fires events.
    // AnimationSystem::Update calls it for each animator.
    void Step(float deltaSeconds);

private:
    friend class AnimationSystem;
    struct Binding {
        GameObject* object = nullptr;
        const JointCurve* curve = nullptr;
        std::string joint;
        Vec3 fromPosition{0.0f}; // pose when a fade started
        Quat fromRotation = kIdentityQuat;
        RotationCursor rotationCursor;
    };

    bool Begin(std::string_view clipName, float startNormalizedTime, float fadeSeconds);
    std::string Where() const;
    void Bind(bool snapshotPose);
    bool BindingsValid() const;
    void ApplyPose();
    void Detach();

    AnimationSystem* system_ = nullptr;
    std::shared_ptr<const AnimationClip> clip_;
    std::string clipName_;
    double position_ = 0; // playhead, in frames
    float speed_ = 1.0f;
    bool playing_ = false;
    bool startPending_ = false; // events on the start frame are still to fire
    bool bindPending_ = false;  // joints are found at the first step of a clip
    bool awake_ = false;
    float fadeSeconds_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    uint64_t generation_ = 0; // changes on Play, CrossFade and SetTime
    std::vector<Binding> bindings_;
    std::vector<const GameObject*> boundObjects_; // sorted, to check the bindings without touching them
    mutable uint64_t bindingsCheckedAt_ = 0;      // the scene graph's structure version they were valid at
    std::shared_ptr<bool> alive_;
};

// Advances every registered animator, in the order they registered. Animators register themselves when
// they wake and leave when they are destroyed.
class AnimationSystem {
public:
    AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;
    ~AnimationSystem();

    ClipLibrary& clips() { return clips_; }

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    size_t AnimatorCount() const;

    // Steps every active and enabled animator by Time().deltaTime(). Animators registered during the update
    // start at the next one.
    void Update();

private:
    ClipLibrary clips_;
    std::vector<Animator*> animators_;
    bool updating_ = false;
};

// The animation system of the running engine (a process-wide one when no engine has set its own).
AnimationSystem& Animations();
void SetCurrentAnimationSystem(AnimationSystem* system);

} // namespace platform
