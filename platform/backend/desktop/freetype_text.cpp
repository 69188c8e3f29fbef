/*
 * Turns UTF-8 text into measured extents and 8-bit coverage bitmaps, choosing a font per script.
 * Text is split at newlines, wrapped at spaces, cut into script runs and shaped by HarfBuzz into
 * positioned glyphs, which FreeType then renders into one bitmap. Measuring and drawing share the
 * same layout step, so a measured box matches what is drawn. Faces are opened on first use and
 * keep their current pixel size between calls, and two shaping buffers are reused, so calls on one
 * rasteriser must not overlap.
 */
#include "platform/backend/desktop/freetype_text.h"

#include "platform/log.h"
#include "platform/resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <hb-ft.h>
#include <hb.h>
#include <string>

#ifndef CRICKET_BUILD_FONTS
#define CRICKET_BUILD_FONTS ""
#endif

namespace platform {
namespace {

constexpr std::string_view kTag = "text";
// FontFamily::Count doubles as the mark for characters that belong to no script, so it must never
// be used as an index into the tables below.
constexpr int kFamilyCount = static_cast<int>(FontFamily::Count);
// Larger bitmaps are cut: no texture needs to be wider or taller than this.
constexpr int kMaxBitmapSide = 4096;

struct FamilyInfo {
    std::string_view name;
    const char* regular;
    const char* bold;
    hb_script_t script;
};

// Indexed by the FontFamily value: the rows must stay in the order of the enum.
constexpr std::array<FamilyInfo, kFamilyCount> kFamilies = {{
    {"Latin", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", HB_SCRIPT_LATIN},
    {"Devanagari", "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", HB_SCRIPT_DEVANAGARI},
    {"Bengali", "NotoSansBengali-Regular.ttf", "NotoSansBengali-Bold.ttf", HB_SCRIPT_BENGALI},
    {"Gujarati", "NotoSansGujarati-Regular.ttf", "NotoSansGujarati-Bold.ttf", HB_SCRIPT_GUJARATI},
    {"Tamil", "NotoSansTamil-Regular.ttf", "NotoSansTamil-Bold.ttf", HB_SCRIPT_TAMIL},
    {"Telugu", "NotoSansTelugu-Regular.ttf", "NotoSansTelugu-Bold.ttf", HB_SCRIPT_TELUGU},
    {"Kannada", "NotoSansKannada-Regular.ttf", "NotoSansKannada-Bold.ttf", HB_SCRIPT_KANNADA},
    {"Malayalam", "NotoSansMalayalam-Regular.ttf", "NotoSansMalayalam-Bold.ttf", HB_SCRIPT_MALAYALAM},
}};

// Decodes one code point at `i`; malformed bytes count as one U+FFFD each, so runs never split a sequence
// that HarfBuzz reads whole.
char32_t DecodeUtf8(std::string_view s, size_t i, size_t& length) {
    // The caller must pass i < s.size().
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Set before any return, so every malformed byte moves the caller on by exactly one and its
    // loop always ends.
    length = 1;
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text: E0 A4 at i = 0 needs index 2 of a two-byte
    // string, so E0 alone is reported as malformed.
    if (i + static_cast<size_t>(extra) >= s.size()) return 0xFFFD;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: E0 A4 95 starts with 0, becomes 0x24, then 0x24 <<
        // 6 | 0x15 = 0x915, a Devanagari letter.
        cp = (cp << 6) | (b & 0x3F);
    }
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

// Works byte by byte, for matching the ASCII names below. The cast to unsigned char matters, as
// std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// One font file opened for both libraries. `size64` is the size last set, in 1/64 pixel, with 0
// for none yet; `tried` stays set after a failed search, so that the folders are not searched
// again.
struct Face {
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    int size64 = 0;
    bool tried = false;
};

// A shaped glyph, placed relative to the pen's start and the baseline, with y growing downwards.
// The face is borrowed from Impl, and `index` 0 is the font's missing-glyph box.
struct Glyph {
    FT_Face face;
    unsigned index;
    float x;
    float y;
};

// Shape fills the glyphs and the font metrics; the ink fields stay zero until LayOut has looked at
// each glyph.
struct Line {
    std::vector<Glyph> glyphs;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float height = 0.0f;
    // The ink's reach from the pen's start (left, at most 0) to past the advance (right, at least width),
    // and above and below the baseline (at least the font's ascent and descent).
    float left = 0.0f;
    float right = 0.0f;
    float inkAscent = 0.0f;
    float inkDescent = 0.0f;
};

} // namespace

// Count and values outside the enum give "Latin" rather than reading past the table.
std::string_view FontFamilyName(FontFamily family) {
    const int i = static_cast<int>(family);
    return i >= 0 && i < kFamilyCount ? kFamilies[static_cast<size_t>(i)].name : "Latin";
}

// Accepts a family name or a language name in any case: "HINDI" is lowered, matches no family,
// then finds Devanagari in the language list. An unknown or empty hint means Latin.
FontFamily FontFamilyForHint(std::string_view hint) {
    const std::string h = Lower(hint);
    for (int i = 0; i < kFamilyCount; ++i)
        if (h == Lower(kFamilies[static_cast<size_t>(i)].name)) return static_cast<FontFamily>(i);
    struct Language {
        const char* name;
        FontFamily family;
    };
    static constexpr Language kLanguages[] = {
        {"hindi", FontFamily::Devanagari}, {"marathi", FontFamily::Devanagari},
        {"bangla", FontFamily::Bengali},   {"gujarati", FontFamily::Gujarati},
        {"tamil", FontFamily::Tamil},      {"telugu", FontFamily::Telugu},
        {"kannada", FontFamily::Kannada},  {"malayalam", FontFamily::Malayalam},
    };
    for (const auto& language : kLanguages)
        if (h == language.name) return language.family;
    return FontFamily::Latin;
}

// Count means the character has no script of its own (digits, spaces, punctuation, U+FFFD) and may
// join whichever run surrounds it.
FontFamily FontFamilyForCodePoint(char32_t cp) {
    // Danda and double danda are shared by the north Indian scripts; zero-width joiners steer conjuncts.
    if (cp == 0x0964 || cp == 0x0965 || cp == 0x200C || cp == 0x200D) return FontFamily::Count;
    if (cp >= 0x0900 && cp <= 0x097F) return FontFamily::Devanagari;
    if (cp >= 0xA8E0 && cp <= 0xA8FF) return FontFamily::Devanagari;
    if (cp >= 0x0980 && cp <= 0x09FF) return FontFamily::Bengali;
    if (cp >= 0x0A80 && cp <= 0x0AFF) return FontFamily::Gujarati;
    if (cp >= 0x0B80 && cp <= 0x0BFF) return FontFamily::Tamil;
    if (cp >= 0x0C00 && cp <= 0x0C7F) return FontFamily::Telugu;
    if (cp >= 0x0C80 && cp <= 0x0CFF) return FontFamily::Kannada;
    if (cp >= 0x0D00 && cp <= 0x0D7F) return FontFamily::Malayalam;
    // The multiplication and division signs sit among the accented letters but are left out, so
    // they do not break a run of another script.
    const bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
                        (cp >= 0x00C0 && cp <= 0x024F && cp != 0x00D7 && cp != 0x00F7);
    return letter ? FontFamily::Latin : FontFamily::Count;
}

// Runs cover the text without gaps, as byte ranges. In "7 க a" the digit and space wait for a
// script, the three-byte Tamil letter claims them, the next space joins it, and "a" starts a new
// run: [0, 6) Tamil, [6, 7) Latin.
std::vector<ScriptRun> SplitScriptRuns(std::string_view utf8, FontFamily fallback) {
    std::vector<ScriptRun> runs;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t length = 1;
        const FontFamily family = FontFamilyForCodePoint(DecodeUtf8(utf8, i, length));
        if (runs.empty()) {
            runs.push_back({i, i + length, family});
        } else if (family == FontFamily::Count || family == runs.back().family) {
            runs.back().end = i + length;
        } else if (runs.back().family == FontFamily::Count) {
            // The leading characters of no script take the first real script.
            runs.back().family = family;
            runs.back().end = i + length;
        } else {
            runs.push_back({i, i + length, family});
        }
        i += length;
    }
    // Only a text without a single letter of a known script, such as "42/3", still has Count here.
    // Afterwards each family is a valid table index, which Shape relies on.
    for (ScriptRun& run : runs)
        if (run.family == FontFamily::Count) run.family = fallback;
    return runs;
}

// The order is the priority: Load takes the first folder whose file opens, so the environment
// variable overrides the game's own fonts, and the system folder comes last.
std::vector<std::filesystem::path> DefaultFontFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* env = std::getenv("CRICKET_FONTS"); env && *env) folders.emplace_back(env);
    folders.push_back(ResourceRoot() / "Fonts");
    if (*CRICKET_BUILD_FONTS) folders.emplace_back(CRICKET_BUILD_FONTS);
    folders.emplace_back("/usr/share/fonts/truetype/noto");
    return folders;
}

