// Every page a player can reach, in every language, on a phone held upright and sideways: each text as the
// desktop backend draws it (shaped by HarfBuzz, rendered by FreeType from the shipped Noto fonts, at the
// size it shrank to) must leave ink only inside its own box and on the screen.
//
// The walk runs on the headless engine, so it is quick and the same on every run, with the desktop
// backend's own text shaping put in as the UI's metrics: labels shrink by the same measures they are drawn
// with, and the ink is read from the very bitmaps the window would upload.
//
// Adding a page: one line in Pages() below, a name, the scene it lives in and how to open it from that
// scene's start (the title page with the welcome gift collected, or the ground at its first ball with the
// cards closed). The helpers of PageWalk (Tap, RunUntil, Match...) cover what the pages so far need.
#include "app/app_scenes.h"
#include "app/game_app.h"
#include "app/ground_setup.h"
#include "app/match_banners.h"
#include "app/match_guide.h"
#include "app/match_hud.h"
#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/localised_match_texts.h"
#include "core/match_end/game_over_display.h"
#include "core/match_end/game_over_screen.h"
#include "core/match_end/match_end_results.h"
#include "core/match_services.h"
#include "core/records/play_mode.h"
#include "core/rules/scoring_rules.h"
#include "core/save/auto_save.h"
#include "ground/ground_controller.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/new_player_popup.h"
#include "modes/menu/profile_notice.h"
#include "modes/menu/squad_page.h"
#include "modes/menu/toss_page.h"
#include "platform/backend/desktop/freetype_text.h"
#include "platform/backend/gl/ui_paint.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "tests/common/game_fixture.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cricket::CONTROLLER;
using cricket::PlayMode;
using platform::Rect;
using platform::Vec2;

enum class Where { Menu, Ground };

class PageWalk;

struct Page {
    const char* name;
    Where where;
    // Opens the page from its scene's start; false when it could not be reached.
    std::function<bool(PageWalk&)> open;
    // Shows once the page is open (the walk says so when it does not).
    std::string shows;
};

struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{390, 844}, {844, 390}};

// Ink fainter than this (of 255) is the anti-aliased fringe, not a glyph.
constexpr int kInkLevel = 40;
// Pixels of ink allowed past a box's edge: the text is placed on whole pixels (half a pixel either way),
// and an edge of ink that covers part of a pixel shows as the whole pixel.
constexpr float kSlack = 1.5f;

class PageWalk : public testing_common::GameTest {
public:
    // The game starts in Walk, after the fonts are checked.
    void SetUp() override {}
    using GameTest::RunUntil;
    using GameTest::Showing;

