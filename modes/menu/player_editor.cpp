/*
 * Lets the player change one squad member's name, roles and playing style in a dialog.
 * EditPlayerInfo copies the player named by the SquadSetup indices into `edit_`, and the buttons
 * and the typed text change that copy alone. Refresh and SetTypedName then bring the widgets in
 * line with it. SavePlayerInfo has ApplyPlayerEdit check the copy and write it to the shared team
 * list, while CancelEdit just leaves it behind; both return to the squad page. Update handles
 * typing on each frame, except while the error popup is open.
 */
#include "modes/menu/player_editor.h"

#include "core/controller/controller.h"
#include "core/records/team_info.h"
#include "core/save/auto_save.h"
#include "localisation/text_ids.h"
#include "modes/data/player_name.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/squad_page.h"
#include "modes/xml/xml_reader.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "ui/back_key.h"
#include "ui/style.h"

#include <algorithm>

namespace cricket::menu {

using namespace ui;
namespace {

using platform::Color;
using platform::Vec2;

constexpr const char* kTag = "editor";

const Color kChoiceOff = Color::Bytes(30, 78, 52);

// Makes a choice in its unselected look. The selected one is coloured later by Mark, which finds
// the text by the child name "Label".
platform::Button* AddChoice(platform::Widget& parent, std::string name, std::string caption, Vec2 position,
                            Vec2 size, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(Vec2(0.5f, 0.5f), position, size);
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kChoiceOff);
    AddText(*button, "Label", std::move(caption), 26, Vec2(0.5f, 0.5f), Vec2(0, -2), size, kCream)
        ->SetBold(true);
    return button;
}

// Gold with dark text means chosen, green with cream text means not chosen. A null button is
// ignored.
void Mark(platform::Button* button, bool on) {
    if (!button) return;
    button->SetColor(on ? kGold : kChoiceOff);
    if (auto* label = button->Find<platform::Text>("Label")) label->SetColor(on ? kInk : kCream);
}

// Drops the last whole character (a letter with its marks, a joined cluster).
std::string WithoutLastCharacter(std::string_view name) {
    const size_t length = PlayerNameLength(name);
    return length == 0 ? std::string() : CutPlayerName(name, length - 1);
}

} // namespace

// Turns the editor's type number into the three texts stored with a bowler. The stored rank is not
// the type number: types 1, 2, 3 and 4 have ranks "0", "2", "1" and "3". Type 0 and unknown
// numbers give three empty texts, the hand included.
BowlingTypeEntry BowlingTypeFor(int type, bool leftArm) {
    switch (type) {
    case 1:
        return leftArm ? BowlingTypeEntry{"L", "Left Arm Medium Fast", "0"}
                       : BowlingTypeEntry{"R", "Right Arm Medium Fast", "0"};
    case 2:
        return leftArm ? BowlingTypeEntry{"L", "Slow left-arm orthodox", "2"}
                       : BowlingTypeEntry{"R", "Legbreak googly", "2"};
    case 3:
        return leftArm ? BowlingTypeEntry{"L", "Left Arm offbreak", "1"}
                       : BowlingTypeEntry{"R", "Right Arm offbreak", "1"};
    case 4:
        return BowlingTypeEntry{leftArm ? "L" : "R", "Medium Pace", "3"};
    default:
        break;
    }
    return BowlingTypeEntry{"", "", ""};
}

// The inverse of BowlingTypeFor, so the two must change together: rank "2" reads as type 2, and
// BowlingTypeFor(2) writes "2" again. An empty or unknown rank reads as 0, a player who does not
// bowl.
int BowlingTypeOf(const PlayerInfo& player) {
    const std::string& rank = player.BowlerList.bowlingRank;
    if (rank == "0") return 1;
    if (rank == "2") return 2;
    if (rank == "1") return 3;
    if (rank == "3") return 4;
    return 0;
}

PlayerEdit PlayerEdit::From(const PlayerInfo& player) {
    PlayerEdit edit;
    edit.name = player.PlayerName;
    edit.captain = player.isCaptain;
    edit.keeper = player.isKeeper;
    // Anything but "L" counts as right-handed, an empty hand included, and saving then writes "R"
    // for the batting hand.
    edit.battingLeft = player.BatsmanList.BattingHand == "L";
    edit.bowlingLeft = player.BowlerList.BowlingHand == "L";
    edit.bowlingType = BowlingTypeOf(player);
    return edit;
}

