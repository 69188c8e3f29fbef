#pragma once

#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "ground/ground_controller.h"
#include "ground/ground_match_runner.h"
#include "ground/ground_scene.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/time.h"
#include "tests/common/engine_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cricket::testing {

// The ground scene in a headless engine, with the controller and a match on the headless stand-ins.
class GroundTest : public testing_common::EngineTest {
protected:
    GroundTest() : EngineTest(0.04) {}
    void TearDown() override { CONTROLLER::ResetToDefaults(); }

    // Builds the scene; `beforeAttach` may change it before the controller binds it.
    void BuildGround(const std::function<void(platform::Scene&)>& beforeAttach = {}, bool withMatch = true) {
        CONTROLLER::ResetToDefaults();
        GroundMatchRunner::LoadPracticeTeams();
        CONTROLLER::Overs[9] = 2;
        CONTROLLER::oversSelectedIndex = 9;
        values = BuildGroundScene(scene());
        if (beforeAttach) beforeAttach(scene());
        match = std::make_unique<HeadlessMatch>();
        match->offerAnswer = HeadlessMatch::OfferAnswer::Decline;
        if (withMatch) {
            const GroundWiring wiring = AttachGroundAndMatch(scene(), values, match->services(), random);
            ground = wiring.ground;
            model = wiring.model;
        } else {
            ground = scene().CreateObject("GroundController")->AddComponent<GroundController>(random);
            ground->SetSceneValues(values);
        }
        ground->onDeliveryReported = [this](const DeliveryRecord& record) { records.push_back(record); };
    }

    // Frames until `done`, pumping the match's waiting steps; false when it did not happen in time.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->Frame();
            if (model) match->Pump(*model);
        }
        return done();
    }

    platform::Random random{11};
    GroundSceneValues values;
    std::unique_ptr<HeadlessMatch> match;
    GroundController* ground = nullptr;
    GameModel* model = nullptr;
    std::vector<DeliveryRecord> records;
};

} // namespace cricket::testing
