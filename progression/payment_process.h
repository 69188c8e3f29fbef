#pragma once

#include <map>
#include <string>
#include <string_view>

// What a match costs to enter, in tickets, and the entry payment itself.
//
// The fee is looked up by the play mode digit followed by the stored overs choice of that mode ("02" is a
// quick match of 10 overs). Payments go through the checked spend: a player short of the fee pays nothing
// and does not enter. A paid match that has not saved its first delivery keeps a refund key (the mode digit
// followed by "Refund"), so the fee comes back at the next start if the match never began.
namespace cricket {

struct PaymentDetails {
    PaymentDetails() = delete;

    // Tickets by "<mode><overs index>".
    static inline std::map<std::string, int, std::less<>> PaymentAmount;
    // Builds PaymentAmount (from constants; it holds no state of its own).
    static void InitPaymentValues();
};

struct PaymentProcess {
    PaymentProcess() = delete;

    // The profile key holding a mode's overs choice (protected store): "QPOvers", "T20Overs", the national
    // league's code followed by "Overs", "WCOvers", "SC", "SO", "MP", "TMOvers" for modes 0 to 7. Empty for
    // other modes.
    static std::string OversKey(int playMode, std::string_view tournamentType);
    // Whether `index` (into CONTROLLER::Overs) is a choice the mode offers: quick match 0-2, T20 and the
    // leagues 2-3, World Cup 3-5, test match 6-9 (and 0, the test match's unset choice).
    static bool IsOversChoiceOf(int playMode, int index);
    // The first choice the mode offers (what an unset or damaged stored choice reads as); 0 for modes with
    // no choice.
    static int DefaultOversChoice(int playMode);
    // The mode's stored overs choice, range-checked: missing, not a number or not a choice of the mode reads
    // as DefaultOversChoice (with a log line when a value was there).
    static int StoredOversChoice(int playMode, std::string_view tournamentType);

    // Tickets due for the current play mode (CONTROLLER::PlayModeSelected, and CONTROLLER::tournamentType for
    // the leagues) and its stored overs choice; -1, with a log line, when the combination has no fee row.
    static int GenerateAmount();
    // The same for a given mode and overs choice.
    static int AmountFor(int playMode, int oversIndex);

    // The key of the mode's "entry fee paid" flag ("QPPaid", "T20Paid", "NPLPaid"/"PAKPaid"/"AUSPaid",
    // "WCPaid"); empty for modes without one.
    static std::string PaidKey(int playMode, std::string_view tournamentType);
    // "<mode>Refund".
    static std::string RefundKey(int playMode);

    // Pays the mode's fee (its stored overs choice; the league of CONTROLLER::tournamentType) in one profile
    // write: the tickets are spent, the mode's paid flag is set and the refund key holds the amount. A fee
    // paid earlier for a match of this mode that never started (its refund key is still there) is given back
    // first, so choosing again never charges twice. False, with nothing changed, when the fee is unknown or
    // the tickets are short of it.
    static bool MakePayment(int playMode);
    // Whether the player's tickets cover `fee` (counting a refundable earlier payment of the mode).
    static bool CanAfford(int playMode, int fee);
};

} // namespace cricket
