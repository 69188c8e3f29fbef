#pragma once

#include "platform/prefs.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The preference stores of the web build. Each store is one localStorage item ("willow-cricket/<name>")
// replaced whole on every save, so a save is atomic. The protected store's item is sealed with AES-GCM by the
// browser's WebCrypto under a non-extractable key kept in IndexedDB; the page's prelude (web/stores.js)
// opens the key and unseals the items before the game starts, so loading here is synchronous. Sealing is
// asynchronous: the page writes the sealed items one after the other in the order they were asked, and the
// store counts as dirty until the browser has confirmed the write. A full quota is logged, shown as a toast
// and never counted as saved; a second tab of the game opens every store read-only.
namespace platform {

// The values of a store as its text holds them; the same JSON text as the native store files.
using StoreValues = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;
std::string StoreTextOf(const StoreValues& values);
// nullopt when the text is not a store of a version this game reads; `label` names it in log lines.
std::optional<StoreValues> StoreValuesOf(std::string_view text, const std::string& label);

class WebPrefStore : public MemoryPrefStore {
public:
    enum class Kind { Plain, Protected };

    WebPrefStore(Kind kind, std::string_view name);

    // Plain: writes the item now; false when the browser refused it (quota, read-only tab). Protected: hands
    // the text to the page's writer and returns true; IsDirty() stays true until the browser confirms the
    // write, and a refused write is reported then.
    bool Save() override;
    // Like Save, and also retries a write that failed for the same content.
    bool Sync() override;
    // The values differ from what the browser has confirmed as stored.
    bool IsDirty() const override;

    PrefLoadOutcome loadOutcome() const { return outcome_; }
    // Another tab of the game holds the stores: nothing is written from this one.
    bool readOnly() const { return readOnly_; }
    const std::string& itemName() const { return name_; }

private:
    void Load();
    bool Write(bool retryFailed);
    // Takes the page writer's news: confirmed and refused protected writes.
    void CheckWriter() const;
    void ReportRefused(int code) const;

    Kind kind_;
    std::string name_;
    PrefLoadOutcome outcome_ = PrefLoadOutcome::NoFile;
    bool blocked_ = false;
    bool readOnly_ = false;
    mutable bool blockedReported_ = false;
    // Change counts: the last one the browser confirmed, the last one handed to the writer, the last one
    // that failed (not retried every frame for the same content).
    mutable uint64_t savedChange_ = 0;
    uint64_t queuedChange_ = 0;
    mutable std::optional<uint64_t> failedAtChange_;
    mutable uint64_t lastRefusalSeen_ = 0;
};

std::unique_ptr<PrefStore> OpenWebPlainStore(const PrefStoreOptions& options);
std::unique_ptr<PrefStore> OpenWebProtectedStore(const PrefStoreOptions& options);

} // namespace platform