// Returns 0 when the edit was written, -1 when the slot does not exist, and otherwise the error
// from PlayerNameError, which the editor uses as the number of the text to show. Both checks come
// before the first write, so a refused edit leaves the team untouched.
int ApplyPlayerEdit(TeamInfo& team, int slot, const PlayerEdit& edit) {
    if (slot < 0 || slot >= static_cast<int>(team.PlayerList.size())) return -1;
    if (const int error = PlayerNameError(edit.name); error != 0) return error;
    PlayerInfo& player = team.PlayerList[static_cast<size_t>(slot)];
    player.PlayerName = EditedPlayerName(edit.name);
    // A new captain takes the role from whoever held it, so the whole list is cleared before this
    // player's flag is set. Giving the role up changes this player only. The keeper below works
    // the same way.
    if (edit.captain)
        for (PlayerInfo& other : team.PlayerList)
            other.isCaptain = false;
    player.isCaptain = edit.captain;
    if (edit.keeper)
        for (PlayerInfo& other : team.PlayerList)
            other.isKeeper = false;
    player.isKeeper = edit.keeper;
    player.BatsmanList.BattingHand = edit.battingLeft ? "L" : "R";
    player.BatsmanList.Style = std::string(edit.battingLeft ? kLeftHandBatsman : kRightHandBatsman);
    // For a player who does not bowl this clears hand, style and rank together, so the arm chosen
    // in the editor is not kept and reads as right next time.
    const BowlingTypeEntry type = BowlingTypeFor(edit.bowlingType, edit.bowlingLeft);
    player.BowlerList.BowlingHand = std::string(type.hand);
    player.BowlerList.Style = std::string(type.style);
    player.BowlerList.bowlingRank = std::string(type.rank);
    return 0;
}

// Creates the dialog once, hidden, with English captions; EditPlayerInfo puts in the player's
// language on each opening. In the paired buttons index 0 is left and index 1 is right, which
// Refresh and the captions depend on.
void EditPlayersTWO::Build(platform::Widget& menuRoot) {
    auto* page = menuRoot.AddChild<platform::Image>("EditPlayer");
    page->Stretch();
    page->SetColor(Color{0.0f, 0.0f, 0.0f, 0.8f});
    page_ = page;
    card_ = AddDecor(*page, "Card", "UI/Panel", kCardGreen);
    card_->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(900, 680));
    AddText(*page, "Title", "EDIT PLAYER", 40, Vec2(0.5f, 0.5f), Vec2(0, -300), Vec2(800, 56), kCream)
        ->SetBold(true);

    auto* field = page->AddChild<platform::Button>("NameField");
    field_ = field;
    field->Place(Vec2(0.5f, 0.5f), Vec2(0, -220), Vec2(600, 66));
    field->SetSprite("UI/ButtonRounded");
    field->SetColor(kCream);
    name_ = AddText(*field, "Value", "", 32, Vec2(0.5f, 0.5f), Vec2(0, -2), Vec2(570, 60), kInk);
    error_ = AddText(*page, "Error", "", 22, Vec2(0.5f, 0.5f), Vec2(0, -165), Vec2(820, 36), kGold);

    const Vec2 pair(260, 62);
    captain_ = AddChoice(*page, "Captain", "CAPTAIN", Vec2(-140, -105), pair, [this] { CaptainToggle(); });
    keeper_ = AddChoice(*page, "Keeper", "KEEPER", Vec2(140, -105), pair, [this] { KeeperToggle(); });
    AddText(*page, "BattingLabel", "BATTING", 22, Vec2(0.5f, 0.5f), Vec2(0, -56), Vec2(400, 32), kCream);
    batting_[0] = AddChoice(*page, "BatLeft", "LEFT", Vec2(-140, -8), pair, [this] { BattingHand(true); });
    batting_[1] = AddChoice(*page, "BatRight", "RIGHT", Vec2(140, -8), pair, [this] { BattingHand(false); });
    AddText(*page, "BowlingLabel", "BOWLING ARM", 22, Vec2(0.5f, 0.5f), Vec2(0, 40), Vec2(400, 32), kCream);
    bowlingHand_[0] =
        AddChoice(*page, "BowlLeft", "LEFT", Vec2(-140, 88), pair, [this] { BowlingHand(true); });
    bowlingHand_[1] =
        AddChoice(*page, "BowlRight", "RIGHT", Vec2(140, 88), pair, [this] { BowlingHand(false); });
    // The position in this list is the bowling type number that BowlingTypeFor takes, so the order
    // is fixed.
    static constexpr std::array<const char*, kBowlingTypes> kTypeNames = {"NONE", "FAST", "SPIN", "OFF",
                                                                          "MEDIUM"};
    for (int type = 0; type < kBowlingTypes; ++type) {
        // Centres run from -328 to 328 in steps of 164: a button 156 wide plus a gap of 8, the
        // same gap that Layout passes for this row.
        const float x = static_cast<float>(type - 2) * 164.0f;
        types_[static_cast<size_t>(type)] =
            AddChoice(*page, "Type" + std::to_string(type), kTypeNames[type], Vec2(x, 166), Vec2(156, 58),
                      [this, type] { BowlingType(type); });
    }
    cancel_ =
        AddButton(*page, "Cancel", "CANCEL", Vec2(0.5f, 0.5f), Vec2(-190, 264), [this] { CancelEdit(); });
    save_ = AddButton(*page, "Save", "SAVE", Vec2(0.5f, 0.5f), Vec2(190, 264), [this] { SavePlayerInfo(); });

    // Added after the other widgets so that its dark sheet and card are drawn over them.
    auto* popup = page->AddChild<platform::Image>("Popup");
    popup->Stretch();
    popup->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    AddDecor(*popup, "Card", "UI/Panel", kCardGreen)->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(640, 280));
    popupText_ = AddText(*popup, "Message", "", 30, Vec2(0.5f, 0.5f), Vec2(0, -50), Vec2(580, 130), kCream);
    popupText_->SetWrap(true);
    AddButton(*popup, "Ok", "OK", Vec2(0.5f, 0.5f), Vec2(0, 70), [this] {
        popup_->SetActive(false);
        // Closing the popup gives the back key to the editor again, since ShowError had pointed it
        // at the popup.
        SetBackAction([this] { CancelEdit(); });
        BeginTypingWithKeyboard();
    });
    popup->SetActive(false);
    popup_ = popup;
    page->SetActive(false);
}

