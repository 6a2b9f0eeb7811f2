#include "run/core/batch_file.h"

#include <gtest/gtest.h>

#include "document/core/paths.h"
#include "document/core/text.h"

using namespace travik;

TEST(ReplaceAll, LeftToRightWithoutRescanning) {
    const struct {
        const char *word, *replacement, *text, *expected;
    } cases[] = {
        {"MYFILE", "X", "", ""},
        {"MYFILE", "X", "-a MYFILE -b", "-a X -b"},
        {"MYFILE", "X", "MYFILEMYFILE", "XX"},
        {"MYFILE", "[MYFILE]", "MYFILE MYFILE", "[MYFILE] [MYFILE]"},
        {"MYFILE", "X", "myfile", "myfile"},
        {"aa", "b", "aaa", "ba"},
        {"", "X", "abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(replaceAll(c.word, c.replacement, c.text), c.expected) << c.text;
}

TEST(BatchFile, CommandLineWithAndWithoutTemplate) {
    const char* sys = "C:\\SNOBOL\\snobol4.exe";
    const char* src = "C:\\work\\hello.sno";
    const struct {
        const char *tmpl, *expected;
    } cases[] = {
        {"", "\"C:\\SNOBOL\\snobol4.exe\" \"C:\\work\\hello.sno\" "},
        {"-b MYFILE", "\"C:\\SNOBOL\\snobol4.exe\" -b  \"C:\\work\\hello.sno\""},
        {"-bMYFILE", "\"C:\\SNOBOL\\snobol4.exe\" -b \"C:\\work\\hello.sno\""},
        {"-s", "\"C:\\SNOBOL\\snobol4.exe\" -s"},
        {"MYFILE MYFILE", "\"C:\\SNOBOL\\snobol4.exe\"  \"C:\\work\\hello.sno\"  \"C:\\work\\hello.sno\""},
        {"myfile", "\"C:\\SNOBOL\\snobol4.exe\" myfile"},
        {"MYFILEx.out", "\"C:\\SNOBOL\\snobol4.exe\"  \"C:\\work\\hello.sno\"x.out"},
    };
    for (const auto& c : cases) EXPECT_EQ(batchCommandLine(sys, src, c.tmpl), c.expected) << c.tmpl;
    // A source path that holds the word itself is inserted once.
    EXPECT_EQ(batchCommandLine("s.exe", "C:\\MYFILE\\a.sno", "MYFILE"), "\"s.exe\"  \"C:\\MYFILE\\a.sno\"");
}

TEST(BatchFile, WholeFileWithPercentDoubledInPathsOnly) {
    EXPECT_EQ(batchFileText("C:\\S\\snobol4.exe", "C:\\work\\hello.sno", ""),
              "\"C:\\S\\snobol4.exe\" \"C:\\work\\hello.sno\" \r\npause\r\n");
    EXPECT_EQ(batchFileText("C:\\100%\\snobol4.exe", "C:\\a%b%\\x.sno", "%X% MYFILE"),
              "\"C:\\100%%\\snobol4.exe\" %X%  \"C:\\a%%b%%\\x.sno\"\r\npause\r\n");
    // A source in a drive's root puts two backslashes before the batch name.
    EXPECT_EQ(inFolder(folderOf("C:\\down.sno", windowsPaths), "docomp.bat", windowsPaths), "C:\\\\docomp.bat");
}

TEST(BatchFile, CommandLineSplitsByWindowsRules) {
    using V = std::vector<std::string>;
    const struct {
        const char* line;
        V args;
    } cases[] = {
        {"\"/usr/bin/snobol4\" \"/home/a b/x.sno\" ", {"/usr/bin/snobol4", "/home/a b/x.sno"}},
        {"prog  -b  \"a\"\"b\" c\\d", {"prog", "-b", "a\"b", "c\\d"}},
        {"\"C:\\Program Files\\s.exe\" \"C:\\dir\\\\\" x", {"C:\\Program Files\\s.exe", "C:\\dir\\", "x"}},
        {"p a\\\"b \"\"", {"p", "a\"b", ""}},
        {"p \"MYFILE\"x.out", {"p", "MYFILEx.out"}},
        {"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.args) << c.line;
    EXPECT_EQ(unescapePercent("100%% a%%b%"), "100% a%b%");
}

TEST(BatchFile, PathsTheFirstLineCannotCarry) {
    const struct {
        const char* path;
        bool finalBackslashEscapes;
        const char* fault;
    } cases[] = {
        {"/home/me/a b%c.sno", true, ""},
        {"/home/me/proj\nsh -c id\n/a.sno", true, "holds a line feed (10)"},
        {"/a\tb.sno", true, "holds a tab (9)"},
        {"/a\x1f.sno", true, "holds a unit separator (31)"},
        {"/x\" \"--extra.sno", true, "holds a double quote (34)"},
        {"/x\\", true, "ends in a backslash (92)"},
        {"C:\\x\\", false, ""},
        {"/x\\y", true, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(batchPathFault(c.path, c.finalBackslashEscapes), c.fault) << c.path;
}

TEST(BatchFile, ConsoleReadsBackExactlyTheTwoArguments) {
    const std::string text = batchFileText("/opt/my snobol/sno%4", "/w/100%% \\ done\\x.sno", "");
    const auto lines = fileLines(text);
    ASSERT_EQ(lines.size(), 2u);
    const ConsoleLine run = parseConsoleLine(lines[0]);
    EXPECT_EQ(run.kind, ConsoleLine::Command);
    EXPECT_EQ(run.args, (std::vector<std::string>{"/opt/my snobol/sno%4", "/w/100%% \\ done\\x.sno"}));
    EXPECT_EQ(parseConsoleLine(lines[1]).kind, ConsoleLine::Pause);
    EXPECT_EQ(parseConsoleLine(" \t\r").kind, ConsoleLine::Empty);
}
