#pragma once

namespace platform {

// The running engine's instance of a service (scene manager, physics world, tweens, ...). The engine sets
// its own when it starts and clears it when it stops; outside an engine (a test of one module) a
// process-wide instance made on first use stands in.
template <typename T>
class CurrentInstance {
public:
    static T& Get() {
        T*& current = Slot();
        if (!current) {
            static T fallback;
            current = &fallback;
        }
        return *current;
    }
    static void Set(T* instance) { Slot() = instance; }
    // Called by an instance that goes away, so no one is handed a freed one.
    static void Forget(const T* instance) {
        if (Slot() == instance) Slot() = nullptr;
    }

private:
    static T*& Slot() {
        static T* current = nullptr;
        return current;
    }
};

} // namespace platform