// The card narrows with an upright phone's screen; every row of choices narrows with it.
void EditPlayersTWO::Layout() {
    const float cardWidth = std::min(900.0f, CanvasWidthOf(*page_) - 16.0f);
    card_->SetSize(Vec2(cardWidth, 680));
    const float inner = cardWidth - 40.0f;
    field_->SetSize(Vec2(std::min(600.0f, inner), 66));
    name_->SetSize(Vec2(std::min(570.0f, inner - 30.0f), 60));
    error_->SetSize(Vec2(inner, 36));
    FitRowToWidth({captain_, keeper_}, 260.0f, inner, 20.0f);
    FitRowToWidth({batting_[0], batting_[1]}, 260.0f, inner, 20.0f);
    FitRowToWidth({bowlingHand_[0], bowlingHand_[1]}, 260.0f, inner, 20.0f);
    FitRowToWidth({types_[0], types_[1], types_[2], types_[3], types_[4]}, 156.0f, inner, 8.0f);
    FitRowToWidth({cancel_, save_}, 340.0f, inner, 40.0f);
}

void EditPlayersTWO::Update() {
    if (!page_ || !page_->ActiveInHierarchy()) return;
    Layout();
    // Behind the error popup the field is not offered, so a phone's keyboard closes.
    if (popup_->ActiveSelf()) return;
    auto* engine = platform::Engine::Current();
    if (!engine) return;
    platform::Input& input = engine->input();
    platform::TextEntry& entry = input.textEntry();
    // Taken after Layout, so presses are tested against the field at its present size.
    const platform::TextFieldArea area = NameFieldArea();
    // A press on the field starts typing; a press anywhere else ends it (Done on a phone's keyboard too).
    for (const platform::Pointer& pointer : input.Pointers()) {
        // Only the start of a press counts; a finger that is held or dragged over the field
        // neither starts nor ends typing.
        if (pointer.phase != platform::PointerPhase::Began) continue;
        if (area.Contains(pointer.position)) {
            // The area and the current name are offered before Begin, so typing starts from the
            // text on screen.
            entry.Offer(area, edit_.name, kEditorNameLimit);
            entry.Begin();
        } else {
            entry.End();
        }
    }
    // The frame's events are applied in order to a local copy, and the result is stored once. With
    // "Al" in the field, typing "i" and "x" and then erasing one character in the same frame gives
    // "Ali".
    std::string name = edit_.name;
    for (const platform::TextEntryEvent& event : entry.Events()) {
        switch (event.kind) {
        case platform::TextEntryEventKind::Typed:
            name += event.text;
            break;
        case platform::TextEntryEventKind::Erased:
            name = WithoutLastCharacter(name);
            break;
        case platform::TextEntryEventKind::Replaced:
            name = event.text;
            break;
        case platform::TextEntryEventKind::Began:
        case platform::TextEntryEventKind::Done:
            break;
        }
    }
    // Skipped when nothing changed, so an error line stays visible until the name is really
    // edited.
    if (name != edit_.name) SetTypedName(name);
    // Offered with the name as the editor's rules left it, so a platform's own copy is cut the same way.
    entry.Offer(area, edit_.name, kEditorNameLimit);
    // The field's text cursor blinks twice a second while the name is being typed.
    cursorClock_ += engine->time().unscaledDeltaTime();
    // The doubled clock is cut to a whole number and the bar shows when that is even: 0.3 seconds
    // gives 0 and shows it, 0.7 gives 1 and puts a blank in its place. Unscaled time keeps it
    // blinking when the game's time is slowed or stopped.
    const bool cursor = entry.Active() && static_cast<int>(cursorClock_ * 2.0f) % 2 == 0;
    name_->SetText(edit_.name + (cursor ? "|" : " "));
}

