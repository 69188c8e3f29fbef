/*
 * Builds and runs the settings panel: switches and volumes for sound, the tutorial switch, the
 * drawing detail and the choice of language. The panel keeps no copy of the values. A click
 * changes the shared CONTROLLER fields, the platform's drawing detail or the loaded language, and
 * Refresh then sets the texts and colours again from those sources. Store writes the CONTROLLER
 * settings, while the drawing detail has its own key, which ApplyStoredDrawingDetail reads back.
 * Build must come first; Show then fits the layout to the canvas, and Hide hands control back
 * through the caller's callback.
 */
#include "modes/menu/settings_panel.h"

#include "core/controller/controller.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/squad_page.h"
#include "platform/audio.h"
#include "platform/drawing_detail.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "ui/back_key.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cricket::menu {

using namespace ui;

using platform::Color;
using platform::Vec2;

namespace {

// On the wide card the sound column spans x = 40 to 530 and the languages 580 to 1000.
constexpr Vec2 kCardSize(1040, 600);
// A phone held upright: the languages under the sound settings.
constexpr Vec2 kNarrowCardSize(600, 980);
// Rows start at 100 and step by 74, so row 4 covers 396 to 454 and row 5 covers 470 to 528.
constexpr float kRowTop = 100.0f;
constexpr float kRowStep = 74.0f;
constexpr Vec2 kSwitchSize(150, 58);
constexpr Vec2 kStepSize(64, 58);

// Rounds to the nearest whole percent, so 0.256 reads 26% where a plain cast would give 25%.
std::string Percent(float volume) {
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
}

// Adds a gold button placed from the parent's top left corner, with the click sound built into its
// handler, so callers pass just the action. The caption is a child named "Label", which Refresh
// and the language grid look up by that name.
platform::Button* SmallButton(platform::Widget& parent, std::string name, Vec2 at, Vec2 size,
                              std::string caption, std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), [onClick = std::move(onClick)] {
        platform::Audio().PlayClip("UI/Click");
        onClick();
    });
    button->Place(Vec2(0, 0), at, size);
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kGold);
    AddText(*button, "Label", std::move(caption), 28, Vec2(0.5f, 0.5f), Vec2(0, -2), size, kInk)
        ->SetBold(true);
    return button;
}

// A row of the sound column: its label at the left, its controls from x = 300.
float RowY(int row) {
    return kRowTop + kRowStep * static_cast<float>(row);
}

} // namespace

// Snaps the volume to the nearest whole step before moving, so repeated clicks do not pile up
// rounding errors and a value from outside 0 to 1 starts at the nearer end. If there are ten
// steps, 0.73 with +1 becomes 7, then 8, and returns 0.8; 1.0 with +1 stays at 1.0.
float SteppedVolume(float volume, int steps) {
    const float tenths = std::round(std::clamp(volume, 0.0f, 1.0f) * SettingsPanel::kVolumeSteps);
    const float moved =
        std::clamp(tenths + static_cast<float>(steps), 0.0f, static_cast<float>(SettingsPanel::kVolumeSteps));
    return moved / SettingsPanel::kVolumeSteps;
}

