#include "tools/core/cross_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#if defined(__unix__) && UINTPTR_MAX > UINT32_MAX
#include <sys/mman.h>
#endif

using namespace travik;

namespace {

std::vector<std::string> identifiers(std::string text) {
    text += ' ';
    std::vector<std::string> out;
    ScanPosition pos = 1, line = 1;
    for (std::string id;;) {
        nextIdentifier(text, pos, line, id);
        if (id.empty()) break;
        out.push_back(id);
    }
    return out;
}

}  // namespace

TEST(CrossReference, WorkedExample) {
    const std::string file = crossReferenceFile("C:\\work\\down.sno", "* count down\r\n        N = N - 1 :S(END)\r\nEND\r\n");
    EXPECT_EQ(file,
              "Cross-reference of: C:\\work\\down.sno\r\n"
              "\r\n"
              "1  * count down\r\n"
              "2          N = N - 1 :S(END)\r\n"
              "3  END\r\n"
              "\r\n"
              "------  Listing ------\r\n"
              "1    2 \r\n"
              "count    1 \r\n"
              "down    1 \r\n"
              "END    2 , 3\r\n"
              "N    2 , 2\r\n"
              "S    2 \r\n"
              "\r\n");
    EXPECT_EQ(crossReferenceFile("/x.sno", ""),
              "Cross-reference of: /x.sno\r\n\r\n\r\n------  Listing ------\r\n\r\n");
}

TEST(CrossReference, SplitsIdentifiers) {
    using V = std::vector<std::string>;
    const struct {
        const char* text;
        V ids;
    } cases[] = {
        {"3.14", {"3", "14"}},
        {"&ANCHOR", {"ANCHOR"}},
        {"X_1@Y", {"X_1@Y"}},
        {"_X @X", {"X", "X"}},
        {"caf\xc3\xa9", {"caf"}},
        {":S(LOOP)F(END)", {"S", "LOOP", "F", "END"}},
        {"OUTPUT Output", {"OUTPUT", "Output"}},
        {"a\tb\fc\0d", {"a", "b", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(identifiers(c.text), c.ids) << c.text;
}

TEST(CrossReference, IdentifierOrder) {
    const std::vector<std::string> ordered = {"@A", "_A", "0", "9", "abd", "apple", "Abc", "Apple", "APPLE", "banana",
                                              "Banana", "Bananas", "z"};
    for (size_t i = 0; i < ordered.size(); ++i)
        for (size_t j = 0; j < ordered.size(); ++j)
            EXPECT_EQ(identifierLess(ordered[i], ordered[j]), i < j) << ordered[i] << " " << ordered[j];
}

TEST(CrossReference, LineNumbersAgreeForEveryLineBreak) {
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string src = std::string("* c") + eol + eol + " X = Y" + eol + "END";
        const std::string out = crossReference(src);
        EXPECT_NE(out.find("3   X = Y\r\n"), std::string::npos) << out;
        EXPECT_NE(out.find("X    3 \r\n"), std::string::npos) << out;
        EXPECT_NE(out.find("END    4 \r\n"), std::string::npos) << out;
    }
}

// Written in pieces, the file is the same bytes, and no piece holds the whole.
TEST(CrossReference, PiecesMakeTheSameFile) {
    std::string src;
    for (int i = 0; i < 60000; ++i) {
        src.append("L").append(std::to_string(i)).append("  X").append(std::to_string(i % 5000));
        src.append(" = Y").append(i % 3 ? "\r\n" : "\n");
    }
    src += "END";
    std::string joined;
    size_t pieces = 0, largest = 0;
    crossReferenceFile("/w/big.sno", src, [&](std::string_view piece) {
        joined += piece;
        ++pieces;
        largest = std::max(largest, piece.size());
    });
    EXPECT_EQ(joined, crossReferenceFile("/w/big.sno", src));
    EXPECT_GT(pieces, 2u);
    EXPECT_LT(largest, joined.size() / 2);
}

// A scan text past 2 GiB, reserved but never filled: only the pages around
// the identifiers are touched, so the test needs a few kilobytes of memory.
TEST(CrossReference, ScansPastTwoGiB) {
#if defined(__unix__) && UINTPTR_MAX > UINT32_MAX
    const size_t size = (size_t{1} << 31) + 4096;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    char* text = static_cast<char*>(memory);
    const size_t first = (size_t{1} << 31) - 8;  // straddles the 32-bit limit
    std::memcpy(text + first - 1, "\rABCDEFGHIJ\r\r XYZ", 17);
    const std::string_view view(text, size);
    ScanPosition position = static_cast<ScanPosition>(first) - 2, line = 7;
    std::string identifier;
    nextIdentifier(view, position, line, identifier);
    EXPECT_EQ(identifier, "ABCDEFGHIJ");
    EXPECT_EQ(position, static_cast<ScanPosition>(first) + 11);
    EXPECT_EQ(line, 8);
    nextIdentifier(view, position, line, identifier);
    EXPECT_EQ(identifier, "XYZ");
    EXPECT_EQ(position, static_cast<ScanPosition>(first) + 17);
    EXPECT_EQ(line, 10);
    munmap(memory, size);
#else
    GTEST_SKIP() << "needs a 64-bit address space and mmap";
#endif
}