    // Play, quick match, 3 overs, the teams as offered: the squads page.
    bool ToSquads() {
        return TapPath("MainMenu/Play") && TapPath("MainMenu/Modes/Card/Tiles/QuickPlay") &&
               TapPath("MainMenu/EntryFees/Card/Options/Option0") &&
               TapPath("MainMenu/TeamSelection/Card/Continue") && Showing("MainMenu/Squads");
    }
    bool ToToss() {
        if (!ToSquads()) return Why("the squads");
        return TapPath("MainMenu/Squads/Continue") && RunUntil([&] { return Showing("MainMenu/Toss"); });
    }
    // Flips the coin and calls heads: the toss is won or lost.
    bool CallTheToss() {
        if (!ToToss()) return false;
        engine->input().Swipe(Vec2(640, 660), Vec2(660, 420), 4);
        if (!RunUntil([&] { return Showing("MainMenu/Toss/Heads"); }, 120) || !TapPath("MainMenu/Toss/Heads"))
            return false;
        auto* toss = cricket::menu::TossPageTWO::instance();
        return RunUntil([&] {
            return toss->state() == cricket::menu::TossPageTWO::State::Won ||
                   toss->state() == cricket::menu::TossPageTWO::State::Lost;
        });
    }
    // Through the toss to the ground; false when the match never asked for its first ball.
    bool ToGround() {
        if (!CallTheToss()) return Why("the toss");
        const bool won =
            cricket::menu::TossPageTWO::instance()->state() == cricket::menu::TossPageTWO::State::Won;
        if (!TapPath(won ? "MainMenu/Toss/Bat" : "MainMenu/Toss/Continue")) return Why("the toss's choice");
        return ToFirstBall() || Why("the first ball");
    }
    // Says which step of a walk failed, and fails it.
    bool Why(const std::string& step) {
        ADD_FAILURE() << "the walk stopped at " << step << " on " << ui().Find("MainMenu") << " "
                      << (engine->scenes().Active() ? engine->scenes().Active()->name() : "no scene");
        return false;
    }
    // Closes the cards before the first ball until the ground is asked to bowl it.
    bool ToFirstBall() {
        if (!RunUntil([&] { return Match() && Match()->model(); })) return false;
        return RunUntil([&] {
            for (const char* card : {"MatchCards/AfterOverSummary/Continue",
                                     "MatchCards/BattingCard/Continue", "MatchCards/BowlingCard/Continue"})
                if (Showing(card)) {
                    ui().Tap(card);
                    break;
                }
            return Match()->DeliveriesAsked() > 0;
        });
    }
    cricket::GroundMatch* Match() {
        auto* scene = engine->scenes().Active();
        return scene && scene->name() == cricket::kGroundScene
                   ? scene->FindObjectOfType<cricket::GroundMatch>()
                   : nullptr;
    }
    bool TapPath(const std::string& path) {
        if (!ui().Tap(path)) return false;
        engine->Frame();
        return true;
    }
    // Sets the balance (the wallet adds what it is given).
    void Tickets(int n) { cricket::SavePlayerPrefs::SaveUserTickets(n - CONTROLLER::tickets, 0, 0); }
    void Frames(int n) { engine->RunFrames(n); }
    // Balances a player saves up to over many matches.
    void Wealth(int coins, int tickets) {
        cricket::SavePlayerPrefs::SaveUserCoins(coins - CONTROLLER::Coins, 0, 0);
        Tickets(tickets);
        engine->RunFrames(1);
    }
    void SaveAQuickMatch() {
        CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
        cricket::AutoSave::WriteFile(cricket::ProtectedPrefs(),
                                     "<SavedDetail><controller></controller></SavedDetail>");
    }

    // The walk itself (the test body).
    void Walk();

private:
    bool Reach(const Page& page);
    void Check(const std::string& where, std::vector<std::string>& failures, int& texts, int& cut,
               int& shrunk);

    platform::FreeTypeTextRasteriser text_;
    std::set<std::string> reported_;
};

using Opener = std::function<bool(PageWalk&)>;

// Taps the paths in turn; false at the first that cannot be tapped.
Opener Taps(std::vector<std::string> paths) {
    return [paths = std::move(paths)](PageWalk& w) {
        for (const std::string& path : paths)
            if (!w.TapPath(path)) return false;
        return true;
    };
}
Opener Then(Opener first, Opener second) {
    return
        [first = std::move(first), second = std::move(second)](PageWalk& w) { return first(w) && second(w); };
}
Opener Do(std::function<void(PageWalk&)> action) {
    return [action = std::move(action)](PageWalk& w) {
        action(w);
        return true;
    };
}
// The result screens of the match as it stands, moved on `pages` pages from the result.
Opener Result(int pages) {
    return Do([pages](PageWalk& w) {
        w.Match()->results()->ShowGameOver(*w.Match()->model());
        for (int i = 0; i < pages; ++i)
            w.Match()->results()->display().MoveToNextPage();
    });
}

const std::string kPlay = "MainMenu/Play";
const std::string kQuickPlay = "MainMenu/Modes/Card/Tiles/QuickPlay";
const std::string kThreeOvers = "MainMenu/EntryFees/Card/Options/Option0";

