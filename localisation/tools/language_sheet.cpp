// Opens a window that shows a few texts of every language the game ships, one language a row, each in its
// own font, so the shaping of every script can be checked by eye (or by a screenshot).
//
// usage: cricket-language-sheet [--frames N] [TEXT-NUMBER...]
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/text_lines.h"
#include "platform/backend/desktop/desktop_backend.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Color;
using platform::Vec2;

// Texts shown after each language's name and picker title: "Play", "Extras", "Perfect!" and a sentence full
// of the conjuncts and vowel signs of each script. The separator is one the fonts of every script have.
std::vector<int> gNumbers = {0, 235, 539, 133};
constexpr std::string_view kSeparator = "  |  ";

void BuildSheet(platform::Scene&) {
    platform::Ui& ui = platform::Engine::Current()->ui();
    auto* page = ui.Root().AddChild<platform::Image>("LanguageSheet");
    page->Stretch();
    page->SetColor(Color::Bytes(14, 64, 36));
    constexpr float kRow = 78.0f;
    for (const cricket::LanguageInfo& language : cricket::Languages()) {
        platform::MemoryPrefStore store;
        cricket::LocalizationData data(store);
        data.loadLocalizationData(language.index);
        std::string line = std::string(language.nativeName) + std::string(kSeparator) +
                           cricket::StripRichText(language.pickerTitle);
        for (int number : gNumbers)
            line += std::string(kSeparator) + data.getText(number);
        const float y = 14.0f + kRow * static_cast<float>(language.index);
        auto* band = page->AddChild<platform::Image>("Band" + std::string(language.code));
        band->Place(Vec2(0, 0), Vec2(0, y), Vec2(1280, kRow - 6));
        band->SetColor(language.index % 2 ? Color::Bytes(24, 84, 50) : Color::Bytes(18, 74, 44));
        band->raycastTarget = false;
        auto* code =
            page->AddChild<platform::Text>("Code" + std::string(language.code), std::string(language.code));
        code->Place(Vec2(0, 0), Vec2(12, y), Vec2(80, kRow - 6));
        code->SetFontSize(26);
        code->SetBold(true);
        code->SetColor(Color::Bytes(240, 186, 60));
        code->SetAlignment(platform::TextAlign::Left);
        auto* text = page->AddChild<platform::Text>("Text" + std::string(language.code), line);
        text->Place(Vec2(0, 0), Vec2(96, y), Vec2(1176, kRow - 6));
        text->SetFontSize(language.index == 0 ? 22 : 24);
        text->SetWrap(true);
        text->SetFontHint(std::string(language.fontHint));
        text->SetColor(Color::Bytes(246, 240, 222));
        text->SetAlignment(platform::TextAlign::Left);
    }
}

} // namespace

int main(int argc, char** argv) {
    platform::SetExecutablePath(argv[0]);
    long frames = 0;
    std::vector<int> numbers;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long value = 0;
        const bool isNumber =
            std::from_chars(arg.data(), arg.data() + arg.size(), value).ec == std::errc() && value >= 0;
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::stol(argv[++i]);
        } else if (isNumber) {
            numbers.push_back(static_cast<int>(value));
        } else {
            std::cerr << "usage: cricket-language-sheet [--frames N] [TEXT-NUMBER...]\n";
            return 2;
        }
    }
    if (!numbers.empty()) gNumbers = numbers;
    if (!platform::DesktopBackend::DisplayAvailable()) {
        std::cerr << "cricket-language-sheet: no display\n";
        return 1;
    }
    platform::DesktopOptions options;
    options.title = "Languages";
    options.audioDevice = "none";
    auto backend = std::make_unique<platform::DesktopBackend>(options);
    platform::DesktopBackend* window = backend.get();
    platform::Engine engine(std::move(backend));
    if (!window->Ready()) {
        std::cerr << "cricket-language-sheet: no window could be opened\n";
        return 1;
    }
    engine.scenes().RegisterScene("LanguageSheet", BuildSheet);
    engine.scenes().LoadScene("LanguageSheet");
    for (long frame = 0; !window->QuitRequested() && (frames == 0 || frame < frames); ++frame)
        engine.Frame();
    return 0;
}
