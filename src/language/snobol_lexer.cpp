#include "language/snobol_lexer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace travik {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '.'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsUpper(std::string_view text, std::string_view upperWord) {
    if (text.size() != upperWord.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != upperWord[i]) return false;
    return true;
}

// Sorted, upper case.
constexpr std::array<std::string_view, 85> kBuiltins = {
    "ABORT",  "ANY",      "APPLY",    "ARB",      "ARBNO",    "ARG",    "ARRAY",  "ATAN",     "BACKSPACE",
    "BAL",    "BREAK",    "BREAKX",   "CHAR",     "CHOP",     "CLEAR",  "CODE",   "COLLECT",  "CONVERT",
    "COPY",   "COS",      "DATA",     "DATATYPE", "DATE",     "DEFINE", "DETACH", "DIFFER",   "DUMP",
    "DUPL",   "EJECT",    "ENDFILE",  "EQ",       "EVAL",     "EXIT",   "EXP",    "FAIL",     "FENCE",
    "FIELD",  "GE",       "GT",       "HOST",     "IDENT",    "INPUT",  "INTEGER", "ITEM",    "LE",
    "LEN",    "LGT",      "LN",       "LOAD",     "LOCAL",    "LPAD",   "LT",     "NE",       "NOTANY",
    "OPSYN",  "OUTPUT",   "POS",      "PROTOTYPE", "PUNCH",   "REM",    "REMDR",  "REPLACE",  "REVERSE",
    "REWIND", "RPAD",     "RPOS",     "RSORT",    "RTAB",     "SETEXIT", "SIN",   "SIZE",     "SORT",
    "SPAN",   "SQRT",     "STOPTR",   "SUBSTR",   "SUCCEED",  "TAB",    "TABLE",  "TAN",      "TERMINAL",
    "TIME",   "TRACE",    "TRIM",     "UNLOAD"};

void fill(SnobolStyle* styles, size_t from, size_t to, SnobolStyle s) { std::fill(styles + from, styles + to, s); }

// The end of a string literal that opens at i (past its closing quote, or the line's end).
size_t stringEnd(std::string_view line, size_t i) {
    const size_t close = line.find(line[i], i + 1);
    return close == std::string_view::npos ? line.size() : close + 1;
}

// The end of a number at i: digits, then an optional fraction and exponent.
size_t numberEnd(std::string_view line, size_t i) {
    size_t j = i;
    while (j < line.size() && isDigit(line[j])) ++j;
    if (j < line.size() && line[j] == '.') {
        ++j;
        while (j < line.size() && isDigit(line[j])) ++j;
    }
    if (j < line.size() && (line[j] == 'e' || line[j] == 'E')) {
        size_t k = j + 1;
        if (k < line.size() && (line[k] == '+' || line[k] == '-')) ++k;
        if (k < line.size() && isDigit(line[k])) {
            while (k < line.size() && isDigit(line[k])) ++k;
            j = k;
        }
    }
    return j;
}

}  // namespace

bool isSnobolBuiltin(std::string_view name) {
    // The names by first letter: where each letter's names start in the sorted list.
    static const std::array<uint8_t, 27> byLetter = [] {
        std::array<uint8_t, 27> starts{};
        for (int letter = 0; letter <= 26; ++letter) {
            size_t i = 0;
            while (i < kBuiltins.size() && kBuiltins[i][0] < 'A' + letter) ++i;
            starts[static_cast<size_t>(letter)] = static_cast<uint8_t>(i);
        }
        return starts;
    }();
    if (name.empty() || name.size() > 9 || !isLetter(name[0])) return false;
    const int letter = upper(name[0]) - 'A';
    for (size_t i = byLetter[static_cast<size_t>(letter)]; i < byLetter[static_cast<size_t>(letter) + 1]; ++i)
        if (equalsUpper(name, kBuiltins[i])) return true;
    return false;
}

namespace {

// Whether the line that starts at text[at] is the END line: its label, the
// bytes up to the first blank or line break, is END in any case.
bool endLineAt(std::string_view text, size_t at) {
    if (text.size() - at < 3 || !equalsUpper(text.substr(at, 3), "END")) return false;
    return text.size() - at == 3 || isBlank(text[at + 3]) || text[at + 3] == '\r' || text[at + 3] == '\n';
}

// A byte of 0x80 for each byte of word that is zero, and 0 for the others.
uint64_t zeroBytes(uint64_t word) {
    constexpr uint64_t low = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & low) + low) | word | low);
}

}  // namespace

size_t findSnobolEndLine(std::string_view text) {
    if (endLineAt(text, 0)) return 0;
    // A line starts after a LF, and after a CR that no LF follows. Several
    // bytes at a time: the line breaks among them that an E or e follows.
    constexpr uint64_t ones = 0x0101010101010101ULL;
    const size_t size = text.size();
    size_t at = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen bytes a step where the processor compares them at once.
    for (; at + 17 <= size; at += 16) {
        const auto* bytes = reinterpret_cast<const __m128i*>(text.data() + at);
        const __m128i here = _mm_loadu_si128(bytes);
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(here, _mm_set1_epi8('\r')));
        const __m128i es = _mm_cmpeq_epi8(_mm_or_si128(next, _mm_set1_epi8(0x20)), _mm_set1_epi8('e'));
        for (auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(breaks, es))); candidates != 0;
             candidates &= candidates - 1) {
            const size_t i = at + static_cast<size_t>(std::countr_zero(candidates));
            if (endLineAt(text, i + 1)) return i + 1;
        }
    }
