#include "platform/prefs.h"

#include "platform/files.h"
#include "platform/log.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#ifndef __EMSCRIPTEN__
#include <sodium.h>
#else
#include "platform/backend/web/web_prefs.h"
#endif

namespace platform {
namespace {

constexpr size_t kMaxStoreBytes = size_t{16} << 20;

using Json = nlohmann::json;
using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

constexpr std::string_view kTag = "prefs";
// Written into every store and also the highest version ParseValues accepts. A store with a higher
// number is refused whole, and the file store then sets it aside as damaged.
constexpr int kFormatVersion = 1;
// The section names are used for both writing and reading. ParseValues passes over a missing
// section without a log line, so renaming one would silently drop the values already saved under
// the old name.
constexpr std::string_view kIntSection = "int";
constexpr std::string_view kFloatSection = "float";
constexpr std::string_view kStringSection = "string";
// More damaged copies than this of one file means something keeps breaking it; stop keeping them.
constexpr int kMaxSetAside = 1000;

// Appends to the whole name instead of replacing the extension: "a.json" with ".bak" gives
// "a.json.bak", in the same folder, so the renames below stay within one folder.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

std::string NameOf(const std::filesystem::path& path) {
    return path.filename().string();
}

// The text of a store: a version and one object per value type, so that a value keeps its type and a person
// reading the file sees at once what each key holds.
std::string Serialise(const Values& values) {
    // Created as objects up front, so a section without values is written as {} and not as null,
    // which ParseValues would report as not an object.
    Json ints = Json::object();
    // A float widens to double without loss, so the narrowing in FloatFrom gives back the same
    // float.
    Json floats = Json::object();
    Json strings = Json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            ints[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            floats[key] = static_cast<double>(*f);
        else
            strings[key] = std::get<std::string>(value);
    }
    Json doc = Json::object();
    doc["version"] = kFormatVersion;
    doc[std::string(kIntSection)] = std::move(ints);
    doc[std::string(kFloatSection)] = std::move(floats);
    doc[std::string(kStringSection)] = std::move(strings);
    // Text that is not valid UTF-8 is written with replacement characters rather than failing the save.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The unsigned test has to come first, because is_number_integer is also true for unsigned numbers
// and a huge one would wrap when read as int64_t. For example 2147483648 is unsigned and one above
// INT_MAX, so it gives nullopt, as does 3.0, which is not an integer in JSON terms here.
std::optional<int> IntFrom(const Json& item) {
    if (item.is_number_unsigned()) {
        const auto n = item.get<uint64_t>();
        if (n <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(n);
    } else if (item.is_number_integer()) {
        const auto n = item.get<int64_t>();
        if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    }
    return std::nullopt;
}

// Whole numbers are accepted too, so a hand-written 3 reads as 3.0f. The range is checked before
// the cast because converting a double beyond the float range is undefined: 1e39 is rejected, as
// FLT_MAX is about 3.4e38.
std::optional<float> FloatFrom(const Json& item) {
    if (!item.is_number()) return std::nullopt;
    const auto d = item.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(d);
}

// The values of a store's text; nullopt when the text as a whole is not a store of a version this game reads.
// A value of the wrong type is skipped with a log line and the others are kept.
std::optional<Values> ParseValues(std::string_view text, const std::string& fileLabel) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // which the next test catches.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        LogWarning(kTag, fileLabel, " is not a JSON object");
        return std::nullopt;
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        LogWarning(kTag, fileLabel, " has no format version");
        return std::nullopt;
    }
    // An unsigned version too large for int64_t wraps to a negative number and fails the v < 1
    // test, so it is refused like any other unknown version.
    const auto v = version->get<int64_t>();
    if (v < 1 || v > kFormatVersion) {
        LogWarning(kTag, fileLabel, " has format version ", v, "; this game reads up to ", kFormatVersion);
        return std::nullopt;
    }

    Values values;
    // The sections share one map and are read in the order int, float, string. A key present in
    // two of them keeps the first value: "volume" under both int and float stays an int.
    auto readSection = [&](std::string_view section, const char* typeName, auto convert) {
        const auto it = doc.find(std::string(section));
        if (it == doc.end()) return;
        if (!it->is_object()) {
            LogWarning(kTag, fileLabel, ": skipped section '", section, "', which is not an object");
            return;
        }
        for (const auto& [key, item] : it->items()) {
            auto value = convert(item);
            // Empty keys are dropped here because the setters refuse them as well, so no store
            // ends up with a value it could not have been given.
            if (key.empty() || !value) {
                LogWarning(kTag, fileLabel, ": skipped '", key, "', which is not ", typeName);
                continue;
            }
            if (!values.emplace(key, std::move(*value)).second)
                LogWarning(kTag, fileLabel, ": skipped a second value for '", key, "'");
        }
    };
    readSection(kIntSection, "an int", IntFrom);
    readSection(kFloatSection, "a finite float", FloatFrom);
    readSection(kStringSection, "a string", [](const Json& item) -> std::optional<std::string> {
        if (!item.is_string()) return std::nullopt;
        return item.get<std::string>();
    });
    return values;
}

// Flushes a file that is already in place, and its folder, to disk.
bool SyncInPlace(const std::filesystem::path& path) {
    // Read-only is enough, since fsync works on the open file and not on what this descriptor
    // wrote.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    // The rename that put the file in place is recorded in the folder, so the folder needs its own
    // flush. This part is best effort: the result reports the file's flush alone.
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ok;
}

// Passes the bytes through unchanged, so damage to a plain store shows up only when ParseValues
// reads the text.
class PlainCodec final : public FilePrefStore::Codec {
public:
    bool Ready() const override { return true; }
    std::optional<std::string> Encode(std::string_view text) const override { return std::string(text); }
    std::optional<std::string> Decode(std::string_view bytes) const override { return std::string(bytes); }
};

// A file that does not exist is not damaged; one that exists but cannot be read is treated as damaged.
bool Exists(const std::filesystem::path& path) {
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // existing and is not mistaken for a free name.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool SetAsideFile(const std::filesystem::path& file, std::string_view why) {
    for (int n = 1; n <= kMaxSetAside; ++n) {
        const auto aside = WithSuffix(file, ".damaged-" + std::to_string(n));
        if (Exists(aside)) continue;
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        if (ec) {
            LogError(kTag, "cannot set aside ", NameOf(file), ": ", ec.message());
            return false;
        }
        LogWarning(kTag, NameOf(file), " ", why, "; kept as ", NameOf(aside));
        return true;
    }
    LogError(kTag, "too many damaged copies of ", NameOf(file), "; leaving it in place");
    return false;
}

std::string_view OrDefault(const std::string& name, std::string_view def) {
    return name.empty() ? def : std::string_view(name);
}

#ifndef __EMSCRIPTEN__

constexpr std::array<unsigned char, 4> kMagic = {'W', 'C', 'P', 'S'};
constexpr unsigned char kSealVersion = 1;
// Four magic bytes and one version byte, 5 in all. They stay outside the sealed part, so Decode
// compares them itself before it tries the key.
constexpr size_t kHeaderBytes = kMagic.size() + 1;

// sodium_init gives 0 the first time, 1 if already started and a negative value on failure. The
// static keeps the first answer for the whole process, so a failed start is not tried again,
// though each call logs it.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) LogError(kTag, "the cryptography library failed to start");
    return ready;
}

// The per-install key: made once from the system's random source and kept in the data folder, readable by the
// owner only. A key file of the wrong size is set aside and a new key made (what it sealed is lost anyway).
// Whether anything sealed is in the folder: the store's file, its backup or a copy set aside.
bool SealedFilesExist(const std::filesystem::path& folder, std::string_view sealedFile) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(sealedFile, 0) == 0) return true;
    }
    return false;
}