// Owns the FreeType library, the opened faces and the HarfBuzz buffers; glyphs in a Line point
// into these faces and must not outlive it.
struct FreeTypeTextRasteriser::Impl {
    FT_Library library = nullptr;
    std::vector<std::filesystem::path> folders;
    // Regular and bold face per family.
    std::array<std::array<Face, 2>, kFamilyCount> faces{};
    hb_buffer_t* buffer = nullptr;
    // Clusters the script font lacks are set again here, while `buffer` still holds the run.
    hb_buffer_t* fallbackBuffer = nullptr;

    // The HarfBuzz font holds its own reference to the face, so both are released, and all of them
    // before the library that the faces belong to.
    ~Impl() {
        for (auto& pair : faces)
            for (Face& f : pair) {
                if (f.font) hb_font_destroy(f.font);
                if (f.face) FT_Done_Face(f.face);
            }
        if (buffer) hb_buffer_destroy(buffer);
        if (fallbackBuffer) hb_buffer_destroy(fallbackBuffer);
        if (library) FT_Done_FreeType(library);
    }

    // Returns the face to use, opened on first need, or null when not even regular Latin can be
    // found. `family` must not be Count, since it indexes the arrays unchecked.
    Face* Load(FontFamily family, bool bold) {
        if (!library) return nullptr;
        const auto fi = static_cast<size_t>(family);
        Face& slot = faces[fi][bold ? 1 : 0];
        if (!slot.tried) {
            // Set before the search, so a missing font costs one search and one warning, not one
            // for every text.
            slot.tried = true;
            const char* file = bold ? kFamilies[fi].bold : kFamilies[fi].regular;
            for (const auto& folder : folders) {
                std::error_code ec;
                const auto path = folder / file;
                if (!std::filesystem::is_regular_file(path, ec)) continue;
                // A file that exists but does not open is logged and the next folder gets its
                // chance.
                if (FT_New_Face(library, path.string().c_str(), 0, &slot.face) == 0) break;
                LogWarning(kTag, "font ", path.string(), " could not be opened");
                slot.face = nullptr;
            }
            if (slot.face) {
                slot.font = hb_ft_font_create_referenced(slot.face);
                // The same load flags as in LayOut and Blit, so that the advances HarfBuzz uses
                // belong to the glyphs that are measured and drawn.
                hb_ft_font_set_load_flags(slot.font, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
            } else {
                LogWarning(kTag, "no font ", file, " in any font folder");
            }
        }
        if (slot.face) return &slot;
        // A missing bold face falls back to the regular one, a missing script to Latin.
        if (bold) return Load(family, false);
        // Missing Tamil bold tries Tamil regular, then Latin regular. The Latin bold face is not
        // tried on this path.
        if (family != FontFamily::Latin) return Load(FontFamily::Latin, false);
        return nullptr;
    }

    // Faces are shared by all text sizes, so this must run before a face is shaped with or its
    // metrics are read.
    bool SetSize(Face& f, float pixelSize) {
        // FreeType counts in 1/64 pixel: 16.5 pixels become 1056. Sizes below one pixel are raised
        // to 64.
        const int size64 = std::max(64, static_cast<int>(std::lround(pixelSize * 64.0f)));
        if (f.size64 == size64) return true;
        // At 72 dpi one point is one pixel, so the size passed is a pixel size.
        if (FT_Set_Char_Size(f.face, 0, size64, 72, 72) != 0) return false;
        // HarfBuzz keeps its own scale for the font and would go on shaping at the old size
        // without this call.
        hb_ft_font_changed(f.font);
        f.size64 = size64;
        return true;
    }

    // Shapes text[begin, end) with `f`, the rest of the text as context; an invalid script is guessed.
    static void ShapeInto(hb_buffer_t* into, Face& f, std::string_view text, size_t begin, size_t end,
                          hb_script_t script) {
        hb_buffer_clear_contents(into);
        // The whole text is passed with the range as an item, so cluster values are byte offsets
        // into the whole text, not into the range. Shape uses them as such when it sets a cluster
        // again.
        hb_buffer_add_utf8(into, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                           static_cast<int>(end - begin));
        hb_buffer_set_direction(into, HB_DIRECTION_LTR);
        if (script != HB_SCRIPT_INVALID) hb_buffer_set_script(into, script);
        // Fills in only what is still unset, so the direction and a given script are kept.
        hb_buffer_guess_segment_properties(into);
        hb_shape(f.font, into, nullptr, 0);
    }

    // One past the last glyph of the cluster that glyph `g` belongs to.
    static unsigned ClusterEnd(const hb_glyph_info_t* info, unsigned count, unsigned g) {
        // Relies on the glyphs of one cluster being next to each other in the shaped buffer.
        unsigned end = g + 1;
        while (end < count && info[end].cluster == info[g].cluster)
            ++end;
        return end;
    }

    // `g` must be the first glyph of its cluster. After shaping, `codepoint` holds a glyph index,
    // and 0 is .notdef: one such glyph makes the whole cluster count as missing.
    static bool ClusterMissing(const hb_glyph_info_t* info, unsigned count, unsigned g) {
        const unsigned end = ClusterEnd(info, count, g);
        for (unsigned k = g; k < end; ++k)
            if (info[k].codepoint == 0) return true;
        return false;
    }

    // Sets one line, without wrapping, and leaves each face it used at this pixel size, which
    // LayOut and Blit depend on. Returns false only if no usable font was found, in which case the
    // line is empty.
    bool Shape(std::string_view text, const TextStyle& style, Line& line) {
        line = {};
        const FontFamily fallback = FontFamilyForHint(style.fontHint);
        float pen = 0.0f;
        bool any = false;
        // An empty line still has the height of the fallback font.
        if (Face* f = Load(fallback, style.bold); f && SetSize(*f, style.pixelSize)) {
            line.ascent = static_cast<float>(f->face->size->metrics.ascender) / 64.0f;
            // FreeType gives the descender as a negative number below the baseline; the line keeps
            // it as a positive distance.
            line.descent = -static_cast<float>(f->face->size->metrics.descender) / 64.0f;
            line.height = static_cast<float>(f->face->size->metrics.height) / 64.0f;
            any = true;
        }
        for (const ScriptRun& run : SplitScriptRuns(text, fallback)) {
            Face* f = Load(run.family, style.bold);
            if (!f || !SetSize(*f, style.pixelSize)) continue;
            any = true;
            const auto& metrics = f->face->size->metrics;
            line.ascent = std::max(line.ascent, static_cast<float>(metrics.ascender) / 64.0f);
            line.descent = std::max(line.descent, -static_cast<float>(metrics.descender) / 64.0f);
            line.height = std::max(line.height, static_cast<float>(metrics.height) / 64.0f);

            ShapeInto(buffer, *f, text, run.begin, run.end,
                      kFamilies[static_cast<size_t>(run.family)].script);
            unsigned count = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
            // The script fonts lack many common signs (·, &, @, ©, °, some digits): a cluster that came out
            // as .notdef is set again, whole, in the Latin font at the same place in the line. Whole clusters
            // only, so a conjunct or a letter with its marks never straddles two fonts.
            Face* latin = run.family == FontFamily::Latin ? nullptr : Load(FontFamily::Latin, style.bold);
            // If the script's own font was missing, `f` may already be the Latin face, and setting
            // the cluster again would give the same gap.
            if (latin && (latin->face == f->face || !SetSize(*latin, style.pixelSize))) latin = nullptr;
            unsigned g = 0;
            while (g < count) {
                // [g, next): the glyphs of consecutive clusters that are all missing, or all drawn.
                const bool missing = latin && ClusterMissing(info, count, g);
                unsigned next = g;
                // Clusters drawn, missing, missing, drawn, of one glyph each, give the spans [0,
                // 1), [1, 3) and [3, 4). Without a Latin face to turn to, the whole run is one
                // span and keeps its .notdef glyphs.
                while (next < count && (!latin || ClusterMissing(info, count, next) == missing))
                    next = ClusterEnd(info, count, next);
                if (!missing) {
                    for (; g < next; ++g) {
                        // HarfBuzz offsets are in 1/64 pixel with y upwards, hence the division
                        // and the changed sign.
                        line.glyphs.push_back({f->face, info[g].codepoint,
                                               pen + static_cast<float>(pos[g].x_offset) / 64.0f,
                                               -static_cast<float>(pos[g].y_offset) / 64.0f});
                        pen += static_cast<float>(pos[g].x_advance) / 64.0f;
                    }
                    continue;
                }
                const size_t begin = info[g].cluster;
                // Left-to-right shaping keeps clusters in rising byte order, so the next span's
                // first cluster is where this one's text ends.
                const size_t end = next < count ? info[next].cluster : run.end;
                ShapeInto(fallbackBuffer, *latin, text, begin, end, HB_SCRIPT_INVALID);
                unsigned fallbackCount = 0;
                const hb_glyph_info_t* fi = hb_buffer_get_glyph_infos(fallbackBuffer, &fallbackCount);
                const hb_glyph_position_t* fp = hb_buffer_get_glyph_positions(fallbackBuffer, &fallbackCount);
                for (unsigned k = 0; k < fallbackCount; ++k) {
                    // Characters the Latin font lacks as well stay at index 0; ShapeLine counts
                    // them as missing.
                    line.glyphs.push_back({latin->face, fi[k].codepoint,
                                           pen + static_cast<float>(fp[k].x_offset) / 64.0f,
                                           -static_cast<float>(fp[k].y_offset) / 64.0f});
                    pen += static_cast<float>(fp[k].x_advance) / 64.0f;
                }
                const auto& lm = latin->face->size->metrics;
                // The Latin font may be taller than the script's, so the line grows to hold both.
                line.ascent = std::max(line.ascent, static_cast<float>(lm.ascender) / 64.0f);
                line.descent = std::max(line.descent, -static_cast<float>(lm.descender) / 64.0f);
                line.height = std::max(line.height, static_cast<float>(lm.height) / 64.0f);
                g = next;
            }
        }
        line.width = pen;
        // Some fonts could state a line height below ascent plus descent; this keeps neighbouring
        // lines from overlapping by their metrics.
        line.height = std::max(line.height, line.ascent + line.descent);
        return any;
    }

    // Greedy word wrap: as many words per line as fit in maxWidth.
    std::vector<std::string> Wrap(std::string_view paragraph, const TextStyle& style, float maxWidth) {
        std::vector<std::string> lines;
        // No limit: the paragraph stays one line with its spaces untouched.
        if (maxWidth <= 0.0f) {
            lines.emplace_back(paragraph);
            return lines;
        }
        std::string current;
        Line probe;
        size_t i = 0;
        // `<=` lets an empty paragraph through once, so a blank line in the text still yields a
        // line.
        while (i <= paragraph.size()) {
            size_t end = paragraph.find(' ', i);
            if (end == std::string_view::npos) end = paragraph.size();
            const std::string_view word = paragraph.substr(i, end - i);
            std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
            // The whole candidate is shaped each time instead of adding up word widths, because
            // neighbouring characters can change each other's shape and advance.
            Shape(candidate, style, probe);
            // With words 20 wide, spaces 5 and a limit of 50, "aa bb" measures 45 and stays, "aa
            // bb cc" measures 70, so "cc" starts the next line. A single word wider than the limit
            // is not split but gets a line of its own.
            if (!current.empty() && probe.width > maxWidth) {
                lines.push_back(current);
                current = std::string(word);
            } else {
                current = std::move(candidate);
            }
            i = end + 1;
        }
        lines.push_back(current);
        return lines;
    }

    // Draws at the size the face currently has, so it must follow the LayOut of the same text with
    // no other size shaped in between. A glyph that cannot be loaded or rendered is left out.
    void Blit(const Glyph& glyph, float originX, float baselineY, TextBitmap& out) {
        if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return;
        if (FT_Render_Glyph(glyph.face->glyph, FT_RENDER_MODE_NORMAL) != 0) return;
        const FT_GlyphSlot slot = glyph.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The copy below reads one coverage byte per pixel, so other bitmap formats are skipped.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
        const int left = static_cast<int>(std::lround(originX + glyph.x)) + slot->bitmap_left;
        // `bitmap_top` counts upwards from the baseline: with the baseline at 20 and a top of 12,
        // the first row lands on row 8.
        const int top = static_cast<int>(std::lround(baselineY + glyph.y)) - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            // Clips each row and, below, each column, since the bitmap may have been cut at
            // kMaxBitmapSide.
            if (y < 0 || y >= out.height) continue;
            // Rows are stepped by the pitch, not the width: it can include padding and can be
            // negative.
            const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = left + static_cast<int>(col);
                if (x < 0 || x >= out.width) continue;
                // The larger coverage wins where glyphs overlap: 90 over 200 stays 200, so an
                // empty corner of one glyph does not erase its neighbour.
                dst[x] = std::max(dst[x], src[col]);
            }
        }
    }
};