// The first-match guide as "How to play" on the pause panel shows it, turned on `cards` cards (batting's
// three, then bowling's).
Opener Guide(int cards) {
    return Then(Then(Do([](PageWalk& w) { w.Match()->Pause(true); }), Taps({"GroundPause/HowToPlay"})),
                Do([cards](PageWalk& w) {
                    for (int i = 0; i < cards; ++i)
                        w.Match()->guide()->Next();
                }));
}
// A ball's banner as the match shows it when the ball is dead, in the player's language.
Opener Banner(std::function<cricket::BannerFacts()> facts) {
    return Do([facts = std::move(facts)](PageWalk& w) {
        const cricket::LocalisedMatchTexts texts(cricket::LocalizationData::instance());
        w.Match()->banners()->Show(cricket::BannerForBall(facts(), texts));
        // Past its spring, at full size.
        w.Frames(10);
    });
}
cricket::BannerFacts Boundary() {
    cricket::BannerFacts f;
    f.report.validBall = f.report.canCountBall = 1;
    f.report.runsScored = 4;
    f.report.isBoundary = true;
    return f;
}
// A catch by a fielder with a long name, off a no-ball's partner: the longest detail a banner has.
cricket::BannerFacts LongCatch() {
    cricket::BannerFacts f;
    f.report.validBall = f.report.canCountBall = 1;
    f.report.isWicket = 1;
    f.report.wicketType = cricket::kCaught;
    f.fielderName = "Christopher Wellington-Ramaswamy";
    return f;
}
cricket::BannerFacts OverStep() {
    cricket::BannerFacts f;
    f.report.extraRun = 1;
    f.noBall = true;
    return f;
}
// The scoreboard strip in the chase on a free hit: what is still needed, from how many balls, and the free
// hit's note under it. The strip keeps what it was built with until the next ball.
Opener StripInTheChase() {
    return Do([](PageWalk& w) {
        const int innings = CONTROLLER::currentInnings, target = CONTROLLER::TargetToChase;
        const bool freeHit = CONTROLLER::isFreeHitBall;
        CONTROLLER::currentInnings = 1;
        CONTROLLER::TargetToChase = 187;
        CONTROLLER::isFreeHitBall = true;
        w.Match()->cards().UpdateScoreboard();
        w.Frames(3);
        CONTROLLER::currentInnings = innings;
        CONTROLLER::TargetToChase = target;
        CONTROLLER::isFreeHitBall = freeHit;
    });
}
// The card after an over of the chase: the target and what is still needed.
Opener ChaseSummary() {
    return Do([](PageWalk& w) {
        const int innings = CONTROLLER::currentInnings, target = CONTROLLER::TargetToChase;
        CONTROLLER::currentInnings = 1;
        CONTROLLER::TargetToChase = 187;
        w.Match()->cards().ShowAfterOverSummary(*w.Match()->model());
        w.Frames(3);
        CONTROLLER::currentInnings = innings;
        CONTROLLER::TargetToChase = target;
    });
}