std::optional<StoreKey> KeyFromFile(std::string_view fileName, std::string_view sealedFile, bool readOnly) {
    const auto path = DataFile(fileName);
    if (!path) return std::nullopt;
    const bool present = Exists(*path);
    if (present) {
        const auto bytes = ReadWholeFile(*path, 4096);
        if (bytes && bytes->size() == StoreKey{}.size()) {
            StoreKey key;
            std::copy(bytes->begin(), bytes->end(), key.begin());
            return key;
        }
    }
    // A new key would seal a new, empty profile over the old one, which only the lost key can open: while
    // sealed files are there the store stays closed and every file (the key file too) stays as it is, so
    // that restoring the key brings the profile back.
    if (SealedFilesExist(path->parent_path(), sealedFile)) {
        LogError(kTag, "the key file ", NameOf(*path), present ? " is not a key" : " is missing",
                 " but sealed files of the profile are there; they are kept untouched and the profile is not "
                 "opened (restore the key file to get it back)");
        return std::nullopt;
    }
    if (readOnly) return std::nullopt;
    if (present && !SetAsideFile(*path, "is not a key file")) return std::nullopt;
    StoreKey key;
    randombytes_buf(key.data(), key.size());
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    if (!AtomicWriteFile(*path, bytes, Durability::Sync)) {
        LogError(kTag, "cannot create the key file ", NameOf(*path));
        sodium_memzero(key.data(), key.size());
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::permissions(*path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    LogInfo(kTag, "made a new key file ", NameOf(*path));
    return key;
}

std::optional<StoreKey> ResolveKey(const PrefStoreOptions& options) {
    if (options.key) return options.key;
    const std::string envName(PrefStoreOptions::kKeyEnvironment);
    if (const char* env = std::getenv(envName.c_str()); env && *env) {
        if (auto key = StoreKeyFromHex(env)) return key;
        LogWarning(kTag, envName, " is not 64 hex digits; using the key file");
    }
    return KeyFromFile(options.keyFileName, OrDefault(options.fileName, PrefStoreOptions::kProtectedFile),
                       options.readOnly);
}

// magic, version, nonce, then the secretbox (MAC and ciphertext) of the text.
class SealedCodec final : public FilePrefStore::Codec {
public:
    // The library must be started before ResolveKey, which may draw random bytes. On either
    // failure ready_ stays false, and FilePrefStore::Load then marks the store unusable.
    explicit SealedCodec(const PrefStoreOptions& options) {
        if (!SodiumReady()) return;
        if (auto key = ResolveKey(options)) {
            key_ = *key;
            // Wipes the local copy so that the member, cleared in the destructor, is the one this
            // codec keeps. sodium_memzero is used because a plain memset before the end of a
            // lifetime may be optimised away.
            sodium_memzero(key->data(), key->size());
            ready_ = true;
        }
    }
    ~SealedCodec() override { sodium_memzero(key_.data(), key_.size()); }
    SealedCodec(const SealedCodec&) = delete;
    SealedCodec& operator=(const SealedCodec&) = delete;

    bool Ready() const override { return ready_; }
    bool Sealed() const override { return true; }

    // The result is 5 header bytes, a 24-byte nonce, a 16-byte MAC and as many bytes as the text
    // has: 100 bytes of text give 145.
    std::optional<std::string> Encode(std::string_view text) const override {
        if (!ready_) return std::nullopt;
        std::string out(kHeaderBytes + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + text.size(),
                        '\0');
        auto* bytes = reinterpret_cast<unsigned char*>(out.data());
        std::copy(kMagic.begin(), kMagic.end(), bytes);
        bytes[kMagic.size()] = kSealVersion;
        unsigned char* nonce = bytes + kHeaderBytes;
        // The nonce must be new for each encoding, as secretbox loses its secrecy when one repeats
        // under the same key. It also means that saving the same text twice gives different bytes.
        randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
        if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                                  reinterpret_cast<const unsigned char*>(text.data()), text.size(), nonce,
                                  key_.data()) != 0)
            return std::nullopt;
        return out;
    }

    std::optional<std::string> Decode(std::string_view file) const override {
        if (!ready_) return std::nullopt;
        const size_t overhead = kHeaderBytes + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
        // The smallest valid file is 5 + 24 + 16 = 45 bytes, the sealing of an empty text. This
        // test must precede the subtractions below, which would wrap around in size_t for a
        // shorter file.
        if (file.size() < overhead) return std::nullopt;
        const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
        if (!std::equal(kMagic.begin(), kMagic.end(), bytes) || bytes[kMagic.size()] != kSealVersion)
            return std::nullopt;
        const unsigned char* nonce = bytes + kHeaderBytes;
        const unsigned char* sealed = nonce + crypto_secretbox_NONCEBYTES;
        const size_t sealedSize = file.size() - kHeaderBytes - crypto_secretbox_NONCEBYTES;
        // For a file of 145 bytes sealedSize is 116, which leaves 100 for the text.
        std::string text(sealedSize - crypto_secretbox_MACBYTES, '\0');
        // The MAC is verified before anything is decrypted, so altered bytes and a wrong key both
        // fail here and cannot be told apart.
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), sealed, sealedSize,
                                       nonce, key_.data()) != 0)
            return std::nullopt;
        return text;
    }

