#pragma once

#include "platform/component.h"
#include "platform/scene.h"

namespace platform {

// Base of the scene components that others call (the match model, the ground controller, menu pages):
// `T::instance()` returns the cached instance, or looks up the one T in the loaded scene, caches and returns
// it (nullptr when the scene has none). The cache is cleared when the instance goes with its scene.
template <typename T>
class Singleton : public Component {
public:
    static T* instance() {
        if (!cached_) cached_ = Scenes().FindObjectOfType<T>();
        return cached_;
    }

protected:
    Singleton() = default;
    ~Singleton() override {
        if (cached_ && static_cast<Singleton*>(cached_) == this) cached_ = nullptr;
    }

private:
    static inline T* cached_ = nullptr;
};

} // namespace platform
