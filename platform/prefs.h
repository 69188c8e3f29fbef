#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// Key-value stores of the player's profile. A key holds one typed value (int, float or UTF-8 text); reading
// it as another type gives the caller's default, and setting it with another type replaces it. Stores are
// used from the game thread only.
namespace platform {

class PrefStore {
public:
    virtual ~PrefStore() = default;

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;

    // An empty key, or a float that is not finite (JSON cannot hold it), is refused with a log warning.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes the store now if it changed since the last write, replacing the file atomically (no fsync).
    // The engine calls it at the end of every frame the store changed in.
    virtual bool Save() = 0;
    // Like Save, and also syncs the file to disk; called at pause and quit.
    virtual bool Sync() = 0;
    virtual bool IsDirty() const = 0;

protected:
    using Value = std::variant<int, float, std::string>;
    virtual const Value* Find(std::string_view key) const = 0;
    virtual void Put(std::string_view key, Value value) = 0;
};

// A store that lives in memory only, for tests and tools; Save and Sync just mark it clean.
class MemoryPrefStore : public PrefStore {
public:
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;
    bool Sync() override;
    bool IsDirty() const override { return dirty_; }

    size_t Size() const { return values_.size(); }

protected:
    using Values = std::map<std::string, Value, std::less<>>;

    const Value* Find(std::string_view key) const override;
    void Put(std::string_view key, Value value) override;

    const Values& values() const { return values_; }
    void ReplaceValues(Values values) { values_ = std::move(values); }
    void SetDirty(bool dirty) { dirty_ = dirty; }
    // Counts every change, so a store can tell whether anything changed since a failed write.
    uint64_t changeCount() const { return changes_; }

private:
    void Changed();

    Values values_;
    bool dirty_ = false;
    uint64_t changes_ = 0;
};

using StoreKey = std::array<uint8_t, 32>;

// Where a store lives and how it is opened. The defaults of every store are here.
struct PrefStoreOptions {
    static constexpr std::string_view kPlainFile = "profile.json";
    static constexpr std::string_view kProtectedFile = "profile.protected";
    static constexpr std::string_view kKeyFile = "profile.key";
    static constexpr std::string_view kKeyEnvironment = "CRICKET_PROTECTED_STORE_KEY";

    // A plain name inside the data folder; empty means the default of the kind of store.
    std::string fileName;
    // Protected store only. The key, when given, wins over the CRICKET_PROTECTED_STORE_KEY setting (64 hex
    // digits), which wins over the per-install key file (made on first use, readable by the owner only).
    std::optional<StoreKey> key;
    std::string keyFileName = std::string(kKeyFile);
    // Another copy of the game holds the data folder (DataFolderLock): the store reads its file and keeps
    // changes in memory, but never writes.
    bool readOnly = false;
};

// What a file store found when it opened.
enum class PrefLoadOutcome {
    NoFile,     // nothing saved yet: an empty store
    Loaded,     // the current file
    FromBackup, // the current file was missing or damaged; the last good copy was read
    Defaults,   // the files were damaged and set aside: an empty store
    Unusable,   // no usable file name or key: the store keeps its values in memory only and cannot save
};

// A store kept whole in one file of the data folder. Every write goes to a temporary file of its own and is
// renamed into place once the previous file is also kept as "<name>.bak", so a crash at any point leaves a
// complete current file (and the one before it). A damaged file is renamed aside to "<name>.damaged-<n>" (never overwritten), with a log warning,
// and the backup is read instead.
class FilePrefStore : public MemoryPrefStore {
public:
    // The plain store: readable JSON text.
    explicit FilePrefStore(const PrefStoreOptions& options = {});
    ~FilePrefStore() override;
    FilePrefStore(const FilePrefStore&) = delete;
    FilePrefStore& operator=(const FilePrefStore&) = delete;

    bool Save() override;
    bool Sync() override;

    PrefLoadOutcome loadOutcome() const { return outcome_; }
    bool readOnly() const { return readOnly_; }
    // Empty when the store has no usable file name.
    const std::filesystem::path& path() const { return path_; }

    // How the text of the store is turned into the bytes of the file and back.
    class Codec {
    public:
        virtual ~Codec() = default;
        virtual bool Ready() const = 0;
        virtual std::optional<std::string> Encode(std::string_view text) const = 0;
        // nullopt when the bytes are not a file of this codec or fail its checks.
        virtual std::optional<std::string> Decode(std::string_view bytes) const = 0;
        // A file that fails its checks may be sealed under another key rather than damaged.
        virtual bool Sealed() const { return false; }
    };

protected:
    FilePrefStore(std::string_view fileName, std::unique_ptr<Codec> codec, bool readOnly = false);

private:
    void Load();
    bool Write(bool sync);
    bool SetAside(const std::filesystem::path& file);

    std::unique_ptr<Codec> codec_;
    std::filesystem::path path_;
    PrefLoadOutcome outcome_ = PrefLoadOutcome::NoFile;
    bool blocked_ = false;
    bool readOnly_ = false;
    bool readOnlyReported_ = false;
    bool unsynced_ = false;
    std::optional<uint64_t> failedAtChange_;
};

// The same content, encrypted and authenticated (XSalsa20-Poly1305) so that it can be neither read nor
// changed by hand: a changed byte makes the whole file count as damaged. The file is a 4-byte magic, a
// version byte, a fresh random nonce and the sealed JSON text.
class ProtectedPrefStore : public FilePrefStore {
public:
    explicit ProtectedPrefStore(const PrefStoreOptions& options = {});
};

std::unique_ptr<PrefStore> OpenPlainStore(const PrefStoreOptions& options = {});
std::unique_ptr<PrefStore> OpenProtectedStore(const PrefStoreOptions& options = {});

// A key from 64 hex digits; nullopt for anything else.
std::optional<StoreKey> StoreKeyFromHex(std::string_view hex);

} // namespace platform
