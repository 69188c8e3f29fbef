/*
 * Shows three difficulty tiles and keeps the chosen one in CONTROLLER::difficultyMode, which the
 * rest of the set-up shares. Build creates the widgets once, and showMe fills in the localised
 * texts each time the page opens, then marks the current choice. Each tile goes through Choose,
 * which recolours the tiles and stores the choice for the modes that have a key. Continue and Back
 * both hide the page before handing over to another one.
 */
#include "modes/menu/difficulty_page.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/team_selection.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/profile_store.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <string>

namespace cricket::menu {

using namespace ui;

using platform::Color;
using platform::Vec2;

void DifficultyPageTWO::Build(platform::Widget& menuRoot) {
    page_ = AddPage(menuRoot, "Difficulty");
    auto* card = AddCard(*page_, Vec2(820, 420));
    AddHeading(*card, "");
    // These are widget names as well as first labels: showMe and Choose find the tiles by them, so
    // a rename has to be made in all three places.
    const char* names[] = {"Easy", "Medium", "Hard"};
    for (int i = 0; i < 3; ++i) {
        auto* button = AddTileButton(*card, names[i], Vec2(220, 80), "", "", [this, i] {
            if (i == 0) EasyButtonOnClicked();
            if (i == 1) MediumButtonOnClicked();
            if (i == 2) HardButtonOnClicked();
        });
        // The offsets are -240, 0 and 240, which leaves 20 between tiles 220 wide.
        button->SetPosition(Vec2(static_cast<float>(i - 1) * 240.0f, -20));
    }
    AddButton(*card, "Back", "", Vec2(0.5f, 1.0f), Vec2(-170, -24), [this] {
        BackButtonOnClicked();
    })->SetSize(Vec2(280, 80));
    AddButton(*card, "Continue", "", Vec2(0.5f, 1.0f), Vec2(170, -24), [this] {
        ContinueButtonOnClicked();
    })->SetSize(Vec2(280, 80));
}

void DifficultyPageTWO::showMe() {
    if (!page_) return;
    auto* card = page_->Find("Card");
    card->Find<platform::Text>("Heading")->SetText(LocalisedText(textid::Difficulty));
    card->Find<platform::Text>("Easy/Label")->SetText(LocalisedText(textid::Easy));
    card->Find<platform::Text>("Medium/Label")->SetText(LocalisedText(textid::Medium));
    card->Find<platform::Text>("Hard/Label")->SetText(LocalisedText(textid::Hard));
    card->Find<platform::Text>("Back/Label")->SetText(LocalisedText(textid::Back));
    card->Find<platform::Text>("Continue/Label")->SetText(LocalisedText(textid::Continue));
    const std::string current = CONTROLLER::difficultyMode;
    // Any mode other than "easy" or "hard", an empty one included, becomes "medium". As Choose
    // also stores its value, opening the page can already write the preference.
    Choose(current == "easy" || current == "hard" ? current : std::string("medium"));
    page_->SetActive(true);
    OpenPage("difficulty", "DIFFICULTY", [this] { BackButtonOnClicked(); });
}

void DifficultyPageTWO::hideMe() {
    if (page_) page_->SetActive(false);
}

// Needs Build to have run, since the tiles are found through page_. All three are recoloured on
// each call, so the earlier choice loses its gold.
void DifficultyPageTWO::Choose(const std::string& difficulty) {
    CONTROLLER::difficultyMode = difficulty;
    const char* names[] = {"Easy", "Medium", "Hard"};
    const char* values[] = {"easy", "medium", "hard"};
    for (int i = 0; i < 3; ++i)
        page_->Find<platform::Button>(std::string("Card/") + names[i])
            ->SetColor(CONTROLLER::difficultyMode == values[i] ? kGold : Color::Bytes(120, 130, 120));
    const int mode = CONTROLLER::PlayModeSelected;
    // Outside this range of modes, or with an empty key, the choice holds in CONTROLLER but is not
    // saved.
    if (mode < PlayMode::kQuickMatch || mode > PlayMode::kNationalLeague) return;
    const std::string key = TeamSelectionTWO::DifficultyKey(mode, AutoSave::tournamentType);
    if (key.empty()) return;
    ProtectedPrefs().SetString(key, CONTROLLER::difficultyMode);
    CommitProfile();
}

void DifficultyPageTWO::EasyButtonOnClicked() {
    platform::Audio().PlayClip("UI/Click");
    Choose("easy");
}

void DifficultyPageTWO::MediumButtonOnClicked() {
    platform::Audio().PlayClip("UI/Click");
    Choose("medium");
}

void DifficultyPageTWO::HardButtonOnClicked() {
    platform::Audio().PlayClip("UI/Click");
    Choose("hard");
}

void DifficultyPageTWO::ContinueButtonOnClicked() {
    hideMe();
    // When the toss page does not open, the mode page is shown instead, as this page is already
    // hidden.
    if (!TeamSelectionTWO::OpenTossPage())
        if (auto* modes = GameModeTWO::instance()) modes->showMe();
}

void DifficultyPageTWO::BackButtonOnClicked() {
    hideMe();
    // A quick match goes back to team selection; without an instance of it, control falls through
    // to the mode page.
    if (CONTROLLER::PlayModeSelected == PlayMode::kQuickMatch) {
        if (auto* teams = TeamSelectionTWO::instance()) {
            teams->showMe();
            return;
        }
    }
    if (auto* modes = GameModeTWO::instance()) modes->showMe();
}

} // namespace cricket::menu
