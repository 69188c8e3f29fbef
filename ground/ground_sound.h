#pragma once

#include "platform/component.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The ground's sounds, as loud as the player's ambient setting says (heard at once when it changes): the
// crowd's murmur under the whole match, the bat on the ball, the ball into the stumps, the fielders' appeal,
// the umpire's call, the crowd's cheer at a boundary and roar at a wicket, and a soft tick as the computer's
// bowler is about to run in to the player.
// The clips are ours (tools/make_sounds.py and tools/make_ground_sounds.py write them into
// resources/Audio); they play through the engine's sound device, silent where there is none.
namespace cricket {

struct DeliveryRecord;

inline constexpr std::string_view kCrowdMurmurClip = "Crowd/Murmur";
inline constexpr std::string_view kBatOnBallClip = "Ground/BatKnock";
inline constexpr std::string_view kStumpsHitClip = "Ground/StumpsHit";
inline constexpr std::string_view kAppealClip = "Ground/Appeal";
inline constexpr std::string_view kUmpireOutClip = "Ground/UmpireOut";
inline constexpr std::string_view kBoundaryCheerClip = "Crowd/Cheer";
inline constexpr std::string_view kWicketRoarClip = "Crowd/Roar";
inline constexpr std::string_view kReadyTickClip = "Ground/Ready";

// What the ground shows that makes a sound, read each frame.
struct SoundMoment {
    bool batHit = false;    // the bat has met the ball this delivery
    bool stumpsHit = false; // the ball has broken the striker's wicket
    bool appeal = false;    // the fielders appeal
    bool boundary = false;  // the ball reached the rope
    int64_t reports = 0;    // deliveries reported so far
    bool lastWasWicket = false;
    bool lastWasBoundary = false;
    int64_t deliveries = 0;     // deliveries started so far
    bool computerBowls = false; // the one in play is bowled to the player
};

struct Cue {
    std::string_view clip;
    float volume = 1.0f;
};
// The clips to start on the step from `before` to `now`: each sound once, when its moment begins.
std::vector<Cue> CuesBetween(const SoundMoment& before, const SoundMoment& now);

// How loud the ground is heard from the player's settings: the ambient switch and its volume (0 when off).
float AmbientLevel();
// The crowd's murmur at full ambient volume.
inline constexpr float kMurmurVolume = 0.35f;

class GroundSound : public platform::Component {
public:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Clips asked for so far (tests read them; the silent device plays nothing).
    const std::vector<std::string_view>& played() const { return played_; }

private:
    void Attach();
    // Starts, stops or restarts the murmur when the ambient setting changed.
    void FollowAmbientSetting();

    SoundMoment last_;
    float murmurLevel_ = -1.0f;
    bool attached_ = false;
    int murmur_ = 0;
    // What the reports said, shared with the controller's report callback (which may outlive this).
    struct Heard {
        int64_t reports = 0;
        bool wicket = false, boundary = false;
    };
    std::shared_ptr<Heard> heard_ = std::make_shared<Heard>();
    std::vector<std::string_view> played_;
};

} // namespace cricket
