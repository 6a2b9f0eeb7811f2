#include "document/core/find_engine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace travik {

namespace {

struct UpperRange {
    char32_t first, last;
    int32_t delta;
    int step;
};

constexpr UpperRange kUpperRanges[] = {
#include "document/core/upper_table.inc"
};

// Invalid bytes decode to values above Unicode's range, one per byte value.
constexpr char32_t kInvalidBase = 0x110000;

// Decodes the unit at text[i]; returns its value and sets len.
inline char32_t decodeAt(std::string_view text, size_t i, size_t& len) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    len = 1;
    if (b0 < 0x80) return b0;
    size_t need;
    char32_t cp;
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 1, cp = b0 & 0x1F;
    else if (b0 >= 0xE0 && b0 <= 0xEF) need = 2, cp = b0 & 0x0F;
    else if (b0 >= 0xF0 && b0 <= 0xF4) need = 3, cp = b0 & 0x07;
    else return kInvalidBase + b0;
    if (i + need >= text.size()) return kInvalidBase + b0;
    for (size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return kInvalidBase + b0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((need == 2 && cp < 0x800) || (need == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return kInvalidBase + b0;
    len = need + 1;
    return cp;
}

inline char32_t upperUnit(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    return c >= kInvalidBase ? c : simpleUpper(c);
}

}  // namespace

char32_t simpleUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    const auto end = std::end(kUpperRanges);
    const auto it = std::upper_bound(std::begin(kUpperRanges), end, c,
                                     [](char32_t v, const UpperRange& r) { return v < r.first; });
    if (it == std::begin(kUpperRanges)) return c;
    const UpperRange& r = *(it - 1);
    if (c > r.last || (c - r.first) % static_cast<char32_t>(r.step) != 0) return c;
    return static_cast<char32_t>(static_cast<int32_t>(c) + r.delta);
}

namespace {

// Case-insensitive search of a Latin-1 text: one byte, one character.
std::optional<Match> findLatin1(std::string_view text, size_t from, std::string_view needle) {
    std::string upper(needle);
    for (char& c : upper) c = static_cast<char>(latin1Upper(static_cast<unsigned char>(c)));
    const auto first = static_cast<unsigned char>(upper[0]);
    for (size_t i = from; i + upper.size() <= text.size(); ++i) {
        if (latin1Upper(static_cast<unsigned char>(text[i])) != first) continue;
        size_t k = 1;
        while (k < upper.size() &&
               latin1Upper(static_cast<unsigned char>(text[i + k])) == static_cast<unsigned char>(upper[k]))
            ++k;
        if (k == upper.size()) return Match{i, k};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Match> findForward(std::string_view text, size_t from, std::string_view needle,
                                 bool matchCase, TextEncoding encoding) {
    if (needle.empty() || from >= text.size()) return std::nullopt;
    if (matchCase) {
        const size_t p = text.find(needle, from);
        if (p == std::string_view::npos) return std::nullopt;
        return Match{p, needle.size()};
    }
    if (encoding == TextEncoding::Latin1) return findLatin1(text, from, needle);
    std::vector<char32_t> units;
    for (size_t i = 0, len = 0; i < needle.size(); i += len) units.push_back(upperUnit(decodeAt(needle, i, len)));

    const char32_t first = units[0];
    for (size_t i = from, len = 0; i < text.size(); i += len) {
        if (upperUnit(decodeAt(text, i, len)) != first) continue;
        size_t j = i + len, k = 1;
        for (size_t l = 0; k < units.size() && j < text.size(); ++k, j += l)
            if (upperUnit(decodeAt(text, j, l)) != units[k]) break;
        if (k == units.size()) return Match{i, j - i};
    }
    return std::nullopt;
}

ReplaceEdit replaceAllFrom(std::string_view text, size_t from, std::string_view needle,
                           std::string_view replacement, bool matchCase, TextEncoding encoding) {
    ReplaceEdit edit;
    size_t copied = 0;
    for (auto m = findForward(text, from, needle, matchCase, encoding); m;
         m = findForward(text, from, needle, matchCase, encoding)) {
        if (edit.count == 0) {
            edit.start = copied = m->start;
            const size_t rest = text.size() - m->start;
            edit.text.reserve(replacement.size() <= needle.size() ? rest : rest + rest / 4);
        }
        edit.text.append(text.substr(copied, m->start - copied));
        edit.replacedAt.push_back(edit.text.size());
        edit.text.append(replacement);
        copied = from = m->start + m->length;
        ++edit.count;
    }
    edit.end = edit.count ? copied : edit.start;
    return edit;
}

std::vector<LineSpan> piecesLines(std::string_view text, const std::vector<size_t>& offsets, size_t length) {
    std::vector<LineSpan> spans;
    size_t line = 0, counted = 0;
    for (size_t offset : offsets) {
        line += static_cast<size_t>(std::count(text.begin() + static_cast<ptrdiff_t>(counted),
                                               text.begin() + static_cast<ptrdiff_t>(offset), '\n'));
        counted = offset;
        const size_t pieceEnd = std::min(offset + length, text.size());
        const size_t last = line + static_cast<size_t>(std::count(text.begin() + static_cast<ptrdiff_t>(offset),
                                                                  text.begin() + static_cast<ptrdiff_t>(pieceEnd), '\n'));
        if (!spans.empty() && line <= spans.back().last + 1) spans.back().last = std::max(spans.back().last, last);
        else spans.push_back({line, last});
    }
    return spans;
}

}  // namespace travik
