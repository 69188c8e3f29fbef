#pragma once

#include "platform/component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
class Widget;
} // namespace platform

// The language picker: the nine languages, each named in its own script and font, with the picker's title,
// note and OK button in the language being chosen.
namespace cricket {

// Gives every text label under `root` a LocalizationText on `owner`, so each shows the chosen language's
// text whenever it comes into view (labels whose text is not in the reference list keep it). Returns how
// many labels it took.
int LocaliseLabels(platform::GameObject& owner, const platform::Widget& root);

class LanguagePicker : public platform::Component {
public:
    static constexpr std::string_view kPageName = "LanguagePicker";
    static constexpr std::string_view kOpenButtonName = "LanguageButton";

    // Builds the page (hidden) over `parent`, and a small button at the parent's top-right corner that opens
    // it. The button hides while one of `coveringPages` (children of `parent`) is open.
    void Build(platform::Widget& parent, std::vector<std::string> coveringPages = {});

    void Show();
    void Hide();
    bool IsShowing() const;
    // A language's button: that language's texts load at once and the picker shows its texts in it.
    void Choose(int language);
    // OK: closes the picker; when the language changed, the scene is loaded again so that every label on it
    // comes into view in the new language.
    void Confirm();
    int selected() const { return selected_; }

    // The back key closes the picker, keeping the language chosen.
    void Update() override;

private:
    void Refresh();
    // Narrows the card and its grid of languages to a screen narrower than the card (a phone upright).
    void FitToScreen();

    platform::Widget* parent_ = nullptr;
    platform::Widget* page_ = nullptr;
    platform::Widget* card_ = nullptr;
    platform::Widget* titleBox_ = nullptr;
    platform::Widget* noteBox_ = nullptr;
    platform::Widget* grid_ = nullptr;
    float fittedWidth_ = 0.0f;
    platform::Button* openButton_ = nullptr;
    platform::Text* title_ = nullptr;
    platform::Text* note_ = nullptr;
    platform::Text* ok_ = nullptr;
    std::vector<platform::Button*> languageButtons_;
    std::vector<std::string> coveringPages_;
    int selected_ = 1;
    int languageWhenShown_ = 1;
};

} // namespace cricket
