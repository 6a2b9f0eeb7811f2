#include <gtest/gtest.h>

#include "run/core/diagnostics.h"

using namespace travik;

namespace travik {
void PrintTo(const Diagnostic& d, std::ostream* os) {
    *os << '{' << d.file << ' ' << d.line << ' ' << d.column << " \"" << d.message << "\"}";
}
}  // namespace travik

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
        // A place with a column, as compilers of other languages print it.
        {"lib/x.inc:12:7: undefined label", true, {"lib/x.inc", 12, 7, "undefined label"}},
        // The times of day in listing headers are no places.
        {"x86-64  Sat Dec 19 16:03:06 2026", false, {}},
        {"x86-64  Wed Dec 16 15:35:24 2026", false, {}},
        {"Started 16:15:37 on 2026", false, {}},
        {"prog.sno:05: a line number never starts with 0", false, {}},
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

// The two real systems' listings, as they print them for `X = (1 +` and friends.
// SPITBOL's error blocks, on standard output after its heading and again on standard error.
const std::string kSpitbolBlocks =
    "3           X = (1 +\n"
    "                   !\n"
    "e.sno(3,16) : error 221 -- syntax error: missing operand\n\n"
    // An echoed statement starts with its number and may hold anything a diagnostic holds.
    "4       L1  X = 'a:1: b' F(1) :(L1\n"
    "                                !\n"
    "e.sno(4,25) : error 227 -- syntax error: right paren missing from goto\n\n"
    "2    1      Q = (2 +\n"
    "                   !\n"
    "lib.inc(1,12) : error 221 -- syntax error: missing operand\n\n"
    // An error without a column has no caret line under its statement.
    "14      LOW     OUTPUT = 'never here'\n\n"
    "e.sno(15) : error 217 -- syntax error: duplicate label\n\n";
const std::string kSpitbolListing =
    "\n\n\nmacro spitbol version 4.0f\nx86-64  Sat Dec 19 16:03:06 2026\n\n\n\n"
    "                                                   page 1\n\n" + kSpitbolBlocks;
const std::string kSpitbolErrors = kSpitbolBlocks + "No END statement found in source file(s).\n";
constexpr auto kCsnobolErrors =
    "            Y = 'abc\n"
    "        ^\n"
    "m.sno:2: *** Improperly terminated statement\n\n"
    "            Y = 'abc\n"
    "                ^\n"
    "m.sno:2: *** Unclosed literal\n\n"
    "m.sno:5: Error 32 in statement 0 at level 0\n"
    "Missing END statement\n\n"
    "ERRORS DETECTED IN SOURCE PROGRAM\n\n";

TEST(Diagnostics, EchoedStatementsHeadersAndSummariesAreNoDiagnostics) {
    const ChannelReport listing = readChannel(kSpitbolListing);
    const std::vector<Diagnostic> spitbol{
        {"e.sno", 3, 16, "error 221 -- syntax error: missing operand"},
        {"e.sno", 4, 25, "error 227 -- syntax error: right paren missing from goto"},
        {"lib.inc", 1, 12, "error 221 -- syntax error: missing operand"},
        {"e.sno", 15, 0, "error 217 -- syntax error: duplicate label"}};
    EXPECT_EQ(listing.diagnostics, spitbol);
    EXPECT_EQ(listing.otherLines,
              (std::vector<std::string>{"macro spitbol version 4.0f", "x86-64  Sat Dec 19 16:03:06 2026", "page 1"}));

    // Both channels carry SPITBOL's errors: each is kept once; what only
    // standard error says is a message, the listing's header is not.
    const CheckReport both = readCheckOutput(kSpitbolListing, kSpitbolErrors);
    EXPECT_EQ(both.diagnostics, spitbol);
    EXPECT_EQ(both.messages, (std::vector<std::string>{"No END statement found in source file(s)."}));

    // CSNOBOL4's error with its message on the next line is one diagnostic;
    // its summary is no message.
    const CheckReport csnobol = readCheckOutput("", kCsnobolErrors);
    EXPECT_EQ(csnobol.diagnostics,
              (std::vector<Diagnostic>{{"m.sno", 2, 0, "*** Improperly terminated statement"},
                                       {"m.sno", 2, 0, "*** Unclosed literal"},
                                       {"m.sno", 5, 0, "Error 32 in statement 0 at level 0 -- Missing END statement"}}));
    EXPECT_TRUE(csnobol.messages.empty());
    EXPECT_EQ(csnobol.otherLines, (std::vector<std::string>{"ERRORS DETECTED IN SOURCE PROGRAM"}));

    // The same diagnostic twice on one channel is listed twice; a third copy on the other adds one.
    const std::string twice = "p.sno:1: *** x\np.sno:1: *** x\n";
    EXPECT_EQ(readCheckOutput(twice, "p.sno:1: *** x\np.sno:2: *** y\n").diagnostics,
              (std::vector<Diagnostic>{{"p.sno", 1, 0, "*** x"}, {"p.sno", 1, 0, "*** x"}, {"p.sno", 2, 0, "*** y"}}));
    EXPECT_EQ(readCheckOutput("p.sno:1: *** x\n", twice).diagnostics.size(), 2u);
}

