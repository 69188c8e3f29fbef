/*
 * Puts the menu scene together and holds two helpers its pages share. BuildMenuPages adds the
 * pages and popups as components of the menu object, lets them build their widgets under the menu
 * root, and returns the names of the children this added. LocalisedName translates an English
 * text, and InitializeOvers prepares the overs table the pages read.
 */
#include "modes/menu/menu_pages.h"

#include "core/controller/controller.h"
#include "localisation/localization_data.h"
#include "modes/menu/difficulty_page.h"
#include "modes/menu/entry_fee_confirmation.h"
#include "modes/menu/entry_fees_and_rewards.h"
#include "modes/menu/incomplete_match.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/new_player_popup.h"
#include "modes/menu/player_editor.h"
#include "modes/menu/profile_notice.h"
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
#include "ui/back_key.h"
#include "ui/loading_panel.h"
#include "ui/style.h"

#include <algorithm>

namespace cricket::menu {

using namespace ui;

using platform::Color;
using platform::Vec2;

std::vector<std::string> BuildMenuPages(platform::GameObject& menuObject, platform::Widget& menuRoot) {
    // Remembers where the new children begin, so widgets already under the root are not reported.
    // With two there before, the list starts at child 2.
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
    // The toss page takes the engine's random source, so an engine has to be current when the menu
    // is built.
    menuObject.AddComponent<TossPageTWO>(platform::Engine::Current()->random())->Build(menuRoot);
    // Popups.
    menuObject.AddComponent<ReselectOvers>()->Build(menuRoot);
    menuObject.AddComponent<EntryFeeConfirmation>()->Build(menuRoot);
    menuObject.AddComponent<IncompleteMatch>()->Build(menuRoot);
    menuObject.AddComponent<IncompleteMatchTWO>()->Build(menuRoot);
    menuObject.AddComponent<WarningTossTWO>()->Build(menuRoot);
    menuObject.AddComponent<NewPlayerPopup>()->Build(menuRoot);
    menuObject.AddComponent<SettingsPanel>()->Build(menuRoot);
    menuObject.AddComponent<ProfileNotice>()->Build(menuRoot);

    std::vector<std::string> pages;
    // Direct children alone are listed; a popup nested in a page, such as ShortOfTickets under
    // EntryFees, does not appear.
    for (size_t i = before; i < menuRoot.ChildCount(); ++i)
        pages.push_back(menuRoot.Child(i)->Name());
    return pages;
}

std::string LocalisedName(const std::string& english) {
    if (auto* texts = LocalizationData::instance()) {
        const int index = texts->FindReference(english);
        // The English text is the fallback when it is not found or its translation is empty, so a
        // label is not left blank by a gap in the table.
        if (index >= 0 && !texts->getText(index).empty()) return texts->getText(index);
    }
    return english;
}

void InitializeOvers() {
    LoadPlayerPrefs::InitializeGame();
    // Without a setOvers hook the standard choices are copied in after InitializeGame. With one,
    // the table keeps what it holds at this point.
    if (!CurrentProfileHooks().setOvers)
        std::copy(LoadPlayerPrefs::kOversChoices.begin(), LoadPlayerPrefs::kOversChoices.end(),
                  CONTROLLER::Overs.begin());
}

} // namespace cricket::menu
