#include "app/ground_setup.h"

#include "app/app_scenes.h"
#include "app/match_banners.h"
#include "app/match_guide.h"
#include "app/match_hud.h"
#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/localised_match_texts.h"
#include "core/match_end/match_end_results.h"
#include "core/match_end/match_result.h"
#include "core/records/team_info.h"
#include "core/save/auto_save.h"
#include "core/scorecards/match_scorecards.h"
#include "core/scorecards/scorecard_widgets.h"
#include "ground/ground_controller.h"
#include "ground/ground_scene.h"
#include "ground/review_panels.h"
#include "ground/stadium_mesh.h"
#include "localisation/text_ids.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/settings_panel.h"
#include "modes/menu/squad_page.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/profile_store.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cricket {

using platform::Color;
using platform::Vec2;

namespace {

constexpr const char* kTag = "ground";

// An index outside the list, such as -1, gives null, and callers test for it. The pointer refers
// into CONTROLLER::TeamList itself, so use it at once and don't keep it.
const TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// Handed to ProfileMatchSave as its way of writing. The result is passed back so that a failed
// write can be noticed.
bool CommitMatchSave() {
    // The atomic replace after every delivery; the engine syncs to disk at pause and quit.
    return CommitProfile(platform::Durability::Flush);
}

// The match's text in the player's language, or the English one where the table has none.
std::string TextOr(const MatchTexts& texts, int index, std::string_view english) {
    // An empty text counts as missing. The result is a string of its own, so it doesn't depend on
    // how long the table's view stays valid.
    const std::string_view text = texts.GetText(index);
    return std::string(text.empty() ? english : text);
}

// "NEED # FROM $": the runs still wanted and the balls left, in the player's language.
std::string NeedFromLine(const MatchTexts& texts, int runs, int balls) {
    std::string line = TextOr(texts, textid::HudNeedFrom, "NEED # FROM $");
    for (const auto& [marker, value] : {std::pair{'#', runs}, std::pair{'$', balls}})
        if (const size_t at = line.find(marker); at != std::string::npos)
            line.replace(at, 1, std::to_string(value));
    return line;
}

// Null when no engine is running. The cards then report themselves done at once, so that a match
// without a screen doesn't wait for a button nobody can press.
platform::Ui* GameUiOrNull() {
    auto* engine = platform::Engine::Current();
    return engine ? &engine->ui() : nullptr;
}

} // namespace

// The ground as the match sees it: every call goes to the ground controller; the deliveries asked for are
// counted (the pause screen and the checks read them).
class CountedGround : public MatchGround {
public:
    // Keeps only a reference, so the wrapped ground must outlive this object.
    explicit CountedGround(MatchGround& ground) : ground_(ground) {}

    // Raised by BowlNextBall alone: RebowlDelivery and RestartGround pass straight through without
    // counting.
    int deliveriesAsked = 0;

    void BowlNextBall(std::string_view batting, std::string_view bowling) override {
        ++deliveriesAsked;
        ground_.BowlNextBall(batting, bowling);
    }
    void NewOver() override { ground_.NewOver(); }
    void NewInnings() override { ground_.NewInnings(); }
    void ResetFielders() override { ground_.ResetFielders(); }
    void ClearTrace() override { ground_.ClearTrace(); }
    void IntroCompleted() override { ground_.IntroCompleted(); }
    void ShowPreviewCamera(bool show) override { ground_.ShowPreviewCamera(show); }
    void GameIsPaused(bool paused) override { ground_.GameIsPaused(paused); }
    void DisableRunning() override { ground_.DisableRunning(); }
    void PrepareEndOfPlay() override { ground_.PrepareEndOfPlay(); }
    void RefreshLoftMeter() override { ground_.RefreshLoftMeter(); }
    void LearnStrikerDirection() override { ground_.LearnStrikerDirection(); }
    void RecordBallForSimulation(std::string_view kind) override { ground_.RecordBallForSimulation(kind); }
    bool OverStepBall() const override { return ground_.OverStepBall(); }
    bool WideBall() const override { return ground_.WideBall(); }
    std::string_view KeeperStatus() const override { return ground_.KeeperStatus(); }
    float StrikerZ() const override { return ground_.StrikerZ(); }
    std::string_view DeliveryText() const override { return ground_.DeliveryText(); }
    bool HoldForEdgeReview(const DeliveryReport& report) override {
        return ground_.HoldForEdgeReview(report);
    }
    bool EdgeCutscenePlaying() const override { return ground_.EdgeCutscenePlaying(); }
    void RebowlDelivery(std::string_view deliveryText) override { ground_.RebowlDelivery(deliveryText); }
    void RestartGround(std::string_view bowlerSide) override { ground_.RestartGround(bowlerSide); }

private:
    MatchGround& ground_;
};

