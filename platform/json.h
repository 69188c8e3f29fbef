#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Reading and writing JSON (server answers, remote settings, prize odds) through accessors that never throw.
// A lookup that does not fit (missing member, wrong type, index past the end) gives a null value, and every
// As...() conversion of a value that does not fit returns the caller's default, so game code can chain
// lookups such as `answer["player"]["coins"].AsInt()` without checking each step.
namespace platform {

class JsonValue {
public:
    // The null value.
    JsonValue() = default;

    // Parses a whole document. Invalid text, or nesting deeper than kMaxParseDepth, gives a null value and a
    // log warning that quotes the start of the text.
    static JsonValue Parse(std::string_view text);
    static constexpr int kMaxParseDepth = 512;

    // Values for building documents.
    static JsonValue Object();
    static JsonValue Array();
    static JsonValue String(std::string_view text);
    static JsonValue Integer(int64_t number);
    static JsonValue Unsigned(uint64_t number);
    // A non-finite number cannot be written as JSON; it becomes null, with a log warning.
    static JsonValue Number(double number);
    static JsonValue Bool(bool flag);

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;

    // Member of an object; null when this is not an object or has no such member.
    JsonValue operator[](std::string_view member) const { return Get(member); }
    JsonValue Get(std::string_view member) const;
    bool Has(std::string_view member) const;
    // Element of an array; null when this is not an array or the index is past the end.
    JsonValue At(size_t index) const;
    // Elements of an array or members of an object; 0 for anything else.
    size_t Size() const;
    // Member names of an object, in sorted order; empty for anything else.
    std::vector<std::string> Keys() const;

    // A string as it is; a number or a bool as its JSON text (5 -> "5", 1.5 -> "1.5", true -> "true").
    // Null, objects and arrays give `def`.
    std::string AsText(std::string_view def = "") const;
    // Numbers, and strings holding a number ("12", since servers often send numbers as text). Fractions are
    // cut toward zero and values beyond the range of the type are held at its ends.
    int AsInt(int def = 0) const;
    int64_t AsInt64(int64_t def = 0) const;
    double AsDouble(double def = 0.0) const;
    // Bools; the numbers 0 and 1; the strings "true", "false", "1" and "0".
    bool AsBool(bool def = false) const;

    // Compact JSON text ("null" for the null value). Text that is not valid UTF-8 is written with U+FFFD in
    // place of the bad bytes, so this never fails. A positive indent gives one member per line.
    std::string Dump(int indent = -1) const;

    // Building. Values behave as values: changing one never changes a copy of it, nor the document a member
    // was read from. Set on a null value turns it into an object and Append turns it into an array; on any
    // other kind of value they log a warning and do nothing.
    JsonValue& Set(std::string_view member, const JsonValue& value);
    JsonValue& Set(std::string_view member, std::string_view text) { return Set(member, String(text)); }
    JsonValue& Set(std::string_view member, const char* text) {
        return Set(member, text ? String(text) : JsonValue());
    }
    JsonValue& Set(std::string_view member, const std::string& text) { return Set(member, String(text)); }
    JsonValue& Set(std::string_view member, double number) { return Set(member, Number(number)); }
    JsonValue& Set(std::string_view member, bool flag) { return Set(member, Bool(flag)); }
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) JsonValue& Set(std::string_view member,
                                                                               T number) {
        return Set(member, FromIntegral(number));
    }

    JsonValue& Append(const JsonValue& value);
    JsonValue& Append(std::string_view text) { return Append(String(text)); }
    JsonValue& Append(const char* text) { return Append(text ? String(text) : JsonValue()); }
    JsonValue& Append(const std::string& text) { return Append(String(text)); }
    JsonValue& Append(double number) { return Append(Number(number)); }
    JsonValue& Append(bool flag) { return Append(Bool(flag)); }
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) JsonValue& Append(T number) {
        return Append(FromIntegral(number));
    }

    // Same kind and same contents (numbers compare by value, so 1 == 1.0).
    bool operator==(const JsonValue& other) const;

private:
    template <typename T>
    static JsonValue FromIntegral(T number) {
        if constexpr (std::is_signed_v<T>)
            return Integer(static_cast<int64_t>(number));
        else
            return Unsigned(static_cast<uint64_t>(number));
    }

    explicit JsonValue(std::shared_ptr<void> node) : node_(std::move(node)) {}
    // The node to change: the value's own, copied first when it is shared with a copy or a document.
    void* MutableNode();

    // Points at a node of the JSON library's document type (kept out of this header); for a member read from
    // a document it shares ownership of the whole document. Empty for the null value.
    std::shared_ptr<void> node_;
};

} // namespace platform
