#include "progression/profile_store.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_catalogue.h"
#include "progression/profile_hooks.h"

#include <climits>

namespace cricket {
namespace {

constexpr std::string_view kTag = "profile";

struct StoreState {
    ProfileStores* installed = nullptr;
    std::unique_ptr<platform::PrefStore> fallbackPlain;
    std::unique_ptr<platform::PrefStore> fallbackProt;
    int transactionDepth = 0;
    platform::Durability wantedDurability = platform::Durability::Flush;
    ProfileHooks hooks;
};

StoreState& State() {
    static StoreState state;
    return state;
}

void MakeFallbacks() {
    StoreState& state = State();
    if (state.fallbackPlain) return;
    platform::LogWarning(kTag, "no profile stores are open; the profile is kept in memory only");
    state.fallbackPlain = std::make_unique<platform::MemoryPrefStore>();
    state.fallbackProt = std::make_unique<platform::MemoryPrefStore>();
}

bool WriteStore(platform::PrefStore& store, platform::Durability durability, std::string_view which) {
    const bool ok = durability == platform::Durability::Sync ? store.Sync() : store.Save();
    if (!ok)
        platform::LogError(kTag, "the ", which, " store could not be written; the change waits in memory");
    return ok;
}

bool WriteBoth(platform::Durability durability) {
    // Protected first: it holds the wallet, and a sign-out's plain half is only written after it.
    const bool prot = WriteStore(ProtectedPrefs(), durability, "protected");
    const bool plain = WriteStore(PlainPrefs(), durability, "plain");
    return prot && plain;
}

} // namespace

platform::PrefStore& PlainPrefs() {
    StoreState& state = State();
    if (state.installed) return state.installed->plain();
    MakeFallbacks();
    return *state.fallbackPlain;
}

platform::PrefStore& ProtectedPrefs() {
    StoreState& state = State();
    if (state.installed) return state.installed->prot();
    MakeFallbacks();
    return *state.fallbackProt;
}

platform::PrefStore& PrefsOf(ProfileStoreKind store) {
    return store == ProfileStoreKind::Plain ? PlainPrefs() : ProtectedPrefs();
}

ProfileStores::ProfileStores(std::unique_ptr<platform::PrefStore> plain,
                             std::unique_ptr<platform::PrefStore> prot)
    : plain_(std::move(plain)), prot_(std::move(prot)) {
    if (!plain_) plain_ = std::make_unique<platform::MemoryPrefStore>();
    if (!prot_) prot_ = std::make_unique<platform::MemoryPrefStore>();
    previous_ = State().installed;
    State().installed = this;
}

ProfileStores::~ProfileStores() {
    if (engine_ && platform::Engine::Current() == engine_) {
        engine_->UnwatchStore(plain_.get());
        engine_->UnwatchStore(prot_.get());
    }
    StoreState& state = State();
    if (state.installed == this) state.installed = previous_;
}

std::unique_ptr<ProfileStores> ProfileStores::OpenFiles(bool readOnly) {
    platform::PrefStoreOptions options;
    options.readOnly = readOnly;
    return std::make_unique<ProfileStores>(platform::OpenPlainStore(options), platform::OpenProtectedStore(options));
}

std::unique_ptr<ProfileStores> ProfileStores::InMemory() {
    return std::make_unique<ProfileStores>(std::make_unique<platform::MemoryPrefStore>(),
                                           std::make_unique<platform::MemoryPrefStore>());
}

void ProfileStores::WatchWith(platform::Engine& engine) {
    engine_ = &engine;
    engine.WatchStore(plain_.get());
    engine.WatchStore(prot_.get());
}

bool CommitProfile(platform::Durability durability) {
    StoreState& state = State();
    if (state.transactionDepth > 0) {
        if (durability == platform::Durability::Sync) state.wantedDurability = durability;
        return true;
    }
    return WriteBoth(durability);
}

ProfileTransaction::ProfileTransaction() {
    ++State().transactionDepth;
}

ProfileTransaction::~ProfileTransaction() {
    if (open_) Commit();
}

bool ProfileTransaction::Commit(platform::Durability durability) {
    if (!open_) return true;
    open_ = false;
    StoreState& state = State();
    if (durability == platform::Durability::Sync) state.wantedDurability = durability;
    if (--state.transactionDepth > 0) return true;
    const platform::Durability wanted = state.wantedDurability;
    state.wantedDurability = platform::Durability::Flush;
    return WriteBoth(wanted);
}

std::optional<int> StoredInt(const platform::PrefStore& store, std::string_view key) {
    // A value of another type reads as the default whatever it is; an int reads the same for both.
    const int a = store.GetInt(key, INT_MIN);
    if (a != INT_MIN) return a;
    if (store.GetInt(key, INT_MAX) == INT_MIN) return a;
    return std::nullopt;
}

int CheckedInt(const platform::PrefStore& store, std::string_view key, int def, int min, int max) {
    if (!store.HasKey(key)) return def;
    const auto value = StoredInt(store, key);
    if (!value) {
        platform::LogWarning(kTag, "'", key, "' is not a whole number; using ", def);
        return def;
    }
    if (*value < min || *value > max) {
        platform::LogWarning(kTag, "'", key, "' is ", *value, ", outside ", min, " to ", max, "; using ",
                             def);
        return def;
    }
    return *value;
}

void SetProfileHooks(ProfileHooks hooks) {
    State().hooks = std::move(hooks);
}

const ProfileHooks& CurrentProfileHooks() {
    return State().hooks;
}

} // namespace cricket