// The scorecards of the match as data (DataScorecards) and on the screen: the scoreboard strip at the top,
// and the batting card, bowling card and after-over summary between overs, each closed by the player.
class ShownScorecards : public DataScorecards {
public:
    // The queue is kept here as well as handed to the base class, because the cards push their own
    // closing steps.
    ShownScorecards(MatchStepQueue& queue, platform::Random& random, const MatchTexts& texts)
        : DataScorecards(queue, random), queue_(queue), texts_(texts) {}

    void UpdateScoreboard() override { stripDirty_ = true; }
    void UpdateBattingCard() override { stripDirty_ = true; }
    // The strip stays on while a finished over is held for the player to read (under the cards between
    // overs); the next delivery shows the new over.
    void ShowScoreboard(bool show) override {
        if (show) heldOver_.reset();
        deliveryInPlay_ = show;
        stripShown_ = show || heldOver_.has_value();
        stripDirty_ = true;
    }
    // A new innings hides the strip until its first ball; the report of a delivery leaves it up, so that
    // the ball's result shows in the over's balls the moment the ball is dead.
    void HideScoreboardStrip() override {
        if (deliveryInPlay_) {
            deliveryInPlay_ = false;
            stripDirty_ = true;
            return;
        }
        ShowScoreboard(false);
    }
    void InningsCompleted() override {
        DataScorecards::InningsCompleted();
        heldOver_.reset();
        stripShown_ = false;
        stripDirty_ = true;
    }
    void AddBall(std::string_view score, std::string_view extraInfo) override {
        DataScorecards::AddBall(score, extraInfo);
        stripDirty_ = true;
    }
    void RemoveLastBall() override {
        DataScorecards::RemoveLastBall();
        stripDirty_ = true;
    }