// Most captions are left empty here and filled by the Refresh at the end. The widget names matter:
// Refresh and Layout find the controls by them, so a renamed control must be renamed there too.
void SettingsPanel::Build(platform::Widget& parent) {
    page_ = AddPage(parent, std::string(kPageName));
    card_ = AddCard(*page_, kCardSize);
    AddHeading(*card_, {});

    const auto addSwitch = [&](const char* name, int row, std::function<void()> flip) {
        Label(*card_, std::string(name) + "Label", {}, Vec2(40, RowY(row)), Vec2(250, kSwitchSize.y), 28,
              kCream);
        SmallButton(*card_, name, Vec2(300, RowY(row)), kSwitchSize, {}, std::move(flip));
    };
    // The holder is 230 wide: two 64 wide buttons at its ends leave 102 between them for the
    // value. Both button handlers keep their own copy of step.
    const auto addVolume = [&](const char* name, int row, std::function<void(int)> step) {
        Label(*card_, std::string(name) + "Label", {}, Vec2(40, RowY(row)), Vec2(250, kStepSize.y), 24,
              kCream);
        auto* holder = card_->AddChild<platform::Widget>(name);
        holder->Place(Vec2(0, 0), Vec2(300, RowY(row)), Vec2(230, kStepSize.y));
        SmallButton(*holder, "Down", Vec2(0, 0), kStepSize, "-", [step] { step(-1); });
        Label(*holder, "Value", {}, Vec2(kStepSize.x, 0), Vec2(230 - 2 * kStepSize.x, kStepSize.y), 26,
              kCream, platform::TextAlign::Center, true);
        SmallButton(*holder, "Up", Vec2(230 - kStepSize.x, 0), kStepSize, "+", [step] { step(1); });
    };
    // Each switch reads the current value when clicked and asks for the opposite, so it stays
    // right if the value was changed elsewhere after Build.
    addSwitch("Music", 0, [this] { SetMusic(CONTROLLER::bgMusicVal == 0); });
    addVolume("MusicVolume", 1, [this](int steps) { StepMusicVolume(steps); });
    addSwitch("Ambient", 2, [this] { SetAmbient(CONTROLLER::ambientVal == 0); });
    addVolume("AmbientVolume", 3, [this](int steps) { StepAmbientVolume(steps); });
    addSwitch("Tutorial", 4, [this] { SetTutorial(CONTROLLER::tutorialToggle == 0); });
    addSwitch("Graphics", 5,
              [this] { SetFastDrawing(platform::CurrentDrawingDetail() != platform::DrawingDetail::Fast); });

    // The languages, each named in its own script, in three columns at the card's right.
    Label(*card_, "LanguageLabel", {}, Vec2(580, kRowTop), Vec2(420, 40), 28, kCream,
          platform::TextAlign::Left, true);
    auto* grid = card_->AddChild<platform::Widget>("Languages");
    // Room for three rows of 80, which is nine languages at three to a row.
    grid->Place(Vec2(0, 0), Vec2(580, kRowTop + 52), Vec2(420, 3 * 80));
    for (const LanguageInfo& language : Languages()) {
        const int index = language.index;
        // The index sets the cell: index 4 is column 1 of row 1, at (142, 80). The last column
        // ends at 284 + 132 = 416, inside the grid's 420.
        auto* button = SmallButton(
            *grid, std::string(language.code),
            Vec2(static_cast<float>(index % 3) * 142.0f, static_cast<float>(index / 3) * 80.0f),
            Vec2(132, 66), std::string(language.nativeName), [this, index] { ChooseLanguage(index); });
        // The font hint belongs to the language named on the button, not to the one in use,
        // because the whole list is shown at once.
        if (auto* label = button->Find<platform::Text>("Label")) {
            label->SetFontHint(std::string(language.fontHint));
            label->SetBold(false);
        }
    }

    auto* close = AddButton(*card_, "Close", {}, Vec2(0.5f, 1.0f), Vec2(0, -22), [this] {
        platform::Audio().PlayClip("UI/Click");
        Hide();
    });
    close->SetPivot(Vec2(0.5f, 1.0f));
    close->SetSize(Vec2(300, 80));
    Refresh();
}

// The callback replaces one left from an earlier Show. Layout runs here and not in Build, so the
// panel suits the canvas as it is at each opening.
void SettingsPanel::Show(std::function<void()> onClose) {
    if (!page_) return;
    onClose_ = std::move(onClose);
    Layout();
    Refresh();
    page_->SetActive(true);
    page_->SetAsLastSibling();
    // The back key closes the panel, and then does again what it did before.
    backKey_.Open([this] { Hide(); });
}