// The pages: a name, the scene, how to open it from the scene's start (the title page with the gift
// collected and tickets to spend, or the ground at its first ball), and a widget that shows once it is open.
const std::vector<Page>& Pages() {
    using cricket::MatchHud;
    using cricket::MatchScorecards;
    static const std::vector<Page> pages = {
        {"Title", Where::Menu, Taps({}), kPlay},
        {"TitleRichWallet", Where::Menu, Do([](PageWalk& w) { w.Wealth(1234567, 98765); }),
         "MainMenu/Wallet"},
        {"TitleSettings", Where::Menu, Taps({"MainMenu/SettingsButton"}), "MainMenu/Settings"},
        {"NewPlayerGift", Where::Menu,
         Do([](PageWalk&) { cricket::menu::NewPlayerPopup::instance()->showMe(); }), "MainMenu/Welcome"},
        {"ProfileClosed", Where::Menu,
         Do([](PageWalk&) { cricket::menu::ProfileNotice::instance()->ShowFor(cricket::ProfileTrouble::Closed); }),
         "MainMenu/ProfileNotice"},
        {"ProfileReadOnly", Where::Menu,
         Do([](PageWalk&) {
             cricket::menu::ProfileNotice::instance()->ShowFor(cricket::ProfileTrouble::ReadOnly);
         }),
         "MainMenu/ProfileNotice"},
        {"LanguagePicker", Where::Menu, Taps({"MainMenu/LanguageButton"}), "MainMenu/LanguagePicker"},
        {"Modes", Where::Menu, Taps({kPlay}), "MainMenu/Modes"},
        {"Leagues", Where::Menu, Taps({kPlay, "MainMenu/Modes/Card/Tiles/Leagues"}),
         "MainMenu/Modes/plmodes"},
        {"ComingSoon", Where::Menu, Taps({kPlay, "MainMenu/Modes/Card/Tiles/WorldCup"}),
         "MainMenu/Modes/Toast"},
        {"Overs", Where::Menu, Taps({kPlay, kQuickPlay}), "MainMenu/EntryFees"},
        {"ShortOfTickets", Where::Menu,
         Then(Do([](PageWalk& w) { w.Tickets(0); }), Taps({kPlay, kQuickPlay, kThreeOvers})),
         "MainMenu/EntryFees/ShortOfTickets"},
        {"UnfinishedMatch", Where::Menu,
         Then(Do([](PageWalk& w) { w.SaveAQuickMatch(); }), Taps({kPlay, kQuickPlay})),
         "MainMenu/IncompleteMatch"},
        {"TeamsAndDifficulty", Where::Menu,
         Taps({kPlay, kQuickPlay, kThreeOvers, "MainMenu/TeamSelection/Card/Difficulty/Hard"}),
         "MainMenu/TeamSelection"},
        {"Squads", Where::Menu, &PageWalk::ToSquads, "MainMenu/Squads"},
        {"PlayerEditor", Where::Menu, Then(&PageWalk::ToSquads, Taps({"MainMenu/Squads/MyTeam/Row3"})),
         "MainMenu/EditPlayer"},
        {"Toss", Where::Menu, &PageWalk::ToToss, "MainMenu/Toss"},
        {"TossCalled", Where::Menu, &PageWalk::CallTheToss, "MainMenu/Toss"},
        {"HudBowling", Where::Ground,
         Do([](PageWalk& w) { w.Match()->hud()->ShowPreview(MatchHud::Preview::Bowling); }), "GroundHud"},
        {"HudBatting", Where::Ground,
         Do([](PageWalk& w) { w.Match()->hud()->ShowPreview(MatchHud::Preview::Batting); }), "GroundHud"},
        {"BattingCard", Where::Ground,
         Do([](PageWalk& w) { w.Match()->cards().ShowBattingCard(*w.Match()->model()); }),
         "MatchCards/BattingCard"},
        {"BowlingCard", Where::Ground,
         Do([](PageWalk& w) { w.Match()->cards().ShowBowlingCard(*w.Match()->model()); }),
         "MatchCards/BowlingCard"},
        {"AfterOver", Where::Ground,
         Do([](PageWalk& w) { w.Match()->cards().ShowAfterOverSummary(*w.Match()->model()); }),
         "MatchCards/AfterOverSummary"},
        {"Pause", Where::Ground, Do([](PageWalk& w) { w.Match()->Pause(true); }), "GroundPause/Menu"},
        {"PauseSettings", Where::Ground,
         Then(Do([](PageWalk& w) { w.Match()->Pause(true); }), Taps({"GroundPause/Settings"})), "Settings"},
        {"GuideBatting1", Where::Ground, Guide(0), "MatchGuide/Card"},
        {"GuideBatting2", Where::Ground, Guide(1), "MatchGuide/Card"},
        {"GuideBatting3", Where::Ground, Guide(2), "MatchGuide/Card"},
        {"GuideBowling1", Where::Ground, Guide(3), "MatchGuide/Card"},
        {"GuideBowling2", Where::Ground, Guide(4), "MatchGuide/Card"},
        {"GuideBowling3", Where::Ground, Guide(5), "MatchGuide/Card"},
        {"BannerFour", Where::Ground, Banner(Boundary), "MatchBanners/Banner"},
        {"BannerCaught", Where::Ground, Banner(LongCatch), "MatchBanners/Banner"},
        {"BannerNoBall", Where::Ground, Banner(OverStep), "MatchBanners/Banner"},
        {"AfterOverInTheChase", Where::Ground, ChaseSummary(), "MatchCards/AfterOverSummary"},
        {"StripInTheChase", Where::Ground, StripInTheChase(), "MatchStrip/Scoreboard/FreeHit"},
        {"InningsBreak", Where::Ground,
         Do([](PageWalk& w) { w.Match()->results()->ShowTargetScreen(120, *w.Match()->model()); }),
         "TargetScreen"},
        {"Result", Where::Ground, Result(0), "GameOver/Card/Page1"},
        {"ResultEarnings", Where::Ground, Result(1), "GameOver/Card/Page2"},
        {"ResultMilestones", Where::Ground, Result(2), "GameOver/Card/Page3"},
        {"ResultScorecard", Where::Ground, Result(3), "GameOver/Card/Page4"},
        {"MatchSummary", Where::Ground,
         Then(Result(0), Do([](PageWalk& w) { w.Match()->results()->gameOver().openMatchSummary(); })),
         "MatchSummary"},
    };
    return pages;
}