    void ResetCards() override {
        DataScorecards::ResetCards();
        overStartRuns_ = 0;
        lastOver_.clear();
        lastOverRuns_ = 0;
    }
    void ScoreboardNewOver() override {
        // The over's last ball is read before the over is cleared away: the strip holds it under the
        // cards, and the after-over card tells it.
        if (!ballList.ballList.empty()) heldOver_ = ballList.ShownBalls();
        if (const TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex)) {
            lastOver_ = ballList.ShownBalls();
            lastOverRuns_ = batting->currentMatchScores - overStartRuns_;
            overStartRuns_ = batting->currentMatchScores;
        }
        DataScorecards::ScoreboardNewOver();
        stripDirty_ = true;
    }
    void RestoreBallList(std::string_view ballListInfo, std::string_view ballextras) override {
        DataScorecards::RestoreBallList(ballListInfo, ballextras);
        // A resumed over: its runs so far are read back from its balls (a wide's or no-ball's extra run
        // included), so the card's count of the over starts where the save left it.
        int runs = 0;
        for (const std::string& ball : ballList.ShownBalls()) {
            int value = 0;
            for (size_t i = 0; i < ball.size() && i < 3 && ball[i] >= '0' && ball[i] <= '9'; ++i)
                value = value * 10 + (ball[i] - '0');
            runs += value;
            if (ball.find("wd") != std::string::npos || ball.find("nb") != std::string::npos) ++runs;
        }
        if (const TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex))
            overStartRuns_ = batting->currentMatchScores - runs;
    }

    void ShowAfterOverSummary(GameModel&) override {
        platform::Widget* layer = OpenCard();
        if (!layer) return queue_.Push(MatchStep::SummaryDone);
        AfterOverFacts facts;
        facts.batting = TeamAt(CONTROLLER::BattingTeamIndex);
        facts.bowling = TeamAt(CONTROLLER::BowlingTeamIndex);
        // The next over's bowler is chosen after this card opens: the current one bowled the over.
        facts.bowlerId = CONTROLLER::CurrentBowlerIndex;
        facts.strikerId = CONTROLLER::StrikerIndex;
        facts.nonStrikerId = CONTROLLER::NonStrikerIndex;
        facts.overBalls = lastOver_;
        facts.overRuns = lastOverRuns_;
        facts.innings = CONTROLLER::currentInnings;
        facts.target = CONTROLLER::TargetToChase;
        facts.totalOvers = CONTROLLER::totalOvers;
        facts.playMode = CONTROLLER::PlayModeSelected;
        facts.modeName = menu::MenuText(textid::QuickMatch + CONTROLLER::PlayModeSelected, "QUICK MATCH");
        facts.stageName = CONTROLLER::tournamentStatus;
        const AfterOverSummaryData data = MakeAfterOverSummary(
            facts, [this](int number, std::string_view english) { return TextOr(texts_, number, english); });
        // As its hint says, a tap anywhere closes the card: the whole screen under it is one button.
        auto* anywhere =
            layer->AddChild<platform::Button>("TapAnywhere", [this] { Close(MatchStep::SummaryDone); });
        anywhere->Stretch();
        anywhere->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
        platform::Widget* card = BuildAfterOverSummary(*layer, data);
        // The card takes no taps of its own: a tap on it reaches the button under it.
        card->raycastTarget = false;
        Center(card);
        AddContinue(*card, MatchStep::SummaryDone);
    }

    void ShowBattingCard(GameModel&) override {
        platform::Widget* layer = OpenCard();
        const TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex);
        if (!layer || !batting) return queue_.Push(MatchStep::BattingCardDone);
        platform::Widget* card = BuildBattingCard(*layer, TeamNameInLanguage(batting->teamName, texts_),
                                                  BattingCard(texts_.GetText(235)), CardHeadersIn(texts_));
        Center(card);
        AddContinue(*card, MatchStep::BattingCardDone);
    }

    void ShowBowlingCard(GameModel&) override {
        ++bowlingCardsShown;
        platform::Widget* layer = OpenCard();
        const TeamInfo* bowling = TeamAt(CONTROLLER::BowlingTeamIndex);
        if (!layer || !bowling) return CloseBowlingCard();
        const bool userBowls = CONTROLLER::BowlingTeamIndex == CONTROLLER::myTeamIndex;
        platform::Widget* card = BuildBowlingCard(
            *layer, TeamNameInLanguage(bowling->teamName, texts_), bowlingCard.Rows(),
            [this, userBowls](int position) {
                // Only the user picks his bowler; the computer's choice is shown as made.
                if (userBowls && bowlingCard.BowlerSelected(position)) reopenBowling_ = true;
            },
            [this] { CloseBowlingCard(); }, TextOr(texts_, textid::Continue, "CONTINUE"),
            CardHeadersIn(texts_));
        Center(card);
    }

    // Rebuilds what changed; called once per frame.
    void Refresh() {
        platform::Ui* ui = GameUiOrNull();
        if (!ui) return;
        if (reopenBowling_) {
            reopenBowling_ = false;
            // The card shows the new choice: built again over the old one.
            --bowlingCardsShown;
            GameModel* model = GameModel::instance();
            if (model) ShowBowlingCard(*model);
        }
        if (!stripDirty_) return;
        stripDirty_ = false;
        if (auto* old = ui->Find("MatchStrip")) old->Destroy();
        if (!stripShown_) return;
        const TeamInfo* batting = TeamAt(CONTROLLER::BattingTeamIndex);
        const TeamInfo* bowling = TeamAt(CONTROLLER::BowlingTeamIndex);
        if (!batting || !bowling) return;
        ScoreboardStripData data;
        data.battingTeam = batting->abbrevation.empty() ? batting->teamName : batting->abbrevation;
        data.bowlingTeam = bowling->abbrevation.empty() ? bowling->teamName : bowling->abbrevation;
        data.score = TeamScoreText(batting->currentMatchScores, batting->currentMatchWickets);
        data.overs = OversText(batting->currentMatchBalls);
        const auto player = [&](int index) -> const PlayerInfo* {
            if (index < 0 || index >= static_cast<int>(batting->PlayerList.size())) return nullptr;
            return &batting->PlayerList[static_cast<size_t>(index)];
        };
        if (player(CONTROLLER::StrikerIndex) && player(CONTROLLER::NonStrikerIndex))
            data.batsmen =
                BatsmenLine(*player(CONTROLLER::StrikerIndex), *player(CONTROLLER::NonStrikerIndex));
        data.balls = heldOver_ ? *heldOver_ : ballList.ShownBalls();
        for (std::string& ball : data.balls)
            ball = StripBallText(ball);
        data.freeHit = CONTROLLER::isFreeHitBall;
        data.freeHitLabel = TextOr(texts_, textid::HudFreeHit, "FREE HIT");
        if (CONTROLLER::currentInnings == 1) {
            const int need = CONTROLLER::TargetToChase - batting->currentMatchScores;
            const int left = CONTROLLER::totalOvers * 6 - batting->currentMatchBalls;
            if (need > 0 && left > 0) data.message = NeedFromLine(texts_, need, left);
        }
        auto* holder = ui->Root().AddChild<platform::Widget>("MatchStrip");
        holder->Stretch();
        // The strip is the bottom layer of the screen: the HUD keeps clear of it, the cards, the banners and
        // the pause panel go over it.
        holder->SetAsFirstSibling();
        BuildScoreboardStrip(*holder, data);
    }

