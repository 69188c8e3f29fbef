#pragma once

#include "platform/files.h"

#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <string_view>

namespace platform {
class Engine;
class PrefStore;
} // namespace platform

// The two stores of the player's profile. Every page reads and writes its own keys through PlainPrefs() and
// ProtectedPrefs(); the wallet and settings go through SavePlayerPrefs.
//
// Writing: a change is made in memory and then committed, which replaces the store's file whole (temporary
// file and rename; the engine syncs it to disk at pause and quit). An operation that sets several keys sets
// them all and commits once, so that a kill at any moment leaves the file wholly before or wholly after it.
namespace cricket {

enum class ProfileStoreKind;

platform::PrefStore& PlainPrefs();
platform::PrefStore& ProtectedPrefs();
platform::PrefStore& PrefsOf(ProfileStoreKind store);

// Owns the two stores and makes them the ones PlainPrefs() and ProtectedPrefs() return while it lives (the
// one made before comes back when it goes). With none, both are in-memory stores, with a log warning.
class ProfileStores {
public:
    ProfileStores(std::unique_ptr<platform::PrefStore> plain, std::unique_ptr<platform::PrefStore> prot);
    ~ProfileStores();
    ProfileStores(const ProfileStores&) = delete;
    ProfileStores& operator=(const ProfileStores&) = delete;

    // The plain and the protected file stores of the data folder; read-only ones (they never write) when
    // another copy of the game holds the folder.
    static std::unique_ptr<ProfileStores> OpenFiles(bool readOnly = false);
    // Two stores in memory only (tests and tools).
    static std::unique_ptr<ProfileStores> InMemory();

    // The engine saves the stores after every frame they changed in and syncs them at pause and quit.
    void WatchWith(platform::Engine& engine);

    platform::PrefStore& plain() { return *plain_; }
    platform::PrefStore& prot() { return *prot_; }

private:
    std::unique_ptr<platform::PrefStore> plain_;
    std::unique_ptr<platform::PrefStore> prot_;
    ProfileStores* previous_ = nullptr;
    platform::Engine* engine_ = nullptr;
};

// What keeps the profile from being saved as usual, for the notice the title page shows.
enum class ProfileTrouble {
    None,
    ReadOnly, // another copy of the game holds the data folder: this one saves nothing
    Closed,   // the protected part does not open (its key is lost or not its own); its files are kept
};
ProfileTrouble CurrentProfileTrouble();
// Starting afresh, as the player chose: every file of the profile (the stores, their backups and copies set
// aside, the key) moves into a new folder "profile-kept-<date>-<time>" of the data folder, and the stores are
// opened again by the reopener the game registered (empty in tests and tools). The folder's name, or empty
// when nothing could be moved (with a log line; then nothing was moved).
std::string StartProfileAfresh();
void SetProfileReopener(std::function<void()> reopen);

// Writes whatever changed in either store now. Inside a ProfileTransaction the write waits for the end of
// the outermost transaction and this returns true. False, with a log line, when a store could not be written
// (the engine tries again after the next change).
bool CommitProfile(platform::Durability durability = platform::Durability::Flush);

// Groups the changes of one operation into one commit: operations that commit inside it only mark the
// change, and the outermost transaction commits once when it ends (or at Commit). Runs inside one call on
// the game thread; never keep one open across frames.
class ProfileTransaction {
public:
    ProfileTransaction();
    ~ProfileTransaction();
    ProfileTransaction(const ProfileTransaction&) = delete;
    ProfileTransaction& operator=(const ProfileTransaction&) = delete;

    // Ends the transaction now; the result of the write for the outermost one, true for a nested one.
    bool Commit(platform::Durability durability = platform::Durability::Flush);

private:
    bool open_ = true;
};

// What was done with a key of a profile store.
enum class ProfileKeyUse {
    Looked,  // HasKey
    Read,    // a get
    Set,     // a set
    Deleted, // a delete
};

// Hears of every key looked up, read, set or deleted on the profile's stores: what lets a test hold the
// catalogue to the store each key is really used in, whichever page or match code touches it.
class ProfileStoreObserver {
public:
    virtual ~ProfileStoreObserver() = default;
    virtual void KeyUsed(ProfileStoreKind store, std::string_view key, ProfileKeyUse use) = 0;
};

// While an observer is set, the stores ProfileStores takes from then on (and the in-memory ones used when
// none is open) report every key to it; nullptr stops the reports. Stores taken before are not watched, so
// set it before the game opens its profile. The observer must outlive its use.
void SetProfileStoreObserver(ProfileStoreObserver* observer);

// The stored int of `key`, if the key holds an int.
std::optional<int> StoredInt(const platform::PrefStore& store, std::string_view key);
// The stored int of `key` when it is an int within [min, max]; otherwise `def`, with a log line when a value
// was there but could not be taken.
int CheckedInt(const platform::PrefStore& store, std::string_view key, int def, int min, int max);

} // namespace cricket