// Worked out anew on each call because Layout may resize the field at any time. The rectangle is
// in screen coordinates, as the pointer positions compared with it are.
platform::TextFieldArea EditPlayersTWO::NameFieldArea() const {
    const platform::Rect rect = field_->ScreenRect();
    return platform::TextFieldArea{rect.Min(), rect.Size()};
}

// Where a keyboard is always at hand (desktop, tests) the name takes typing as soon as the editor opens;
// a phone waits for the tap on the field that brings its keyboard up.
void EditPlayersTWO::BeginTypingWithKeyboard() {
    auto* engine = platform::Engine::Current();
    if (!engine) return;
    platform::TextEntry& entry = engine->input().textEntry();
    // True where the platform brings its own editor, as on a phone; there typing begins with a
    // press on the field, handled in Update.
    if (entry.PlatformEditor()) return;
    entry.Offer(NameFieldArea(), edit_.name, kEditorNameLimit);
    entry.Begin();
}

// The limit counts characters, and the cut falls between whole ones. The error line is cleared
// because it was about the name before this change.
void EditPlayersTWO::SetTypedName(std::string_view name) {
    edit_.name =
        PlayerNameLength(name) > kEditorNameLimit ? CutPlayerName(name, kEditorNameLimit) : std::string(name);
    error_->SetText("");
    name_->SetText(edit_.name);
}

void EditPlayersTWO::EditPlayerInfo() {
    auto& teams = CONTROLLER::TeamList;
    const int team = SquadSetup::EditTeamIndex, slot = SquadSetup::EditPlayerIndex;
    // Both indices come from the squad page's shared state and are checked before use. If either
    // is out of range the editor logs it and stays closed.
    if (team < 0 || team >= static_cast<int>(teams.size()) || slot < 0 ||
        slot >= static_cast<int>(teams[static_cast<size_t>(team)].PlayerList.size())) {
        platform::LogError(kTag, "no player ", slot, " in team ", team);
        return;
    }
    // A copy, so nothing reaches the team list before Save, and whatever was left from an earlier
    // edit is replaced.
    edit_ = PlayerEdit::From(teams[static_cast<size_t>(team)].PlayerList[static_cast<size_t>(slot)]);
    error_->SetText("");
    name_->SetText(edit_.name);
    popup_->SetActive(false);
    // Captions are set on each opening because the language may have changed since Build.
    SetCaption(cancel_, MenuText(166, "CANCEL"));
    SetCaption(popup_->Find("Ok"), MenuText(textid::Ok, "OK"));
    SetCaption(save_, MenuText(textid::SaveButton, "SAVE"));
    SetCaption(captain_, MenuText(textid::EditorCaptain, "CAPTAIN"));
    SetCaption(keeper_, MenuText(textid::EditorKeeper, "KEEPER"));
    for (platform::Button* left : {batting_[0], bowlingHand_[0]})
        SetCaption(left, MenuText(textid::EditorLeft, "LEFT"));
    for (platform::Button* right : {batting_[1], bowlingHand_[1]})
        SetCaption(right, MenuText(textid::EditorRight, "RIGHT"));
    SetCaption(types_[0], MenuText(textid::BowlingTypeNone, "NONE"));
    SetCaption(types_[1], MenuText(textid::BowlingTypeFast, "FAST"));
    SetCaption(types_[2], MenuText(textid::HudSpin, "SPIN"));
    SetCaption(types_[3], MenuText(textid::BowlingTypeOff, "OFF"));
    SetCaption(types_[4], MenuText(121, "MEDIUM"));
    if (auto* title = page_->Find<platform::Text>("Title"))
        title->SetText(MenuText(textid::EditPlayerTitle, "EDIT PLAYER"));
    if (auto* label = page_->Find<platform::Text>("BattingLabel"))
        label->SetText(MenuText(textid::Batting, "Batting"));
    if (auto* label = page_->Find<platform::Text>("BowlingLabel"))
        label->SetText(MenuText(textid::EditorBowlingArm, "BOWLING ARM"));
    page_->SetActive(true);
    page_->SetAsLastSibling();
    Layout();
    Refresh();
    OpenPage("editPlayer", "", [this] { CancelEdit(); });
    // Comes after Layout and after `edit_` is filled, since it passes both the field's area and
    // the name to the text entry.
    BeginTypingWithKeyboard();
}