private:
    // The layer the cards are drawn on, emptied of the card before.
    platform::Widget* OpenCard() {
        platform::Ui* ui = GameUiOrNull();
        if (!ui) return nullptr;
        // All three cards use this one name, so opening a card replaces the one before it.
        if (auto* old = ui->Find("MatchCards")) old->Destroy();
        auto* layer = ui->Root().AddChild<platform::Image>("MatchCards");
        layer->Stretch();
        layer->SetColor(Color{0.0f, 0.0f, 0.0f, 0.45f});
        return layer;
    }

    // Place sets the size along with the position, so the size the card was built with is read
    // first and handed back unchanged.
    static void Center(platform::Widget* card) {
        if (!card) return;
        const Vec2 size = card->layout.sizeDelta;
        card->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), size);
    }

    // A compact button in the card's title bar, so the card's own rows and totals stay uncovered on any
    // screen.
    void AddContinue(platform::Widget& card, MatchStep step) {
        auto* button = card.AddChild<platform::Button>("Continue", [this, step] { Close(step); });
        button->Place(Vec2(1.0f, 0.0f), Vec2(-8, 4), Vec2(190, 42));
        button->SetSprite("UI/ButtonRounded");
        button->SetColor(ui::kGold);
        ui::AddText(*button, "Label", TextOr(texts_, textid::Continue, "CONTINUE"), 22, Vec2(0.5f, 0.5f),
                      Vec2(0, -1), Vec2(190, 42), ui::kInk)
            ->SetBold(true);
    }

    // Takes the step by value: destroying the layer also removes the button whose callback holds
    // the captured copy. The layer goes first, since the step that follows may open another card
    // under the same name.
    void Close(MatchStep step) {
        if (platform::Ui* ui = GameUiOrNull())
            if (auto* layer = ui->Find("MatchCards")) layer->Destroy();
        queue_.Push(step);
    }

    void CloseBowlingCard() {
        // Closing the card keeps the chosen bowler and bars him from the next over.
        bowlingCard.ContinueSelected();
        // A negative id means that no bowler is chosen, and CurrentBowlerIndex is then left alone.
        // The index is set before the step is pushed, so the match goes on with the new bowler
        // already in place.
        const int bowler = bowlingCard.CurrentBowlerId();
        if (bowler >= 0) CONTROLLER::CurrentBowlerIndex = bowler;
        Close(MatchStep::BowlingCardDone);
    }

    MatchStepQueue& queue_;
    const MatchTexts& texts_;
    bool stripDirty_ = false;
    bool stripShown_ = true;
    bool deliveryInPlay_ = false;
    // The balls of the over just finished, shown until the next delivery starts.
    std::optional<std::vector<std::string>> heldOver_;
    bool reopenBowling_ = false;
    // The batting side's score when the over began, and the over that ended last, for the after-over card.
    int overStartRuns_ = 0;
    std::vector<std::string> lastOver_;
    int lastOverRuns_ = 0;
};

