/*
 * Answers three requests about the localised texts: list the languages, check the text resources
 * against a reference list, or print texts by number. The first two act as soon as their option is
 * reached, while printing waits until the arguments are read, then loads one language into a
 * LocalizationData and looks the numbers up in it. Results go to out and complaints to err, and
 * the exit status is 0 for success, 1 for missing texts or resources and 2 for bad arguments.
 */
#include "app/cli_texts.h"

#include "localisation/composite_texts.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "localisation/text_lines.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/text_number.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace cricket {
namespace {

constexpr const char* kUsage =
    "usage: cricket-cli texts [--lang CODE] [--label] [NUMBER...] | --languages | --check";

std::optional<int> ParseNumber(const std::string& text) {
    return platform::ParseWholeNumber<int>(text);
}

// "TA", "ta" or the language's number.
std::optional<int> ParseLanguage(const std::string& text) {
    // The code is tried before the number. A number counts only if the language table has it,
    // which lets RunTexts use LanguageByIndex later without a null check.
    if (const auto code = LanguageIndexFromCode(text)) return code;
    if (const auto number = ParseNumber(text); number && LanguageByIndex(*number)) return number;
    return std::nullopt;
}

void PrintLanguages(std::ostream& out) {
    for (const LanguageInfo& language : Languages()) {
        // Two-letter codes get an extra space to line up with three-letter ones such as MAL. An
        // empty font hint is printed as Latin.
        out << language.index << "  " << language.code << (language.code.size() < 3 ? " " : "") << "  "
            << language.englishName << "  " << language.nativeName
            << "  font: " << (language.fontHint.empty() ? "Latin" : language.fontHint) << "\n";
    }
}

// Every language against the reference list: line counts, and every number the game uses has a text.
int Check(std::ostream& out, std::ostream& err) {
    const auto reference = platform::LoadTextResource(kReferenceResource);
    if (!reference) {
        err << "texts: no reference list in " << platform::ResourceRoot().string() << "\n";
        return 1;
    }
    // Line counts are compared because a text's number is its line position: one line lost or
    // added would shift the texts after it.
    const size_t expected = SplitTextLines(*reference).size();
    int problems = 0;
    for (const LanguageInfo& language : Languages()) {
        const std::string name = std::string(kLocalizationResourcePrefix) + std::string(language.code);
        const auto text = platform::LoadTextResource(name);
        if (!text) {
            err << language.code << ": missing\n";
            // A missing resource counts as one problem, and the other languages are still checked.
            ++problems;
            continue;
        }
        const auto lines = SplitTextLines(*text);
        int empty = 0;
        for (int number : textid::UsedTextNumbers()) {
            // The bounds test must stay first, as it guards the index in the second half. A number
            // past the end and a line with an empty key are treated alike.
            if (number >= static_cast<int>(lines.size()) ||
                ReferenceKey(lines[static_cast<size_t>(number)]).empty()) {
                // The heading is written before the first missing number only, so a language's
                // gaps share one line, as in "TA: no text for 12 40"; the line break follows after
                // the loop.
                if (empty == 0) err << language.code << ": no text for";
                err << " " << number;
                ++empty;
            }
        }
        if (empty) err << "\n";
        // Both tests are needed: matching the reference list is not enough if that list is itself
        // shorter than the number of texts the game expects.
        const bool countOk =
            lines.size() == expected && lines.size() >= static_cast<size_t>(textid::kTextCount);
        if (!countOk)
            err << language.code << ": " << lines.size() << " lines, the reference list " << expected << "\n";
        // Each missing text counts once and a wrong line count adds one more: 3 gaps and a wrong
        // count make 4.
        problems += empty + (countOk ? 0 : 1);
        out << language.code << "  " << lines.size() << " lines, "
            << (textid::UsedTextNumbers().size() - empty) << " of " << textid::UsedTextNumbers().size()
            << " used texts\n";
    }
    out << (problems ? "problems found\n" : "all languages complete\n");
    return problems ? 1 : 0;
}

} // namespace

// Arguments are read from left to right, so anything after --languages or --check is ignored,
// while a bad argument before them ends the run first.
int RunTexts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int language = kEnglish;
    bool asLabel = false;
    std::vector<int> numbers;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--languages") {
            PrintLanguages(out);
            return 0;
        }
        if (arg == "--check") return Check(out, err);
        if (arg == "--label") {
            asLabel = true;
        } else if (arg == "--lang") {
            // The bounds test comes before ++i, which steps over the value so that it isn't read
            // as a text number. With --lang as the last argument the result is empty and takes the
            // error path.
            const auto parsed = i + 1 < args.size() ? ParseLanguage(args[++i]) : std::nullopt;
            if (!parsed) {
                err << "texts: --lang needs one of BE EN GU HI KA MAL MAR TA TE (or 0 to 8)\n"
                    << kUsage << "\n";
                return 2;
            }
            language = *parsed;
        } else if (const auto number = ParseNumber(arg)) {
            // The range can't be checked until the language is loaded. Order and repeats are kept
            // as typed.
            numbers.push_back(*number);
        } else {
            err << "texts: unknown argument '" << arg << "'\n" << kUsage << "\n";
            return 2;
        }
    }

    // A store of its own: looking at a language must not change the player's choice.
    platform::MemoryPrefStore store;
    LocalizationData data(store);
    data.loadLocalizationData(language);
    // Catches a load that ended in another language as well as one that gave nothing. It also
    // ensures the list isn't empty, so size() - 1 in the range message below can't wrap.
    if (data.languageIndex() != language || data.DATALIST().empty()) {
        err << "texts: the texts of " << LanguageByIndex(language)->englishName << " are missing from "
            << platform::ResourceRoot().string() << "\n";
        return 1;
    }

    // With no numbers, the whole list is printed without its empty entries, each text after its
    // number and a tab; --label has no effect here.
    if (numbers.empty()) {
        const auto& texts = data.DATALIST();
        for (size_t i = 0; i < texts.size(); ++i)
            if (!texts[i].empty()) out << i << "\t" << texts[i] << "\n";
        return 0;
    }
    int missing = 0;
    const auto text = [&data](int number) { return data.getText(number); };
    for (int number : numbers) {
        if (number < 0 || number >= static_cast<int>(data.DATALIST().size())) {
            err << "texts: no text " << number << " (the texts are numbered 0 to "
                << data.DATALIST().size() - 1 << ")\n";
            // A number out of range is reported and skipped; the rest are still printed, and the
            // exit status becomes 1.
            ++missing;
            continue;
        }
        // With --label, what a label of that number shows: composites are put together, figures are zero.
        const std::string shown =
            asLabel ? BuildCompositeText(number, text, LiveInningsFigures{}).value_or(text(number))
                    : text(number);
        // A single text is printed bare, so a script can use it as it is. The count is of the
        // numbers asked for, including those out of range.
        if (numbers.size() > 1) out << number << "\t";
        out << shown << "\n";
    }
    return missing ? 1 : 0;
}

} // namespace cricket