void EditPlayersTWO::Refresh() {
    Mark(captain_, edit_.captain);
    Mark(keeper_, edit_.keeper);
    Mark(batting_[0], edit_.battingLeft);
    Mark(batting_[1], !edit_.battingLeft);
    // With no bowling type neither arm is lit, whatever `bowlingLeft` holds. The arm stays in the
    // copy, so choosing a type again lights the same one.
    const bool bowls = edit_.bowlingType != 0;
    Mark(bowlingHand_[0], bowls && edit_.bowlingLeft);
    Mark(bowlingHand_[1], bowls && !edit_.bowlingLeft);
    for (int type = 0; type < kBowlingTypes; ++type)
        Mark(types_[static_cast<size_t>(type)], edit_.bowlingType == type);
}

void EditPlayersTWO::CaptainToggle() {
    edit_.captain = !edit_.captain;
    Refresh();
}

void EditPlayersTWO::KeeperToggle() {
    edit_.keeper = !edit_.keeper;
    Refresh();
}

void EditPlayersTWO::BattingHand(bool left) {
    edit_.battingLeft = left;
    Refresh();
}

void EditPlayersTWO::BowlingHand(bool left) {
    edit_.bowlingLeft = left;
    // An arm for a player who did not bowl makes him a medium-pace bowler.
    if (edit_.bowlingType == 0) edit_.bowlingType = 4;
    Refresh();
}

void EditPlayersTWO::BowlingType(int type) {
    // Keeps the number within the five buttons of `types_`.
    if (type < 0 || type >= kBowlingTypes) return;
    edit_.bowlingType = type;
    Refresh();
}

// `text` is the localisation number returned by ApplyPlayerEdit; it also selects the English
// fallback, 560 for a missing name and the other sentence for the rest. The message goes both to
// the popup and to the line under the name field, where it remains after the popup closes.
void EditPlayersTWO::ShowError(int text) {
    const std::string message =
        MenuText(text, text == 560 ? "Please enter a name."
                                   : "A name may only contain letters, digits, hyphens and blanks.");
    error_->SetText(message);
    popupText_->SetText(message);
    popup_->SetActive(true);
    // While the popup is up the back key closes just the popup; the next press cancels the edit.
    SetBackAction([this] {
        popup_->SetActive(false);
        SetBackAction([this] { CancelEdit(); });
    });
}

// A positive result opens the popup and keeps the editor open for another try. A negative one
// means the slot is gone, and nothing happens.
void EditPlayersTWO::SavePlayerInfo() {
    platform::Audio().PlayClip("UI/Click");
    auto& teams = CONTROLLER::TeamList;
    const int team = SquadSetup::EditTeamIndex;
    if (team < 0 || team >= static_cast<int>(teams.size())) return;
    const int result = ApplyPlayerEdit(teams[static_cast<size_t>(team)], SquadSetup::EditPlayerIndex, edit_);
    if (result > 0) {
        ShowError(result);
        return;
    }
    if (result < 0) return;
    // The team list in memory already holds the edit at this point. A failed store is only logged,
    // so the change still counts for this run and the squad is still marked as edited.
    if (!XMLReader::SetTeamList(CONTROLLER::PlayModeSelected, AutoSave::tournamentType))
        platform::LogInfo(kTag, "the edited team list was not stored");
    SquadSetup::TeamEdited = true;
    BackToSquads();
}

// Nothing has to be undone, because the changes exist only in `edit_`, which the next opening
// overwrites.
void EditPlayersTWO::CancelEdit() {
    platform::Audio().PlayClip("UI/Click");
    BackToSquads();
}

void EditPlayersTWO::HideMe() {
    if (page_) page_->SetActive(false);
}

// Hides the editor before the squad page opens on the same team, whose list is then shown with any
// saved change.
void EditPlayersTWO::BackToSquads() {
    HideMe();
    if (auto* squads = SquadPageTWO::instance()) squads->showMe(SquadSetup::EditTeamIndex);
}

} // namespace cricket::menu