void SettingsPanel::Layout() {
    // The wide card needs its 1040 and 24 more, so a canvas under 1064 gets the upright layout.
    const bool narrow = CanvasSize().x < kCardSize.x + 24.0f;
    FitCard(*card_->As<platform::Image>(), narrow ? kNarrowCardSize : kCardSize);
    // On the narrow card the languages start below row 5, at 100 + 6 * 74 + 10 = 554. The grid
    // then runs from 606 to 846, above the close button, whose top is at 980 - 22 - 80 = 878.
    const Vec2 languagesAt = narrow ? Vec2(40, RowY(6) + 10) : Vec2(580, kRowTop);
    if (auto* label = card_->Find("LanguageLabel")) label->SetPosition(languagesAt);
    if (auto* grid = card_->Find("Languages")) grid->SetPosition(languagesAt + Vec2(0, 52));
    // The graphics switch: the sound column's last row on a narrow card, under the languages on a wide one
    // (the sound column reaches the card's foot there).
    const Vec2 graphicsAt = narrow ? Vec2(40, RowY(5)) : Vec2(580, kRowTop + 52 + 3 * 80 + 14);
    // On the wide card row 5 would end at 528, past the close button's top at 498; under the
    // languages the switch covers 406 to 464.
    if (auto* label = card_->Find("GraphicsLabel")) label->SetPosition(graphicsAt);
    // 260 is the distance from label to control in the other rows, 300 - 40.
    if (auto* button = card_->Find("Graphics")) button->SetPosition(graphicsAt + Vec2(260, 0));
}

void SettingsPanel::Hide() {
    // A second call stops here, so the callback runs once for each showing.
    if (!page_ || !page_->ActiveInHierarchy()) return;
    page_->SetActive(false);
    backKey_.Close();
    // The callback is moved to a local because the panel, and onClose_ with it, may be gone before
    // the call returns. The member is emptied explicitly, since a moved-from std::function has no
    // specified content.
    std::function<void()> done = std::move(onClose_);
    onClose_ = {};
    // Last: closing may load the scene again (a new language), which destroys this panel.
    if (done) done();
}

bool SettingsPanel::IsShowing() const {
    return page_ && page_->ActiveInHierarchy();
}

void SettingsPanel::SetMusic(bool on) {
    CONTROLLER::bgMusicVal = on ? 1 : 0;
    Store();
}

void SettingsPanel::SetAmbient(bool on) {
    CONTROLLER::ambientVal = on ? 1 : 0;
    Store();
}

void SettingsPanel::StepMusicVolume(int steps) {
    CONTROLLER::menuBgVolume = SteppedVolume(CONTROLLER::menuBgVolume, steps);
    Store();
}

void SettingsPanel::StepAmbientVolume(int steps) {
    CONTROLLER::sfxVolume = SteppedVolume(CONTROLLER::sfxVolume, steps);
    Store();
}

void SettingsPanel::SetTutorial(bool on) {
    const bool wasOn = CONTROLLER::tutorialToggle != 0;
    CONTROLLER::tutorialToggle = on ? 1 : 0;
    // Only a change from off to on clears the seen marks; setting it on again while it is on
    // leaves them alone.
    if (on && !wasOn) {
        // The player asks for the guide again: each part shows once more.
        PlainPrefs().DeleteKey(prefkey::GuideBattingSeen);
        PlainPrefs().DeleteKey(prefkey::GuideBowlingSeen);
    }
    Store();
}

// Takes effect at once and is stored under its own key, 1 for fast and 0 for sharp, so this calls
// Refresh directly and does not go through Store.
void SettingsPanel::SetFastDrawing(bool fast) {
    platform::SetDrawingDetail(fast ? platform::DrawingDetail::Fast : platform::DrawingDetail::Sharp);
    PlainPrefs().SetInt(prefkey::DrawingDetail, fast ? 1 : 0);
    Refresh();
}

// A missing key reads as 0 and draws sharp without a warning. A value such as 2 is logged and also
// draws sharp, and stays in the prefs until the switch is next used.
void ApplyStoredDrawingDetail() {
    const int stored = PlainPrefs().GetInt(prefkey::DrawingDetail, 0);
    if (stored != 0 && stored != 1)
        platform::LogWarning("settings", "drawing detail ", stored,
                             " is not one the game knows; drawing sharp");
    platform::SetDrawingDetail(stored == 1 ? platform::DrawingDetail::Fast : platform::DrawingDetail::Sharp);
}

