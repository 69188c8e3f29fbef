#include "app/app_scenes.h"

#include "core/game_info.h"
#include "localisation/language_picker.h"
#include "localisation/localization_data.h"
#include "modes/menu/menu_style.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"

#include <algorithm>

namespace cricket {
namespace {

using platform::Color;
using platform::Vec2;
using namespace menu;

// Waits one frame so the loading screen is drawn, then opens the menu. Loading the profile and starting the
// server connection happen here once those services exist.
class PreloaderStartup : public platform::Component {
public:
    void Start() override { StartRoutine(OpenMenu()); }

private:
    platform::Routine OpenMenu() {
        co_await platform::NextFrame();
        platform::Scenes().LoadScene(kMainMenuScene);
    }
};

void BuildPreloader(platform::Scene& scene) {
    platform::Widget& root = GameUi().Root();
    auto* screen = root.AddChild<platform::Image>("Preloader");
    screen->Stretch();
    screen->SetColor(kDeepGrass);
    AddText(*screen, "Title", GameInfo::title, 64, Vec2(0.5f, 0.5f), Vec2(0, -30), Vec2(900, 90), kCream)
        ->SetBold(true);
    AddText(*screen, "Loading", "Loading...", 30, Vec2(0.5f, 0.5f), Vec2(0, 50), Vec2(600, 50), kCream);
    // The profile is read (and made, on the first start) before the menu opens.
    auto* preloader = scene.CreateObject("Preloader");
    preloader->AddComponent<LoadPlayerPrefs>();
    // The texts of the chosen language, kept across scenes.
    scene.CreateObject("Localization")->AddComponent<LocalizationData>();
    preloader->AddComponent<PreloaderStartup>();
}

// The main menu's first page and the mode page behind its Play button. The back key closes the mode page.
class MainMenuPage : public platform::Component {
public:
    void Build() {
        platform::Widget& root = GameUi().Root();
        auto* menu = root.AddChild<platform::Image>("MainMenu");
        menu->Stretch();
        // The backdrop covers the whole page, so the page itself draws nothing (one full-screen fill less).
        menu->SetColor(Color{0, 0, 0, 0});
        menu->raycastTarget = false;
        AddGroundBackdrop(*menu);

        card_ = AddDecor(*menu, "Card", "UI/Panel", Color::Bytes(10, 34, 24, 215));
        card_->Place(Vec2(0.5f, 0.0f), Vec2(0, 56), Vec2(900, 280));
        title_ = AddText(*menu, "Title", GameInfo::title, 92, Vec2(0.5f, 0.0f), Vec2(0, 78), Vec2(1000, 120),
                         kCream);
        title_->SetBold(true);
        auto* hindi = AddText(*menu, "TaglineHindi", "क्रिकेट खेलें", 44, Vec2(0.5f, 0.0f), Vec2(0, 196),
                              Vec2(900, 66), kGold);
        hindi->SetFontHint("Devanagari");
        hindi->SetBold(true);
        AddText(*menu, "Tagline", "Bat, bowl and field every ball", 30, Vec2(0.5f, 0.0f), Vec2(0, 266),
                Vec2(900, 50), kCream);
        play_ =
            AddButton(*menu, "Play", "PLAY", Vec2(0.5f, 1.0f), Vec2(0, -214), [this] { ShowModes(true); });

        modes_ = menu->AddChild<platform::Image>("Modes");
        modes_->Stretch();
        modes_->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
        // The page's card and its contents sit around the centre, so they stay together on tall screens.
        modesCard_ = AddDecor(*modes_, "Card", "UI/Panel", Color::Bytes(18, 52, 36));
        modesCard_->Place(Vec2(0.5f, 0.5f), Vec2(0, -10), Vec2(760, 500));
        AddText(*modes_, "Heading", "Choose a mode", 56, Vec2(0.5f, 0.5f), Vec2(0, -180), Vec2(900, 80),
                kCream)
            ->SetBold(true);
        AddText(*modes_, "Info", "Matches open here soon.", 30, Vec2(0.5f, 0.5f), Vec2(0, -20), Vec2(900, 50),
                kCream);
        AddButton(*modes_, "Back", "BACK", Vec2(0.5f, 0.5f), Vec2(0, 170), [this] { ShowModes(false); });
        modes_->SetActive(false);
        FitToScreen();
    }

    void Update() override {
        FitToScreen();
        auto* engine = platform::Engine::Current();
        if (engine && engine->input().BackPressed() && modes_ && modes_->ActiveSelf()) ShowModes(false);
    }

private:
    // On a narrow screen (a phone held upright) the cards shrink to its width and the title with them.
    void FitToScreen() {
        const float width = GameUi().CanvasSize().x;
        const float cardWidth = std::min(900.0f, width - 32.0f);
        card_->SetSize(Vec2(cardWidth, 280));
        title_->SetFontSize(static_cast<int>(92.0f * std::min(1.0f, (cardWidth - 48.0f) / 660.0f)));
        modesCard_->SetSize(Vec2(std::min(760.0f, width - 32.0f), 500));

        // On a short screen (a phone held sideways) the Play button moves down to stay clear of the card.
        const float cardBottom = card_->layout.anchoredPosition.y + card_->layout.sizeDelta.y;
        // The button hangs from its bottom edge, kPlayFromBottom above the screen's.
        const float playHeight = play_->layout.sizeDelta.y;
        const float roomBelowCard = GameUi().CanvasSize().y - cardBottom - kGapBelowCard - playHeight;
        play_->SetPosition(Vec2(0, -std::clamp(roomBelowCard, kGapBelowCard, kPlayFromBottom)));
    }

    static constexpr float kPlayFromBottom = 214.0f;
    static constexpr float kGapBelowCard = 20.0f;

    void ShowModes(bool show) {
        modes_->SetActive(show);
        platform::Audio().PlayClip("UI/Click");
    }

    platform::Image* modes_ = nullptr;
    platform::Image* modesCard_ = nullptr;
    platform::Image* card_ = nullptr;
    platform::Text* title_ = nullptr;
    platform::Button* play_ = nullptr;
};

void BuildMainMenu(platform::Scene& scene) {
    auto* menu = scene.CreateObject("MainMenu");
    menu->AddComponent<LoadPlayerPrefs>();
    menu->AddComponent<MainMenuPage>()->Build();
    // The menu's labels show the chosen language; the language picker opens from the top-right corner.
    if (auto* page = GameUi().Find("MainMenu")) {
        LocaliseLabels(*menu, *page);
        menu->AddComponent<LanguagePicker>()->Build(*page, {"Modes"});
    }
}

void BuildGround(platform::Scene& scene) {
    scene.CreateObject("Ground");
}

} // namespace

void RegisterGameScenes(platform::SceneManager& scenes) {
    scenes.RegisterScene(kPreloaderScene, BuildPreloader);
    scenes.RegisterScene(kMainMenuScene, BuildMainMenu);
    scenes.RegisterScene(kGroundScene, BuildGround);
}

} // namespace cricket