private:
    // Meaningful only while ready_ is true; Encode and Decode test the flag before they use it.
    StoreKey key_{};
    bool ready_ = false;
};

#else

// The web build keeps its stores in the browser's storage; this file store is not used there.
class SealedCodec final : public FilePrefStore::Codec {
public:
    explicit SealedCodec(const PrefStoreOptions&) {
        LogError(kTag, "the protected file store is not available in this build");
    }
    // Never ready, so a FilePrefStore built on this codec loads as unusable and holds its values
    // in memory.
    bool Ready() const override { return false; }
    std::optional<std::string> Encode(std::string_view) const override { return std::nullopt; }
    std::optional<std::string> Decode(std::string_view) const override { return std::nullopt; }
};

#endif


} // namespace

// ---- PrefStore
// ------------------------------------------------------------------------------------------------

int PrefStore::GetInt(std::string_view key, int def) const {
    // Types are not converted: a key holding an int gives the default when asked for as a float,
    // just as a missing key does. The three getters share this rule.
    const Value* value = Find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const Value* value = Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    const Value* value = Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(def);
}

void PrefStore::SetInt(std::string_view key, int value) {
    if (key.empty()) {
        LogWarning(kTag, "refused a value with an empty key");
        return;
    }
    Put(key, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    // NaN never equals itself, so setting it again would count as a change each time, and JSON has
    // no way to write it or infinity.
    if (key.empty() || !std::isfinite(value)) {
        LogWarning(kTag, "refused ", key.empty() ? "a value with an empty key" : "a non-finite value for ",
                   key);
        return;
    }
    Put(key, value);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    if (key.empty()) {
        LogWarning(kTag, "refused a value with an empty key");
        return;
    }
    // Copied into a string, so the caller's buffer may go away after the call.
    Put(key, std::string(value));
}

// ---- MemoryPrefStore
// ------------------------------------------------------------------------------------------

const PrefStore::Value* MemoryPrefStore::Find(std::string_view key) const {
    // The pointer leads into the map; it holds until the key is erased or the map is cleared.
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Values of different types never compare equal, so setting float 1 over int 1 replaces the value
// and its type and counts as a change.
void MemoryPrefStore::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Games set the same value every frame; only a real change costs a write.
        if (it->second == value) return;
        it->second = std::move(value);
    }
    Changed();
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Deleting a key that is not there leaves the store clean, so it causes no write.
void MemoryPrefStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void MemoryPrefStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    Changed();
}

