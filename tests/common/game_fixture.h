#pragma once

#include "app/game_app.h"
#include "core/controller/controller.h"
#include "modes/menu/menu_navigation.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/common/temp_folder.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace testing_common {

// The whole game started headless in a fresh data folder and run to its main menu, driven by taps on
// widget paths as a player's taps would drive it.
class GameTest : public ::testing::Test {
protected:
    // `frameSeconds` is the fixed frame time of the headless backend (0 keeps its default).
    void StartTheGame(double frameSeconds = 0) {
        cricket::CONTROLLER::ResetToDefaults();
        cricket::menu::MenuState::Reset();
        platform::SetDataFolder(data.path());
        auto headless = frameSeconds > 0 ? std::make_unique<platform::HeadlessBackend>(frameSeconds)
                                         : std::make_unique<platform::HeadlessBackend>();
        backend = headless.get();
        engine = cricket::StartGame(std::move(headless));
        ASSERT_TRUE(cricket::RunUntilMainMenu(*engine));
    }
    void SetUp() override { StartTheGame(); }
    void TearDown() override {
        engine.reset();
        platform::SetDataFolder({});
        cricket::CONTROLLER::ResetToDefaults();
        cricket::menu::MenuState::Reset();
    }

    platform::Ui& ui() { return engine->ui(); }
    bool Showing(const std::string& path) {
        auto* widget = ui().Find(path);
        return widget && widget->ActiveInHierarchy();
    }
    std::string TextAt(const std::string& path) {
        auto* text = ui().Find<platform::Text>(path);
        return text ? text->GetText() : "<missing " + path + ">";
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(ui().Tap(path)) << path;
        engine->Frame();
    }
    void Back() {
        engine->input().InjectBack();
        engine->RunFrames(2);
    }
    // Runs frames until `done` holds; false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->Frame();
        }
        return done();
    }

    TempFolder data;
    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Engine> engine;
};

} // namespace testing_common
