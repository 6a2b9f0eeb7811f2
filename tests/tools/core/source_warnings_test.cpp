#include "tools/core/source_warnings.h"

#include <gtest/gtest.h>

#include "document/core/text.h"

using namespace travik;

TEST(SourceWarnings, WorkedExample) {
    EXPECT_EQ(warningsReport("* check (demo\r\n        X = SIZE('abc'\r\n        OUTPUT = 'it' 's\r\nEND\r\n"),
              "Warnings, hints - might not be actual errors:\r\n"
              "Odd number of ' in code\r\n"
              "Over whole file: 1  of:   (      and      0  of:     )\r\n"
              "line 2    unbalanced (   and   )\r\n"
              "\r\n"
              "line 3  Odd number of ' in code\r\n"
              "\r\n");
}

TEST(SourceWarnings, SpecialLines) {
    const struct {
        const char *file, *report;
    } cases[] = {
        {"", " No warnings."},
        {"* it's (\n*\"\n", " No warnings."},
        {" OUTPUT = 'ok'\nEND\n", " No warnings."},
        // A parenthesis pair split over a continuation: no whole-file warning, two line warnings.
        {"        X = (A\n+        B)\n",
         "Warnings, hints - might not be actual errors:\r\n"
         "line 1    unbalanced (   and   )\r\n\r\n"
         "line 2    unbalanced (   and   )\r\n\r\n"},
        // String contents are not skipped.
        {" X = \"it's\"\n",
         "Warnings, hints - might not be actual errors:\r\n"
         "Odd number of ' in code\r\n"
         "line 1  Odd number of ' in code\r\n\r\n"},
        // A blank then a star is code; line numbers count comment lines; order per line.
        {"* c\n *\"(\n",
         "Warnings, hints - might not be actual errors:\r\n"
         "Odd number of \" in code\r\n"
         "Over whole file: 1  of:   (      and      0  of:     )\r\n"
         "line 2    unbalanced (   and   )\r\n\r\n"
         "line 2  Odd number of \" in code\r\n\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(warningsReport(c.file), c.report) << c.file;
    EXPECT_EQ(checkFileBalance("((()", '(', ')'), "Over whole file: 3  of:   (      and      1  of:     )\r\n");
    EXPECT_EQ(checkOddCount("\"", '"'), "Odd number of \" in code\r\n");
}

// The scan reads eight bytes at a time: a long text with quotes, parentheses
// ("()" side by side included) and breaks of every kind at every offset must
// give the report the line-by-line checks give.
TEST(SourceWarnings, WordScanAgreesWithTheLineChecks) {
    const char alphabet[] = "ab '\"()*\r\n";
    std::string text;
    unsigned seed = 3;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = (seed >> 16) % 40;
        text += r < 10 ? std::string_view(alphabet + r, 1) : r < 12 ? "()" : r < 14 ? "\r\n" : "x";
    }
    for (const std::string_view t : {std::string_view(text), std::string_view(text).substr(0, 1001)}) {
        std::string code, lines;
        long long number = 0;
        forEachLine(t, [&](std::string_view line) {
            ++number;
            if (!line.empty() && line[0] == '*') return;
            code.append(line).append("\n");
            for (const std::string& found :
                 {checkLineBalance(line, '(', ')'), checkOddCount(line, '\''), checkOddCount(line, '"')})
                if (!found.empty()) lines += "line " + std::to_string(number) + "  " + found + "\r\n";
        });
        const std::string expected = checkOddCount(code, '\'') + checkOddCount(code, '"') +
                                     checkFileBalance(code, '(', ')') + lines;
        EXPECT_EQ(warningsReport(t), expected.empty() ? " No warnings."
                                                      : "Warnings, hints - might not be actual errors:\r\n" + expected);
    }
}