// An unknown index is logged and changes nothing. Otherwise the texts are loaded first, then the
// panel is redrawn in the new language, and the listener is told last.
void SettingsPanel::ChooseLanguage(int language) {
    if (!LanguageByIndex(language)) {
        platform::LogWarning("settings", "no language ", language, " to choose");
        return;
    }
    if (LocalizationData* data = LocalizationData::instance()) data->loadLocalizationData(language);
    Refresh();
    if (onLanguageChanged) onLanguageChanged();
}

// A failed write does not undo the change: the CONTROLLER fields keep the new values and the panel
// shows them.
void SettingsPanel::Store() {
    if (!SavePlayerPrefs::SetSettingsList())
        platform::LogWarning("settings", "the settings could not be written; they hold for this session");
    Refresh();
}

// Can be called at any time, even before Build, when it does nothing. Paths such as
// "MusicVolume/Value" go from child to child below the card, and a path that finds no text is
// skipped.
void SettingsPanel::Refresh() {
    if (!card_) return;
    const auto set = [this](const std::string& path, const std::string& text) {
        if (auto* label = card_->Find<platform::Text>(path)) label->SetText(text);
    };
    const auto onOff = [](int value) {
        return value ? MenuText(textid::SwitchOn, "ON") : MenuText(textid::SwitchOff, "OFF");
    };
    set("Heading", MenuText(textid::Settings, "SETTINGS"));
    set("MusicLabel", MenuText(textid::Music, "Music"));
    set("MusicVolumeLabel", MenuText(textid::MusicVolume, "Music volume"));
    set("AmbientLabel", MenuText(textid::AmbientSound, "Ambient sound"));
    set("AmbientVolumeLabel", MenuText(textid::AmbientVolume, "Ambient volume"));
    set("TutorialLabel", MenuText(textid::Tutorial, "Tutorial"));
    set("GraphicsLabel", MenuText(textid::Graphics, "Graphics"));
    const bool fast = platform::CurrentDrawingDetail() == platform::DrawingDetail::Fast;
    set("Graphics/Label",
        fast ? MenuText(textid::GraphicsFast, "FAST") : MenuText(textid::GraphicsSharp, "SHARP"));
    set("LanguageLabel", MenuText(textid::Language, "LANGUAGE"));
    set("Music/Label", onOff(CONTROLLER::bgMusicVal));
    set("Ambient/Label", onOff(CONTROLLER::ambientVal));
    set("Tutorial/Label", onOff(CONTROLLER::tutorialToggle));
    set("MusicVolume/Value", Percent(CONTROLLER::menuBgVolume));
    set("AmbientVolume/Value", Percent(CONTROLLER::sfxVolume));
    set("Close/Label", MenuText(textid::Back, "BACK"));
    // A switch that is off, and a volume that is not heard, look quieter.
    const Color off = Color::Bytes(150, 150, 140);
    // The names are those given to the switches in Build. Graphics is not listed, as neither of
    // its states means off, so it keeps the gold from SmallButton.
    for (const auto& [name, on] :
         {std::pair{"Music", CONTROLLER::bgMusicVal != 0}, std::pair{"Ambient", CONTROLLER::ambientVal != 0},
          std::pair{"Tutorial", CONTROLLER::tutorialToggle != 0}})
        if (auto* button = card_->Find<platform::Button>(name)) button->SetColor(on ? kGold : off);
    const LocalizationData* data = LocalizationData::instance();
    // Without localisation data the default language is marked as the chosen one.
    const int chosen = data ? data->languageIndex() : kDefaultLanguage;
    for (const LanguageInfo& language : Languages())
        if (auto* button = card_->Find<platform::Button>("Languages/" + std::string(language.code)))
            button->SetColor(language.index == chosen ? kGold : kCream);
}

} // namespace cricket::menu
