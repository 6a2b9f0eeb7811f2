#include "document/core/recovery_format.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace travik;

namespace {

RecoveryRecord named() {
    RecoveryRecord r;
    r.pid = 4242;
    r.process = "boot:1f2e;start:9912";
    r.host = "desk";
    r.savedAtMs = 1714560000123;
    r.path = "/home/ann/odd\nname 100%.sno";  // a line break and a "%" in a file name
    r.lineBreak = LineBreak::Lf;
    r.encoding = TextEncoding::Latin1;
    r.stamp = RecoveryStamp{true, 14, 1714559000000000000, 2049, 393219};
    return r;
}

std::string copyOf(const RecoveryRecord& r, std::string_view text) {
    return recoveryHeader(r, text) + std::string(text);
}

}  // namespace

TEST(RecoveryFormat, CopiesReadBackAsWritten) {
    RecoveryRecord untitled;
    untitled.pid = 7;
    untitled.process = "";
    untitled.savedAtMs = 1;
    untitled.lineBreak = LineBreak::CrLf;
    RecoveryRecord cr = named();
    cr.lineBreak = LineBreak::Cr;
    cr.encoding = TextEncoding::Utf8;
    cr.stamp = RecoveryStamp{false, 0, 0, 0, 0};
    const struct {
        const char* what;
        RecoveryRecord record;
        std::string text;
    } cases[] = {
        {"named, Latin-1, LF", named(), "X = 'caf\xE9'\r\nEND"},
        {"untitled, nothing typed yet", untitled, ""},
        {"CR, a file that was not there", cr, std::string("NUL\0, a lone\rCR and\n\n\n", 23)},
        {"text that looks like a header", untitled, "checksum 00000000\n\nlength 3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = copyOf(c.record, c.text);
        const RecoveryCopy copy = readRecoveryCopy(bytes);
        EXPECT_EQ(copy.damage, "");
        ASSERT_TRUE(copy.record.has_value());
        EXPECT_EQ(*copy.record, c.record);
        EXPECT_EQ(copy.text, c.text);
        // The header alone, from the start of the file, says the same.
        const RecoveryHeader h = readRecoveryHeader(std::string_view(bytes).substr(0, bytes.size() - c.text.size()));
        EXPECT_EQ(h.damage, "");
        EXPECT_EQ(h.record, c.record);
        EXPECT_EQ(h.textLength, c.text.size());
    }
}

TEST(RecoveryFormat, DamageIsToldApartFromACopy) {
    const std::string text = "        OUTPUT = 'Hello'\r\nEND";
    const std::string good = copyOf(named(), text);
    const size_t body = good.size() - text.size();
    auto flipped = [&](size_t at) {
        std::string s = good;
        s[at] ^= 0x20;
        return s;
    };
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* damage;
        bool recordKnown;
    } cases[] = {
        {"empty", "", "it is empty", false},
        {"cut in the header", good.substr(0, 40), "it is cut short", false},
        {"cut in its first line", good.substr(0, 5), "it is cut short", false},
        {"cut in the text", good.substr(0, good.size() - 3), "it is cut short", true},
        {"longer than its length", good + "x", "it holds more than it should", true},
        {"a byte of the text changed", flipped(body + 5), "its checksum does not match: the copy is damaged", true},
        {"a byte of the name changed", flipped(good.find("/home") + 2),
         "its checksum does not match: the copy is damaged", true},
        {"not a copy", "hello\n\nworld", "it is not a recovery copy", false},
        {"a later version's", replaced("copy 1", "copy 2"), "it was written by another version of Travik", false},
        {"a bad number", replaced("pid 4242", "pid 42x2"), "its header is damaged", false},
        {"a bad escape", replaced("%0A", "%0G"), "its header is damaged", false},
        {"no checksum", replaced("checksum ", "checksun "), "its header is incomplete", false},
        {"a line after the checksum", replaced("\n\n", "\nextra 1\n\n"), "its header is damaged", false},
        {"an unknown line break", replaced("line-break lf", "line-break lfx"), "its header is damaged", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecoveryCopy copy = readRecoveryCopy(c.bytes);
        EXPECT_EQ(copy.damage, c.damage);
        EXPECT_TRUE(copy.text.empty());
        EXPECT_EQ(copy.record.has_value(), c.recordKnown);
    }
}

TEST(RecoveryFormat, LinesOfALaterVersionAreReadPast) {
    // A later version may add lines; their checksum covers them as it covers the rest.
    const std::string text = "END";
    std::string header = recoveryHeader(named(), text);
    header.insert(header.find("length "), "colour blue\n");
    const size_t sumAt = header.find("checksum ");
    char sum[9];
    std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(crc32(text, crc32(header.substr(0, sumAt)))));
    header.replace(sumAt + 9, 8, sum);
    const std::string bytes = header + text;
    const RecoveryCopy copy = readRecoveryCopy(bytes);
    EXPECT_EQ(copy.damage, "");
    EXPECT_EQ(copy.record, named());
    EXPECT_EQ(copy.text, text);
}

TEST(RecoveryFormat, Crc32IsTheCommonOne) {
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    // Eight bytes at a time and one at a time agree, and a CRC continues.
    const std::string text = "The quick brown fox jumps over the lazy dog, twice: the quick brown fox.";
    for (size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(crc32(text.substr(cut), crc32(text.substr(0, cut))), crc32(text)) << cut;
    EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}
