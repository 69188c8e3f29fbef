/*
 * Provides local versions of the purchase, advertising, sign-in, trusted time, analytics and
 * system services, which log what they are asked to do. A result is not delivered inside the
 * request: the request queues a closure in pending_, and the callback runs later with that queue.
 * Purchases and rewarded ads take their outcomes from a script while it has entries. Product
 * ownership and the account id are kept in preference stores. Services::Poll visits the four
 * services that queue results.
 */
#include "platform/services.h"

#include "platform/log.h"
#include "platform/prefs.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace platform {
namespace {

constexpr std::string_view kTag = "services";
constexpr std::string_view kOwnedPrefix = "owned.";
constexpr std::string_view kAccountIdKey = "accountId";

std::unique_ptr<PrefStore> OpenStandInStore(const std::string& fileName) {
    PrefStoreOptions options;
    options.fileName = fileName;
    return OpenPlainStore(options);
}

std::string OwnedKey(std::string_view productId) {
    return std::string(kOwnedPrefix) + std::string(productId);
}

// 128 random bits as hex, from the system's random source.
std::string RandomAccountId() {
    std::random_device device;
    static const char* digits = "0123456789abcdef";
    std::string id = "local-";
    for (int word = 0; word < 4; ++word) {
        const uint32_t bits = device();
        // Takes the highest four bits first, so 0xA0000001 becomes "a0000001"; four words give 32
        // digits after the prefix.
        for (int shift = 28; shift >= 0; shift -= 4)
            id += digits[(bits >> shift) & 15u];
    }
    return id;
}

const char* OutcomeName(PurchaseOutcome outcome) {
    switch (outcome) {
    case PurchaseOutcome::Succeed:
        return "succeeded";
    case PurchaseOutcome::Fail:
        return "failed";
    case PurchaseOutcome::Cancel:
        return "was cancelled";
    }
    return "?";
}

} // namespace

void PendingCalls::RunAll() {
    std::vector<std::function<void()>> now;
    // The batch is swapped out first: a callback may add calls without disturbing this loop, and
    // those wait for the next RunAll, so a callback that queues itself again cannot loop forever.
    now.swap(calls_);
    for (auto& call : now)
        if (call) call();
}

// ---- Purchases
// ------------------------------------------------------------------------------------------------

LocalPurchaseService::LocalPurchaseService(std::string fileName) : fileName_(std::move(fileName)) {}

LocalPurchaseService::~LocalPurchaseService() = default;

void LocalPurchaseService::Initialise(std::vector<Product> products) {
    products_ = std::move(products);
    initialised_ = true;
    LogDebug(kTag, "purchases: ", products_.size(), " products");
}

// The pointer leads into products_ and is valid until Initialise replaces the list; Buy therefore
// copies what its queued closure needs.
const Product* LocalPurchaseService::FindProduct(std::string_view productId) const {
    const auto it = std::find_if(products_.begin(), products_.end(),
                                 [&](const Product& product) { return product.id == productId; });
    return it == products_.end() ? nullptr : &*it;
}

PrefStore& LocalPurchaseService::Store() {
    if (!store_) store_ = OpenStandInStore(fileName_);
    return *store_;
}

bool LocalPurchaseService::IsOwned(std::string_view productId) {
    return Store().GetInt(OwnedKey(productId)) != 0;
}

void LocalPurchaseService::Report(const std::string& productId, bool success) {
    // The callback is looked up at delivery, so one set after Buy still gets the result. Without
    // one, a successful purchase is recorded all the same.
    if (!callback_) {
        LogWarning(kTag, "purchase of '", productId, "' finished with no purchase callback set");
        return;
    }
    callback_(productId, success);
}

