/*
 * Builds one titled page that starts hidden and is then shown or hidden on demand: Build has to
 * run first, since ShowMe and HideMe do nothing while page_ is null, and ShowMe hands HideMe to
 * OpenPage as its callback.
 */
#include "modes/menu/squad_page_two.h"

#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_style.h"
#include "platform/ui.h"

namespace cricket::menu {

using platform::Vec2;

void SquadPageTWO::Build(platform::Widget& menuRoot) {
    auto* page = menuRoot.AddChild<platform::Image>("Squads");
    page->Stretch();
    page->SetColor(kDeepGrass);
    AddText(*page, "Title", "PLAYER LIST", 48, Vec2(0.5f, 0.0f), Vec2(0, 20), Vec2(900, 70), kCream)
        ->SetBold(true);
    page->SetActive(false);
    page_ = page;
}

void SquadPageTWO::ShowMe() {
    if (!page_) return;
    page_->SetActive(true);
    OpenPage("squads", "PLAYER LIST", [this] { HideMe(); });
}

void SquadPageTWO::HideMe() {
    if (page_) page_->SetActive(false);
}

} // namespace cricket::menu
