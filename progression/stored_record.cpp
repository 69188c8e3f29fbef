/*
 * Turns a separator-joined text into checked field values and back, and fetches such a text from
 * the preference store. The header's templates copy between the record's members and an array of
 * FieldValue, so this code needs no knowledge of the record type. The parser stores values as it
 * goes, so a malformed text may leave some of them written; ReadRecord keeps the record whole by
 * copying nothing in that case.
 */
#include "progression/stored_record.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/profile_text.h"

#include <algorithm>
#include <cmath>

namespace cricket::detail {
namespace {

constexpr std::string_view kTag = "profile";

// A range end as the field's kind writes it (an int field's ends are whole numbers).
std::string RangeEnd(const FieldRule& rule, double end) {
    return rule.isFloat ? FormatProfileFloat(static_cast<float>(end))
                        : FormatProfileInt(static_cast<int>(end));
}

} // namespace

// The values span must be at least as long as rules, since one index serves both. With three int
// fields from 0 to 9, "1|2|" gives count 2 and Short, while "1|2|3|4" is refused at its fourth
// piece.
RecordReadResult ParseRecordText(std::string_view key, std::string_view text, char separator,
                                 std::span<const FieldRule> rules, std::span<FieldValue> values,
                                 std::size_t& count) {
    count = 0;
    // Must come before rest.back(), which is undefined on an empty view. An empty text is a short
    // record with no fields, so nothing is logged.
    if (text.empty()) return RecordReadResult::Short;
    // One empty piece at the end is the trailing separator; an empty piece anywhere else is a damaged field.
    std::string_view rest = text;
    if (rest.back() == separator) rest.remove_suffix(1);
    if (rest.empty()) {
        platform::LogWarning(kTag, "'", key, "' holds only a separator; its fields keep their values");
        return RecordReadResult::Malformed;
    }
    std::size_t taken = 0;
    while (true) {
        const std::size_t cut = rest.find(separator);
        const std::string_view piece = rest.substr(0, cut);
        // Tested before the rule is looked up, since rules[taken] would be past the end here.
        if (taken == rules.size()) {
            platform::LogWarning(kTag, "'", key, "' has more than ", rules.size(),
                                 " fields; its fields keep their values");
            return RecordReadResult::Malformed;
        }
        const FieldRule& rule = rules[taken];
        bool ok = false;
        if (rule.isFloat) {
            const auto f = ParseProfileFloat(piece);
            // Both ends are inside the range, and a NaN fails the comparisons and is refused.
            ok = f && static_cast<double>(*f) >= rule.min && static_cast<double>(*f) <= rule.max;
            if (ok) values[taken].f = *f;
        } else {
            const auto i = ParseProfileInt(piece);
            ok = i && static_cast<double>(*i) >= rule.min && static_cast<double>(*i) <= rule.max;
            if (ok) values[taken].i = *i;
        }
        if (!ok) {
            platform::LogWarning(kTag, "'", key, "' field ", rule.name, " is '", piece, "', not a ",
                                 rule.isFloat ? "number" : "whole number", " from ", RangeEnd(rule, rule.min),
                                 " to ", RangeEnd(rule, rule.max), "; its fields keep their values");
            return RecordReadResult::Malformed;
        }
        ++taken;
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    count = taken;
    return taken == rules.size() ? RecordReadResult::Complete : RecordReadResult::Short;
}

std::string FormatRecordText(std::string_view key, char separator, bool trailing,
                             std::span<const FieldRule> rules, std::span<const FieldValue> values) {
    std::string text;
    for (std::size_t k = 0; k < rules.size(); ++k) {
        const FieldRule& rule = rules[k];
        if (k > 0) text += separator;
        if (rule.isFloat) {
            float f = values[k].f;
            // The clamp alone would let a NaN through and turn infinity into the maximum; both
            // become the minimum instead.
            const float clamped =
                std::isfinite(f) ? std::clamp(f, static_cast<float>(rule.min), static_cast<float>(rule.max))
                                 : static_cast<float>(rule.min);
            if (clamped != f)
                platform::LogWarning(kTag, "'", key, "' field ", rule.name, " ", f, " stored as ", clamped);
            text += FormatProfileFloat(clamped);
        } else {
            const int i = values[k].i;
            // Clamped as a double because the rule's ends are doubles; IntField makes them from
            // ints, so the cast back is exact.
            const int clamped = static_cast<int>(std::clamp(static_cast<double>(i), rule.min, rule.max));
            if (clamped != i)
                platform::LogWarning(kTag, "'", key, "' field ", rule.name, " ", i, " stored as ", clamped);
            text += FormatProfileInt(clamped);
        }
    }
    if (trailing) text += separator;
    return text;
}

bool StoredText(const platform::PrefStore& store, std::string_view key, std::string& text) {
    if (!store.HasKey(key)) return false;
    // A value of another type reads as the default for either default, which tells it apart from a text.
    text = store.GetString(key, "\x01");
    // The second read settles the case of a stored text that really is "\x01": it comes back
    // unchanged, not as "\x02", and is accepted.
    if (text == "\x01" && store.GetString(key, "\x02") == "\x02") {
        platform::LogWarning(kTag, "'", key, "' is not a text; its fields keep their values");
        return false;
    }
    return true;
}

} // namespace cricket::detail