bool PageWalk::Reach(const Page& page) {
    if (page.where == Where::Menu) {
        cricket::AutoSave::DeleteFile(cricket::ProtectedPrefs());
        cricket::menu::MenuState::Reset();
        engine->scenes().LoadScene(cricket::kMainMenuScene);
        if (!RunUntil([&] { return Showing("MainMenu/Play"); })) return false;
        engine->RunFrames(2);
        if (Showing("MainMenu/Welcome")) TapPath("MainMenu/Welcome/Card/Collect");
        Tickets(50);
    } else {
        // The set-up the menu left stays in CONTROLLER: the ground loads again straight from it.
        engine->scenes().LoadScene(cricket::kGroundScene);
        if (!ToFirstBall()) return false;
    }
    if (!page.open(*this)) return false;
    engine->RunFrames(3);
    return Showing(page.shows);
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
    return out.str();
}

// The ink of the text as drawn into `rect`, in screen pixels; false when nothing is drawn.
bool InkRect(platform::FreeTypeTextRasteriser& raster, const platform::Text& text, const Rect& rect,
             Rect& ink) {
    const platform::FittedText& fitted = text.Fitted();
    if (fitted.text.empty()) return false;
    platform::TextBitmap bitmap;
    if (!raster.Rasterise(fitted.text, text.FittedStyle(), fitted.wrap ? std::floor(rect.width) : 0.0f,
                          bitmap))
        return false;
    int left = bitmap.width, right = -1, top = bitmap.height, bottom = -1;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.coverage[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) +
                                static_cast<size_t>(x)] > kInkLevel) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return false;
    const Vec2 at = platform::AlignText(text.Alignment(), rect, static_cast<float>(bitmap.width),
                                        static_cast<float>(bitmap.height), static_cast<float>(bitmap.margin));
    ink = {at.x + static_cast<float>(left), at.y + static_cast<float>(top),
           static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1)};
    return true;
}

bool Outside(const Rect& ink, const Rect& box) {
    return ink.x < box.x - kSlack || ink.y < box.y - kSlack ||
           ink.x + ink.width > box.x + box.width + kSlack || ink.y + ink.height > box.y + box.height + kSlack;
}

