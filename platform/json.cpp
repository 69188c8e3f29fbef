#include "platform/json.h"

#include "platform/log.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kTag = "json";
constexpr size_t kLogSnippetBytes = 80;
// A number sent as text is never longer than this; anything longer is not worth parsing.
constexpr size_t kMaxNumberTextBytes = 64;

// The cast holds because every node_ is created from a Json or points at one inside a document.
const Json* AsJson(const void* node) {
    return static_cast<const Json*>(node);
}

// The start of a text for a log line: at most kLogSnippetBytes, cut on a UTF-8 boundary, with control
// characters blanked so a hostile answer cannot break the log into false lines.
std::string Snippet(std::string_view text) {
    size_t cut = text.size();
    if (cut > kLogSnippetBytes) {
        cut = kLogSnippetBytes;
        // text[cut] is the first byte left out; if it continues a character, the cut moves back to
        // that character's start. A three-byte character at bytes 79 to 81 moves the cut from 80
        // to 79 and is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string out(text.substr(0, cut));
    // The unsigned cast matters where char is signed: bytes of multi-byte characters would be
    // negative there and would be blanked too.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (cut < text.size()) out += "...";
    return out;
}

// The JSON library builds documents without recursion but writes them out recursively, and deep nesting
// has no use in anything the game reads, so such text is refused before parsing. Brackets inside strings do
// not count; unbalanced brackets are left for the parser to reject.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Exactly `limit` open brackets still pass; the next one is refused.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Servers send numbers as text ("12", " 7 ", "1.5", sometimes "007"). JSON itself forbids leading zeros, so
// they are dropped before the text is read as a JSON number.
std::optional<Json> NumberFromText(std::string_view text) {
    // Trimming comes first so that the sign and leading-zero steps below find their character at
    // the front, and so that spaces do not count toward the length limit.
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty() || text.size() > kMaxNumberTextBytes) return std::nullopt;
    std::string normal;
    size_t i = 0;
    if (text[0] == '-') {
        normal += '-';
        i = 1;
    }
    // A zero is dropped only while another digit follows: "007" becomes "7", "-007" becomes "-7",
    // "000" becomes "0", and "0.5" stays as it is.
    while (i + 1 < text.size() && text[i] == '0' && text[i + 1] >= '0' && text[i + 1] <= '9')
        ++i;
    normal.append(text.substr(i));
    Json number = Json::parse(normal, nullptr, /*allow_exceptions=*/false);
    // Malformed text such as "12abc" comes back as a discarded value, and "true" parses as a bool;
    // neither is a number, so both end here.
    if (!number.is_number()) return std::nullopt;
    return number;
}

