#include "document/core/encoding.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace travik {

namespace {

// Length of the well-formed UTF-8 sequence at bytes[i], or 0.
size_t sequenceLength(std::string_view bytes, size_t i) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) return 1;
    size_t need;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 1;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        if (b0 == 0xE0) low = 0xA0;        // overlong
        else if (b0 == 0xED) high = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        if (b0 == 0xF0) low = 0x90;        // overlong
        else if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF
    } else
        return 0;
    if (bytes.size() - i <= need) return 0;
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    if (b1 < low || b1 > high) return 0;
    for (size_t k = 2; k <= need; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 0;
    return need + 1;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        // ASCII runs eight bytes at a time.
        while (i + 8 <= bytes.size()) {
            unsigned char any = 0;
            for (size_t k = 0; k < 8; ++k) any |= static_cast<unsigned char>(bytes[i + k]);
            if (any & 0x80) break;
            i += 8;
        }
        if (i >= bytes.size()) break;
        const size_t n = sequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

TextEncoding detectEncoding(std::string_view bytes) {
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
}

size_t characterCount(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Latin1) return bytes.size();
    // Continuation bytes are 10xxxxxx: eight bytes are looked at in one word.
    size_t continuations = 0, i = 0;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        continuations += static_cast<size_t>(std::popcount(word & kHigh & ~(word << 1)));
    }
    for (; i < bytes.size(); ++i) continuations += (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
    return bytes.size() - continuations;
}

size_t visibleLength(std::string_view bytes, TextEncoding encoding) {
    size_t pairs = 0;
    for (size_t at = 1; at < bytes.size(); ++at) {
        const void* lf = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
        if (!lf) break;
        at = static_cast<size_t>(static_cast<const char*>(lf) - bytes.data());
        pairs += bytes[at - 1] == '\r';
    }
    return characterCount(bytes, encoding) - pairs;
}

std::optional<std::string> fromUtf8(std::string_view utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        if (!isValidUtf8(utf8)) return std::nullopt;
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        const size_t n = sequenceLength(utf8, i);
        if (n == 1) out += static_cast<char>(b0);
        else if (n == 2 && b0 <= 0xC3)  // U+0080..U+00FF
            out += static_cast<char>(((b0 & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
        else
            return std::nullopt;
        i += n;
    }
    return out;
}

}  // namespace travik