FreeTypeTextRasteriser::FreeTypeTextRasteriser(std::vector<std::filesystem::path> fontFolders)
    : impl_(std::make_unique<Impl>()) {
    impl_->folders = std::move(fontFolders);
    if (FT_Init_FreeType(&impl_->library) != 0) {
        LogError(kTag, "FreeType did not start; texts will not be drawn");
        // A null library makes Load return null, so every later call reports failure instead of
        // using FreeType.
        impl_->library = nullptr;
    }
    impl_->buffer = hb_buffer_create();
    impl_->fallbackBuffer = hb_buffer_create();
}

FreeTypeTextRasteriser::~FreeTypeTextRasteriser() = default;

// Opens the regular Latin face if need be, as it is the last resort for all other families.
bool FreeTypeTextRasteriser::HasFonts() {
    Face* f = impl_->Load(FontFamily::Latin, false);
    return f && f->face && std::string_view(f->face->family_name ? f->face->family_name : "").size() > 0;
}

// Shapes the text as a single line, neither wrapped nor split at newlines. `missing` counts glyphs
// still at index 0 after the Latin font was tried; without a font the default result is returned.
FreeTypeTextRasteriser::LineShape FreeTypeTextRasteriser::ShapeLine(std::string_view utf8,
                                                                    const TextStyle& style) {
    Line line;
    LineShape shape;
    if (!impl_->Shape(utf8, style, line)) return shape;
    shape.width = line.width;
    shape.glyphs = static_cast<int>(line.glyphs.size());
    shape.missing = static_cast<int>(
        std::count_if(line.glyphs.begin(), line.glyphs.end(), [](const Glyph& g) { return g.index == 0; }));
    return shape;
}

