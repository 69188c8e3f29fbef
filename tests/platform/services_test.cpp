/*
 * Exercises the local versions of the purchase, advertising, sign-in, time, analytics and system
 * services. Requests with an answer are queued: the caller registers a callback, makes the
 * request, and hears back only when Poll runs, so the tests check that nothing arrived before
 * polling and that nothing arrives twice. Outcomes can be scripted in advance to force failures
 * and refusals. Purchases and the account are kept in the data folder, which the fixture points at
 * a temporary folder, so a second service object can play the part of the next run.
 */
#include "platform/files.h"
#include "platform/services.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Product;
using platform::PurchaseOutcome;
using platform::RewardedOutcome;

class ServicesTest : public ::testing::Test {
protected:
    // The folder has to be set before a test constructs a service, so that nothing kept by one
    // test is found by another.
    void SetUp() override { platform::SetDataFolder(folder.path()); }
    // Runs before the folder member is destroyed, so the platform does not go on pointing at a
    // directory that is about to disappear.
    void TearDown() override { platform::SetDataFolder({}); }

    testing_common::TempFolder folder;
};

// ---- Purchases
// ------------------------------------------------------------------------------------------------

const std::vector<Product> kCatalogue = {{"coins-100", true}, {"remove-ads", false}, {"gold-bat", false}};

struct PurchaseLog {
    std::vector<std::pair<std::string, bool>> results;
    // The returned function captures this, so the log must stay alive and in place for as long as
    // the service may call it.
    platform::PurchaseService::Callback Callback() {
        return [this](const std::string& id, bool success) { results.emplace_back(id, success); };
    }
};

// Failures take the same route as successes: an unknown product and a service that was never
// initialised also answer through the callback, with false, and not before Poll.
TEST_F(ServicesTest, PurchaseOutcomesArriveOnlyOnPoll) {
    struct Case {
        const char* product;
        std::vector<PurchaseOutcome> script;
        bool initialise;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"coins-100", {}, true, true},
        {"remove-ads", {}, true, true},
        {"coins-100", {PurchaseOutcome::Fail}, true, false},
        {"remove-ads", {PurchaseOutcome::Cancel}, true, false},
        {"no-such-product", {}, true, false},
        {"coins-100", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + (c.initialise ? "" : " uninitialised"));
        // The index of the case, 0 to 5, gives each one its own file. With a shared file the
        // remove-ads bought in the second case would already be owned in the fourth, and buying an
        // owned product succeeds whatever is scripted, so the cancelled case would report true.
        platform::LocalPurchaseService service("purchases-" + std::to_string(&c - cases.data()) + ".json");
        PurchaseLog log;
        service.SetCallback(log.Callback());
        if (c.initialise) service.Initialise(kCatalogue);
        for (PurchaseOutcome outcome : c.script)
            service.ScriptOutcome(outcome);
        service.Buy(c.product);
        EXPECT_TRUE(log.results.empty());
        service.Poll();
        ASSERT_EQ(log.results.size(), 1u);
        EXPECT_EQ(log.results[0].first, c.product);
        EXPECT_EQ(log.results[0].second, c.expected);
        // A second poll must not repeat a result that was already delivered.
        service.Poll();
        EXPECT_EQ(log.results.size(), 1u);
        // Only a non-consumable that was paid for is owned.
        EXPECT_EQ(service.IsOwned(c.product), c.expected && std::string(c.product) == "remove-ads");
    }
}

// The script covers the first three purchases and the default, success, covers the fourth. That
// gives fail, succeed, fail, succeed, so Bought holds two entries; coins can be bought repeatedly
// because they are consumable.
TEST_F(ServicesTest, ScriptedOutcomesAreUsedInOrderThenTheDefault) {
    platform::LocalPurchaseService service;
    PurchaseLog log;
    service.SetCallback(log.Callback());
    service.Initialise(kCatalogue);
    service.ScriptOutcome(PurchaseOutcome::Fail);
    service.ScriptOutcome(PurchaseOutcome::Succeed);
    service.ScriptOutcome(PurchaseOutcome::Cancel);
    for (int i = 0; i < 4; ++i)
        service.Buy("coins-100");
    // One poll delivers the whole queue, in the order of the purchases.
    service.Poll();
    ASSERT_EQ(log.results.size(), 4u);
    EXPECT_FALSE(log.results[0].second);
    EXPECT_TRUE(log.results[1].second);
    EXPECT_FALSE(log.results[2].second);
    EXPECT_TRUE(log.results[3].second);
    EXPECT_EQ(service.Bought().size(), 2u);

    service.SetDefaultOutcome(PurchaseOutcome::Fail);
    service.Buy("coins-100");
    service.Poll();
    EXPECT_FALSE(log.results.back().second);
}

