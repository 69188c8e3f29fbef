#include "modes/menu/menu_pages.h"

#include "core/controller/controller.h"
#include "localisation/localization_data.h"
#include "modes/menu/difficulty_page.h"
#include "modes/menu/player_editor.h"
#include "modes/menu/entry_fee_confirmation.h"
#include "modes/menu/entry_fees_and_rewards.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/incomplete_match.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_style.h"
#include "modes/menu/new_player_popup.h"
#include "modes/menu/reselect_overs.h"
#include "modes/menu/settings_panel.h"
#include "modes/menu/squad_page.h"
#include "modes/menu/team_selection.h"
#include "modes/menu/toss_page.h"
#include "modes/menu/toss_warning.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_hooks.h"

#include <algorithm>

namespace cricket::menu {

using platform::Color;
using platform::Vec2;

std::vector<std::string> BuildMenuPages(platform::GameObject& menuObject, platform::Widget& menuRoot) {
    const size_t before = menuRoot.ChildCount();
    menuObject.AddComponent<MenuBackKey>();
    menuObject.AddComponent<SceneLoader>();
    // The pages of the mode chain, in the order they open; popups last, so they are drawn on top.
    menuObject.AddComponent<GameModeTWO>()->Build(menuRoot);
    menuObject.AddComponent<EntryFeesAndRewards>()->Build(menuRoot);
    menuObject.AddComponent<TeamSelectionTWO>()->Build(menuRoot);
    menuObject.AddComponent<DifficultyPageTWO>()->Build(menuRoot);
    menuObject.AddComponent<SquadPageTWO>()->Build(menuRoot);
    menuObject.AddComponent<EditPlayersTWO>()->Build(menuRoot);
    menuObject.AddComponent<TossPageTWO>(platform::Engine::Current()->random())->Build(menuRoot);
    // Popups.
    menuObject.AddComponent<ReselectOvers>()->Build(menuRoot);
    menuObject.AddComponent<EntryFeeConfirmation>()->Build(menuRoot);
    menuObject.AddComponent<IncompleteMatch>()->Build(menuRoot);
    menuObject.AddComponent<IncompleteMatchTWO>()->Build(menuRoot);
    menuObject.AddComponent<WarningTossTWO>()->Build(menuRoot);
    menuObject.AddComponent<NewPlayerPopup>()->Build(menuRoot);
    menuObject.AddComponent<SettingsPanel>()->Build(menuRoot);

    std::vector<std::string> pages;
    for (size_t i = before; i < menuRoot.ChildCount(); ++i)
        pages.push_back(menuRoot.Child(i)->Name());
    return pages;
}

std::string LocalisedName(const std::string& english) {
    if (auto* texts = LocalizationData::instance()) {
        const int index = texts->FindReference(english);
        if (index >= 0 && !texts->getText(index).empty()) return texts->getText(index);
    }
    return english;
}

void InitializeOvers() {
    LoadPlayerPrefs::InitializeGame();
    if (!CurrentProfileHooks().setOvers)
        std::copy(LoadPlayerPrefs::kOversChoices.begin(), LoadPlayerPrefs::kOversChoices.end(),
                  CONTROLLER::Overs.begin());
}

Vec2 CanvasSize() {
    auto* engine = platform::Engine::Current();
    return engine ? engine->ui().CanvasSize() : Vec2(platform::kReferenceWidth, platform::kReferenceHeight);
}

platform::Image* AddPage(platform::Widget& menuRoot, std::string name) {
    auto* page = menuRoot.AddChild<platform::Image>(std::move(name));
    page->Stretch();
    page->SetColor(Color{0.0f, 0.0f, 0.0f, 0.72f});
    page->SetActive(false);
    return page;
}

platform::Image* AddCard(platform::Widget& page, Vec2 size) {
    auto* card = AddDecor(page, "Card", "UI/Panel", kCardGreen);
    card->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), size);
    FitCard(*card, size);
    return card;
}

void FitCard(platform::Image& card, Vec2 size) {
    const Vec2 canvas = CanvasSize();
    card.SetSize(Vec2(std::min(size.x, canvas.x - 24.0f), std::min(size.y, canvas.y - 24.0f)));
}

platform::Text* AddHeading(platform::Widget& card, std::string text) {
    auto* heading =
        AddText(card, "Heading", std::move(text), 46, Vec2(0.5f, 0.0f), Vec2(0, 20), Vec2(900, 64), kCream);
    // As wide as the card less its rounded corners, however narrow the screen made the card.
    heading->SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
    heading->SetSize(Vec2(-40.0f, 64.0f));
    heading->SetBold(true);
    return heading;
}

void SetFittedLabel(platform::Text& label, std::string caption, int maxSize) {
    // The label shrinks to its box by the measures of the font it is drawn in (nine scripts, nine widths),
    // down to 14 units like the tiles always allowed, before it is cut.
    label.SetFontSize(maxSize);
    label.SetMinFontScale(std::min(1.0f, 14.0f / static_cast<float>(std::max(maxSize, 1))));
    label.SetShrinkToFit(true);
    label.SetText(std::move(caption));
}

platform::Button* AddTileButton(platform::Widget& parent, std::string name, Vec2 size, std::string caption,
                                std::string detail, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), size);
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kGold);
    const bool twoLines = !detail.empty();
    const int maxSize = twoLines ? 30 : 34;
    auto* label = AddText(*button, "Label", "", maxSize, Vec2(0.5f, 0.5f), Vec2(0, twoLines ? -16.0f : -3.0f),
                          Vec2(size.x - 24.0f, twoLines ? 76.0f : std::min(60.0f, size.y - 12.0f)), kInk);
    label->SetBold(true);
    // Long names get a smaller size rather than run past the button's edges.
    SetFittedLabel(*label, std::move(caption), maxSize);
    if (twoLines)
        AddText(*button, "Detail", std::move(detail), 22, Vec2(0.5f, 1.0f), Vec2(0, -16),
                Vec2(size.x - 16.0f, 32), kInk);
    return button;
}

platform::Button* AddArrowButton(platform::Widget& parent, std::string name, bool right,
                                 std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(84, 84));
    button->SetSprite("UI/Circle");
    button->SetColor(kGold);
    AddText(*button, "Label", right ? ">" : "<", 48, Vec2(0.5f, 0.5f), Vec2(right ? 3.0f : -3.0f, -4.0f),
            Vec2(84, 84), kInk)
        ->SetBold(true);
    return button;
}

} // namespace cricket::menu
