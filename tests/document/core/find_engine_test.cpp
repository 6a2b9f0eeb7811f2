#include "document/core/find_engine.h"

#include <gtest/gtest.h>

using namespace travik;

TEST(FindEngine, CaseSensitiveAndEmpty) {
    EXPECT_EQ(findForward("abc abc", 0, "abc", true)->start, 0u);
    EXPECT_EQ(findForward("abc abc", 1, "abc", true)->start, 4u);
    EXPECT_FALSE(findForward("abc abc", 5, "abc", true));
    EXPECT_FALSE(findForward("END", 0, "end", true));
    EXPECT_FALSE(findForward("abc", 0, "", false));
    EXPECT_FALSE(findForward("abc", 10, "a", false));
}

TEST(FindEngine, CaseInsensitiveCoversTheTextsOwnBytes) {
    const struct {
        const char *text, *needle;
        size_t start, length;
    } cases[] = {
        {"the END", "end", 4, 3},
        {"x \xc4\xb1stanbul", "ISTANBUL", 2, 9},       // dotless i (2 bytes) upper-cases to I
        {"x ISTANBUL", "\xc4\xb1stanbul", 2, 8},
        {"a \xc5\xbf\x6f", "SO", 2, 3},                 // long s upper-cases to S
        {"\xc7\x85 dz", "\xc7\x84", 0, 2},                // title-case Dz upper-cases to DZ
        {"\xff\xfe caf\xc3\xa9", "CAF\xc3\x89", 3, 5},  // invalid bytes before the match
        {"stra\xc3\x9f" "e", "STRASSE", 0, 0},          // no multi-letter forms
        {"\xe2\x82\xac\xff", "\xff", 3, 1},              // an invalid byte matches itself
    };
    for (const auto& c : cases) {
        const auto m = findForward(c.text, 0, c.needle, false);
        if (c.length == 0) {
            EXPECT_FALSE(m) << c.text;
            continue;
        }
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->start, c.start) << c.text;
        EXPECT_EQ(m->length, c.length) << c.text;
    }
    EXPECT_EQ(simpleUpper(U'\u00e9'), U'\u00c9');
    EXPECT_EQ(simpleUpper(U'\u0101'), U'\u0100');
    EXPECT_EQ(simpleUpper(U'\u0100'), U'\u0100');
    EXPECT_EQ(simpleUpper(U'\u00df'), U'\u00df');
}

TEST(FindEngine, ReplaceAllNeverSearchesInsertedText) {
    const struct {
        const char *text, *needle, *replacement;
        size_t from;
        bool matchCase;
        const char* expected;
        size_t count;
    } cases[] = {
        {"a a a", "a", "aa", 0, true, "aa aa aa", 3},
        {"abc-abc", "abc", "xabcx", 0, true, "xabcx-xabcx", 2},
        {"aaaa", "aa", "b", 0, true, "bb", 2},
        {"abc abc abc", "abc", "z", 4, true, "abc z z", 2},
        {"END end End", "end", "X", 0, false, "X X X", 3},
        {"none", "abc", "x", 0, true, "none", 0},
    };
    for (const auto& c : cases) {
        const ReplaceEdit e = replaceAllFrom(c.text, c.from, c.needle, c.replacement, c.matchCase);
        std::string result(c.text);
        result.replace(e.start, e.end - e.start, e.text);
        EXPECT_EQ(result, c.expected) << c.text;
        EXPECT_EQ(e.count, c.count) << c.text;
    }
}

TEST(FindEngine, PiecesLinesJoinNeighbouringLines) {
    const struct {
        const char* text;
        std::vector<size_t> offsets;
        size_t length;
        std::vector<LineSpan> expected;
    } cases[] = {
        {"ab\r\ncd\r\nef", {0, 1}, 1, {{0, 0}}},                // two pieces on one line
        {"ab\r\ncd\r\nef", {0, 4}, 1, {{0, 1}}},                // neighbouring lines make one span
        {"ab\r\ncd\r\nef", {0, 8}, 1, {{0, 0}, {2, 2}}},        // a line between them stays out
        {"x\r\ny\r\nz", {0}, 4, {{0, 1}}},                      // a piece that holds a line break
        {"ab\r\n\r\ncd", {6}, 0, {{2, 2}}},                     // an empty piece marks its line
        {"abc", {}, 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(piecesLines(c.text, c.offsets, c.length), c.expected) << c.text;
}

// In a Latin-1 text each byte is a character; Latin-1's own letters fold.
TEST(FindEngine, Latin1FoldsItsLettersByteByByte) {
    const auto L = TextEncoding::Latin1;
    const struct {
        const char *text, *needle;
        bool found;
        size_t start;
    } cases[] = {
        {"X = \xC4RGER", "\xE4rger", true, 4},     // ÄRGER by ärger
        {"X = \xE4rger", "\xC4RGER", true, 4},
        {"\xC3\xA9t\xE9", "\xC9T\xC9", false, 0},  // é is one byte here, never the UTF-8 pair
        {"a\xC3\xA9t\xE9", "\xA9T\xC9", true, 2},
        {"\xDF", "SS", false, 0},                  // ß has no capital in Latin-1
        {"\xFF", "\xDF", false, 0},                // nor ÿ
        {"\xF7", "\xD7", false, 0},                // ÷ and × are no letters
        {"\xAC X", "\xAC", true, 0},               // ¬
    };
    for (const auto& c : cases) {
        const auto m = findForward(c.text, 0, c.needle, false, L);
        ASSERT_EQ(m.has_value(), c.found) << c.text;
        if (m) {
            EXPECT_EQ(m->start, c.start) << c.text;
            EXPECT_EQ(m->length, std::string_view(c.needle).size()) << c.text;
        }
    }
    const ReplaceEdit edit = replaceAllFrom("\xE4 \xC4 a", 0, "\xC4", "\xD6", false, L);
    EXPECT_EQ(edit.count, 2u);
    EXPECT_EQ(edit.text, "\xD6 \xD6");
}