// Laid-out lines with the measures they share: the largest ascent, descent and pitch of any line,
// so the baselines are evenly spaced. `pitch` is the distance from one baseline to the next.
struct FreeTypeTextRasteriser::Block {
    std::vector<Line> lines;
    float ascent = 0.0f;
    float descent = 0.0f;
    float pitch = 0.0f;
    // Where the ink of the widest reach begins, from the pens' start (at most 0), and its width from there.
    float left = 0.0f;
    float width = 0.0f;
};

bool FreeTypeTextRasteriser::LayOut(std::string_view utf8, const TextStyle& style, float maxWidth,
                                    Block& block) {
    size_t start = 0;
    // As in Wrap, `<=` keeps empty pieces: "a\n" gives two lines and an empty text gives one.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        for (const std::string& text : impl_->Wrap(utf8.substr(start, end - start), style, maxWidth)) {
            Line line;
            // With no font at all Wrap measures every width as 0, and the failure is noticed here.
            if (!impl_->Shape(text, style, line)) return false;
            block.lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    // Glyphs may reach past the advance and the font's ascent and descent (a vowel sign hung before its
    // letter, a final matra, a Telugu or Kannada conjunct's stacked consonant): the block takes their ink
    // as well, so that a text measured to fit its box is drawn inside it.
    float right = 0.0f;
    for (Line& line : block.lines) {
        line.left = 0.0f;
        line.right = line.width;
        line.inkAscent = line.ascent;
        line.inkDescent = line.descent;
        for (const Glyph& glyph : line.glyphs) {
            if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) continue;
            const FT_Glyph_Metrics& m = glyph.face->glyph->metrics;
            const float x = glyph.x + static_cast<float>(m.horiBearingX) / 64.0f;
            // The bearing points up and glyph.y down: a bearing of 10 on a glyph raised by 3 (y =
            // -3) reaches 13 above the baseline.
            const float top = static_cast<float>(m.horiBearingY) / 64.0f - glyph.y;
            line.left = std::min(line.left, x);
            line.right = std::max(line.right, x + static_cast<float>(m.width) / 64.0f);
            line.inkAscent = std::max(line.inkAscent, top);
            line.inkDescent = std::max(line.inkDescent, static_cast<float>(m.height) / 64.0f - top);
        }
        block.ascent = std::max(block.ascent, line.inkAscent);
        block.descent = std::max(block.descent, line.inkDescent);
        block.pitch = std::max(block.pitch, line.height);
        block.left = std::min(block.left, line.left);
        right = std::max(right, line.right);
    }
    // `left` is at most 0, so this widens the block: ink from -2 to 50 makes 52.
    block.width = right - block.left;
    block.pitch *= style.lineSpacing;
    return true;
}