// Buying from inside the callback adds to the queue while Poll is delivering it. The new purchase
// must wait, so the first poll gives one result and the second gives the other. The check on the
// id stops the chain after the bat.
TEST_F(ServicesTest, APurchaseMadeInsideTheCallbackWaitsForTheNextPoll) {
    platform::LocalPurchaseService service;
    PurchaseLog log;
    service.Initialise(kCatalogue);
    service.SetCallback([&](const std::string& id, bool success) {
        log.results.emplace_back(id, success);
        if (id == "coins-100") service.Buy("gold-bat");
    });
    service.Buy("coins-100");
    service.Poll();
    ASSERT_EQ(log.results.size(), 1u);
    service.Poll();
    ASSERT_EQ(log.results.size(), 2u);
    EXPECT_EQ(log.results[1].first, "gold-bat");
}

TEST_F(ServicesTest, RestoreReportsOwnedProductsAfterARestart) {
    {
        // The inner scope destroys this service before the next one is made, as a restart would.
        // Both use the default file name, so the second finds what the first one kept.
        platform::LocalPurchaseService service;
        service.Initialise(kCatalogue);
        service.SetCallback([](const std::string&, bool) {});
        service.Buy("remove-ads");
        service.Buy("coins-100");
        // The outcome is taken when Buy is called, not when Poll delivers it. The two purchases
        // above therefore succeed by default and only the bat is cancelled, although all three are
        // delivered by the same poll.
        service.ScriptOutcome(PurchaseOutcome::Cancel);
        service.Buy("gold-bat");
        service.Poll();
    }
    platform::LocalPurchaseService service;
    PurchaseLog log;
    service.SetCallback(log.Callback());
    service.Restore(); // before Initialise: nothing to report against
    service.Poll();
    EXPECT_TRUE(log.results.empty());

    service.Initialise(kCatalogue);
    service.Restore();
    // Restored products are queued like purchases and reach the callback at the next poll.
    EXPECT_TRUE(log.results.empty());
    service.Poll();
    // Only the non-consumable that was paid for: not the coins, not the cancelled bat.
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results[0], std::make_pair(std::string("remove-ads"), true));

    // Buying an owned product again succeeds without a new payment, whatever the script says.
    service.ScriptOutcome(PurchaseOutcome::Fail);
    service.Buy("remove-ads");
    service.Poll();
    EXPECT_EQ(log.results.back(), std::make_pair(std::string("remove-ads"), true));
    // Neither restoring a product nor buying it again counts as a payment, and payments made
    // through the earlier service are not listed here.
    EXPECT_TRUE(service.Bought().empty());
}

// ---- Advertising
// ----------------------------------------------------------------------------------------------

TEST_F(ServicesTest, OnlyAWatchedRewardedAdGrants) {
    // An empty script means the default outcome, which grants. In the last case the ad is not
    // ready, so showing it never calls the grant function.
    struct Case {
        std::vector<RewardedOutcome> script;
        bool ready;
        bool granted;
    };
    const std::vector<Case> cases = {
        {{}, true, true},
        {{RewardedOutcome::Grant}, true, true},
        {{RewardedOutcome::Decline}, true, false},
        {{RewardedOutcome::Fail}, true, false},
        {{}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases.data());
        platform::LocalAdService ads;
        ads.SetRewardedReady(c.ready);
        for (RewardedOutcome outcome : c.script)
            ads.ScriptRewarded(outcome);
        EXPECT_EQ(ads.IsRewardedReady(), c.ready);
        int grants = 0;
        ads.ShowRewarded("double-coins", [&] { ++grants; });
        // The reward must not be given while the ad is still pending, or the player would have it
        // before the outcome is known.
        EXPECT_EQ(grants, 0);
        ads.Poll();
        EXPECT_EQ(grants, c.granted ? 1 : 0);
        ads.Poll();
        EXPECT_EQ(grants, c.granted ? 1 : 0);
        // Readiness returns to the configured value once the ad is over, also after a declined or
        // failed one.
        EXPECT_EQ(ads.IsRewardedReady(), c.ready);
    }
}