// Each path ends in a queued Report, so the caller gets one answer per call, and not before Buy
// returns.
void LocalPurchaseService::Buy(std::string_view productId) {
    const std::string id(productId);
    const Product* product = initialised_ ? FindProduct(productId) : nullptr;
    if (!product) {
        LogWarning(kTag, "cannot buy '", id,
                   "': ", initialised_ ? "no such product" : "purchases not initialised");
        pending_.Add([this, id] { Report(id, false); });
        return;
    }
    const bool consumable = product->consumable;
    // A product owned for good is reported as bought again, as a real store does.
    if (!consumable && IsOwned(id)) {
        pending_.Add([this, id] { Report(id, true); });
        return;
    }
    PurchaseOutcome outcome = defaultOutcome_;
    // A scripted outcome is used up only after the checks above, so buying an unknown or already
    // owned product leaves the script untouched. With an empty script, defaultOutcome_ applies.
    if (!script_.empty()) {
        outcome = script_.front();
        script_.pop_front();
    }
    pending_.Add([this, id, consumable, outcome] {
        LogInfo(kTag, "purchase of '", id, "' ", OutcomeName(outcome));
        const bool success = outcome == PurchaseOutcome::Succeed;
        if (success) {
            bought_.push_back(id);
            if (!consumable) {
                // Ownership is written before Report, so the callback can already read it through
                // IsOwned. Consumables appear only in bought_ and can be bought again.
                Store().SetInt(OwnedKey(id), 1);
                Store().Sync();
            }
        }
        Report(id, success);
    });
}

void LocalPurchaseService::Restore() {
    if (!initialised_) {
        LogWarning(kTag, "cannot restore purchases: not initialised");
        return;
    }
    for (const Product& product : products_) {
        // Only lasting products can be restored, and each comes back through the purchase callback
        // as a successful buy. If nothing is owned, no callback follows.
        if (product.consumable || !IsOwned(product.id)) continue;
        pending_.Add([this, id = product.id] { Report(id, true); });
    }
}

// ---- Advertising
// ----------------------------------------------------------------------------------------------

void LocalAdService::Record(std::string_view call, std::string_view placement) {
    std::string line(call);
    if (!placement.empty()) line.append(" ").append(placement);
    LogDebug(kTag, "ads: ", line);
    calls_.push_back(std::move(line));
}

void LocalAdService::ShowBanner(std::string_view placement) {
    Record("ShowBanner", placement);
    bannerShown_ = true;
}

void LocalAdService::HideBanner() {
    Record("HideBanner");
    bannerShown_ = false;
}

void LocalAdService::ShowInterstitial(std::string_view placement) {
    Record("ShowInterstitial", placement);
}

void LocalAdService::ShowAppOpen() {
    Record("ShowAppOpen");
}

void LocalAdService::ShowConsentPrompt() {
    Record("ShowConsentPrompt");
}

void LocalAdService::ShowRewarded(std::string_view placement, std::function<void()> onGrant) {
    Record("ShowRewarded", placement);
    // A request made while no ad is ready is recorded but queues nothing: onGrant is dropped and
    // the script keeps its next outcome.
    if (!IsRewardedReady()) {
        LogInfo(kTag, "rewarded ad '", placement, "' not ready");
        return;
    }
    RewardedOutcome outcome = RewardedOutcome::Grant;
    if (!script_.empty()) {
        outcome = script_.front();
        script_.pop_front();
    }
    rewardedShowing_ = true;
    pending_.Add([this, outcome, grant = std::move(onGrant), where = std::string(placement)] {
        // Cleared before the grant, so a grant handler already sees this ad as over.
        rewardedShowing_ = false;
        if (outcome != RewardedOutcome::Grant) {
            LogInfo(kTag, "rewarded ad '", where, "' ",
                    outcome == RewardedOutcome::Decline ? "declined" : "failed");
            return;
        }
        if (grant) grant();
    });
}

// ---- Sign-in
// --------------------------------------------------------------------------------------------------

LocalSignInService::LocalSignInService(std::string fileName) : fileName_(std::move(fileName)) {}

LocalSignInService::~LocalSignInService() = default;

// The id is created once and read back in later runs. If Sync fails, the new id is still returned
// and stays in accountId_ for this session.
std::string LocalSignInService::LoadOrCreateId() {
    auto store = OpenStandInStore(fileName_);
    std::string id = store->GetString(kAccountIdKey);
    if (id.empty()) {
        id = RandomAccountId();
        store->SetString(kAccountIdKey, id);
        if (!store->Sync())
            LogWarning(kTag, "the local account cannot be kept; it lasts until the game quits");
    }
    return id;
}