TEST(Diagnostics, MessageOnTheNextLine) {
    struct Case {
        const char* message;
        bool awaits;
    };
    const Case cases[] = {
        {"Error 1 in statement 2 at level 0", true},
        {"error 17 in statement 123 at level 4  ", true},
        {"Error 1 in statement 2 at level", false},
        {"Error 1 in statement 2 at level 0 extra", false},
        {"Error x in statement 2 at level 0", false},
        {"Errors 1 in statement 2 at level 0", false},
        {"*** Illegal data type", false},
    };
    for (const Case& c : cases) EXPECT_EQ(awaitsMessageLine({"p.sno", 1, 0, c.message}), c.awaits) << c.message;
}

TEST(Diagnostics, AProgramsOwnOutputIsNoRunTimeError) {
    const std::string csnobol = "before\nrt.sno:3: Error 1 in statement 3 at level 0\nIllegal data type\n";
    const std::string spitbol =
        "before\n\n\n\nrt.sno(3) : error 001 -- addition left operand is not numeric\n\n\n"
        "in file              rt.sno\nin line              3\nstmts executed       3\n";
    const std::string noErrors =
        "total: 3\nx.sno:1: made by the program\nL1 X = F(1) : S(L1)\nreport.txt:12: 3 apples\n"
        "prog.sno:4: Error 1 in statement 2 at level\n";
    struct Case {
        std::string output;
        std::vector<Diagnostic> expected;
    };
    const std::vector<Case> cases{
        {csnobol, {{"rt.sno", 3, 0, "Error 1 in statement 3 at level 0 -- Illegal data type"}}},
        {spitbol, {{"rt.sno", 3, 0, "error 001 -- addition left operand is not numeric"}}},
        {"p.sno:4: *** Improperly terminated statement\r\n", {{"p.sno", 4, 0, "*** Improperly terminated statement"}}},
        // A lone carriage return ends a line as a line feed does.
        {"50%\rp.sno:4: *** A\rp.sno(5) : error 2 -- B\n", {{"p.sno", 4, 0, "*** A"}, {"p.sno", 5, 0, "error 2 -- B"}}},
        {noErrors, {}},
        // At the end of the output an error is complete without its message line.
        {"p.sno:9: Error 5 in statement 7 at level 1", {{"p.sno", 9, 0, "Error 5 in statement 7 at level 1"}}},
        {"p.sno:9: Error 5 in statement 7 at level 1\n\nlater\n", {{"p.sno", 9, 0, "Error 5 in statement 7 at level 1"}}},
        {std::string(RunErrorReader::kLongestLine, 'x') + "p.sno(1) : error 001 -- in an overlong line\n", {}},
    };
    for (const Case& c : cases) {
        // Whole, and a byte at a time: the same errors however the output comes.
        for (size_t piece : {c.output.size() + 1, size_t(1), size_t(7)}) {
            RunErrorReader reader;
            std::vector<Diagnostic> found;
            for (size_t at = 0; at < c.output.size(); at += piece) reader.feed(std::string_view(c.output).substr(at, piece), found);
            reader.finish(found);
            EXPECT_EQ(found, c.expected) << c.output.substr(0, 60) << " in pieces of " << piece;
        }
    }
}

TEST(Diagnostics, IllegalCharactersWhereTheCarriageReturnsAre) {
    // Line lengths of "    X = 1", "    OUTPUT = 'hi'", "END".
    const auto lengths = [](int line) -> long { return line == 1 ? 9 : line == 2 ? 17 : line == 3 ? 3 : -1; };
    const Diagnostic atEnd{"crlf.sno", 1, 10, "error 230 -- syntax error: illegal character"};
    const Diagnostic inside{"crlf.sno", 2, 5, "error 230 -- syntax error: illegal character"};
    const Diagnostic otherError{"crlf.sno", 2, 18, "error 221 -- syntax error: missing operand"};
    const Diagnostic noLine{"crlf.sno", 9, 1, "error 230 -- syntax error: Illegal Character"};
    EXPECT_TRUE(complainsOfCarriageReturns({inside, atEnd}, lengths));
    EXPECT_FALSE(complainsOfCarriageReturns({inside}, lengths));
    EXPECT_FALSE(complainsOfCarriageReturns({otherError}, lengths));
    EXPECT_FALSE(complainsOfCarriageReturns({noLine}, lengths));
    EXPECT_FALSE(complainsOfCarriageReturns({{"crlf.sno", 1, 0, "illegal character"}}, lengths));
    EXPECT_FALSE(complainsOfCarriageReturns({}, lengths));
}