// While the first ad is pending the service is not ready and the second request is dropped rather
// than queued. The different increments show which callback ran: 1 means only the first, 10 only
// the second, 11 both.
TEST_F(ServicesTest, ARewardedAdShowsOneAtATime) {
    platform::LocalAdService ads;
    int grants = 0;
    ads.ShowRewarded("a", [&] { ++grants; });
    EXPECT_FALSE(ads.IsRewardedReady());
    ads.ShowRewarded("b", [&] { grants += 10; });
    ads.Poll();
    EXPECT_EQ(grants, 1);
    EXPECT_TRUE(ads.IsRewardedReady());
}

// These calls have no answer to wait for, so they are recorded at once, in call order and with the
// placement after the name. No poll is needed.
TEST_F(ServicesTest, OtherAdCallsAreRecorded) {
    platform::LocalAdService ads;
    ads.ShowConsentPrompt();
    ads.ShowBanner("menu");
    EXPECT_TRUE(ads.BannerShown());
    ads.HideBanner();
    EXPECT_FALSE(ads.BannerShown());
    ads.ShowInterstitial("after-match");
    ads.ShowAppOpen();
    const std::vector<std::string> expected = {"ShowConsentPrompt", "ShowBanner menu", "HideBanner",
                                               "ShowInterstitial after-match", "ShowAppOpen"};
    EXPECT_EQ(ads.Calls(), expected);
}

// ---- Sign-in
// --------------------------------------------------------------------------------------------------

