#include "tools/core/source_warnings.h"

#include <gtest/gtest.h>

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
