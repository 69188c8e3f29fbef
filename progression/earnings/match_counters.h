#pragma once

// What the user's team did in a finished match, as the match model counts it: the figures the match's
// coins and experience are paid for.
namespace cricket {

struct MatchCounters {
    int CounterFour = 0;           // fours hit by the user's team
    int CounterSix = 0;            // sixes hit by the user's team
    int CounterDot = 0;            // legal dot balls bowled by the user's team
    int CounterMaiden = 0;         // maiden overs bowled by the user's team
    int CounterWicketBowled = 0;   // batsmen bowled by the user's team
    int CounterWicketCatch = 0;    // catches taken by the user's team
    int CounterWicketOthers = 0;   // other dismissals by the user's team
    int CounterFifty = 0;          // fifties by the user's batsmen
    int CounterCentury = 0;        // centuries by the user's batsmen
    int CounterPerOversPlayed = 0; // overs completed in the match
};

} // namespace cricket
