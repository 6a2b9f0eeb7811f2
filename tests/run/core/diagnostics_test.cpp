#include <gtest/gtest.h>

#include "run/core/diagnostics.h"

using namespace travik;

TEST(Diagnostics, OneLineOfEitherForm) {
    struct Case {
        const char* line;
        bool found;
        Diagnostic expected;
    };
    const Case cases[] = {
        {"prog.sno:4: *** Erroneous or missing break character", true,
         {"prog.sno", 4, 0, "*** Erroneous or missing break character"}},
        {"/home/u/my prog.sno:12: Undefined function or operation\r", true,
         {"/home/u/my prog.sno", 12, 0, "Undefined function or operation"}},
        {"C:\\src\\prog.sno:7: *** Illegal character in element", true,
         {"C:\\src\\prog.sno", 7, 0, "*** Illegal character in element"}},
        {"inc/lib.inc:30: Erroneous goto", true, {"inc/lib.inc", 30, 0, "Erroneous goto"}},
        {"prog.sno(3,13) : error 226 -- syntax error: missing right paren", true,
         {"prog.sno", 3, 13, "error 226 -- syntax error: missing right paren"}},
        {"prog.sno(9) : error 021 -- function called by name returned a value", true,
         {"prog.sno", 9, 0, "error 021 -- function called by name returned a value"}},
        {"c:\\my (1)\\prog.sno(2,1) : Error 230 -- syntax error: illegal character", true,
         {"c:\\my (1)\\prog.sno", 2, 1, "Error 230 -- syntax error: illegal character"}},
        // A message that itself holds a place keeps it.
        {"prog.sno:4: see lib.sno(3) : error here", true, {"prog.sno", 4, 0, "see lib.sno(3) : error here"}},
        // Not diagnostics: echoes, carets, headers, summaries.
        {"        OUTPUT = 'a' 'b", false, {}},
        {"                  ^", false, {}},
        {"                   !", false, {}},
        {"ERRORS DETECTED IN SOURCE PROGRAM", false, {}},
        {"LOOP  X = F(1) :S(LOOP)", false, {}},
        {"LOOP  X = F(1) : S(LOOP)", false, {}},
        {"prog.sno:0: line zero", false, {}},
        {"prog.sno:4:", false, {}},
        {"prog.sno:x4: no number", false, {}},
        {":4: no file", false, {}},
        {"prog.sno(3,) : error 1 -- no column", false, {}},
        {"prog.sno:99999999999: too big", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Diagnostic d;
        EXPECT_EQ(parseDiagnosticLine(c.line, d), c.found) << c.line;
        if (c.found) {
            EXPECT_EQ(d, c.expected) << c.line;
        }
    }
}

TEST(Diagnostics, WholeOutputsOfBothSystems) {
    const std::string colonOutput =
        "    OUTPUT = 'a' 'b\n"
        "                  ^\n"
        "prog.sno:4: *** Erroneous or missing break character\n"
        "X = (\n"
        "prog.sno:6: *** Missing right parenthesis\n"
        "ERRORS DETECTED IN SOURCE PROGRAM\n";
    EXPECT_EQ(parseDiagnostics(colonOutput),
              (std::vector<Diagnostic>{{"prog.sno", 4, 0, "*** Erroneous or missing break character"},
                                       {"prog.sno", 6, 0, "*** Missing right parenthesis"}}));

    const std::string parenOutput =
        "MACRO SPITBOL Version 3.7\r\n"
        "\r\n"
        "        X = F(1\r\n"
        "            !\r\n"
        "prog.sno(3,13) : error 226 -- syntax error: missing right paren\r\n"
        "\rprog.sno(5) : error 021 -- function called by name returned a value\r";
    EXPECT_EQ(parseDiagnostics(parenOutput),
              (std::vector<Diagnostic>{{"prog.sno", 3, 13, "error 226 -- syntax error: missing right paren"},
                                       {"prog.sno", 5, 0, "error 021 -- function called by name returned a value"}}));
    EXPECT_TRUE(parseDiagnostics("").empty());
    EXPECT_TRUE(parseDiagnostics(std::string("\0\xff\n\n", 4)).empty());
}

TEST(Diagnostics, FirstLinesOfUnrecognisedOutput) {
    EXPECT_EQ(firstOutputLines("\n  \nSegmentation fault\r\ncore dumped  \nthree\n", 2),
              (std::vector<std::string>{"Segmentation fault", "core dumped"}));
    EXPECT_EQ(firstOutputLines(std::string(500, 'x'), 5, 10), (std::vector<std::string>{std::string(10, 'x')}));
    EXPECT_TRUE(firstOutputLines("", 5).empty());
}
