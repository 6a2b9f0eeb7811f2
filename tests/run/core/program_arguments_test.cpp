#include <gtest/gtest.h>

#include "run/core/program_arguments.h"

using namespace travik;

TEST(ProgramArguments, TheTemplatesWordsWithTheSourceInPlaceOfMYFILE) {
    const std::string source = "/home/u/my progs/MYFILE $x.sno";
    struct Case {
        const char* templ;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {source}},
        {"MYFILE", {source}},
        {"-b  MYFILE\t-o MYFILE.out", {"-b", source, "-o", source + ".out"}},
        {"-x", {"-x"}},
        {"MYFILEMYFILE myfile", {source + source, "myfile"}},
        {"\"a b\" \"\" x\"MYFILE\"y", {"a b", "", "x" + source + "y"}},
        {"-u \"one two\" MYFILE", {"-u", "one two", source}},
        {"C:\\snobol\\lib\\ =x -d10m", {"C:\\snobol\\lib\\", "=x", "-d10m"}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        const ProgramArguments got = programArguments(source, c.templ);
        EXPECT_EQ(got.refusal, "") << c.templ;
        EXPECT_EQ(got.arguments, c.arguments) << c.templ;
    }
}

TEST(ProgramArguments, WhatOnlyAShellCouldDoIsRefused) {
    struct Case {
        const char* templ;
        const char* refusal;
    };
    const Case cases[] = {
        {"MYFILE > out.txt", "holds \">\""},
        {"MYFILE < in.txt", "holds \"<\""},
        {"MYFILE | sort", "holds \"|\""},
        {"MYFILE & echo", "holds \"&\""},
        {"MYFILE ; rm x", "holds \";\""},
        {"$HOME/lib MYFILE", "holds \"$\""},
        {"%LIB% MYFILE", "holds \"%\""},
        {"\"$HOME\" MYFILE", "holds \"$\""},
        {"`date` MYFILE", "holds \"`\""},
        {"*.inc MYFILE", "holds \"*\""},
        {"'a b' MYFILE", "holds \"'\""},
        {"(MYFILE)", "holds \"(\""},
        {"a^b", "holds \"^\""},
        {"~/lib", "holds \"~\""},
        {"\"open MYFILE", "leaves a double quote open"},
        {"\"a\\\"b\"", "holds an escaped double quote (\\\")"},
    };
    for (const Case& c : cases) {
        const ProgramArguments got = programArguments("p.sno", c.templ);
        EXPECT_EQ(got.refusal, c.refusal) << c.templ;
        EXPECT_TRUE(got.arguments.empty()) << c.templ;
    }
}
