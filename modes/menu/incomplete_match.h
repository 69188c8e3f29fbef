#pragma once

#include "platform/singleton.h"

#include <functional>
#include <string_view>

namespace platform {
class Widget;
class Image;
} // namespace platform

// The two prompts about a saved match: resume or discard it (IncompleteMatch), and start a tournament again,
// which discards its saved match and its progress (IncompleteMatchTWO). Both are popups of the menu scene.
namespace cricket::menu {

class IncompleteMatch : public platform::Singleton<IncompleteMatch> {
public:
    void Build(platform::Widget& menuRoot);

    void showMe();
    void hideMe();
    // Resume the saved match.
    void YesButton();
    // Discard it and set up a new match of the mode.
    void NoButton();
    // Close the prompt and keep the save.
    void CancelButton();
    void ResumeSuperOverSavedGame();

    bool Showing() const;
    platform::Widget* popup() const;

private:
    platform::Image* popup_ = nullptr;
};

class IncompleteMatchTWO : public platform::Singleton<IncompleteMatchTWO> {
public:
    // Forgets the stored progress of a tournament: its paid and teams-chosen flags, league, play-off and
    // points-table records and match index (modes 1 to 3; mode 2 by league code). Nothing for other modes.
    static void ResetTournamentProgress(int playMode, std::string_view league);

    void Build(platform::Widget& menuRoot);

    void showMe();
    void hideMe();
    // Start the tournament again.
    void YesButton();
    void NoButton();
    void CancelButton();

    bool Showing() const;

private:
    platform::Image* popup_ = nullptr;
    std::function<void()> backBefore_;
};

// A popup of the menu: a veil, a card with a heading, a message and two buttons ("Yes", "No") and a small
// close button ("Cancel") in the corner. Hidden.
platform::Image* AddPopup(platform::Widget& menuRoot, std::string_view name, bool withCancel);
// Fills a popup's texts.
void SetPopupTexts(platform::Widget& popup, std::string_view heading, std::string_view message,
                   std::string_view yes, std::string_view no);

} // namespace cricket::menu
