#pragma once

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_common {

// A headless engine with a fixed frame time and an empty scene named "Test" loaded.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(double frameSeconds = 0.02) {
        auto backend = std::make_unique<platform::HeadlessBackend>(frameSeconds);
        backendPtr = backend.get();
        engine = std::make_unique<platform::Engine>(std::move(backend));
        engine->scenes().RegisterScene("Test", [](platform::Scene&) {});
        engine->scenes().LoadScene("Test");
    }

    platform::Scene& scene() { return *engine->scenes().Active(); }

    // Declared before the engine so that it outlives it: components may write to it from OnDestroy when the
    // engine unloads the scene.
    std::vector<std::string> journal;
    platform::HeadlessBackend* backendPtr = nullptr;
    std::unique_ptr<platform::Engine> engine;
};

} // namespace testing_common
