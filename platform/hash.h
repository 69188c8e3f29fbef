#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// 64-bit FNV-1a: a stable hash for tokens, cache keys and change signatures (never for security).
namespace platform {

inline constexpr uint64_t kFnv1aOffset = 14695981039346656037ull;

// Goes on from `hash` (the offset to start), so several pieces can be hashed as one.
inline uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = kFnv1aOffset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

inline uint64_t Fnv1a(std::string_view text, uint64_t hash = kFnv1aOffset) {
    return Fnv1a(text.data(), text.size(), hash);
}

// The hash as sixteen lower-case hex digits.
inline std::string Fnv1aHex(std::string_view text) {
    uint64_t hash = Fnv1a(text);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i) {
        hex[static_cast<size_t>(i)] = kHex[hash & 0xf];
        hash >>= 4;
    }
    return hex;
}

} // namespace platform