GroundMatch::GroundMatch() = default;
GroundMatch::~GroundMatch() = default;

void GroundMatch::Setup(platform::Scene& scene, const GroundSceneValues& values) {
    auto* engine = platform::Engine::Current();
    platform::Random& random = engine->random();
    standIns_ = std::make_unique<HeadlessMatch>(&ProtectedPrefs());
    standIns_->offerAnswer = HeadlessMatch::OfferAnswer::Decline;
    scorecards_ = std::make_unique<ShownScorecards>(standIns_->queue, random, texts_);
    save_ = std::make_unique<ProfileMatchSave>(ProtectedPrefs(), &CommitMatchSave);

    // The controller binds the scene's objects when it is added, and must have started before the match
    // asks for its first delivery: it goes first, the match after it.
    platform::GameObject* root = scene.CreateObject("GroundController");
    controller_ = root->AddComponent<GroundController>(random);
    controller_->SetSceneValues(values);
    ground_ = std::make_unique<CountedGround>(*controller_);

    MatchServices services = standIns_->services();
    services.ground = ground_.get();
    services.scorecards = scorecards_.get();
    services.save = save_.get();
    services.texts = &texts_;
    // The target screen at the innings break and the result pages at the end, on their own object so that
    // each screen's instance() finds it.
    results_ = std::make_unique<MatchEndResults>(engine->ui().Root(), texts_, records_, GameMatchEndHooks(),
                                                 scene.CreateObject("MatchEnd"));
    services.results = results_.get();
    model_ = root->AddComponent<GameModel>(services, random);
    controller_->Connect(*model_);
    // The player's deliveries wait for his taps on the meters.
    controller_->autoBowlForUser = false;
    hud_ = std::make_unique<MatchHud>(engine->ui().Root(), *controller_, texts_, [this] { Pause(true); });
    // What each ball did, and the cue that the next is coming, over the HUD.
    banners_ = scene.CreateObject("MatchBanners")->AddComponent<MatchBanners>(engine->ui().Root(), texts_);
    // The review offers and the tracking rows, over the HUD.
    root->AddComponent<ReviewPanels>(engine->ui().Root(), *controller_, texts_);
    // The first-match guide holds the game while its cards show, as the pause does but without its panel.
    guide_ = std::make_unique<MatchGuide>(engine->ui().Root(), *controller_, texts_,
                                          [this](bool hold) { controller_->GameIsPaused(hold); });
    BuildPausePanel(engine->ui().Root());
    settings_ = root->AddComponent<menu::SettingsPanel>();
    settings_->Build(engine->ui().Root());
    settings_->onLanguageChanged = [this] { LabelPausePanel(); };
    CONTROLLER::SceneIsLoading = false;
}

MatchScorecards& GroundMatch::cards() {
    return *scorecards_;
}

int GroundMatch::DeliveriesAsked() const {
    // Zero until Setup has made the ground.
    return ground_ ? ground_->deliveriesAsked : 0;
}

void GroundMatch::Update() {
    auto* engine = platform::Engine::Current();
    if (!engine || !model_) return;
    if (engine->input().BackPressed()) {
        // The back key closes what is on top: the settings, a guide's card, or else the pause.
        if (settings_ && settings_->IsShowing())
            settings_->Hide();
        else if (guide_ && guide_->Showing())
            guide_->Next();
        else
            Pause(!paused_);
    }
    if (guide_ && !paused_) guide_->Refresh();
    if (!paused_) standIns_->Pump(*model_);
    scorecards_->Refresh();
    if (hud_) hud_->Refresh();
}

