#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {
class PrefStore;
}

// Profile values that hold several fields ("Settings" = "1|1|1|1|1|") are described by a table of their
// fields and read and written by one reader and one writer. The rules:
// - fields are decimal numbers joined by one separator, in table order; a trailing separator is accepted
//   on reading whether or not the record's own format writes one;
// - a short record fills the fields it has; the others keep the values they had;
// - a record with a field that is not a number of its kind, or is outside the field's range, or with more
//   fields than the table, is malformed: nothing is taken from it, every field keeps its value, and a log
//   line names the key and the field.
namespace cricket {

template <typename Record>
struct RecordField {
    std::string_view name;
    int Record::*intMember = nullptr;
    float Record::*floatMember = nullptr;
    double min = 0;
    double max = 0;
};

template <typename Record>
constexpr RecordField<Record> IntField(std::string_view name, int Record::*member, int min, int max) {
    return {name, member, nullptr, static_cast<double>(min), static_cast<double>(max)};
}

template <typename Record>
constexpr RecordField<Record> FloatField(std::string_view name, float Record::*member, float min, float max) {
    return {name, nullptr, member, static_cast<double>(min), static_cast<double>(max)};
}

template <typename Record, std::size_t N>
struct RecordFormat {
    std::string_view key; // the profile key the record is stored under, for log lines
    char separator = '|';
    bool trailingSeparator = false;
    std::array<RecordField<Record>, N> fields;
};

enum class RecordReadResult { Missing, Complete, Short, Malformed };

namespace detail {

struct FieldRule {
    std::string_view name;
    bool isFloat = false;
    double min = 0;
    double max = 0;
};

struct FieldValue {
    int i = 0;
    float f = 0;
};

// Checks `text` against the rules and puts the present fields in `values`; `count` is how many there are.
RecordReadResult ParseRecordText(std::string_view key, std::string_view text, char separator,
                                 std::span<const FieldRule> rules, std::span<FieldValue> values,
                                 std::size_t& count);
// Joins the fields, each clamped into its range (with a log line if it had to be).
std::string FormatRecordText(std::string_view key, char separator, bool trailing,
                             std::span<const FieldRule> rules, std::span<const FieldValue> values);
bool StoredText(const platform::PrefStore& store, std::string_view key, std::string& text);

template <typename Record, std::size_t N>
std::array<FieldRule, N> RulesOf(const RecordFormat<Record, N>& format) {
    std::array<FieldRule, N> rules{};
    for (std::size_t k = 0; k < N; ++k) {
        const auto& field = format.fields[k];
        rules[k] = {field.name, field.floatMember != nullptr, field.min, field.max};
    }
    return rules;
}

} // namespace detail

template <typename Record, std::size_t N>
RecordReadResult ReadRecord(const RecordFormat<Record, N>& format, std::string_view text, Record& record) {
    const auto rules = detail::RulesOf(format);
    std::array<detail::FieldValue, N> values{};
    std::size_t count = 0;
    const RecordReadResult result =
        detail::ParseRecordText(format.key, text, format.separator, rules, values, count);
    if (result == RecordReadResult::Malformed) return result;
    for (std::size_t k = 0; k < count; ++k) {
        const auto& field = format.fields[k];
        if (field.floatMember)
            record.*(field.floatMember) = values[k].f;
        else
            record.*(field.intMember) = values[k].i;
    }
    return result;
}

template <typename Record, std::size_t N>
std::string WriteRecord(const RecordFormat<Record, N>& format, const Record& record) {
    const auto rules = detail::RulesOf(format);
    std::array<detail::FieldValue, N> values{};
    for (std::size_t k = 0; k < N; ++k) {
        const auto& field = format.fields[k];
        if (field.floatMember)
            values[k].f = record.*(field.floatMember);
        else
            values[k].i = record.*(field.intMember);
    }
    return detail::FormatRecordText(format.key, format.separator, format.trailingSeparator, rules, values);
}

// Reads the record stored under the format's key. Missing (or not a text) leaves `record` as it was.
template <typename Record, std::size_t N>
RecordReadResult LoadRecord(const platform::PrefStore& store, const RecordFormat<Record, N>& format,
                            Record& record) {
    std::string text;
    if (!detail::StoredText(store, format.key, text)) return RecordReadResult::Missing;
    return ReadRecord(format, text, record);
}

} // namespace cricket
