/*
 * Keeps a store of preference values in the browser's storage, reached through a JavaScript bridge
 * object on the page, and falls back to memory when that storage cannot be used. The constructor
 * loads once and settles whether the store may write at all. A save sends the whole content as one
 * text, and only when the change count differs from the last one known to be stored. Plain writes
 * are settled by the bridge's return code, while sealed ones are queued and their result is polled
 * at the next dirtiness check or write.
 */
#include "platform/backend/web/web_prefs.h"

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/services.h"

#include <cstdlib>
#include <emscripten.h>

namespace platform {
namespace {

constexpr std::string_view kTag = "prefs";

// What the page's store bridge (web/stores.js) answers. Programs without the page (the command-line tool
// under Node) have no bridge: their stores live in memory only.
enum BridgeState : int {
    // Returned by the script code itself when there is no ready bridge; the other states come from
    // the bridge and must keep its numbers.
    kBridgeMissing = -1,
    kItemNone = 0,
    kItemOk = 1,
    kItemDamaged = 2,
    kItemUnusable = 3
};
// Used both for a write's immediate answer and for the reason in the sealed writer's news. The
// script returns 3 as a bare number, so the values must stay in step.
enum WriteCode : int { kWriteOk = 0, kWriteQuota = 1, kWriteReadOnly = 2, kWriteFailed = 3 };

// clang-format off
EM_JS(int, cricket_store_state, (const char* name, int sealed, char** text), {
    var stores = Module["cricketStores"];
    if (!stores || !stores.ready) return -1;
    var item = stores.read(UTF8ToString(name), !!sealed);
    HEAP32[text >> 2] = 0;
    if (item.text !== null && item.text !== undefined) {
        // The length counts UTF-8 bytes without the closing zero: "é" is two bytes, so three are
        // allocated.
        var size = lengthBytesUTF8(item.text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(item.text, buffer, size);
        // HEAP32 is indexed in four-byte steps, so byte address 4096 is index 1024. The caller
        // then owns the buffer and frees it in TakeString.
        HEAP32[text >> 2] = buffer;
    }
    return item.state;
});

EM_JS(int, cricket_store_read_only, (), {
    var stores = Module["cricketStores"];
    return stores && stores.ready && stores.readOnly ? 1 : 0;
});

// Gives 0 without a bridge too, which makes Load block writing rather than risk the old item.
EM_JS(int, cricket_store_set_aside, (const char* name), {
    var stores = Module["cricketStores"];
    return stores && stores.ready && stores.setAside(UTF8ToString(name)) ? 1 : 0;
});

// The change number crosses as a double, exact up to 2^53. Only a sealed write passes it on,
// because its result comes later and has to say which content it was about.
EM_JS(int, cricket_store_write, (const char* name, int sealed, const char* text, double change), {
    var stores = Module["cricketStores"];
    if (!stores || !stores.ready) return 3;
    var key = UTF8ToString(name);
    var body = UTF8ToString(text);
    return sealed ? stores.writeSealed(key, body, change) : stores.writePlain(key, body);
});

// Confirmed and refused sealed writes: out[0] the last change stored, out[1] the last refused, out[2] why.
EM_JS(void, cricket_store_writer_news, (const char* name, double* out), {
    var stores = Module["cricketStores"];
    var news = stores && stores.ready ? stores.writerNews(UTF8ToString(name)) : null;
    HEAPF64[out >> 3] = news ? news.done : 0;
    HEAPF64[(out >> 3) + 1] = news ? news.failed : 0;
    HEAPF64[(out >> 3) + 2] = news ? news.code : 0;
});
// clang-format on

std::optional<std::string> TakeString(char* text) {
    // No text and an empty text stay distinct: null gives nullopt, a lone zero byte gives an empty
    // string.
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

// The result is a view into one of the arguments, so it must be used while they live.
std::string_view OrDefault(const std::string& name, std::string_view def) {
    return name.empty() ? def : std::string_view(name);
}

void ShowToast(std::string_view text) {
    if (Engine* engine = Engine::Current(); engine && engine->services().system)
        engine->services().system->ShowToast(text);
}

} // namespace

// A name that fails the check leaves name_ empty, which Load turns into a memory-only store.
WebPrefStore::WebPrefStore(Kind kind, std::string_view name) : kind_(kind) {
    if (IsPlainFileName(name)) name_ = std::string(name);
    Load();
    // Comes after Load, which sets readOnly_: a read-only store still shows the stored values but
    // never writes them.
    if (readOnly_) blocked_ = true;
}

void WebPrefStore::Load() {
    const bool sealed = kind_ == Kind::Protected;
    if (name_.empty()) {
        LogError(kTag, "a store needs a plain name; its values are kept in memory only");
        outcome_ = PrefLoadOutcome::Unusable;
        blocked_ = true;
        return;
    }
    // Must start as null, since the bridge leaves it untouched when it is not ready.
    char* raw = nullptr;
    const int state = cricket_store_state(name_.c_str(), sealed ? 1 : 0, &raw);
    const auto text = TakeString(raw);
    readOnly_ = cricket_store_read_only() != 0;
    switch (state) {
    case kBridgeMissing:
        LogInfo(kTag, "no browser storage here; the store '", name_, "' is kept in memory only");
        outcome_ = PrefLoadOutcome::Unusable;
        blocked_ = true;
        return;
    case kItemUnusable:
        LogError(kTag, "the store '", name_, "' cannot be opened",
                 sealed ? " (its encryption needs the page on https or localhost)" : " (no browser storage)",
                 "; its values are kept in memory only");
        outcome_ = PrefLoadOutcome::Unusable;
        blocked_ = true;
        return;
    case kItemDamaged:
        // The page could not unseal it (changed by hand, or its key is gone) and has already set it aside;
        // when it could not, the item must not be overwritten either.
        LogWarning(kTag, "the stored '", name_,
                   "' failed its check: damaged, changed by hand or sealed with ", "another key");
        outcome_ = PrefLoadOutcome::Defaults;
        // Here the text only signals that the item was set aside; without it, writing stays
        // blocked.
        if (!text) blocked_ = true;
        return;
    case kItemOk:
        if (text) {
            if (auto values = StoreValuesOf(*text, name_)) {
                ReplaceValues(std::move(*values));
                outcome_ = PrefLoadOutcome::Loaded;
                return;
            }
            outcome_ = PrefLoadOutcome::Defaults;
            // The read-only test comes first, so a read-only store does not even ask for the item
            // to be moved.
            if (readOnly_ || !cricket_store_set_aside(name_.c_str())) {
                LogError(kTag, "the damaged '", name_, "' could not be set aside; it is left as it is");
                blocked_ = true;
            } else {
                LogWarning(kTag, "the stored '", name_, "' is damaged; it was set aside");
            }
            return;
        }
        [[fallthrough]];
    default:
        // Writing stays open here, so the first save can create the item.
        outcome_ = PrefLoadOutcome::NoFile;
        return;
    }
}

// Brings the sealed writer's results into the counters. If change 5 was refused but 7 has been
// stored since, savedChange_ becomes 7 and the refusal is noted without a report.
void WebPrefStore::CheckWriter() const {
    if (kind_ != Kind::Protected || blocked_) return;
    double news[3] = {0, 0, 0};
    cricket_store_writer_news(name_.c_str(), news);
    const auto done = static_cast<uint64_t>(news[0]);
    const auto failed = static_cast<uint64_t>(news[1]);
    if (done > savedChange_) savedChange_ = done;
    // The news can still hold a refusal from an earlier poll; remembering its number avoids
    // reporting it again.
    if (failed > lastRefusalSeen_) {
        lastRefusalSeen_ = failed;
        // A refusal of content that was stored since (a later write went through) is old news.
        if (failed > savedChange_) {
            failedAtChange_ = failed;
            ReportRefused(static_cast<int>(news[2]));
        }
    }
}

void WebPrefStore::ReportRefused(int code) const {
    if (code == kWriteQuota) {
        LogError(kTag, "the browser's storage is full: '", name_, "' was not saved");
        ShowToast("Storage is full: your progress could not be saved. Free some space for this site.");
    } else if (code == kWriteReadOnly) {
        // The flag is shared with Write, so a blocked store logs its reason once, not at each
        // save.
        if (!blockedReported_)
            LogWarning(kTag, "another tab holds the game's stores: '", name_, "' not saved");
        blockedReported_ = true;
    } else {
        LogError(kTag, "the browser refused to save '", name_, "'");
        ShowToast("Your progress could not be saved.");
    }
}

// Compares counts rather than the flag cleared in Write, so a sealed store stays dirty until its
// writer confirms the change.
bool WebPrefStore::IsDirty() const {
    CheckWriter();
    return changeCount() != savedChange_;
}

// True means stored already, or for a sealed store handed to the writer; a later refusal shows up
// only through CheckWriter.
bool WebPrefStore::Write(bool retryFailed) {
    CheckWriter();
    const uint64_t change = changeCount();
    if (change == savedChange_) return true;
    if (blocked_) {
        if (!blockedReported_ && readOnly_)
            LogWarning(kTag, "the game is open in another tab: '", name_, "' is not saved from this one");
        else if (!blockedReported_)
            LogWarning(kTag, "the store '", name_,
                       "' cannot be saved here; its changes are kept in memory only");
        blockedReported_ = true;
        return false;
    }
    // Refused content is not sent again by itself: with change 7 refused, Save returns false
    // without calling the bridge, while Sync tries once more. At change 8, Save writes again.
    if (!retryFailed && failedAtChange_ && *failedAtChange_ == change) return false;
    const bool sealed = kind_ == Kind::Protected;
    // The sealed writer is still busy with exactly this content.
    if (sealed && queuedChange_ == change && !(failedAtChange_ && *failedAtChange_ == change)) return true;

    const std::string text = StoreTextOf(values());
    const int code =
        cricket_store_write(name_.c_str(), sealed ? 1 : 0, text.c_str(), static_cast<double>(change));
    if (code != kWriteOk) {
        failedAtChange_ = change;
        ReportRefused(code);
        return false;
    }
    failedAtChange_.reset();
    // A queued write is not yet a stored one, so savedChange_ moves here only for plain stores.
    if (sealed) {
        queuedChange_ = change;
    } else {
        savedChange_ = change;
    }
    SetDirty(false);
    return true;
}

bool WebPrefStore::Save() {
    return Write(false);
}

// Differs from Save in retrying refused content; it does not wait for the sealed writer to finish.
bool WebPrefStore::Sync() {
    return Write(true);
}

std::unique_ptr<PrefStore> OpenWebPlainStore(const PrefStoreOptions& options) {
    return std::make_unique<WebPrefStore>(WebPrefStore::Kind::Plain,
                                          OrDefault(options.fileName, PrefStoreOptions::kPlainFile));
}

std::unique_ptr<PrefStore> OpenWebProtectedStore(const PrefStoreOptions& options) {
    // The key is the browser's own, made and kept by the page: a key given in the options has no place here.
    if (options.key) LogWarning(kTag, "a given key is not used by the browser's protected store");
    return std::make_unique<WebPrefStore>(WebPrefStore::Kind::Protected,
                                          OrDefault(options.fileName, PrefStoreOptions::kProtectedFile));
}

} // namespace platform
