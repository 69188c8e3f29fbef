#include "app/app_scenes.h"

#include "core/game_info.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace cricket {
namespace {

using platform::Color;
using platform::Vec2;

const Color kGrass = Color::Bytes(22, 92, 52);
const Color kDeepGrass = Color::Bytes(14, 64, 36);
const Color kCream = Color::Bytes(246, 240, 222);
const Color kGold = Color::Bytes(240, 186, 60);
const Color kInk = Color::Bytes(20, 28, 24);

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

platform::Button* AddButton(platform::Widget& parent, std::string name, std::string caption, Vec2 anchor,
                            Vec2 position, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(anchor, position, Vec2(320, 84));
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kGold);
    AddText(*button, "Label", std::move(caption), 38, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(320, 84), kInk)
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
    scene.CreateObject("Preloader")->AddComponent<PreloaderStartup>();
}

// The main menu's first page and the mode page behind its Play button. The back key closes the mode page.
class MainMenuPage : public platform::Component {
public:
    void Build() {
        platform::Widget& root = GameUi().Root();
        auto* menu = root.AddChild<platform::Image>("MainMenu");
        menu->Stretch();
        menu->SetColor(kGrass);
        menu->raycastTarget = false;

        auto* stripe = menu->AddChild<platform::Image>("Pitch");
        stripe->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(220, 720));
        stripe->SetColor(Color::Bytes(196, 170, 112));
        stripe->raycastTarget = false;

        AddText(*menu, "Title", GameInfo::title, 84, Vec2(0.5f, 0.0f), Vec2(0, 150), Vec2(1000, 110), kCream)
            ->SetBold(true);
        AddText(*menu, "Tagline", "Bat, bowl and field every ball", 32, Vec2(0.5f, 0.0f), Vec2(0, 230),
                Vec2(900, 50), kCream);
        AddButton(*menu, "Play", "PLAY", Vec2(0.5f, 1.0f), Vec2(0, -200), [this] { ShowModes(true); });

        modes_ = menu->AddChild<platform::Image>("Modes");
        modes_->Stretch();
        modes_->SetColor(Color{0.0f, 0.0f, 0.0f, 0.72f});
        AddText(*modes_, "Heading", "Choose a mode", 56, Vec2(0.5f, 0.0f), Vec2(0, 140), Vec2(900, 80),
                kCream)
            ->SetBold(true);
        AddText(*modes_, "Info", "Matches open here soon.", 30, Vec2(0.5f, 0.5f), Vec2(0, -20), Vec2(900, 50),
                kCream);
        AddButton(*modes_, "Back", "BACK", Vec2(0.5f, 1.0f), Vec2(0, -160), [this] { ShowModes(false); });
        modes_->SetActive(false);
    }

    void Update() override {
        auto* engine = platform::Engine::Current();
        if (engine && engine->input().BackPressed() && modes_ && modes_->ActiveSelf()) ShowModes(false);
    }

private:
    void ShowModes(bool show) { modes_->SetActive(show); }

    platform::Image* modes_ = nullptr;
};

void BuildMainMenu(platform::Scene& scene) {
    scene.CreateObject("MainMenu")->AddComponent<MainMenuPage>()->Build();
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