bool MemoryPrefStore::Save() {
    dirty_ = false;
    return true;
}

bool MemoryPrefStore::Sync() {
    return Save();
}

// Save clears the flag but not the counter, so the counter can still tell whether the contents
// changed since some earlier moment.
void MemoryPrefStore::Changed() {
    dirty_ = true;
    ++changes_;
}

// ---- FilePrefStore
// --------------------------------------------------------------------------------------------

FilePrefStore::FilePrefStore(const PrefStoreOptions& options)
    : FilePrefStore(OrDefault(options.fileName, PrefStoreOptions::kPlainFile), std::make_unique<PlainCodec>(),
                    options.readOnly) {}

FilePrefStore::FilePrefStore(std::string_view fileName, std::unique_ptr<Codec> codec, bool readOnly)
    : codec_(std::move(codec)), readOnly_(readOnly) {
    if (auto path = DataFile(fileName)) path_ = std::move(*path);
    Load();
}

// Nothing is saved on destruction; changes made since the last Save or Sync are not written.
FilePrefStore::~FilePrefStore() = default;

void FilePrefStore::Load() {
    if (path_.empty() || !codec_ || !codec_->Ready()) {
        LogError(kTag, "the store '", path_.empty() ? std::string("?") : NameOf(path_),
                 "' cannot be opened; its values are kept in memory only");
        outcome_ = PrefLoadOutcome::Unusable;
        blocked_ = true;
        return;
    }

    auto read = [this](const std::filesystem::path& file) -> std::optional<Values> {
        // A store is a few kilobytes (a match save some ten); one far larger is not one of ours.
        const auto bytes = ReadWholeFile(file, kMaxStoreBytes);
        if (!bytes) {
            LogWarning(kTag, "cannot read ", NameOf(file));
            return std::nullopt;
        }
        const auto text = codec_->Decode(*bytes);
        if (!text) {
            LogWarning(kTag, NameOf(file),
                       " failed its check: damaged, changed by hand or sealed with another key");
            return std::nullopt;
        }
        return ParseValues(*text, NameOf(file));
    };

    // A damaged file that cannot be moved aside must not be overwritten by the next save either; a read-only
    // copy leaves every file for the copy that writes.
    const auto setAside = [this](const std::filesystem::path& file) {
        if (readOnly_ || !SetAsideFile(file, "is damaged")) blocked_ = true;
    };
    const auto backup = WithSuffix(path_, ".bak");
    bool currentBad = false;
    if (Exists(path_)) {
        if (auto values = read(path_)) {
            ReplaceValues(std::move(*values));
            outcome_ = PrefLoadOutcome::Loaded;
            return;
        }
        currentBad = true;
    }
    if (Exists(backup)) {
        if (auto values = read(backup)) {
            if (currentBad) setAside(path_);
            LogWarning(kTag, "read ", NameOf(backup), " in place of ",
                       currentBad ? "the damaged " : "the missing ", NameOf(path_));
            ReplaceValues(std::move(*values));
            outcome_ = PrefLoadOutcome::FromBackup;
            // Puts the current file back at the next save.
            SetDirty(true);
            return;
        }
        if (codec_->Sealed()) {
            // Neither sealed copy opens: far more likely a key that is not theirs than two damaged files. Both
            // are kept as they are, and nothing is written over them, so the right key still opens them.
            LogError(kTag, "no copy of ", NameOf(path_), " opens with this key; the files are kept untouched and "
                     "the store is not opened (restore its key file to get the profile back)");
            outcome_ = PrefLoadOutcome::Unusable;
            blocked_ = true;
            return;
        }
        setAside(backup);
        if (currentBad) setAside(path_);
        outcome_ = PrefLoadOutcome::Defaults;
        return;
    }
    if (currentBad && codec_->Sealed()) {
        LogError(kTag, NameOf(path_), " does not open with this key and has no backup; it is kept untouched and "
                 "the store is not opened (restore its key file to get the profile back)");
        outcome_ = PrefLoadOutcome::Unusable;
        blocked_ = true;
        return;
    }
    if (currentBad) setAside(path_);
    outcome_ = currentBad ? PrefLoadOutcome::Defaults : PrefLoadOutcome::NoFile;
}

