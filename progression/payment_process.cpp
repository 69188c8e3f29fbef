/*
 * Works out what a match costs and takes the tickets for it. The mode and its stored overs choice
 * form a key into a constant fee table, and a combination without a row yields -1, which blocks
 * the payment. MakePayment checks the balance, gives back an unused earlier fee, spends the new
 * one and records it under the mode's refund key, all within one transaction.
 * LoadPlayerPrefs::CheckForRefund later pays back whatever is still under that key.
 */
#include "progression/payment_process.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"

namespace cricket {
namespace {

constexpr const char* kTag = "payment";

struct FeeRow {
    const char* key;
    int tickets;
};

// The rows cover exactly the pairs IsOversChoiceOf accepts, so a new choice needs a change in both
// places. "13" is mode 1 with overs index 3 and costs 40 tickets. Modes 4, 5 and 6 have no row, so
// MakePayment refuses them. "70", the unset test match choice, is free.
constexpr FeeRow kFees[] = {
    {"00", 1},  {"01", 2},   {"02", 5}, {"12", 20}, {"13", 40}, {"22", 20},  {"23", 40},  {"33", 40},
    {"34", 60}, {"35", 100}, {"70", 0}, {"76", 30}, {"77", 60}, {"78", 120}, {"79", 150},
};

} // namespace

void PaymentDetails::InitPaymentValues() {
    // emplace does not replace an existing entry, so the map is emptied first. AmountFor calls
    // this each time, so iterators and references into PaymentAmount do not survive a fee lookup.
    PaymentAmount.clear();
    for (const FeeRow& row : kFees)
        PaymentAmount.emplace(row.key, row.tickets);
}

std::string PaymentProcess::OversKey(int playMode, std::string_view tournamentType) {
    switch (playMode) {
    case PlayMode::kQuickMatch:
        return "QPOvers";
    case PlayMode::kT20Tournament:
        return "T20Overs";
    case PlayMode::kNationalLeague:
        return std::string(tournamentType) + "Overs";
    case PlayMode::kWorldCup:
        return "WCOvers";
    case PlayMode::kSuperOver:
        return "SC";
    case PlayMode::kSuperChase:
        return "SO";
    case PlayMode::kTwoPlayer:
        return "MP";
    case PlayMode::kTestMatch:
        return "TMOvers";
    default:
        return {};
    }
}

bool PaymentProcess::IsOversChoiceOf(int playMode, int index) {
    switch (playMode) {
    case PlayMode::kQuickMatch:
        return index >= 0 && index <= 2;
    case PlayMode::kT20Tournament:
    case PlayMode::kNationalLeague:
        return index == 2 || index == 3;
    case PlayMode::kWorldCup:
        return index >= 3 && index <= 5;
    case PlayMode::kTestMatch:
        return index == 0 || (index >= 6 && index <= 9);
    default:
        return false;
    }
}

int PaymentProcess::DefaultOversChoice(int playMode) {
    switch (playMode) {
    case PlayMode::kT20Tournament:
    case PlayMode::kNationalLeague:
        return 2;
    case PlayMode::kWorldCup:
        return 3;
    case PlayMode::kTestMatch:
        return 6;
    default:
        return 0;
    }
}

int PaymentProcess::StoredOversChoice(int playMode, std::string_view tournamentType) {
    const std::string key = OversKey(playMode, tournamentType);
    const int def = DefaultOversChoice(playMode);
    if (key.empty()) return def;
    const platform::PrefStore& store = ProtectedPrefs();
    if (!store.HasKey(key)) return def;
    const std::optional<int> stored = StoredInt(store, key);
    // A World Cup choice of 4 is returned as it is, but 4 under "QPOvers" is outside 0 to 2 and
    // reads as 0. The stored value is not corrected here, so the warning returns at each read
    // until a new choice is saved.
    if (!stored || !IsOversChoiceOf(playMode, *stored)) {
        platform::LogWarning(kTag, "the overs choice under '", key, "' is not one mode ", playMode,
                             " offers; using ", def);
        return def;
    }
    return *stored;
}

int PaymentProcess::AmountFor(int playMode, int oversIndex) {
    PaymentDetails::InitPaymentValues();
    const std::string key = std::to_string(playMode) + std::to_string(oversIndex);
    const auto it = PaymentDetails::PaymentAmount.find(key);
    if (it == PaymentDetails::PaymentAmount.end()) {
        platform::LogError(kTag, "no entry fee for mode ", playMode, " with overs choice ", oversIndex);
        return -1;
    }
    return it->second;
}

int PaymentProcess::GenerateAmount() {
    const int mode = CONTROLLER::PlayModeSelected;
    return AmountFor(mode, StoredOversChoice(mode, CONTROLLER::tournamentType));
}

std::string PaymentProcess::PaidKey(int playMode, std::string_view tournamentType) {
    switch (playMode) {
    case PlayMode::kQuickMatch:
        return std::string(prefkey::QPPaid);
    case PlayMode::kT20Tournament:
        return std::string(prefkey::T20Paid);
    case PlayMode::kNationalLeague:
        if (tournamentType == "NPL") return std::string(prefkey::NPLPaid);
        if (tournamentType == "PAK") return std::string(prefkey::PAKPaid);
        if (tournamentType == "AUS") return std::string(prefkey::AUSPaid);
        // A league code without a flag gives an empty key, and MakePayment then writes no paid
        // flag.
        return {};
    case PlayMode::kWorldCup:
        return std::string(prefkey::WCPaid);
    default:
        return {};
    }
}

std::string PaymentProcess::RefundKey(int playMode) {
    return ModeKey(playMode, modekey::Refund);
}

namespace {

// Tickets paid for a match of the mode that has not started, which a new payment gives back first.
int Refundable(int playMode) {
    // A missing key, a value that is not an int, zero and a negative amount all count as nothing
    // to give back.
    const std::optional<int> paid = StoredInt(ProtectedPrefs(), PaymentProcess::RefundKey(playMode));
    return paid && *paid > 0 ? *paid : 0;
}

} // namespace

bool PaymentProcess::CanAfford(int playMode, int fee) {
    // AmountFor reports an unknown fee as -1, which any balance would otherwise cover.
    if (fee < 0) return false;
    const int balance = CheckedInt(ProtectedPrefs(), prefkey::userTickets, 0, 0, INT_MAX);
    // The sum is widened because balance and refund may each reach INT_MAX. With 1 ticket left and
    // 5 refundable, a fee of 5 is covered, since 6 is enough.
    return static_cast<long long>(balance) + Refundable(playMode) >= fee;
}

bool PaymentProcess::MakePayment(int playMode) {
    const int fee = AmountFor(playMode, StoredOversChoice(playMode, CONTROLLER::tournamentType));
    if (fee < 0) return false;
    if (!CanAfford(playMode, fee)) {
        platform::LogInfo(kTag, "entry to mode ", playMode, " refused: ", fee, " tickets due");
        return false;
    }
    platform::PrefStore& store = ProtectedPrefs();
    const std::string refundKey = RefundKey(playMode);
    ProfileTransaction transaction;
    // The earlier fee goes back before the new one is spent, because CanAfford counted it and the
    // balance alone may be too small. With 1 ticket left and 5 under the refund key, paying 5
    // again goes from 1 to 6 and back to 1, and the key ends up holding 5 once more.
    if (const int back = Refundable(playMode); back > 0) {
        SavePlayerPrefs::SaveUserTickets(back, 0, back);
        store.DeleteKey(refundKey);
    }
    if (!SavePlayerPrefs::TrySpendTickets(fee)) return false;
    if (const std::string paid = PaidKey(playMode, CONTROLLER::tournamentType); !paid.empty())
        store.SetInt(paid, 1);
    // A free entry has nothing to give back.
    if (fee > 0)
        store.SetInt(refundKey, fee);
    else
        store.DeleteKey(refundKey);
    transaction.Commit();
    platform::LogInfo(kTag, "paid ", fee, " tickets to enter mode ", playMode);
    return true;
}

} // namespace cricket
