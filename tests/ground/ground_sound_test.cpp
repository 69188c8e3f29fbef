/*
 * Drives one sound component through a table of ambient switch and volume settings and counts, on
 * the silent audio backend, when its murmur loop is asked to start. The settings are CONTROLLER
 * statics; each row writes them, runs two frames and compares the play requests made meanwhile.
 */
#include "core/controller/controller.h"
#include "ground/ground_sound.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "tests/common/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;

class GroundSoundSettingsTest : public testing_common::EngineTest {
protected:
    // The settings are statics that outlive the test, so they are put back for the tests that
    // follow.
    void TearDown() override { CONTROLLER::ResetToDefaults(); }
    platform::SilentAudio& silent() { return *dynamic_cast<platform::SilentAudio*>(&platform::Audio()); }
};

// The ambient switch and volume reach the crowd's murmur at once, and the effects go quiet with them.
TEST_F(GroundSoundSettingsTest, TheAmbientSettingIsHeardAtOnce) {
    ASSERT_NE(dynamic_cast<platform::SilentAudio*>(&platform::Audio()), nullptr);
    struct Step {
        int ambient;
        float volume;
        bool newMurmur; // the loop starts again
        // Compared only when newMurmur is set; the zeros in the other rows are not looked at.
        float murmurVolume;
    };
    const Step steps[] = {
        {1, 1.0f, true, cricket::kMurmurVolume},
        {1, 1.0f, false, 0.0f},
        {1, 0.5f, true, cricket::kMurmurVolume * 0.5f},
        {0, 0.5f, false, 0.0f},
        {0, 1.0f, false, 0.0f},
        {1, 0.0f, false, 0.0f},
        {1, 1.0f, true, cricket::kMurmurVolume},
    };
    CONTROLLER::ambientVal = steps[0].ambient;
    CONTROLLER::sfxVolume = steps[0].volume;
    auto* sound = scene().CreateObject("Sound")->AddComponent<cricket::GroundSound>();
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.ambient) + " at " + std::to_string(step.volume));
        CONTROLLER::ambientVal = step.ambient;
        CONTROLLER::sfxVolume = step.volume;
        const int before = silent().playRequests();
        engine->RunFrames(2);
        EXPECT_EQ(cricket::AmbientLevel(), step.ambient ? step.volume : 0.0f);
        EXPECT_EQ(silent().playRequests() - before, step.newMurmur ? 1 : 0);
        if (step.newMurmur) {
            EXPECT_EQ(silent().lastClip(), cricket::kCrowdMurmurClip);
            EXPECT_FLOAT_EQ(silent().lastVolume(), step.murmurVolume);
        }
    }
    // Rows one, three and seven start the loop; repeated, switched-off and zero-volume rows add
    // nothing to the list.
    EXPECT_EQ(sound->played().size(), 3u);
}

} // namespace
