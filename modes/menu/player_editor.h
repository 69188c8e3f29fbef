#pragma once

#include "platform/singleton.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {
struct TextFieldArea;
class Widget;
class Text;
class Button;
} // namespace platform

namespace cricket {
struct PlayerInfo;
struct TeamInfo;
} // namespace cricket

// The player editor behind a row of the squad page: name, captain, keeper, batting hand, bowling hand and
// bowling type of one player.
namespace cricket::menu {

// The editor's bowling types: 0 not a bowler, 1 medium fast, 2 wrist or orthodox spin, 3 off spin, 4 medium.
inline constexpr int kBowlingTypes = 5;

// What the bowling record receives for a type and the bowler's arm.
struct BowlingTypeEntry {
    std::string_view hand;  // "L", "R", or empty for no bowler
    std::string_view style; // the style text of the record
    std::string_view rank;  // bowlingRank
};
BowlingTypeEntry BowlingTypeFor(int type, bool leftArm);
// The type button of a player's bowling record (0 when the rank is not one of the editor's).
int BowlingTypeOf(const PlayerInfo& player);

inline constexpr std::string_view kLeftHandBatsman = "Left Hand Batsman";
inline constexpr std::string_view kRightHandBatsman = "Right Hand Batsman";

// The longest name the editor takes, in whole characters.
inline constexpr size_t kEditorNameLimit = 20;

// One edit as the page holds it before it is saved.
struct PlayerEdit {
    std::string name;
    bool captain = false;
    bool keeper = false;
    bool battingLeft = false;
    bool bowlingLeft = false;
    int bowlingType = 0;

    static PlayerEdit From(const PlayerInfo& player);
};

// Checks and stores `edit` into player `slot` of `team`: 0 when stored, else the localised message number
// (560 empty name, 559 a refused character) and nothing changes. Captain and keeper move to this player
// (the others of the side lose them) when set, and are cleared when not.
int ApplyPlayerEdit(TeamInfo& team, int slot, const PlayerEdit& edit);

class EditPlayersTWO : public platform::Singleton<EditPlayersTWO> {
public:
    void Build(platform::Widget& menuRoot);
    // Offers the name field for text entry while the page is open and applies the typed edits.
    void Update() override;

    // Opens the editor on SquadSetup::EditTeamIndex / EditPlayerIndex.
    void EditPlayerInfo();
    void SavePlayerInfo();
    void CancelEdit();
    void HideMe();

    void CaptainToggle();
    void KeeperToggle();
    void BattingHand(bool left);
    void BowlingHand(bool left);
    void BowlingType(int type);
    // Replaces the typed name (the name field's text entry; tests type through it too).
    void SetTypedName(std::string_view name);

    const PlayerEdit& edit() const { return edit_; }
    platform::Widget* page() const { return page_; }

private:
    void Refresh();
    void Layout();
    platform::TextFieldArea NameFieldArea() const;
    void BeginTypingWithKeyboard();
    void ShowError(int text);
    void BackToSquads();

    PlayerEdit edit_;
    platform::Widget* page_ = nullptr;
    platform::Widget* card_ = nullptr;
    platform::Widget* field_ = nullptr;
    platform::Button* cancel_ = nullptr;
    platform::Button* save_ = nullptr;
    platform::Text* name_ = nullptr;
    platform::Text* error_ = nullptr;
    platform::Widget* popup_ = nullptr;
    platform::Text* popupText_ = nullptr;
    platform::Button* captain_ = nullptr;
    platform::Button* keeper_ = nullptr;
    std::array<platform::Button*, 2> batting_{};
    std::array<platform::Button*, 2> bowlingHand_{};
    std::array<platform::Button*, kBowlingTypes> types_{};
    float cursorClock_ = 0;
};

} // namespace cricket::menu