// Converts by the stored type, holding large values at the ends of the range. A string recurses
// only once, because NumberFromText returns nothing but numbers.
std::optional<int64_t> ToInt64(const Json& j) {
    switch (j.type()) {
    case Json::value_t::number_integer:
        return *j.get_ptr<const Json::number_integer_t*>();
    case Json::value_t::number_unsigned: {
        uint64_t u = *j.get_ptr<const Json::number_unsigned_t*>();
        constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return u > kMax ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(u);
    }
    case Json::value_t::number_float: {
        double d = *j.get_ptr<const Json::number_float_t*>();
        // NaN fails both range comparisons below and would reach the integer cast, which is
        // undefined for it.
        if (std::isnan(d)) return std::nullopt;
        // 2^63 is exact as a double, while the largest int64_t is not, so the upper test uses >=
        // against this value.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (d >= kTwoTo63) return std::numeric_limits<int64_t>::max();
        if (d <= -kTwoTo63) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    case Json::value_t::string: {
        std::optional<Json> number = NumberFromText(*j.get_ptr<const Json::string_t*>());
        if (!number) return std::nullopt;
        return ToInt64(*number);
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> ToDouble(const Json& j) {
    switch (j.type()) {
    case Json::value_t::number_integer:
        return static_cast<double>(*j.get_ptr<const Json::number_integer_t*>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(*j.get_ptr<const Json::number_unsigned_t*>());
    case Json::value_t::number_float:
        return *j.get_ptr<const Json::number_float_t*>();
    case Json::value_t::string: {
        std::optional<Json> number = NumberFromText(*j.get_ptr<const Json::string_t*>());
        if (!number) return std::nullopt;
        return ToDouble(*number);
    }
    default:
        return std::nullopt;
    }
}

// Only `a` is lowered, so `b` must already be in lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

} // namespace

JsonValue JsonValue::Parse(std::string_view text) {
    if (text.empty()) {
        LogWarning(kTag, "Cannot read JSON: the text is empty");
        return {};
    }
    if (!NestingWithin(text, kMaxParseDepth)) {
        LogWarning(kTag, "Cannot read JSON: nested deeper than ", kMaxParseDepth, " levels (", text.size(),
                   " bytes: ", Snippet(text), ")");
        return {};
    }
    Json doc = Json::parse(text.data(), text.data() + text.size(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        LogWarning(kTag, "Cannot read JSON (", text.size(), " bytes: ", Snippet(text), ")");
        return {};
    }
    // The document "null" gives the same empty handle as a failure, but without a warning.
    if (doc.is_null()) return {};
    return JsonValue(std::make_shared<Json>(std::move(doc)));
}

JsonValue JsonValue::Object() {
    return JsonValue(std::make_shared<Json>(Json::object()));
}
JsonValue JsonValue::Array() {
    return JsonValue(std::make_shared<Json>(Json::array()));
}
JsonValue JsonValue::String(std::string_view text) {
    return JsonValue(std::make_shared<Json>(std::string(text)));
}
JsonValue JsonValue::Integer(int64_t number) {
    return JsonValue(std::make_shared<Json>(number));
}
JsonValue JsonValue::Unsigned(uint64_t number) {
    return JsonValue(std::make_shared<Json>(number));
}
JsonValue JsonValue::Bool(bool flag) {
    return JsonValue(std::make_shared<Json>(flag));
}

JsonValue JsonValue::Number(double number) {
    if (!std::isfinite(number)) {
        LogWarning(kTag, "A number that is not finite (", number, ") is written as null");
        return {};
    }
    return JsonValue(std::make_shared<Json>(number));
}

bool JsonValue::IsNull() const {
    // Null has two forms, an empty handle and a node that holds JSON null; both count.
    return !node_ || AsJson(node_.get())->is_null();
}
bool JsonValue::IsObject() const {
    return node_ && AsJson(node_.get())->is_object();
}
bool JsonValue::IsArray() const {
    return node_ && AsJson(node_.get())->is_array();
}
bool JsonValue::IsString() const {
    return node_ && AsJson(node_.get())->is_string();
}
bool JsonValue::IsNumber() const {
    return node_ && AsJson(node_.get())->is_number();
}
bool JsonValue::IsBool() const {
    return node_ && AsJson(node_.get())->is_boolean();
}

// A missing member and a member holding null both give an empty handle; Has tells them apart.
JsonValue JsonValue::Get(std::string_view member) const {
    if (!IsObject()) return {};
    const Json& j = *AsJson(node_.get());
    auto it = j.find(member);
    if (it == j.end() || it->is_null()) return {};
    // Shares ownership of the whole document, so the member stays valid however long it is kept.
    return JsonValue(std::shared_ptr<void>(node_, const_cast<Json*>(&*it)));
}

bool JsonValue::Has(std::string_view member) const {
    return IsObject() && AsJson(node_.get())->contains(member);
}

JsonValue JsonValue::At(size_t index) const {
    if (!IsArray()) return {};
    const Json& j = *AsJson(node_.get());
    // The library does not check the index of a const array access, so it must be checked here.
    if (index >= j.size()) return {};
    const Json& element = j[index];
    if (element.is_null()) return {};
    // Shares ownership of the document as Get does. The const_cast only fits the pointer type of
    // node_; changes go through MutableNode, which copies while the document is shared.
    return JsonValue(std::shared_ptr<void>(node_, const_cast<Json*>(&element)));
}

size_t JsonValue::Size() const {
    // The type test is needed because the library reports size 1 for a string, number or bool.
    return IsObject() || IsArray() ? AsJson(node_.get())->size() : 0;
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    const Json& j = *AsJson(node_.get());
    keys.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

std::string JsonValue::AsText(std::string_view def) const {
    if (!node_) return std::string(def);
    const Json& j = *AsJson(node_.get());
    // Returned directly, since dump() would add quotes and escapes.
    if (j.is_string()) return *j.get_ptr<const Json::string_t*>();
    if (j.is_number() || j.is_boolean()) return j.dump();
    return std::string(def);
}

// Narrows the int64_t result in a second step, so with a 32-bit int "3000000000" gives 2147483647
// rather than a wrapped value.
int JsonValue::AsInt(int def) const {
    if (!node_) return def;
    std::optional<int64_t> number = ToInt64(*AsJson(node_.get()));
    if (!number) return def;
    if (*number > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (*number < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(*number);
}

int64_t JsonValue::AsInt64(int64_t def) const {
    if (!node_) return def;
    return ToInt64(*AsJson(node_.get())).value_or(def);
}

double JsonValue::AsDouble(double def) const {
    if (!node_) return def;
    return ToDouble(*AsJson(node_.get())).value_or(def);
}

// Stricter than the numeric reads: strings are not trimmed, so " 1 " gives the default, as does
// the number 2.
bool JsonValue::AsBool(bool def) const {
    if (!node_) return def;
    const Json& j = *AsJson(node_.get());
    if (j.is_boolean()) return *j.get_ptr<const Json::boolean_t*>();
    if (j.is_number()) {
        std::optional<double> number = ToDouble(j);
        if (number == 0.0) return false;
        if (number == 1.0) return true;
        return def;
    }
    if (j.is_string()) {
        const std::string& text = *j.get_ptr<const Json::string_t*>();
        if (EqualsIgnoringCase(text, "true") || text == "1") return true;
        if (EqualsIgnoringCase(text, "false") || text == "0") return false;
    }
    return def;
}

std::string JsonValue::Dump(int indent) const {
    if (!node_) return "null";
    // The replace handler keeps dump() from throwing on invalid UTF-8, which String() can store
    // unchecked.
    return AsJson(node_.get())->dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Returns a node that no other handle shares. A member whose document has no other handle left
// counts as unshared and is changed in place, inside the document it keeps alive.
void* JsonValue::MutableNode() {
    if (!node_)
        node_ = std::make_shared<Json>();
    else if (node_.use_count() > 1)
        node_ = std::make_shared<Json>(*AsJson(node_.get()));
    return node_.get();
}

JsonValue& JsonValue::Set(std::string_view member, const JsonValue& value) {
    if (!IsNull() && !IsObject()) {
        LogWarning(kTag, "Cannot set member \"", Snippet(member), "\": the value is not an object");
        return *this;
    }
    // Holding a second reference makes MutableNode copy first when `value` is this value or part of it.
    JsonValue keep = value;
    Json& j = *static_cast<Json*>(MutableNode());
    // Only a null node can get here without being an object, so no contents are lost.
    if (!j.is_object()) j = Json::object();
    // Adds or replaces the member with a deep copy, so later changes to `value` do not reach this
    // object. An empty handle is stored as JSON null, so Has then returns true.
    j[std::string(member)] = keep.node_ ? *AsJson(keep.node_.get()) : Json();
    return *this;
}

JsonValue& JsonValue::Append(const JsonValue& value) {
    if (!IsNull() && !IsArray()) {
        LogWarning(kTag, "Cannot append: the value is not an array");
        return *this;
    }
    // As in Set, the extra reference must exist before MutableNode runs, so that appending an
    // array to itself adds its old contents.
    JsonValue keep = value;
    Json& j = *static_cast<Json*>(MutableNode());
    if (!j.is_array()) j = Json::array();
    j.push_back(keep.node_ ? *AsJson(keep.node_.get()) : Json());
    return *this;
}

bool JsonValue::operator==(const JsonValue& other) const {
    // Settles the empty handles first, since the comparison below dereferences both nodes.
    if (IsNull() || other.IsNull()) return IsNull() == other.IsNull();
    return *AsJson(node_.get()) == *AsJson(other.node_.get());
}

} // namespace platform