bool FilePrefStore::Write(bool sync) {
    if (readOnly_) {
        if (!readOnlyReported_)
            LogWarning(kTag, NameOf(path_), " is open read-only (another copy of the game holds the data "
                       "folder); changes are kept in memory only");
        readOnlyReported_ = true;
        failedAtChange_ = changeCount();
        return false;
    }
    if (blocked_) return false;
    const uint64_t change = changeCount();
    const auto bytes = codec_->Encode(Serialise(values()));
    if (!bytes) {
        LogError(kTag, "cannot encode ", NameOf(path_));
        failedAtChange_ = change;
        return false;
    }
    // The current file stays in place until the new one replaces it, and the previous good copy is kept
    // as the backup: a crash at any step leaves a complete current file.
    if (!AtomicWriteFile(path_, *bytes, sync ? Durability::Sync : Durability::Flush, WithSuffix(path_, ".bak"))) {
        failedAtChange_ = change;
        return false;
    }
    SetDirty(false);
    unsynced_ = !sync;
    failedAtChange_.reset();
    return true;
}

bool FilePrefStore::Save() {
    // True here means there is nothing new to write, not that the last write was synced; Sync
    // answers that.
    if (!IsDirty()) return true;
    // A write that failed is not retried every frame for the same content; a change or a Sync retries it.
    if (failedAtChange_ && *failedAtChange_ == changeCount()) return false;
    return Write(false);
}