TextExtent FreeTypeTextRasteriser::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
    TextExtent extent;
    // Written as !(x > 0) so that NaN is refused too. A refused size gives an empty extent.
    if (!(style.pixelSize > 0.0f) || style.pixelSize > 2048.0f) return extent;
    Block block;
    if (!LayOut(utf8, style, maxWidth, block)) return extent;
    extent.width = block.width;
    extent.lines = static_cast<int>(block.lines.size());
    // Ascent and descent count once, the pitch between lines: 15 + 5 with a pitch of 24 and three
    // lines is 68.
    extent.height = block.ascent + block.descent + block.pitch * static_cast<float>(extent.lines - 1);
    return extent;
}

bool FreeTypeTextRasteriser::Rasterise(std::string_view utf8, const TextStyle& style, float maxWidth,
                                       TextBitmap& out) {
    // Cleared first, so a failed call never leaves an earlier bitmap in `out`.
    out = {};
    if (utf8.empty() || !(style.pixelSize > 0.0f) || style.pixelSize > 2048.0f) return false;
    Block block;
    if (!LayOut(utf8, style, maxWidth, block)) return false;
    const std::vector<Line>& lines = block.lines;
    const float ascent = block.ascent;
    const float descent = block.descent;
    const float pitch = block.pitch;
    const float width = block.width;
    // A blank margin either side keeps the anti-aliased fringe; the text is aligned without it.
    const int pad = 1 + static_cast<int>(std::ceil(style.pixelSize * 0.06f));
    const float total = ascent + descent + pitch * static_cast<float>(lines.size() - 1);
    out.width = std::min(kMaxBitmapSide, static_cast<int>(std::ceil(width)) + 2 * pad);
    out.height = std::min(kMaxBitmapSide, static_cast<int>(std::ceil(total)));
    // A width of nothing but margins means there is nothing to draw.
    if (out.width <= 2 * pad || out.height <= 0) {
        out = {};
        return false;
    }
    // A whole-pixel baseline, so the caller can line the bitmap up with other texts without
    // blurring it.
    out.baseline = std::round(ascent);
    out.margin = pad;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The pitch may be fractional; Blit rounds each baseline by itself, so the error does not
        // add up over many lines.
        const float baselineY = out.baseline + pitch * static_cast<float>(i);
        // Subtracting `left` moves the pens right to make room for ink before them: with a margin
        // of 3 and left = -2 they start at 5, and the leftmost ink begins at about 3.
        for (const Glyph& glyph : lines[i].glyphs)
            impl_->Blit(glyph, static_cast<float>(pad) - block.left, baselineY, out);
    }
    return true;
}

} // namespace platform