void GroundMatch::BuildPausePanel(platform::Widget& root) {
    using namespace menu;
    using namespace ui;
    auto* panel = root.AddChild<platform::Image>("GroundPause");
    panel->Stretch();
    panel->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    AddDecor(*panel, "Card", "UI/Panel", kCardGreen)->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(520, 620));
    AddText(*panel, "Title", {}, 48, Vec2(0.5f, 0.5f), Vec2(0, -240), Vec2(480, 64), kCream)->SetBold(true);
    const auto add = [&](const char* name, float y, std::function<void()> onClick) {
        AddButton(*panel, name, {}, Vec2(0.5f, 0.5f), Vec2(0, y), std::move(onClick))->SetSize(Vec2(360, 86));
    };
    add("Resume", -135, [this] { Pause(false); });
    add("HowToPlay", -35, [this] { OpenFromPause(PauseChoice::HowToPlay); });
    add("Settings", 65, [this] { OpenFromPause(PauseChoice::Settings); });
    add("Menu", 165, [this] { QuitToMenu(); });
    panel->SetActive(false);
    pause_ = panel;
    LabelPausePanel();
}

void GroundMatch::LabelPausePanel() {
    if (!pause_) return;
    const auto set = [this](const char* path, int index, std::string_view english) {
        if (auto* label = pause_->Find<platform::Text>(path)) {
            label->SetText(TextOr(texts_, index, english));
            // Longer words in some languages get a smaller size rather than run past the button.
            if (std::string_view(path) != "Title") ui::SetFittedLabel(*label, label->GetText(), 36);
        }
    };
    set("Title", textid::Paused, "PAUSED");
    set("Resume/Label", textid::Resume, "RESUME");
    set("HowToPlay/Label", textid::HowToPlay, "HOW TO PLAY");
    set("Settings/Label", textid::Settings, "SETTINGS");
    set("Menu/Label", textid::MenuWord, "MENU");
}

void GroundMatch::OpenFromPause(PauseChoice choice) {
    if (!paused_ || !pause_) return;
    pause_->SetActive(false);
    // Closing either one brings the pause panel back; the game stays paused throughout.
    const auto back = [this] {
        if (!paused_ || !pause_) return;
        pause_->SetActive(true);
        pause_->SetAsLastSibling();
    };
    if (choice == PauseChoice::HowToPlay && guide_) return guide_->ShowAll(back);
    if (choice == PauseChoice::Settings && settings_) return settings_->Show(back);
    back();
}

void GroundMatch::Pause(bool paused) {
    paused_ = paused;
    if (pause_) {
        pause_->SetActive(paused);
        // Cards and strips are added to the root after this panel was built, so it has to be moved
        // to the front each time or they would cover it.
        pause_->SetAsLastSibling();
    }
    if (controller_) {
        // A pause during the resume countdown stops it; resuming starts it again (or resumes at once between
        // deliveries).
        if (paused) controller_->CancelResumeCountdown();
        controller_->GameIsPaused(paused);
    } else if (auto* engine = platform::Engine::Current()) {
        // Without a controller nothing else stops the clock, so it is set directly: 0 halts game
        // time and 1 runs it at normal speed.
        engine->time().timeScale = paused ? 0.0f : 1.0f;
    }
}

void GroundMatch::QuitToMenu() {
    // Resuming may start the countdown, which is why it is cancelled straight afterwards.
    Pause(false);
    // Leaving needs no countdown: the menu runs at normal speed.
    if (controller_) {
        controller_->CancelResumeCountdown();
        controller_->pauseCountdown();
    }
    // A failed write is logged and the player still gets to the menu.
    if (!CommitProfile())
        platform::LogWarning(kTag, "the profile could not be written before leaving the match");
    // Set before the load, so that it is in place whenever the menu scene is built.
    menu::MenuState::screenToDisplay = "landingPage";
    platform::Scenes().LoadScene(kMainMenuScene);
}

// The match comes last because its controller binds objects that the scene must already contain.
// The values from BuildGroundScene go to both the stadium view and the match, so that they agree
// on the same ground.
void BuildGround(platform::Scene& scene) {
    const GroundSceneValues values = BuildGroundScene(scene);
    BuildStadiumView(scene, values);
    auto* match = scene.CreateObject("Ground")->AddComponent<GroundMatch>();
    match->Setup(scene, values);
}

} // namespace cricket
