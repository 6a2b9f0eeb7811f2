#include "document/core/encoding.h"

#include <gtest/gtest.h>

using namespace travik;

TEST(Encoding, ValidUtf8AndWhatIsNot) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {std::string("NUL\0and\x01", 8), true},
        {"\xC2\xAC", true},                           // ¬
        {"X = '\xE2\x82\xAC' ; LONG STRING ABCDEFGH", true},  // €
        {"\xF0\x9F\x98\x80", true},
        {"\xAC", false},                              // Latin-1 ¬
        {"GR\xDC\xDF = 1", false},                    // Latin-1 ÜSS
        {"\xC0\x80", false},                          // overlong NUL
        {"\xE0\x80\xAF", false},                      // overlong
        {"\xED\xA0\x80", false},                      // surrogate
        {"\xF4\x90\x80\x80", false},                  // past U+10FFFF
        {"\xC3", false},                              // cut short
        {"abcdefgh\xE2\x82", false},
        {"abcdefghijklmnop\xFF", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(detectEncoding(c.bytes), c.valid ? TextEncoding::Utf8 : TextEncoding::Latin1) << c.bytes;
    }
}

TEST(Encoding, CountsAndConvertsCharacters) {
    EXPECT_EQ(characterCount("a\xC2\xAC\xE2\x82\xAC", TextEncoding::Utf8), 3u);
    EXPECT_EQ(characterCount("a\xC2\xAC\xE2\x82\xAC", TextEncoding::Latin1), 6u);
    // Long enough for the word-wise count, with sequences across word edges.
    std::string long_;
    for (int i = 0; i < 10; ++i) long_ += "ab\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(characterCount(long_, TextEncoding::Utf8), 50u);
    EXPECT_EQ(characterCount(long_, TextEncoding::Latin1), long_.size());
    EXPECT_EQ(visibleLength("\r\nab\r\n\xC3\xA9\r\n", TextEncoding::Utf8), 6u);
    EXPECT_EQ(visibleLength("\r\nab\r\n\xC3\xA9\r\n", TextEncoding::Latin1), 7u);
    EXPECT_EQ(visibleLength("\n\r\r\n", TextEncoding::Utf8), 3u);
    EXPECT_EQ(visibleLength("", TextEncoding::Utf8), 0u);

    EXPECT_EQ(fromUtf8("abc \xC2\xAC \xC3\xA9\xC3\xBF", TextEncoding::Latin1), std::string("abc \xAC \xE9\xFF"));
    EXPECT_EQ(fromUtf8("\xE2\x82\xAC", TextEncoding::Latin1), std::nullopt);  // € is not Latin-1
    EXPECT_EQ(fromUtf8("\xC4\x80", TextEncoding::Latin1), std::nullopt);      // U+0100
    EXPECT_EQ(fromUtf8("\xAC", TextEncoding::Latin1), std::nullopt);
    EXPECT_EQ(fromUtf8("\xE2\x82\xAC", TextEncoding::Utf8), std::string("\xE2\x82\xAC"));

    for (int c = 0; c < 256; ++c) {
        const auto u = latin1Upper(static_cast<unsigned char>(c));
        const bool lowerLetter = (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
        EXPECT_EQ(u, lowerLetter ? c - 32 : c) << c;
    }
}