// Dirty contents need a full write; clean ones that were saved without syncing just need the
// existing file flushed. If that flush fails, the file is written anew, which also turns the
// present file into the backup.
bool FilePrefStore::Sync() {
    if (IsDirty()) return Write(true);
    if (!unsynced_) return true;
    if (!SyncInPlace(path_)) return Write(true);
    unsynced_ = false;
    return true;
}

// ---- ProtectedPrefStore
// ---------------------------------------------------------------------------------------

ProtectedPrefStore::ProtectedPrefStore(const PrefStoreOptions& options)
    : FilePrefStore(OrDefault(options.fileName, PrefStoreOptions::kProtectedFile),
                    std::make_unique<SealedCodec>(options), options.readOnly) {}

// ---- Factories
// ------------------------------------------------------------------------------------------------

#ifdef __EMSCRIPTEN__
// The browser's stores keep the same text as the files, each in one localStorage item.
std::string StoreTextOf(const StoreValues& values) {
    return Serialise(values);
}

// The parser sits in the unnamed namespace and cannot be called from other files; this passes on
// its result, with nullopt for text that is not a store.
std::optional<StoreValues> StoreValuesOf(std::string_view text, const std::string& label) {
    return ParseValues(text, label);
}
#endif

std::unique_ptr<PrefStore> OpenPlainStore(const PrefStoreOptions& options) {
#ifdef __EMSCRIPTEN__
    return OpenWebPlainStore(options);
#else
    // The file is read in the constructor, before this returns. The pointer is not null even when
    // the store cannot be opened; it then works in memory and refuses to save.
    return std::make_unique<FilePrefStore>(options);
#endif
}

std::unique_ptr<PrefStore> OpenProtectedStore(const PrefStoreOptions& options) {
#ifdef __EMSCRIPTEN__
    return OpenWebProtectedStore(options);
#else
    return std::make_unique<ProtectedPrefStore>(options);
#endif
}

// Needs exactly two digits per key byte, in upper or lower case, with no prefix or spaces. One bad
// digit rejects the whole text.
std::optional<StoreKey> StoreKeyFromHex(std::string_view hex) {
    StoreKey key{};
    if (hex.size() != key.size() * 2) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < key.size(); ++i) {
        const int high = digit(hex[2 * i]);
        const int low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit of a pair is the high half: "a7" gives 10 * 16 + 7 = 167.
        key[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return key;
}

} // namespace platform
