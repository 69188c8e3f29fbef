/*
 * Builds and runs a pop-up page for choosing the game's language, with a small button that opens
 * it. Build must come first, since it creates the widgets that the other methods reach through
 * stored pointers. A click on a language loads it at once and redraws the page in it; closing with
 * OK or the back key then reloads the scene if the choice differs from the one held when the page
 * opened. Update runs the layout, the open button's visibility and the back key. A separate helper
 * attaches translation components to the labels of a whole widget tree.
 */
#include "localisation/language_picker.h"

#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/localization_text.h"
#include "localisation/text_lines.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui/style.h"

#include <algorithm>

namespace cricket {
namespace {

using platform::Color;
using platform::Vec2;

using ui::kCream;
using ui::kGold;
using ui::kInk;
const Color& kCard = ui::kCardGreen;

// The card on a wide screen, and its three columns of language buttons.
constexpr Vec2 kCardSize{900, 580};
constexpr float kGridWidth = 840.0f;
// Three buttons and two gaps fill the grid exactly: 3 * 272 + 2 * 12 = 840. Down the grid, 78 plus
// a gap of 12 makes the row pitch of 90.
constexpr Vec2 kLanguageButton{272, 78};
constexpr float kButtonGap = 12.0f;
constexpr float kRowPitch = 90.0f;
// Room between the card's edges and the screen's, and between the card's edges and its contents.
constexpr float kScreenMargin = 12.0f;
constexpr float kCardPadding = 30.0f;

platform::Text* AddLabel(platform::Widget& parent, std::string name, std::string text, int size,
                         Color color) {
    auto* label = parent.AddChild<platform::Text>(std::move(name), std::move(text));
    label->Stretch();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(platform::TextAlign::Center);
    return label;
}

platform::Button* AddButton(platform::Widget& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                            std::function<void()> onClick) {
    auto* button = parent.AddChild<platform::Button>(std::move(name), std::move(onClick));
    button->Place(anchor, position, size);
    button->SetSprite("UI/ButtonRounded");
    button->SetColor(kCream);
    return button;
}

// Walks depth first, the starting widget included. Inactive widgets are not skipped, so labels on
// hidden pages are found too; destroyed children are passed over with all that hangs below them.
void CollectLabels(const platform::Widget& widget, std::vector<const platform::Text*>& out) {
    if (const auto* text = widget.As<platform::Text>()) out.push_back(text);
    for (size_t i = 0; i < widget.ChildCount(); ++i)
        if (const platform::Widget* child = widget.Child(i); child && !child->IsDestroyed())
            CollectLabels(*child, out);
}

} // namespace

int LocaliseLabels(platform::GameObject& owner, const platform::Widget& root) {
    std::vector<const platform::Text*> labels;
    CollectLabels(root, labels);
    // A label is handed over by the path it has now, so the tree should be in place and named
    // before this runs.
    for (const platform::Text* label : labels)
        owner.AddComponent<LocalizationText>()->SetLabel(label->Path());
    return static_cast<int>(labels.size());
}

// Call it once: a second call would append another set of buttons to languageButtons_ and break
// the match between position and language. The click handlers capture `this`, so the picker has to
// live as long as its buttons can be clicked.
void LanguagePicker::Build(platform::Widget& parent, std::vector<std::string> coveringPages) {
    parent_ = &parent;
    coveringPages_ = std::move(coveringPages);

    openButton_ = AddButton(parent, std::string(kOpenButtonName), Vec2(1, 0), Vec2(-12, 6), Vec2(112, 44),
                            [this] { Show(); });
    // The button names itself in two scripts, so it is found whatever the language.
    AddLabel(*openButton_, "Label", "अ / A", 26, kInk)->SetFontHint("Devanagari");

    page_ = parent.AddChild<platform::Image>(std::string(kPageName));
    page_->Stretch();
    page_->As<platform::Image>()->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    auto* card = page_->AddChild<platform::Image>("Card", "UI/Panel");
    card->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), kCardSize);
    card->SetColor(kCard);
    card_ = card;

    titleBox_ = card->AddChild<platform::Widget>("TitleBox");
    titleBox_->Place(Vec2(0.5f, 0), Vec2(0, 24), Vec2(860, 64));
    title_ = AddLabel(*titleBox_, "Title", {}, 44, kCream);
    title_->SetBold(true);
    noteBox_ = card->AddChild<platform::Widget>("NoteBox");
    noteBox_->Place(Vec2(0.5f, 0), Vec2(0, 92), Vec2(820, 72));
    note_ = AddLabel(*noteBox_, "Note", {}, 24, kCream);
    note_->SetWrap(true);

    grid_ = card->AddChild<platform::Widget>("Languages");
    grid_->Place(Vec2(0.5f, 0), Vec2(0, 180), Vec2(kGridWidth, 264));
    for (const LanguageInfo& language : Languages()) {
        // Copied so that the click handler captures a plain number.
        const int index = language.index;
        // Position and size are provisional here; FitToScreen sets both.
        auto* button = AddButton(*grid_, std::string(language.code), Vec2(0, 0), Vec2(0, 0), kLanguageButton,
                                 [this, index] { Choose(index); });
        AddLabel(*button, "Label", std::string(language.nativeName), 34, kInk)
            ->SetFontHint(std::string(language.fontHint));
        // Refresh compares a button's position in this list with the selected index, so
        // Languages() has to run in index order from 0.
        languageButtons_.push_back(button);
    }
    // Needs the card, both boxes, the grid and the language buttons to exist. The OK button is
    // anchored to the card's bottom centre and needs no refitting.
    FitToScreen();

    auto* okButton =
        AddButton(*card, "OK", Vec2(0.5f, 1), Vec2(0, -24), Vec2(300, 84), [this] { Confirm(); });
    okButton->SetColor(kGold);
    ok_ = AddLabel(*okButton, "Label", {}, 40, kInk);
    ok_->SetBold(true);

    // Without a LocalizationData the picker still works, starting from the default in selected_.
    if (LocalizationData* data = LocalizationData::instance()) {
        selected_ = data->languageIndex();
        data->SetPickerLabels({title_->Path(), note_->Path(), ok_->Path()});
    }
    // The title, note and OK labels were created empty and get their first texts here.
    Refresh();
    page_->SetActive(false);
}

