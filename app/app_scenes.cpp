#include "app/app_scenes.h"

#include "core/game_info.h"
#include "localisation/language_picker.h"
#include "localisation/localization_data.h"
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

const Color kDeepGrass = Color::Bytes(14, 64, 36);
const Color kCream = Color::Bytes(246, 240, 222);
const Color kGold = Color::Bytes(240, 186, 60);
const Color kInk = Color::Bytes(20, 28, 24);
const Color kSky = Color::Bytes(96, 164, 224);
const Color kStands = Color::Bytes(34, 46, 66);
const Color kField = Color::Bytes(44, 138, 68);
const Color kPitch = Color::Bytes(216, 192, 138);

platform::Ui& GameUi() {
    return platform::Engine::Current()->ui();
}

platform::Text* AddText(platform::Widget& parent, std::string name, std::string text, int size, Vec2 anchor,
                        Vec2 position, Vec2 box, Color color) {
    auto* label = parent.AddChild<platform::Text>(std::move(name), std::move(text));
    label->Place(anchor, position, box);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(platform::TextAlign::Center);
    return label;
}

// A picture-only widget: it draws but lets pointers through to what is below.
platform::Image* AddDecor(platform::Widget& parent, std::string name, std::string sprite, Color color) {
    auto* image = parent.AddChild<platform::Image>(std::move(name), std::move(sprite));
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

// The ground behind the menu: sky over the stands, a striped outfield and the pitch with its stumps.
void AddGroundBackdrop(platform::Widget& menu) {
    auto* sky = AddDecor(menu, "Sky", "UI/Gradient", kSky);
    sky->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    sky->SetPivot(Vec2(0.5f, 0));
    sky->SetSize(Vec2(0, 360));
    auto* stands = AddDecor(menu, "Stands", "UI/Crowd", kStands);
    stands->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    stands->SetPivot(Vec2(0.5f, 0));
    stands->SetPosition(Vec2(0, 290));
    stands->SetSize(Vec2(0, 80));
    auto* field = AddDecor(menu, "Field", "UI/Gradient", kField);
    field->SetAnchors(Vec2(0, 0), Vec2(1, 1));
    field->layout.anchoredPosition = Vec2(0, 185);
    field->layout.sizeDelta = Vec2(0, -370);
    auto* rope = AddDecor(*field, "Rope", {}, Color{1, 1, 1, 0.7f});
    rope->SetAnchors(Vec2(0, 0), Vec2(1, 0));
    rope->SetPivot(Vec2(0.5f, 0));
    rope->SetPosition(Vec2(0, 10));
    rope->SetSize(Vec2(0, 4));
    for (int band = 0; band < 8; band += 2) {
        auto* stripe = AddDecor(*field, "Stripe" + std::to_string(band), {}, Color{1, 1, 1, 0.05f});
        stripe->SetAnchors(Vec2(0, band / 8.0f), Vec2(1, (band + 1) / 8.0f));
        stripe->SetSize(Vec2(0, 0));
    }
    auto* pitch = AddDecor(*field, "Pitch", "UI/Gradient", kPitch);
    pitch->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 1));
    pitch->SetSize(Vec2(230, 0));
    auto* crease = AddDecor(*pitch, "Crease", {}, Color{1, 1, 1, 0.85f});
    crease->SetAnchors(Vec2(0, 1), Vec2(1, 1));
    crease->SetPivot(Vec2(0.5f, 1));
    crease->SetPosition(Vec2(0, -70));
    crease->SetSize(Vec2(0, 5));
    for (int i = 0; i < 3; ++i) {
        auto* stump = AddDecor(*pitch, "Stump" + std::to_string(i), "UI/ButtonPill", kCream);
        stump->Place(Vec2(0.5f, 1), Vec2(static_cast<float>(i - 1) * 18.0f, -70), Vec2(8, 74));
    }
}

platform::Button* AddButton(platform::Widget& parent, std::string name, std::string caption, Vec2 anchor,
                            Vec2 position, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(anchor, position, Vec2(340, 92));
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kGold);
    AddText(*button, "Label", std::move(caption), 40, Vec2(0.5f, 0.5f), Vec2(0, -3), Vec2(340, 92), kInk)
        ->SetBold(true);
    return button;
}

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
