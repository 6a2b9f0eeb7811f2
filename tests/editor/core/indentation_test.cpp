#include "editor/core/indentation.h"

#include <gtest/gtest.h>

using namespace travik;

TEST(Indentation, NewLineAfterEachKindOfLine) {
    const struct {
        const char* line;  // the line before the caret
        const char* indent;
    } cases[] = {
        {"", ""},
        {"    X = X + 1", "    "},
        {"\tX = 1", "\t"},
        {" \t  X = 1", " \t  "},                  // blanks and tabs copied as they are
        {"        ", "        "},                 // a line of blanks keeps them
        {"LOOP    X = X + 1", "        "},        // under the statement
        {"L X = 1", "  "},
        {"LOOP\tX = 1", "        "},              // the tab reaches column 9
        {"ABCD\tX = 1", "        "},
        {"ABC\tX = 1", "    "},
        {"LOOP \t X = 1", "         "},
        {"LOOP    ", "        "},                 // the statement is still to come
        {"END", ""},                              // a label alone
        {"LOOP", ""},
        {"* comment    X = 1", ""},
        {"*    indented comment", ""},
        {"-INCLUDE 'x.inc'", ""},
        {"+    'more'", ""},
        {".    'more'", ""},
        {"\xC3\x84RGER X = 1", "      "},         // a UTF-8 label of five characters
    };
    for (const auto& c : cases) EXPECT_EQ(indentationAfter(c.line, TextEncoding::Utf8, 4), c.indent) << c.line;
    // In a Latin-1 document every byte is a character.
    EXPECT_EQ(indentationAfter("\xC4RGER X = 1", TextEncoding::Latin1, 4), "      ");
    EXPECT_EQ(indentationAfter("\xC3\x84 X", TextEncoding::Latin1, 4), "   ");
}
