#pragma once

#include "platform/math.h"
#include "platform/singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Widget;
class Image;
class Text;
class Button;
} // namespace platform

// The mode page: one tile per play mode. A tile's entry operation sets up CONTROLLER for its mode, reads the
// mode's team file and opens the mode's first page (or the resume prompt for a saved match). Tiles whose
// pages are not in the game yet are dimmed and say so when tapped.
namespace cricket::menu {

class GameModeTWO : public platform::Singleton<GameModeTWO> {
public:
    // One tile of the page.
    struct ModeTile {
        const char* name; // widget name under "MainMenu/Modes/Tiles"
        int textId;       // the mode's localised name
        int playMode;
        bool playable; // its pages exist
    };
    static const std::vector<ModeTile>& Tiles();

    // Where DirectLink sends the menu when it opens.
    enum class Route { TitlePage, ModePage, QuickPlay, TossPage };
    // The page for a `screenToDisplay` value; pages the game does not have yet fall back to the mode page.
    static Route RouteFor(std::string_view screenToDisplay);

    // The CONTROLLER fields of a mode entry (mode, match type, league code, team type) and its team file.
    // False when the team file could not be read (the team table is then left as it was).
    static bool SetUpMode(int playMode, std::string_view league = {});

    void Build(platform::Widget& menuRoot);
    void Start() override;
    void Update() override;

    void showMe();
    void hideMe();

    // The mode entries of the tiles.
    void getExhibitionState();
    void getTournamentState();
    void getNplState();
    void getPakState();
    void getAusState();
    void getWorldCupState();
    void getSuperOverState(std::string mode);
    void getSuperChaseState();
    void GetTestMatchState();

    // The national leagues' sub-menu ("plmodes") and the group of the other one-day modes ("WCModes", shown
    // on the page itself).
    void OpenPremierLeagueModes();
    void ClosePremierLeagueModes();
    void OpenWorldCupModes();
    void CloseWorldCupModes();

    // Resumes a saved Super Over or Super Chase match: straight to the ground.
    void ResumeSuperOverSavedGame();

    // Runs when the menu scene opens: shows the page named by MenuState::screenToDisplay, then forgets it.
    void DirectLink();

    // A short note over the page ("Coming soon").
    void ShowToast(std::string text);

    platform::Image* page() const { return page_; }

private:
    void OnTile(const ModeTile& tile);
    void ShowComing();
    platform::Routine HideToastLater(int serial);
    void FitToScreen();
    void RefreshTexts();

    platform::Image* page_ = nullptr;
    platform::Image* card_ = nullptr;
    platform::Widget* tiles_ = nullptr;
    platform::Image* leagues_ = nullptr;
    platform::Image* leaguesCard_ = nullptr;
    platform::Image* toast_ = nullptr;
    platform::Text* tickets_ = nullptr;
    platform::Button* back_ = nullptr;
    int toastSerial_ = 0;
    platform::Vec2 fittedCanvas_{0, 0};
};

// Whether the mode has a saved match in its slot (the protected store's document for the mode selected).
bool HasSavedMatch();

} // namespace cricket::menu
