#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Facilities the game gets from outside: the platform's store, advertising, sign-in, a trusted clock,
// analytics and a few calls to the operating system. Each is a small interface; the local stand-ins here
// behave like the real services offline and can be scripted by tests. Every answer is delivered from Poll()
// on the game thread (the engine calls it once per frame), never from inside the call that asked for it.
namespace platform {

class PrefStore;

// Callbacks waiting for the next Poll(). Ones queued while Poll() runs wait for the Poll() after.
class PendingCalls {
public:
    void Add(std::function<void()> call) { calls_.push_back(std::move(call)); }
    void RunAll();
    size_t size() const { return calls_.size(); }

private:
    std::vector<std::function<void()>> calls_;
};

// ---- In-app purchases
// -----------------------------------------------------------------------------------------

struct Product {
    std::string id;
    // A consumable (a bag of coins) can be bought again and again; anything else is owned for good and is
    // reported again by Restore.
    bool consumable = false;
};

class PurchaseService {
public:
    // Every purchase outcome and every restored product comes here.
    using Callback = std::function<void(const std::string& productId, bool success)>;

    virtual ~PurchaseService() = default;
    virtual void Initialise(std::vector<Product> products) = 0;
    virtual bool IsInitialised() const = 0;
    virtual void SetCallback(Callback callback) = 0;
    virtual void Buy(std::string_view productId) = 0;
    // Reports every owned non-consumable product through the callback, as successes.
    virtual void Restore() = 0;
    virtual void Poll() = 0;
};

enum class PurchaseOutcome { Succeed, Fail, Cancel };

// Completes purchases on the next Poll(), and keeps owned products in a plain store file so that a later
// Restore, even after a restart, reports them again.
class LocalPurchaseService : public PurchaseService {
public:
    static constexpr std::string_view kDefaultFile = "local-purchases.json";
    explicit LocalPurchaseService(std::string fileName = std::string(kDefaultFile));
    ~LocalPurchaseService() override;

    void Initialise(std::vector<Product> products) override;
    bool IsInitialised() const override { return initialised_; }
    void SetCallback(Callback callback) override { callback_ = std::move(callback); }
    void Buy(std::string_view productId) override;
    void Restore() override;
    void Poll() override { pending_.RunAll(); }

    // Script: the outcomes of the next purchases, in order; after them, `SetDefaultOutcome`'s (success).
    void ScriptOutcome(PurchaseOutcome outcome) { script_.push_back(outcome); }
    void SetDefaultOutcome(PurchaseOutcome outcome) { defaultOutcome_ = outcome; }
    bool IsOwned(std::string_view productId);
    const std::vector<std::string>& Bought() const { return bought_; }

private:
    const Product* FindProduct(std::string_view productId) const;
    PrefStore& Store();
    void Report(const std::string& productId, bool success);

    std::string fileName_;
    std::unique_ptr<PrefStore> store_;
    std::vector<Product> products_;
    bool initialised_ = false;
    Callback callback_;
    std::deque<PurchaseOutcome> script_;
    PurchaseOutcome defaultOutcome_ = PurchaseOutcome::Succeed;
    std::vector<std::string> bought_;
    PendingCalls pending_;
};

// ---- Advertising
// ----------------------------------------------------------------------------------------------

class AdService {
public:
    virtual ~AdService() = default;
    virtual void ShowBanner(std::string_view placement) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial(std::string_view placement) = 0;
    virtual void ShowAppOpen() = 0;
    virtual void ShowConsentPrompt() = 0;
    virtual bool IsRewardedReady() const = 0;
    // `onGrant` runs, from Poll(), only if the player watched the ad to the end; a declined, failed or
    // unavailable ad reaches the game not at all.
    virtual void ShowRewarded(std::string_view placement, std::function<void()> onGrant) = 0;
    virtual void Poll() = 0;
};

enum class RewardedOutcome { Grant, Decline, Fail };

class LocalAdService : public AdService {
public:
    void ShowBanner(std::string_view placement) override;
    void HideBanner() override;
    void ShowInterstitial(std::string_view placement) override;
    void ShowAppOpen() override;
    void ShowConsentPrompt() override;
    bool IsRewardedReady() const override { return rewardedReady_ && !rewardedShowing_; }
    void ShowRewarded(std::string_view placement, std::function<void()> onGrant) override;
    void Poll() override { pending_.RunAll(); }

    // Script: the outcomes of the next rewarded ads, in order; after them every ad grants.
    void ScriptRewarded(RewardedOutcome outcome) { script_.push_back(outcome); }
    void SetRewardedReady(bool ready) { rewardedReady_ = ready; }
    bool BannerShown() const { return bannerShown_; }
    // Every call, as "<Call>" or "<Call> <placement>", e.g. "ShowBanner menu".
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    void Record(std::string_view call, std::string_view placement = {});

    std::deque<RewardedOutcome> script_;
    bool rewardedReady_ = true;
    bool rewardedShowing_ = false;
    bool bannerShown_ = false;
    std::vector<std::string> calls_;
    PendingCalls pending_;
};

// ---- Account sign-in
// ------------------------------------------------------------------------------------------

class SignInService {
public:
    using Callback = std::function<void(bool ok)>;

