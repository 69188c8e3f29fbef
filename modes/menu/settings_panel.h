#pragma once

#include "platform/singleton.h"
#include "ui/back_key.h"

#include <functional>
#include <string_view>

namespace platform {
class Button;
class Image;
class Text;
class Widget;
} // namespace platform

// The settings panel, opened from the title page and from the match's pause panel: music and ambient sound
// on or off and their volumes, the first-match guide on or off, sharp or fast drawing, and the language. Every change is stored at
// once in the profile's "Settings" record (the language in "LastUsedLanguage") and heard at once: the
// ground's sounds read the settings every frame.
namespace cricket::menu {

class SettingsPanel : public platform::Singleton<SettingsPanel> {
public:
    static constexpr std::string_view kPageName = "Settings";
    // A volume button moves the volume by a tenth.
    static constexpr int kVolumeSteps = 10;

    // Builds the panel (hidden) over `parent`.
    void Build(platform::Widget& parent);

    // Opens the panel; `onClose` runs when it closes (the pause panel comes back).
    void Show(std::function<void()> onClose = {});
    void Hide();
    bool IsShowing() const;

    void SetMusic(bool on);
    void SetAmbient(bool on);
    // Moves a volume by `steps` tenths, kept within 0 and 1 and on whole tenths.
    void StepMusicVolume(int steps);
    void StepAmbientVolume(int steps);
    // Switching the guide on again shows its pages again, in the next match.
    void SetTutorial(bool on);
    // Fast drawing (no multisampling, harder shadows, fewer pixels) or sharp, at once and from then on.
    void SetFastDrawing(bool fast);
    // Loads the language's texts; the panel and, through onLanguageChanged, the page beneath it relabel.
    void ChooseLanguage(int language);

    // Runs after a language was chosen (the page under the panel takes its new words).
    std::function<void()> onLanguageChanged;

    platform::Widget* page() const { return page_; }

private:
    // The card's size and the languages' place for the screen (beside the sound settings, or under them).
    void Layout();
    void Refresh();
    void Store();

    platform::Widget* page_ = nullptr;
    platform::Widget* card_ = nullptr;
    std::function<void()> onClose_;
    ui::BackKeyOverlay backKey_;
};

// Draws as the player last chose in the settings (sharp when he never did); the game calls it once the
// profile is open.
void ApplyStoredDrawingDetail();

// `volume` moved by `steps` tenths, on whole tenths and within 0..1 (so a stored volume reads "0.3", never
// "0.30000001").
float SteppedVolume(float volume, int steps);

} // namespace cricket::menu