void LocalSignInService::SignIn(Callback callback) {
    const bool fail = failing_;
    // The failure flag is fixed at the request, but accountId_ is checked at delivery, so two
    // queued sign-ins share one id: the first creates it and the second keeps it.
    pending_.Add([this, fail, done = std::move(callback)] {
        if (fail) {
            LogInfo(kTag, "sign-in failed");
        } else if (accountId_.empty()) {
            accountId_ = LoadOrCreateId();
        }
        // A failed attempt reports false even after an earlier success, and leaves accountId_ as
        // it was.
        if (done) done(!fail && IsSignedIn());
    });
}

// ---- Trusted time
// ---------------------------------------------------------------------------------------------

void LocalTrustedTimeService::Request(Callback callback) {
    // Both values are fixed at the request, so later changes do not alter a queued answer. A
    // failed request reports offset 0, which means nothing unless ok is true.
    const bool ok = available_;
    const double offset = ok ? offset_ : 0.0;
    pending_.Add([ok, offset, done = std::move(callback)] {
        if (done) done(ok, offset);
    });
}

// ---- Analytics
// ------------------------------------------------------------------------------------------------

void LocalAnalyticsService::LogEvent(std::string_view name, const AnalyticsParams& params) {
    std::string line(name);
    for (const auto& [key, value] : params)
        line += " " + key + "=" + value;
    LogDebug(kTag, "event: ", line);
    // With keep_ at 0 events are logged but not kept. Otherwise the oldest makes room: with a
    // limit of 3 and 3 events held, one is removed before the fourth is added.
    if (keep_ == 0) return;
    if (events_.size() >= keep_) events_.pop_front();
    events_.push_back({std::string(name), params});
}

// ---- Operating system
// -----------------------------------------------------------------------------------------

void LocalSystemServices::Record(std::string_view call, std::string_view argument) {
    std::string line(call);
    if (!argument.empty()) line.append(" ").append(argument);
    LogDebug(kTag, "system: ", line);
    calls_.push_back(std::move(line));
}

void LocalSystemServices::ShareText(std::string_view text) {
    Record("ShareText", text);
}

void LocalSystemServices::ComposeEmail(std::string_view to, std::string_view subject, std::string_view body) {
    Record("ComposeEmail", to);
    // The body goes into the log by length only, while the recorded call keeps just the recipient.
    LogDebug(kTag, "system: email '", subject, "', ", body.size(), " bytes");
}

void LocalSystemServices::OpenStorePage() {
    Record("OpenStorePage");
}

void LocalSystemServices::ShowToast(std::string_view text) {
    Record("ShowToast", text);
    toasts_.emplace_back(text);
}

void LocalSystemServices::SetImmersive(bool immersive) {
    Record("SetImmersive", immersive ? "on" : "off");
    immersive_ = immersive;
}

// ---- All of them
// ----------------------------------------------------------------------------------------------

void Services::Poll() {
    // A service may be left unset, hence the null checks. Analytics and system calls finish at
    // once, so they have nothing to poll.
    if (purchases) purchases->Poll();
    if (ads) ads->Poll();
    if (signIn) signIn->Poll();
    if (trustedTime) trustedTime->Poll();
}

// The purchase and account stores are only named here; each is opened when first needed.
std::unique_ptr<Services> MakeLocalServices(const LocalServicesOptions& options) {
    auto services = std::make_unique<Services>();
    services->purchases = std::make_unique<LocalPurchaseService>(options.purchasesFile);
    services->ads = std::make_unique<LocalAdService>();
    services->signIn = std::make_unique<LocalSignInService>(options.accountFile);
    services->trustedTime = std::make_unique<LocalTrustedTimeService>();
    services->analytics = std::make_unique<LocalAnalyticsService>(options.analyticsKeep);
    services->system = std::make_unique<LocalSystemServices>();
    return services;
}

} // namespace platform