    virtual ~SignInService() = default;
    virtual void SignIn(Callback callback) = 0;
    virtual bool IsSignedIn() const = 0;
    // Empty while signed out.
    virtual std::string AccountId() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual void SignOut() = 0;
    virtual void Poll() = 0;
};

// A local account: a random id made on the first sign-in and kept in a plain store file, named "Player".
class LocalSignInService : public SignInService {
public:
    static constexpr std::string_view kDefaultFile = "local-account.json";
    static constexpr std::string_view kDisplayName = "Player";
    explicit LocalSignInService(std::string fileName = std::string(kDefaultFile));
    ~LocalSignInService() override;

    void SignIn(Callback callback) override;
    bool IsSignedIn() const override { return !accountId_.empty(); }
    std::string AccountId() const override { return accountId_; }
    std::string DisplayName() const override {
        return IsSignedIn() ? std::string(kDisplayName) : std::string();
    }
    void SignOut() override { accountId_.clear(); }
    void Poll() override { pending_.RunAll(); }

    // Script: the next sign-ins fail (the player closed the dialog, no network).
    void SetFailing(bool failing) { failing_ = failing; }

private:
    std::string LoadOrCreateId();

    std::string fileName_;
    std::string accountId_;
    bool failing_ = false;
    PendingCalls pending_;
};

// ---- Trusted time
// ---------------------------------------------------------------------------------------------

// How far the device clock is from a trusted clock, so that timed rewards cannot be had by setting the clock
// forward: trusted time = device time - offset.
class TrustedTimeService {
public:
    using Callback = std::function<void(bool ok, double offsetSeconds)>;

    virtual ~TrustedTimeService() = default;
    virtual void Request(Callback callback) = 0;
    // Whether this device has a trusted clock at all; when it has not, requests answer ok = false.
    virtual bool IsAvailable() const = 0;
    virtual void Poll() = 0;
};

class LocalTrustedTimeService : public TrustedTimeService {
public:
    void Request(Callback callback) override;
    bool IsAvailable() const override { return available_; }
    void Poll() override { pending_.RunAll(); }

    void SetOffset(double offsetSeconds) { offset_ = offsetSeconds; }
    void SetAvailable(bool available) { available_ = available; }

private:
    double offset_ = 0.0;
    bool available_ = true;
    PendingCalls pending_;
};

// ---- Analytics
// ------------------------------------------------------------------------------------------------

using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(std::string_view name, const AnalyticsParams& params = {}) = 0;
};

class LocalAnalyticsService : public AnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
    };
    static constexpr size_t kDefaultKeep = 100;
    explicit LocalAnalyticsService(size_t keep = kDefaultKeep) : keep_(keep) {}

    // Logged at debug level; the last `keep` events are kept, oldest first.
    void LogEvent(std::string_view name, const AnalyticsParams& params = {}) override;
    const std::deque<Event>& Events() const { return events_; }

private:
    size_t keep_;
    std::deque<Event> events_;
};

// ---- Operating system
// -----------------------------------------------------------------------------------------

class SystemServices {
public:
    virtual ~SystemServices() = default;
    virtual void ShareText(std::string_view text) = 0;
    virtual void ComposeEmail(std::string_view to, std::string_view subject, std::string_view body) = 0;
    // This game's page in the platform's store.
    virtual void OpenStorePage() = 0;
    virtual void ShowToast(std::string_view text) = 0;
    // Full screen, with the system bars hidden.
    virtual void SetImmersive(bool immersive) = 0;
};

// Records every call and logs it. Toasts wait in a list for the game's UI to show.
class LocalSystemServices : public SystemServices {
public:
    void ShareText(std::string_view text) override;
    void ComposeEmail(std::string_view to, std::string_view subject, std::string_view body) override;
    void OpenStorePage() override;
    void ShowToast(std::string_view text) override;
    void SetImmersive(bool immersive) override;

    // Every call, as "<Call>" or "<Call> <first argument>", e.g. "ShareText I scored 50".
    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<std::string>& Toasts() const { return toasts_; }
    // The toasts not yet shown, which are then forgotten.
    std::vector<std::string> TakeToasts() { return std::exchange(toasts_, {}); }
    bool Immersive() const { return immersive_; }

private:
    void Record(std::string_view call, std::string_view argument = {});

    std::vector<std::string> calls_;
    std::vector<std::string> toasts_;
    bool immersive_ = false;
};

// ---- All of them
// ----------------------------------------------------------------------------------------------

struct Services {
    std::unique_ptr<PurchaseService> purchases;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<SignInService> signIn;
    std::unique_ptr<TrustedTimeService> trustedTime;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<SystemServices> system;

    // Delivers the answers waiting in every service.
    void Poll();
};

struct LocalServicesOptions {
    std::string purchasesFile = std::string(LocalPurchaseService::kDefaultFile);
    std::string accountFile = std::string(LocalSignInService::kDefaultFile);
    size_t analyticsKeep = LocalAnalyticsService::kDefaultKeep;
};

// The stand-ins, for builds and tests without the real services. Nothing is read from disk until a service
// needs it.
std::unique_ptr<Services> MakeLocalServices(const LocalServicesOptions& options = {});

} // namespace platform
