#include "app/app_scenes.h"

#include "app/ground_setup.h"
#include "core/records/game_info.h"
#include "localisation/language_picker.h"
#include "localisation/localization_data.h"
#include "modes/menu/menu_music.h"
#include "modes/menu/menu_pages.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/settings_panel.h"
#include "modes/menu/wallet_strip.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "ui/style.h"

#include <algorithm>
#include <vector>

namespace cricket {
namespace {

using platform::Color;
using platform::Vec2;
using namespace menu;
using namespace ui;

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
        taglines_ = {hindi, AddText(*menu, "Tagline", "Bat, bowl and field every ball", 30, Vec2(0.5f, 0.0f),
                                    Vec2(0, 266), Vec2(900, 50), kCream)};
        // The mode page (GameModeTWO) opens over this one; the back key is handled by the page that is open.
        play_ = AddButton(*menu, "Play", "PLAY", Vec2(0.5f, 1.0f), Vec2(0, -214), [] {
            platform::Audio().PlayClip("UI/Click");
            if (auto* modes = menu::GameModeTWO::instance()) modes->showMe();
        });
        // The settings open from the top-right corner, beside the language picker's button (112 wide, 12
        // from the edge); the balances have the top-left one.
        auto* settings =
            AddButton(*menu, "SettingsButton", "SETTINGS", Vec2(1, 0), Vec2(-12 - 112 - 8, 6), [] {
                platform::Audio().PlayClip("UI/Click");
                OpenSettings();
            });
        settings->SetPivot(Vec2(1, 0));
        settings->SetSize(Vec2(200, 44));
        if (auto* label = settings->Find<platform::Text>("Label")) {
            label->SetFontSize(24);
            label->SetSize(Vec2(200, 44));
        }
        FitToScreen();
    }

    void Update() override { FitToScreen(); }

    // A language chosen on the panel is on every label of the page once it closes: the menu opens again.
    static void OpenSettings() {
        auto* panel = menu::SettingsPanel::instance();
        if (!panel) return;
        const LocalizationData* texts = LocalizationData::instance();
        const int before = texts ? texts->languageIndex() : 1;
        panel->Show([before] {
            const LocalizationData* now = LocalizationData::instance();
            if (now && now->languageIndex() != before) platform::Scenes().LoadScene(kMainMenuScene);
        });
    }

private:
    // On a narrow screen (a phone held upright) the cards shrink to its width and the title with them.
    void FitToScreen() {
        const float width = GameUi().CanvasSize().x;
        const float cardWidth = std::min(900.0f, width - 32.0f);
        card_->SetSize(Vec2(cardWidth, 280));
        title_->SetFontSize(static_cast<int>(92.0f * std::min(1.0f, (cardWidth - 48.0f) / 660.0f)));
        // The texts keep inside the card, where they shrink to fit if they must.
        title_->SetSize(Vec2(cardWidth - 24.0f, title_->layout.sizeDelta.y));
        for (platform::Text* tagline : taglines_)
            tagline->SetSize(Vec2(cardWidth - 48.0f, tagline->layout.sizeDelta.y));

        // On a short screen (a phone held sideways) the Play button moves down to stay clear of the card.
        const float cardBottom = card_->layout.anchoredPosition.y + card_->layout.sizeDelta.y;
        // The button hangs from its bottom edge, kPlayFromBottom above the screen's.
        const float playHeight = play_->layout.sizeDelta.y;
        const float roomBelowCard = GameUi().CanvasSize().y - cardBottom - kGapBelowCard - playHeight;
        play_->SetPosition(Vec2(0, -std::clamp(roomBelowCard, kGapBelowCard, kPlayFromBottom)));
    }

    static constexpr float kPlayFromBottom = 214.0f;
    static constexpr float kGapBelowCard = 20.0f;

    platform::Image* card_ = nullptr;
    platform::Text* title_ = nullptr;
    std::vector<platform::Text*> taglines_;
    platform::Button* play_ = nullptr;
};

void BuildMainMenu(platform::Scene& scene) {
    auto* menu = scene.CreateObject("MainMenu");
    menu->AddComponent<LoadPlayerPrefs>();
    menu->AddComponent<MainMenuPage>()->Build();
    menu->AddComponent<menu::MenuMusic>();
    // The menu's labels show the chosen language; the language picker opens from the top-right corner.
    if (auto* page = GameUi().Find("MainMenu")) {
        // The balances sit under the pages that open over the title page.
        menu->AddComponent<menu::WalletStrip>()->Build(*page);
        LocaliseLabels(*menu, *page);
        // The mode chain's pages set their own texts in the chosen language each time they open.
        std::vector<std::string> pages = menu::BuildMenuPages(*menu, *page);
        menu->AddComponent<LanguagePicker>()->Build(*page, std::move(pages));
    }
}

} // namespace

void RegisterGameScenes(platform::SceneManager& scenes) {
    scenes.RegisterScene(kPreloaderScene, BuildPreloader);
    scenes.RegisterScene(kMainMenuScene, BuildMainMenu);
    scenes.RegisterScene(kGroundScene, BuildGround);
}

} // namespace cricket