void LanguagePicker::Show() {
    if (!page_) return;
    if (const LocalizationData* data = LocalizationData::instance()) selected_ = data->languageIndex();
    // Remembered so that Confirm can tell whether the language changed while the page was open.
    languageWhenShown_ = selected_;
    Refresh();
    page_->SetActive(true);
    // Moved behind its siblings in child order, so that pages added to the parent after Build do
    // not cover it.
    page_->SetAsLastSibling();
}

void LanguagePicker::Hide() {
    // Only hides the page. A language already chosen stays loaded, as Choose does not wait for OK.
    if (page_) page_->SetActive(false);
}

bool LanguagePicker::IsShowing() const {
    return page_ && page_->ActiveInHierarchy();
}

void LanguagePicker::Choose(int language) {
    // Checked before anything changes, because Refresh dereferences the entry of selected_ without
    // a test. Choose(9) logs a warning and keeps the current choice.
    if (!LanguageByIndex(language)) {
        platform::LogWarning("texts", "no language ", language, " to choose");
        return;
    }
    selected_ = language;
    if (LocalizationData* data = LocalizationData::instance()) data->loadLocalizationData(language);
    Refresh();
}

void LanguagePicker::Confirm() {
    Hide();
    // Compares the end points only: going from 1 to 7 and back to 1 reloads nothing.
    if (selected_ == languageWhenShown_) return;
    // Labels translate as they come into view: loading the scene again shows every one of them anew.
    if (const platform::Scene* scene = platform::Scenes().Active())
        platform::Scenes().LoadScene(scene->name());
}

void LanguagePicker::FitToScreen() {
    platform::Engine* engine = platform::Engine::Current();
    // Without a running engine the reference width stands in for the canvas.
    const float canvas = engine ? engine->ui().CanvasSize().x : platform::kReferenceWidth;
    const float width = std::min(kCardSize.x, canvas - 2.0f * kScreenMargin);
    // Update calls this every time, so an unchanged width returns early. fittedWidth_ starts at 0,
    // which lets the first call lay everything out.
    if (width == fittedWidth_) return;
    fittedWidth_ = width;
    card_->SetSize(Vec2(width, kCardSize.y));
    titleBox_->SetSize(Vec2(width - 40.0f, 64));
    noteBox_->SetSize(Vec2(width - 80.0f, 72));
    // On a canvas 800 wide the card is 776 and the grid 716; the buttons become (716 - 24) / 3,
    // about 230.7, and the column pitch about 242.7, which keeps the gap at 12.
    const float gridWidth = std::min(kGridWidth, width - 2.0f * kCardPadding);
    grid_->SetSize(Vec2(gridWidth, 264));
    // Three columns always: the buttons narrow with the card, and their names shrink to fit them.
    const float buttonWidth = std::min(kLanguageButton.x, (gridWidth - 2.0f * kButtonGap) / 3.0f);
    // Puts the third column's right edge on the grid's right edge, since two pitches plus one
    // button make the grid width.
    const float columnPitch = (gridWidth - buttonWidth) / 2.0f;
    for (size_t i = 0; i < languageButtons_.size(); ++i) {
        // Fills row by row: button 7 lands in column 1, row 2.
        const auto column = static_cast<float>(i % 3);
        const auto row = static_cast<float>(i / 3);
        languageButtons_[i]->SetPosition(Vec2(column * columnPitch, row * kRowPitch));
        languageButtons_[i]->SetSize(Vec2(buttonWidth, kLanguageButton.y));
    }
}

void LanguagePicker::Update() {
    if (!page_) return;
    // Runs while the page is hidden too, so the layout already fits when it opens.
    FitToScreen();
    bool covered = false;
    // Pages are looked up by name each time, so one created after Build still counts and a name
    // not found covers nothing.
    for (const std::string& name : coveringPages_)
        if (const platform::Widget* other = parent_->Find(name); other && other->ActiveInHierarchy())
            covered = true;
    openButton_->SetActive(!covered && !IsShowing());
    platform::Engine* engine = platform::Engine::Current();
    // The back key takes the same way out as OK, including the scene reload after a change.
    if (engine && IsShowing() && engine->input().BackPressed()) Confirm();
}

void LanguagePicker::Refresh() {
    // selected_ must be a valid index here, as LanguageByIndex gives nullptr outside 0..8.
    const LanguageInfo& language = *LanguageByIndex(selected_);
    const std::string hint(language.fontHint);
    const auto set = [&hint](platform::Text* label, std::string_view text) {
        // The widgets draw plain text: the note's size tag is dropped.
        label->SetText(StripRichText(text));
        label->SetFontHint(hint);
    };
    set(title_, language.pickerTitle);
    set(note_, language.pickerNote);
    set(ok_, language.pickerOk);
    // Recolours every button, which also clears the highlight of the previous choice.
    for (size_t i = 0; i < languageButtons_.size(); ++i)
        languageButtons_[i]->SetColor(static_cast<int>(i) == selected_ ? kGold : kCream);
}

} // namespace cricket
