// The find engine against a naive search over separately decoded characters,
// in UTF-8 and in Latin-1 texts, and the encoding helpers it relies on.
#include <optional>
#include <string>
#include <vector>

#include "document/core/encoding.h"
#include "document/core/find_engine.h"
#include "fuzz_check.h"

using namespace travik;

namespace {

// One unit of text: a character of well-formed UTF-8 (by the table of
// well-formed byte sequences) or a single byte that is not one.
struct Unit {
    char32_t key;  // upper-cased code point, or 0x110000 + byte
    size_t offset, length;
};

size_t wellFormedLength(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    auto in = [&](size_t k, unsigned lo, unsigned hi) { return k < s.size() && at(k) >= lo && at(k) <= hi; };
    const unsigned b = at(i);
    if (b <= 0x7F) return 1;
    if (b >= 0xC2 && b <= 0xDF) return in(i + 1, 0x80, 0xBF) ? 2 : 0;
    if (b == 0xE0) return in(i + 1, 0xA0, 0xBF) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xED) return in(i + 1, 0x80, 0x9F) && in(i + 2, 0x80, 0xBF) ? 3 : 0;
    if (b == 0xF0) return in(i + 1, 0x90, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return in(i + 1, 0x80, 0xBF) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    if (b == 0xF4) return in(i + 1, 0x80, 0x8F) && in(i + 2, 0x80, 0xBF) && in(i + 3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

std::vector<Unit> units(std::string_view s, size_t from) {
    std::vector<Unit> out;
    for (size_t i = from; i < s.size();) {
        const size_t n = wellFormedLength(s, i);
        if (n == 0) {
            out.push_back({static_cast<char32_t>(0x110000 + static_cast<unsigned char>(s[i])), i, 1});
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? static_cast<unsigned char>(s[i]) : static_cast<unsigned char>(s[i]) & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({simpleUpper(cp), i, n});
        i += n;
    }
    return out;
}

std::optional<Match> naiveFind(std::string_view text, size_t from, std::string_view needle, bool matchCase) {
    if (needle.empty() || from >= text.size()) return std::nullopt;
    if (matchCase) {
        for (size_t i = from; i + needle.size() <= text.size(); ++i)
            if (text.compare(i, needle.size(), needle) == 0) return Match{i, needle.size()};
        return std::nullopt;
    }
    const auto t = units(text, from);
    const auto n = units(needle, 0);
    for (size_t i = 0; i + n.size() <= t.size(); ++i) {
        size_t k = 0;
        while (k < n.size() && t[i + k].key == n[k].key) ++k;
        if (k == n.size()) {
            const Unit& last = t[i + k - 1];
            return Match{t[i].offset, last.offset + last.length - t[i].offset};
        }
    }
    return std::nullopt;
}

// Latin-1: one byte, one character, compared by their Latin-1 upper case.
std::optional<Match> naiveLatin1Find(std::string_view text, size_t from, std::string_view needle) {
    if (needle.empty() || from >= text.size()) return std::nullopt;
    auto up = [](char c) { return latin1Upper(static_cast<unsigned char>(c)); };
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && up(text[i + k]) == up(needle[k])) ++k;
        if (k == needle.size()) return Match{i, k};
    }
    return std::nullopt;
}

void checkEncoding(std::string_view text) {
    const auto u = units(text, 0);
    bool valid = true;
    size_t starts = 0;
    for (const Unit& unit : u) valid = valid && unit.key < 0x110000;
    for (const char c : text) starts += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    FUZZ_CHECK(isValidUtf8(text) == valid);
    FUZZ_CHECK(characterCount(text, TextEncoding::Utf8) == starts);
    size_t pairs = 0;
    for (size_t i = 1; i < text.size(); ++i) pairs += text[i] == '\n' && text[i - 1] == '\r';
    FUZZ_CHECK(visibleLength(text, TextEncoding::Latin1) == text.size() - pairs);
    // Latin-1 bytes written as UTF-8 come back as the same bytes.
    std::string utf8;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) utf8 += c;
        else utf8 += static_cast<char>(0xC0 | (b >> 6)), utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
    FUZZ_CHECK(fromUtf8(utf8, TextEncoding::Latin1) == std::string(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    const bool matchCase = flags & 1;
    const std::string_view needle = in.take(in.byte() % 16);
    const std::string_view replacement = in.take(in.byte() % 8);
    const std::string_view text = in.rest();
    const size_t from = text.empty() ? 0 : (flags >> 1) % (text.size() + 1);

    const auto got = findForward(text, from, needle, matchCase);
    const auto want = naiveFind(text, from, needle, matchCase);
    FUZZ_CHECK(got.has_value() == want.has_value());
    if (got) FUZZ_CHECK(got->start == want->start && got->length == want->length);

    // Replace All: every match after the previous one, in the original text.
    const ReplaceEdit edit = replaceAllFrom(text, from, needle, replacement, matchCase);
    std::string expected;
    size_t count = 0, copied = 0, start = 0;
    for (auto m = naiveFind(text, from, needle, matchCase); m;
         m = naiveFind(text, m->start + m->length, needle, matchCase)) {
        if (count++ == 0) start = copied = m->start;
        expected.append(text.substr(copied, m->start - copied));
        expected.append(replacement);
        copied = m->start + m->length;
    }
    FUZZ_CHECK(edit.count == count);
    FUZZ_CHECK(edit.replacedAt.size() == count);
    if (count) {
        FUZZ_CHECK(edit.start == start && edit.end == copied);
        FUZZ_CHECK(edit.text == expected);
    }

    if (!matchCase) {
        const auto latin1 = findForward(text, from, needle, false, TextEncoding::Latin1);
        const auto naive = naiveLatin1Find(text, from, needle);
        FUZZ_CHECK(latin1.has_value() == naive.has_value());
        if (latin1) FUZZ_CHECK(latin1->start == naive->start && latin1->length == naive->length);
    }
    checkEncoding(text);
    return 0;
}
