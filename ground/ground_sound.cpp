/*
 * Once a frame LateUpdate copies the controller's flags and counters into a SoundMoment, compares
 * it with the previous one and plays a cue for each flag that has just risen or counter that has
 * grown. Results of finished deliveries arrive through a callback chained onto the controller,
 * which writes them into a block shared by pointer. The crowd murmur is a looping voice kept apart
 * from the cues and follows the ambient level by itself.
 */
#include "ground/ground_sound.h"

#include "core/controller/controller.h"
#include "ground/ground_controller.h"
#include "platform/audio.h"

#include <algorithm>

namespace cricket {

std::vector<Cue> CuesBetween(const SoundMoment& before, const SoundMoment& now) {
    std::vector<Cue> cues;
    if (now.batHit && !before.batHit) cues.push_back({kBatOnBallClip, 1.0f});
    if (now.stumpsHit && !before.stumpsHit) {
        cues.push_back({kStumpsHitClip, 1.0f});
        cues.push_back({kWicketRoarClip, 0.8f});
    }
    if (now.appeal && !before.appeal) cues.push_back({kAppealClip, 0.9f});
    if (now.boundary && !before.boundary) cues.push_back({kBoundaryCheerClip, 0.9f});
    // The counter marks the step, because lastWasWicket stays true until the next report: wickets
    // off two balls running still give two calls.
    if (now.reports > before.reports && now.lastWasWicket) {
        // The umpire gives it; the crowd roars unless the broken stumps already set it off.
        cues.push_back({kUmpireOutClip, 1.0f});
        if (!now.stumpsHit && !before.stumpsHit) cues.push_back({kWicketRoarClip, 0.8f});
    }
    // The ball is coming: a tick as the delivery starts, before the run-up.
    if (now.deliveries > before.deliveries && now.computerBowls) cues.push_back({kReadyTickClip, 0.6f});
    return cues;
}

float AmbientLevel() {
    return CONTROLLER::ambientVal != 0 ? std::clamp(CONTROLLER::sfxVolume, 0.0f, 1.0f) : 0.0f;
}

void GroundSound::Start() {
    FollowAmbientSetting();
}

void GroundSound::FollowAmbientSetting() {
    const float level = AmbientLevel();
    // murmurLevel_ starts at -1, outside the 0 to 1 that AmbientLevel returns, so the first call
    // gets past this test even when the sound is off.
    if (level == murmurLevel_) return;
    murmurLevel_ = level;
    // A looping voice keeps the volume it started with: a new level starts the loop again.
    if (murmur_) platform::Audio().Stop(murmur_);
    murmur_ = 0;
    if (level <= 0.0f) return;
    murmur_ = platform::Audio().PlayClip(kCrowdMurmurClip, kMurmurVolume * level, true);
    played_.push_back(kCrowdMurmurClip);
}

void GroundSound::Attach() {
    GroundController* ground = GroundController::instance();
    // Tried again every frame until the controller exists, then hooked once; a second hook would
    // count each report twice.
    if (!ground || attached_) return;
    attached_ = true;
    // Whoever listened before (the command line, a test) keeps hearing every report.
    auto before = ground->onDeliveryReported;
    // The callback holds the shared block and not `this`, so it can still write after this
    // component is gone.
    auto heard = heard_;
    ground->onDeliveryReported = [heard, before](const DeliveryRecord& record) {
        if (before) before(record);
        ++heard->reports;
        heard->wicket = record.report.isWicket != 0;
        heard->boundary = record.report.isBoundary;
    };
}

void GroundSound::LateUpdate() {
    Attach();
    FollowAmbientSetting();
    const GroundController* ground = GroundController::instance();
    if (!ground) return;
    SoundMoment now;
    now.batHit = ground->ballHitTheBall;
    now.stumpsHit = ground->ballStatus == "bowled";
    now.appeal = ground->lbwAppeal;
    now.boundary = ground->ballOnboundaryLine;
    now.reports = heard_->reports;
    now.lastWasWicket = heard_->wicket;
    now.lastWasBoundary = heard_->boundary;
    now.deliveries = ground->deliveriesAsked;
    now.computerBowls = ground->bowlingBy == "computer" && !ground->replayMode;
    const float level = AmbientLevel();
    for (const Cue& cue : CuesBetween(last_, now)) {
        // A muted cue is dropped, not kept: last_ moves on below, so turning the sound up later
        // does not play old moments.
        if (level <= 0.0f) continue;
        platform::Audio().PlayClip(cue.clip, cue.volume * level);
        played_.push_back(cue.clip);
    }
    last_ = now;
}

void GroundSound::OnDestroy() {
    if (murmur_) platform::Audio().Stop(murmur_);
    murmur_ = 0;
}

} // namespace cricket
