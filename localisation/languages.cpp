/*
 * Holds the fixed table of languages and finds entries by index or by code. An entry's place in
 * the table must equal its index field, since LanguageByIndex goes by place while
 * LanguageIndexFromCode returns the field. The table is constant and its views point at string
 * literals, so the references and pointers handed out stay valid for the whole run.
 */
#include "localisation/languages.h"

#include <cctype>

namespace cricket {
namespace {

// clang-format off
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages{{
    {0, "BE", "Bengali", "বাংলা", "Bengali", 1.5f,
     "আপনার ভাষা বেছে নিন!",
     "<size=50>বিঃদ্রঃ</size> সেটিংস থেকে যেকোনো সময় ভাষা বদলাতে পারবেন।", "ঠিক আছে"},
    {1, "EN", "English", "English", "", 1.0f,
     "Select your language!",
     "<size=50>Note:</size> You can change language at any time from the setting screen.", "OK"},
    {2, "GU", "Gujarati", "ગુજરાતી", "Gujarati", 1.0f,
     "તમારી ભાષા પસંદ કરો!",
     "<size=50>નોંધ:</size> સેટિંગ્સમાંથી તમે ગમે ત્યારે ભાષા બદલી શકો છો.", "બરાબર"},
    {3, "HI", "Hindi", "हिन्दी", "Devanagari", 1.0f,
     "अपनी भाषा चुनें!",
     "<size=50>ध्यान दें:</size> सेटिंग्स में जाकर आप कभी भी भाषा बदल सकते हैं।", "ठीक है"},
    {4, "KA", "Kannada", "ಕನ್ನಡ", "Kannada", 1.0f,
     "ನಿಮ್ಮ ಭಾಷೆಯನ್ನು ಆಯ್ಕೆಮಾಡಿ!",
     "<size=50>ಸೂಚನೆ:</size> ಸೆಟ್ಟಿಂಗ್‌ಗಳಲ್ಲಿ ಯಾವಾಗ ಬೇಕಾದರೂ ಭಾಷೆಯನ್ನು ಬದಲಾಯಿಸಬಹುದು.", "ಸರಿ"},
    {5, "MAL", "Malayalam", "മലയാളം", "Malayalam", 1.0f,
     "നിങ്ങളുടെ ഭാഷ തിരഞ്ഞെടുക്കൂ!",
     "<size=50>ശ്രദ്ധിക്കുക:</size> ക്രമീകരണങ്ങളിൽ നിന്ന് എപ്പോൾ വേണമെങ്കിലും ഭാഷ മാറ്റാം.", "ശരി"},
    {6, "MAR", "Marathi", "मराठी", "Devanagari", 1.0f,
     "तुमची भाषा निवडा!",
     "<size=50>टीप:</size> सेटिंग्जमधून तुम्ही कधीही भाषा बदलू शकता.", "ठीक आहे"},
    {7, "TA", "Tamil", "தமிழ்", "Tamil", 1.0f,
     "உங்கள் மொழியைத் தேர்ந்தெடுங்கள்!",
     "<size=50>குறிப்பு:</size> அமைப்புகளில் எப்போது வேண்டுமானாலும் மொழியை மாற்றலாம்.", "சரி"},
    {8, "TE", "Telugu", "తెలుగు", "Telugu", 1.0f,
     "మీ భాషను ఎంచుకోండి!",
     "<size=50>గమనిక:</size> సెట్టింగ్స్‌లో ఎప్పుడైనా భాషను మార్చుకోవచ్చు.", "సరే"},
}};
// clang-format on

bool SameCodeIgnoringCase(std::string_view a, std::string_view b) {
    // Equal length keeps b[i] in range below, and stops a prefix such as "MA" from matching "MAR".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // toupper is undefined for negative values other than EOF, which a plain char may hold;
        // hence the casts.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

const std::array<LanguageInfo, kLanguageCount>& Languages() {
    return kLanguages;
}

const LanguageInfo* LanguageByIndex(int index) {
    // Tested before the cast, which would turn -1 into a huge position. Index 8 gives Telugu, 9
    // gives nullptr.
    if (index < 0 || index >= kLanguageCount) return nullptr;
    return &kLanguages[static_cast<size_t>(index)];
}

// Returns an optional because 0 is a real answer: "be" gives 0, while an empty code matches no
// entry and gives nothing.
std::optional<int> LanguageIndexFromCode(std::string_view code) {
    for (const auto& language : kLanguages) {
        if (SameCodeIgnoringCase(language.code, code)) return language.index;
    }
    return std::nullopt;
}

} // namespace cricket
