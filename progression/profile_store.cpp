/*
 * Gives the rest of the game its plain and protected preference stores through free functions
 * backed by one process-wide state. A `ProfileStores` object installs itself there when made and
 * hands the place back when destroyed; with none installed, a pair of memory stores stands in.
 * Commits go to both stores, at once or, while transactions are open, when the outermost one ends.
 * If an observer is set when a store is taken, that store is wrapped so that key use is reported.
 * The remaining functions read ints with checks, report why saving is blocked and move the
 * profile's files aside for a new start.
 */
#include "progression/profile_store.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_catalogue.h"
#include "progression/profile_hooks.h"

#include <climits>
#include <cmath>
#include <vector>
#include <ctime>

namespace cricket {
namespace {

constexpr std::string_view kTag = "profile";

// `installed` and `observer` are borrowed pointers, so their owners must clear or outlive them;
// the two fallback stores are owned here. `wantedDurability` rests at Flush between transactions.
struct StoreState {
    ProfileStores* installed = nullptr;
    std::unique_ptr<platform::PrefStore> fallbackPlain;
    std::unique_ptr<platform::PrefStore> fallbackProt;
    int transactionDepth = 0;
    platform::Durability wantedDurability = platform::Durability::Flush;
    ProfileHooks hooks;
    ProfileStoreObserver* observer = nullptr;
    std::function<void()> reopen;
};

// The state is built on the first call, so code that runs during static initialisation can use it
// too.
StoreState& State() {
    static StoreState state;
    return state;
}

// A store that passes everything on to the one it wraps and tells the observer of each key on the way. It
// reaches the wrapped store through its public calls only, so it wraps file and memory stores alike.
class ObservedStore final : public platform::PrefStore {
public:
    ObservedStore(std::unique_ptr<platform::PrefStore> inner, ProfileStoreKind kind)
        : inner_(std::move(inner)), kind_(kind) {}

    bool HasKey(std::string_view key) const override {
        Tell(key, ProfileKeyUse::Looked);
        return inner_->HasKey(key);
    }
    void DeleteKey(std::string_view key) override {
        Tell(key, ProfileKeyUse::Deleted);
        inner_->DeleteKey(key);
    }
    void DeleteAll() override { inner_->DeleteAll(); }
    bool Save() override { return inner_->Save(); }
    bool Sync() override { return inner_->Sync(); }
    bool IsDirty() const override { return inner_->IsDirty(); }

protected:
    // The value is copied out of the wrapped store; the pointer holds until the next lookup, which is as long
    // as the getters of PrefStore use it.
    const Value* Find(std::string_view key) const override {
        Tell(key, ProfileKeyUse::Read);
        if (!inner_->HasKey(key)) return nullptr;
        // The stored type is found by probing with defaults, since a getter returns its default
        // for another type. A stored 7 differs from INT_MIN and is taken at once. A stored INT_MIN
        // reads INT_MIN under both defaults, so it is an int too. A text gives INT_MIN and then
        // INT_MAX, and goes on to the float probe.
        const int i = inner_->GetInt(key, INT_MIN);
        if (i != INT_MIN || inner_->GetInt(key, INT_MAX) == INT_MIN) {
            found_ = i;
        } else if (const float f = inner_->GetFloat(key, NAN); !std::isnan(f)) {
            // A store never holds a float that is not finite, so NaN can only be the default.
            found_ = f;
        } else {
            found_ = inner_->GetString(key);
        }
        return &found_;
    }
    void Put(std::string_view key, Value value) override {
        Tell(key, ProfileKeyUse::Set);
        // The setter is chosen by the type the value holds, so the wrapped store records an int as
        // an int and a later typed read still finds it.
        if (const int* i = std::get_if<int>(&value))
            inner_->SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            inner_->SetFloat(key, *f);
        else
            inner_->SetString(key, std::get<std::string>(value));
    }

private:
    // The observer is looked up at each call, not kept in the wrapper, so setting nullptr silences
    // stores that are already wrapped.
    void Tell(std::string_view key, ProfileKeyUse use) const {
        if (ProfileStoreObserver* observer = State().observer) observer->KeyUsed(kind_, key, use);
    }

    std::unique_ptr<platform::PrefStore> inner_;
    ProfileStoreKind kind_;
    mutable Value found_;
};

std::unique_ptr<platform::PrefStore> ObservedIfWatched(std::unique_ptr<platform::PrefStore> store,
                                                       ProfileStoreKind kind) {
    if (!State().observer) return store;
    return std::make_unique<ObservedStore>(std::move(store), kind);
}

void MakeFallbacks() {
    StoreState& state = State();
    // Both fallbacks are made in the same call, so testing one is enough. They stay for the rest
    // of the run, which also keeps the warning to a single log line.
    if (state.fallbackPlain) return;
    platform::LogWarning(kTag, "no profile stores are open; the profile is kept in memory only");
    state.fallbackPlain =
        ObservedIfWatched(std::make_unique<platform::MemoryPrefStore>(), ProfileStoreKind::Plain);
    state.fallbackProt =
        ObservedIfWatched(std::make_unique<platform::MemoryPrefStore>(), ProfileStoreKind::Protected);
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
    // Both results are taken before they are combined: a failed protected write does not stop the
    // plain one from being tried.
    const bool plain = WriteStore(PlainPrefs(), durability, "plain");
    return prot && plain;
}

} // namespace

// The reference belongs to whichever stores are installed now. Fetch it again after a
// `ProfileStores` is made or destroyed.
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
    // Null arguments are replaced before wrapping, so `plain()` and `prot()` have a store to
    // dereference.
    if (!plain_) plain_ = std::make_unique<platform::MemoryPrefStore>();
    if (!prot_) prot_ = std::make_unique<platform::MemoryPrefStore>();
    plain_ = ObservedIfWatched(std::move(plain_), ProfileStoreKind::Plain);
    prot_ = ObservedIfWatched(std::move(prot_), ProfileStoreKind::Protected);
    // Installed objects form a chain: with A in place, making B stores A in `previous_`, and
    // destroying B puts A back. The link is a raw pointer, so destroy them in reverse order of
    // making.
    previous_ = State().installed;
    State().installed = this;
}

