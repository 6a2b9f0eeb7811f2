// Forward text search over the editor's bytes, case-sensitive or by
// Unicode's simple upper-case mapping, code point by code point.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/encoding.h"

namespace travik {

struct Match {
    size_t start;   ///< 0-based byte offset in the text
    size_t length;  ///< bytes of the text that matched
};

/// First occurrence of needle in text at or after byte offset from. Without
/// matchCase both sides compare by their simple upper-case forms; the match
/// then covers exactly the text's own bytes, whatever their length. Invalid
/// UTF-8 bytes match only themselves. An empty needle never matches.
/// In a Latin-1 text every byte is a character, and the case of Latin-1's
/// letters is folded byte by byte.
std::optional<Match> findForward(std::string_view text, size_t from, std::string_view needle,
                                 bool matchCase, TextEncoding encoding = TextEncoding::Utf8);

/// Replace All in one pass: every match from byte offset from to the end,
/// each searched for after the previous match in the original text, so that
/// inserted text is never searched. The edit is: replace [start, end) of the
/// text by `text`.
struct ReplaceEdit {
    size_t count = 0;
    size_t start = 0;
    size_t end = 0;
    std::string text;
    std::vector<size_t> replacedAt;  ///< where each replacement begins in text
};
ReplaceEdit replaceAllFrom(std::string_view text, size_t from, std::string_view needle,
                           std::string_view replacement, bool matchCase,
                           TextEncoding encoding = TextEncoding::Utf8);

/// Lines first..last, counted from 0 at the start of a text.
struct LineSpan {
    size_t first;
    size_t last;
    bool operator==(const LineSpan&) const = default;
};
/// The lines of text that hold the pieces beginning at each of offsets
/// (ascending) and running for length bytes, as ascending spans; pieces on
/// the same or on neighbouring lines make one span.
std::vector<LineSpan> piecesLines(std::string_view text, const std::vector<size_t>& offsets, size_t length);

/// Unicode's simple upper-case mapping of one code point.
char32_t simpleUpper(char32_t c);

}  // namespace travik