TEST_F(ServicesTest, TheLocalAccountIsMadeOnceAndKept) {
    // Declared outside the block so that the id can be compared after the first service is gone.
    std::string firstId;
    {
        platform::LocalSignInService signIn;
        EXPECT_FALSE(signIn.IsSignedIn());
        EXPECT_EQ(signIn.AccountId(), "");
        std::vector<bool> answers;
        signIn.SignIn([&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty());
        // Asking to sign in changes nothing until Poll, so state and callback change together.
        EXPECT_FALSE(signIn.IsSignedIn());
        signIn.Poll();
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_TRUE(signIn.IsSignedIn());
        EXPECT_EQ(signIn.DisplayName(), "Player");
        firstId = signIn.AccountId();
        EXPECT_GE(firstId.size(), 16u);

        // Signing out clears what the service reports but does not discard the kept account: the
        // next service gets the same id back.
        signIn.SignOut();
        EXPECT_FALSE(signIn.IsSignedIn());
        EXPECT_EQ(signIn.DisplayName(), "");
    }
    platform::LocalSignInService again;
    // The callback is optional; a null one still signs the player in.
    again.SignIn(nullptr);
    again.Poll();
    EXPECT_EQ(again.AccountId(), firstId);

    // Another install makes another account.
    const auto other = folder.path() / "other";
    std::filesystem::create_directories(other);
    // The folder is switched before the next service is constructed. It finds no account there and
    // makes a new one, which shows that the id belongs to the data folder.
    platform::SetDataFolder(other);
    platform::LocalSignInService elsewhere;
    elsewhere.SignIn(nullptr);
    elsewhere.Poll();
    EXPECT_TRUE(elsewhere.IsSignedIn());
    EXPECT_NE(elsewhere.AccountId(), firstId);
}

TEST_F(ServicesTest, AFailedSignInLeavesThePlayerSignedOut) {
    platform::LocalSignInService signIn;
    signIn.SetFailing(true);
    std::vector<bool> answers;
    signIn.SignIn([&](bool ok) { answers.push_back(ok); });
    signIn.Poll();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(signIn.IsSignedIn());
    // A failed attempt must not leave an account file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / platform::LocalSignInService::kDefaultFile));

    signIn.SetFailing(false);
    signIn.SignIn([&](bool ok) { answers.push_back(ok); });
    signIn.Poll();
    // The same service recovers once failing is switched off, and the answers accumulate: false
    // from the first attempt, true from the second.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

// ---- Trusted time
// ---------------------------------------------------------------------------------------------

TEST_F(ServicesTest, TrustedTimeAnswersOnPoll) {
    // When the service is unavailable the callback still runs, but with false and an offset of
    // zero: the 90 set in the third case must not leak through.
    struct Case {
        bool available;
        double offset;
        bool ok;
        double answer;
    };
    for (const Case& c :
         {Case{true, 0.0, true, 0.0}, Case{true, -3600.5, true, -3600.5}, Case{false, 90.0, false, 0.0}}) {
        platform::LocalTrustedTimeService time;
        time.SetAvailable(c.available);
        time.SetOffset(c.offset);
        EXPECT_EQ(time.IsAvailable(), c.available);
        std::vector<std::pair<bool, double>> answers;
        time.Request([&](bool ok, double offset) { answers.emplace_back(ok, offset); });
        EXPECT_TRUE(answers.empty());
        time.Poll();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, c.ok);
        // Exact comparison works because the offset is passed on without arithmetic.
        EXPECT_EQ(answers[0].second, c.answer);
    }
}

// ---- Analytics and the operating system
// -----------------------------------------------------------------------

TEST_F(ServicesTest, AnalyticsKeepsTheLastEvents) {
    // With room for three events, logging runs 0 to 4 drops the oldest two and keeps 2, 3 and 4,
    // oldest first.
    platform::LocalAnalyticsService analytics(3);
    for (int i = 0; i < 5; ++i)
        analytics.LogEvent("match_end", {{"runs", std::to_string(i)}});
    ASSERT_EQ(analytics.Events().size(), 3u);
    EXPECT_EQ(analytics.Events().front().params, (platform::AnalyticsParams{{"runs", "2"}}));
    EXPECT_EQ(analytics.Events().back().params, (platform::AnalyticsParams{{"runs", "4"}}));
    EXPECT_EQ(analytics.Events().back().name, "match_end");
}

TEST_F(ServicesTest, SystemCallsAreRecordedAndToastsWaitForTheUi) {
    platform::LocalSystemServices system;
    system.ShowToast("Saved");
    system.ShareText("I scored 50");
    // Only the address ends up in the recorded call; subject and body are left out.
    system.ComposeEmail("help@example.org", "Help", "Body");
    system.OpenStorePage();
    system.SetImmersive(true);
    system.ShowToast("Unlocked");
    EXPECT_TRUE(system.Immersive());
    const std::vector<std::string> calls = {
        "ShowToast Saved", "ShareText I scored 50", "ComposeEmail help@example.org",
        "OpenStorePage",   "SetImmersive on",       "ShowToast Unlocked"};
    EXPECT_EQ(system.Calls(), calls);
    // Taking the toasts empties their queue, so each is handed to the interface once. The record
    // of calls is separate and keeps them.
    EXPECT_EQ(system.TakeToasts(), (std::vector<std::string>{"Saved", "Unlocked"}));
    EXPECT_TRUE(system.TakeToasts().empty());
}

// ---- All of them
// ----------------------------------------------------------------------------------------------

TEST_F(ServicesTest, OnePollDeliversEveryServiceAndMakingThemTouchesNoFile) {
    auto services = platform::MakeLocalServices();
    // Checked before the first request, because making the services must not write anything by
    // itself.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    ASSERT_TRUE(services->purchases && services->ads && services->signIn && services->trustedTime &&
                services->analytics && services->system);

    std::vector<std::string> delivered;
    services->purchases->Initialise(kCatalogue);
    services->purchases->SetCallback([&](const std::string& id, bool) { delivered.push_back("buy " + id); });
    services->purchases->Buy("coins-100");
    services->ads->ShowRewarded("spin", [&] { delivered.push_back("reward"); });
    services->signIn->SignIn([&](bool) { delivered.push_back("signed in"); });
    services->trustedTime->Request([&](bool, double) { delivered.push_back("time"); });
    EXPECT_TRUE(delivered.empty());
    services->Poll();
    // A single call polls all four answering services, and the expected list also fixes the order
    // of delivery.
    EXPECT_EQ(delivered, (std::vector<std::string>{"buy coins-100", "reward", "signed in", "time"}));

    // The stand-ins stay reachable for scripting.
    auto* ads = dynamic_cast<platform::LocalAdService*>(services->ads.get());
    ASSERT_NE(ads, nullptr);
    ads->ScriptRewarded(RewardedOutcome::Decline);
    services->ads->ShowRewarded("spin", [&] { delivered.push_back("reward"); });
    services->Poll();
    // The declined ad adds nothing, so the count stays at the four deliveries above.
    EXPECT_EQ(delivered.size(), 4u);
}

} // namespace