void PageWalk::Check(const std::string& where, std::vector<std::string>& failures, int& texts, int& cut,
                     int& shrunk) {
    const Vec2 size = ui().ScreenSize();
    const Rect screen{0, 0, size.x, size.y};
    ui().ForEachVisibleClipped([&](const platform::Widget& widget, const Rect& rect, const Rect& clip) {
        const auto* text = widget.As<platform::Text>();
        if (!text || text->GetText().empty() || text->DrawColor().a <= 0.01f) return;
        // Rows of a scroll view scrolled out of sight are not drawn.
        if (!rect.Intersects(clip)) return;
        Rect ink;
        if (!InkRect(text_, *text, rect, ink)) return;
        ++texts;
        // A text cut with an ellipsis stays in its box but cannot be read whole: it fails as well.
        const bool wasCut = text->Fitted().text != text->GetText();
        if (wasCut) ++cut;
        if (text->Fitted().changed) ++shrunk;
        const bool offBox = Outside(ink, rect);
        const bool offScreen = Outside(ink, screen);
        if (!offBox && !offScreen && !wasCut) return;
        // A widget left showing under the next page is listed once, with the first page it was seen on.
        const std::string language = where.substr(where.find(' ') + 1);
        if (!reported_.insert(language + " " + widget.Path() + " " + text->Fitted().text).second) return;
        failures.push_back(where + " " + widget.Path() + " \"" + text->Fitted().text + "\" ink " +
                           Describe(ink) + (offBox ? " outside its box " + Describe(rect) : "") +
                           (offScreen ? " off the screen" : "") +
                           (wasCut ? " cut from \"" + text->GetText() + "\"" : ""));
    });
}

void PageWalk::Walk() {
    ASSERT_TRUE(text_.HasFonts()) << "the Noto fonts are missing (Debian package fonts-noto-core)";
    cricket::menu::SquadSetup::Reset();
    StartTheGame(0.04);
    ui().SetTextMetrics(&text_);
    std::vector<std::string> failures;
    int walked = 0, texts = 0, cut = 0, shrunk = 0;
    const auto started = std::chrono::steady_clock::now();
    for (const cricket::LanguageInfo& language : cricket::Languages()) {
        cricket::LocalizationData::instance()->loadLocalizationData(language.index);
        bool groundReady = false;
        for (const Page& page : Pages()) {
            if (page.where == Where::Ground && !groundReady) {
                // The match is set up once per language, through the menu as a player does.
                ASSERT_TRUE(Reach(Pages().front()));
                ASSERT_TRUE(ToGround()) << "no match in " << language.code;
                groundReady = true;
            }
            // Each page is opened on each screen, as a player holding the phone that way opens it (the
            // result screens lay themselves out once, when they open).
            for (const Screen& s : kScreens) {
                const std::string where = std::string(page.name) + " " + std::string(language.code) + " " +
                                          std::to_string(s.width) + "x" + std::to_string(s.height);
                backend->SetScreenSize(Vec2(s.width, s.height));
                engine->RunFrames(1);
                if (!Reach(page)) {
                    failures.push_back(where + " could not be reached");
                    continue;
                }
                Check(where, failures, texts, cut, shrunk);
                ++walked;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream report;
    for (const std::string& failure : failures)
        report << "\n  " << failure;
    std::cout << "[ fit      ] " << Pages().size() << " pages x " << cricket::Languages().size()
              << " languages x " << std::size(kScreens) << " sizes = " << walked << " screens, " << texts
              << " texts drawn (" << shrunk << " shrunk, " << cut << " of them cut), " << failures.size()
              << " failures, " << seconds << " s\n";
    EXPECT_TRUE(failures.empty()) << failures.size()
                                  << " texts leave their box or the screen, or are cut:" << report.str();
}

TEST_F(PageWalk, EveryTextOfEveryPageStaysInItsBoxInEveryLanguageOnPhones) {
    Walk();
}

} // namespace