ProfileStores::~ProfileStores() {
    // The engine may have gone first, so its pointer is compared with the current one before use.
    // Unwatching happens here because the stores are freed right after this body.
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
        // Sync is remembered, but a Flush request never lowers it, so the strongest request made
        // inside the transaction decides the final write.
        if (durability == platform::Durability::Sync) state.wantedDurability = durability;
        return true;
    }
    return WriteBoth(durability);
}

ProfileTransaction::ProfileTransaction() {
    ++State().transactionDepth;
}

// Leaving the scope by an early return or an exception still commits; there is no rollback. The
// result is lost here, so call `Commit` where failure matters.
ProfileTransaction::~ProfileTransaction() {
    if (open_) Commit();
}

bool ProfileTransaction::Commit(platform::Durability durability) {
    // `open_` lets each transaction lower the depth just once, even when the destructor follows an
    // explicit `Commit`.
    if (!open_) return true;
    open_ = false;
    StoreState& state = State();
    if (durability == platform::Durability::Sync) state.wantedDurability = durability;
    // With two open, an inner `Commit(Sync)` takes the depth from 2 to 1 and returns true without
    // writing; the outer end reaches 0 and writes both stores with Sync.
    if (--state.transactionDepth > 0) return true;
    const platform::Durability wanted = state.wantedDurability;
    // Reset before writing, so the next transaction starts from Flush whatever the outcome of this
    // write.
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

// Bounds are inclusive and a bad value is replaced, not clamped: with 0 to 9 and default 4, a
// stored 12 gives 4. The store is left as it is, and `def` itself is not checked against the
// range.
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

void SetProfileStoreObserver(ProfileStoreObserver* observer) {
    State().observer = observer;
}

ProfileTrouble CurrentProfileTrouble() {
    // The cast gives null for a memory store, which therefore reports no trouble.
    const auto* plain = dynamic_cast<const platform::FilePrefStore*>(&PlainPrefs());
    const auto* prot = dynamic_cast<const platform::FilePrefStore*>(&ProtectedPrefs());
    // Tested first, so read-only wins when the protected store is unusable as well.
    if ((plain && plain->readOnly()) || (prot && prot->readOnly())) return ProfileTrouble::ReadOnly;
    if (prot && prot->loadOutcome() == platform::PrefLoadOutcome::Unusable) return ProfileTrouble::Closed;
    return ProfileTrouble::None;
}

void SetProfileReopener(std::function<void()> reopen) {
    State().reopen = std::move(reopen);
}

std::string StartProfileAfresh() {
    namespace fs = std::filesystem;
    const fs::path folder = platform::DataFolder();
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string kept = std::string("profile-kept-") + stamp;
    std::error_code ec;
    // Paths are gathered before anything moves, because renaming entries while iterating over
    // their folder may or may not affect the iteration.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // `rfind` from position 0 is a prefix test, so files named after a store with something
        // appended are taken too.
        const bool ours = name.rfind(platform::PrefStoreOptions::kPlainFile, 0) == 0 ||
                          name.rfind(platform::PrefStoreOptions::kProtectedFile, 0) == 0 ||
                          name.rfind(platform::PrefStoreOptions::kKeyFile, 0) == 0;
        if (ours && entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    fs::create_directories(folder / kept, ec);
    if (ec) {
        platform::LogError(kTag, "cannot make ", (folder / kept).string(), ": ", ec.message());
        return {};
    }
    for (const fs::path& file : files) {
        fs::rename(file, folder / kept / file.filename(), ec);
        if (ec) {
            // Logged before the moves back, which overwrite `ec`.
            platform::LogError(kTag, "cannot move ", file.string(), ": ", ec.message());
            // Whatever moved goes back, so the profile is never left split between two folders.
            for (const auto& entry : fs::directory_iterator(folder / kept, ec))
                fs::rename(entry.path(), folder / entry.path().filename(), ec);
            return {};
        }
    }
    platform::LogInfo(kTag, "the old profile's files were moved to ", (folder / kept).string(),
                      "; a new profile starts");
    // Runs after the files have moved, so that opening does not find the old ones; the failure
    // paths return before it.
    if (State().reopen) State().reopen();
    return kept;
}

} // namespace cricket