#endif
    for (; at + 9 <= size; at += 8) {
        uint64_t word, next;  // the bytes at at, and those one further on
        std::memcpy(&word, text.data() + at, 8);
        std::memcpy(&next, text.data() + at + 1, 8);
        uint64_t candidates = (zeroBytes(word ^ (ones * '\n')) | zeroBytes(word ^ (ones * '\r'))) &
                              zeroBytes((next | (ones * 0x20)) ^ (ones * 'e'));
        while (candidates != 0) {
            // In the order of the text: from the low end of the word on a
            // little-endian machine, from the high end on a big-endian one.
            size_t byte;
            if constexpr (std::endian::native == std::endian::little) {
                byte = static_cast<size_t>(std::countr_zero(candidates)) / 8;
                candidates &= candidates - 1;
            } else {
                const int bit = std::countl_zero(candidates);
                byte = static_cast<size_t>(bit) / 8;
                candidates &= ~(uint64_t{1} << (63 - bit));
            }
            if (endLineAt(text, at + byte + 1)) return at + byte + 1;
        }
    }
    for (; at + 1 < size; ++at)
        if ((text[at] == '\n' || text[at] == '\r') && text[at + 1] != '\n' && endLineAt(text, at + 1)) return at + 1;
    return std::string_view::npos;
}

SnobolLineState lexSnobolLine(std::string_view line, SnobolLineState state, SnobolStyle* styles) {
    const size_t n = line.size();
    if (state.afterEnd) {
        fill(styles, 0, n, SnobolStyle::Data);
        return state;
    }
    if (n == 0) return state;
    size_t i = 0;
    const char first = line[0];
    if (first == '*') {
        fill(styles, 0, n, SnobolStyle::Comment);
        return state;
    }
    if (first == '-') {
        fill(styles, 0, n, SnobolStyle::Control);
        return state;
    }
    if (first == '+' || first == '.') {
        styles[0] = SnobolStyle::Continuation;
        i = 1;
    } else {
        state.inGoto = false;  // a new statement
        state.depth = 0;
        if (!isBlank(first)) {
            while (i < n && !isBlank(line[i]) && line[i] != ';') ++i;
            const bool end = equalsUpper(line.substr(0, i), "END");
            fill(styles, 0, i, end ? SnobolStyle::End : SnobolStyle::Label);
            if (end) {
                // The END line may name the first statement to run; nothing more is code.
                fill(styles, i, n, SnobolStyle::Default);
                state.afterEnd = true;
                return state;
            }
        }
    }
    while (i < n) {
        const char c = line[i];
        if (c == ' ') {
            size_t e = i + 1;
            while (e < n && line[e] == ' ') ++e;
            fill(styles, i, e, SnobolStyle::Default);
            i = e;
        } else if (c == '\'' || c == '"') {
            const size_t e = stringEnd(line, i);
            fill(styles, i, e, SnobolStyle::String);
            i = e;
        } else if (isDigit(c)) {
            const size_t e = numberEnd(line, i);
            fill(styles, i, e, SnobolStyle::Number);
            i = e;
        } else if (c == '&' && i + 1 < n && isLetter(line[i + 1])) {
            size_t e = i + 1;
            while (e < n && isNameChar(line[e])) ++e;
            fill(styles, i, e, SnobolStyle::Keyword);
            i = e;
        } else if (isLetter(c)) {
            size_t e = i;
            while (e < n && isNameChar(line[e])) ++e;
            SnobolStyle s = SnobolStyle::Default;
            if (state.inGoto) {
                // S( and F( (any case) open a conditional goto; other names are labels.
                const bool condition = e == i + 1 && (upper(c) == 'S' || upper(c) == 'F') && e < n &&
                                       (line[e] == '(' || line[e] == '<');
                s = condition ? SnobolStyle::Goto : SnobolStyle::GotoLabel;
            } else if (isSnobolBuiltin(line.substr(i, e - i))) {
                s = SnobolStyle::Builtin;
            }
            fill(styles, i, e, s);
            i = e;
        } else if (c == ':' && state.depth == 0 &&
                   (i == 0 || isBlank(line[i - 1]) || (i == 1 && styles[0] == SnobolStyle::Continuation))) {
            state.inGoto = true;
            styles[i++] = SnobolStyle::Goto;
        } else if (state.inGoto && (c == '(' || c == ')' || c == '<' || c == '>')) {
            styles[i++] = SnobolStyle::Goto;
        } else if (c == ';') {
            // Another statement follows on the same line; ";*" makes the rest a comment.
            state.inGoto = false;
            state.depth = 0;
            styles[i++] = SnobolStyle::Default;
            if (i < n && line[i] == '*') {
                fill(styles, i, n, SnobolStyle::Comment);
                return state;
            }
        } else {
            if (!state.inGoto) {
                if (c == '(' || c == '<' || c == '[') {
                    if (state.depth < SnobolLineState::kMaxDepth) ++state.depth;
                } else if ((c == ')' || c == '>' || c == ']') && state.depth > 0) {
                    --state.depth;
                }
            }
            styles[i++] = SnobolStyle::Default;
        }
    }
    return state;
}

}  // namespace travik
