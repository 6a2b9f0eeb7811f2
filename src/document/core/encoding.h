// How the bytes of a document are read as characters: UTF-8, or Latin-1 for
// older files that are not valid UTF-8 (one byte, one character).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace travik {

enum class TextEncoding { Utf8, Latin1 };

/// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
/// values past U+10FFFF). NUL and other control bytes are valid.
bool isValidUtf8(std::string_view bytes);

/// The encoding a file's bytes are shown in: UTF-8 when they are valid
/// UTF-8, Latin-1 otherwise.
TextEncoding detectEncoding(std::string_view bytes);

/// Number of characters in bytes: UTF-8 counts each byte that does not
/// continue a sequence, Latin-1 each byte.
size_t characterCount(std::string_view bytes, TextEncoding encoding);

/// Number of characters a reader sees in the editor's bytes: characterCount,
/// with each CR LF line break counting as one.
size_t visibleLength(std::string_view bytes, TextEncoding encoding);

/// UTF-8 text (as dialogs give it) in a document's encoding; nothing when a
/// character has no place in it (above U+00FF for Latin-1, or bytes that are
/// not UTF-8).
std::optional<std::string> fromUtf8(std::string_view utf8, TextEncoding encoding);

/// Latin-1 upper case of one byte: a-z and the accented letters à-þ (but
/// not ÷); ß, µ and ÿ have no upper case within Latin-1 and stay.
inline unsigned char latin1Upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    return c;
}

}  // namespace travik
