// The table of built-ins, checked in itself and against the real systems: a
// program calls every function with the listed arguments, asks for every
// keyword and pattern, and reports what each system knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "language/builtins.h"
#include "real_systems.h"

using namespace travik;
using namespace travik::testing;

namespace {

bool isFunction(const Builtin& b) { return b.kind == BuiltinKind::Function || b.kind == BuiltinKind::PatternFunction; }

// A label or name with a number: T1, K2, ...
std::string numbered(const char* prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

size_t argumentCount(const Builtin& b) {
    if (b.arguments.empty()) return 0;
    return static_cast<size_t>(std::count(b.arguments.begin(), b.arguments.end(), ',')) + 1;
}

}  // namespace

TEST(Builtins, TableIsSortedUpperCaseAndComplete) {
    for (const auto& table : {snobolBuiltins(), snobolKeywords()}) {
        for (size_t i = 0; i < table.size(); ++i) {
            const Builtin& b = table[i];
            SCOPED_TRACE(std::string(b.name));
            EXPECT_TRUE(std::all_of(b.name.begin(), b.name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }));
            EXPECT_TRUE(b.systems == kCsnobol4 || b.systems == kSpitbol || b.systems == kBothSystems);
            if (i > 0) {
                EXPECT_LE(table[i - 1].name, b.name);
            }
            if (isFunction(b)) {
                EXPECT_FALSE(b.summary.empty());
                // "A, B, C": one blank after each comma, none elsewhere.
                const std::string args(b.arguments);
                EXPECT_EQ(args.find(",,"), std::string::npos);
                for (size_t c = args.find(','); c != std::string::npos; c = args.find(',', c + 1)) {
                    EXPECT_EQ(args.substr(c, 2), ", ");
                }
                EXPECT_EQ(args.find("...") == std::string::npos || args.ends_with(", ..."), true);
            } else {
                EXPECT_TRUE(b.arguments.empty());
            }
        }
    }
    for (const Builtin& k : snobolKeywords()) EXPECT_EQ(k.kind, BuiltinKind::Keyword);
}

TEST(Builtins, FindsFunctionsInAnyCase) {
    const struct {
        const char* name;
        const char* arguments;  // nullptr: not a built-in function
    } cases[] = {
        {"REPLACE", "S1, S2, S3"}, {"replace", "S1, S2, S3"}, {"Break", "S"}, {"FENCE", "P"}, {"TIME", ""},
        {"ARB", nullptr},          {"RETURN", nullptr},      {"REPLAC", nullptr}, {"REPLACEX", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Builtin* b = findBuiltinFunction(c.name);
        if (!c.arguments) {
            EXPECT_EQ(b, nullptr);
            continue;
        }
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->arguments, c.arguments);
    }
    EXPECT_EQ(systemsNote(kSpitbol), "Macro SPITBOL only");
    EXPECT_EQ(systemsNote(kCsnobol4), "CSNOBOL4 only");
    EXPECT_EQ(systemsNote(kBothSystems), "");
}

namespace {

class BuiltinsOnRealSystem : public RealSystemTest {
protected:
    uint8_t self() const { return std::string(GetParam().program) == "sbl" ? kSpitbol : kCsnobol4; }

    // Runs a program and returns what it printed, a line a report.
    std::map<std::string, std::string> run(const std::string& program, const std::string& name) {
        namespace fs = std::filesystem;
        // A folder of this run's own: other test programs may run the same test meanwhile.
        const fs::path dir = fs::temp_directory_path() /
                             ("travik-builtins-" + name + "-" + GetParam().program + "-" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
        const fs::path source = dir / (name + ".sno"), output = dir / (name + ".txt");
        std::ofstream(source, std::ios::binary) << program;
        std::string command = "\"";
        command.append(systemPath().string()).append("\" -b \"").append(source.string());
        command.append("\" > \"").append(output.string()).append("\" 2>&1");
        std::system(command.c_str());
        std::ifstream in(output);
        std::map<std::string, std::string> reports;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string key, value;
            if (words >> key >> value) reports[key] = value;
        }
        fs::remove_all(dir);
        return reports;
    }

    // A program that calls each function with count(function) arguments, each
    // an array (no function does anything with one but complain), and
    // reports the error each call ends in: 0 for none.
    template <typename Count>
    std::string callingProgram(Count count) const {
        std::string p = "        &ERRLIMIT = 1000000\n";
        if (self() == kCsnobol4) p += "        &FATALLIMIT = 1000000\n";  // a wrong argument count is such an error
        int n = 0;
        std::vector<const Builtin*> functions;
        for (const Builtin& b : snobolBuiltins())
            if (isFunction(b) && b.name != "CLEAR") functions.push_back(&b);
        functions.push_back(findBuiltinFunction("CLEAR"));  // last: it clears the program's variables
        for (const Builtin* b : functions) {
            std::string args;
            for (size_t i = 0; i < count(*b); ++i) args += i ? ",A" : "A";
            const std::string here = numbered("T", ++n), next = numbered("T", n + 1);
            p += here + "      A = ARRAY(1)\n        SETEXIT('ERR')\n        NAME = '" + std::string(b->name) + "'\n";
            p += "        NEXT = '" + next + "'\n        X = " + std::string(b->name) + "(" + args + ")\n";
            p += "        OUTPUT = '" + std::string(b->name) + " 0'      :(" + next + ")\n";
        }
        p += numbered("T", n + 1) + "      OUTPUT = 'DONE 0'       :(END)\n";
        p += "ERR     OUTPUT = NAME ' ' &ERRTYPE    :($NEXT)\nEND\n";
        return p;
    }

    std::string undefinedFunction() const { return self() == kSpitbol ? "22" : "5"; }
};

TEST_P(BuiltinsOnRealSystem, HasExactlyTheFunctionsMarkedForIt) {
    const auto reports = run(callingProgram(argumentCount), "functions");
    ASSERT_EQ(reports.count("DONE"), 1u) << "the program did not run to its end";
    for (const Builtin& b : snobolBuiltins()) {
        if (!isFunction(b)) continue;
        SCOPED_TRACE(std::string(b.name));
        ASSERT_EQ(reports.count(std::string(b.name)), 1u);
        const std::string error = reports.at(std::string(b.name));
        if (b.systems & self()) {
            EXPECT_NE(error, undefinedFunction()) << "the table gives " << GetParam().name << " this function";
            // CSNOBOL4 refuses more arguments than a function takes (error 25);
            // its TABLE takes two, the third is SPITBOL's.
            if (self() == kCsnobol4 && b.name != "TABLE") {
                EXPECT_NE(error, "25") << "too many arguments listed";
            }
        } else {
            EXPECT_EQ(error, undefinedFunction()) << "the table says " << GetParam().name << " lacks this function";
        }
    }
}

// SPITBOL ignores arguments beyond those a function takes, so only
// CSNOBOL4 shows whether the table lists too few.
using CsnobolArguments = BuiltinsOnRealSystem;

TEST_P(CsnobolArguments, RefusesAnArgumentMoreThanListed) {
    const auto reports = run(callingProgram([](const Builtin& b) { return argumentCount(b) + (b.name == "TABLE" ? 0 : 1); }), "arguments");
    ASSERT_EQ(reports.count("DONE"), 1u) << "the program did not run to its end";
    // CSNOBOL4's loadable functions take any number of arguments; its TIME,
    // TIME() in the manuals, takes one.
    const std::set<std::string> anyNumber = {"TIME", "APPLY", "ATAN", "CHOP", "COS", "DELETE", "EJECT", "EXIT", "EXP",
                                             "EXTERNAL_DATATYPE", "EXTERNAL_MODULE_NAME", "EXTERNAL_MODULE_PATH", "FILE",
                                             "FILE_ABSPATH", "FILE_ISDIR", "HOST", "IO_FINDUNIT", "ITEM", "LN", "ORD",
                                             "RENAME", "SERV_LISTEN", "SIN", "SQRT", "SSET", "TAN"};
    for (const Builtin& b : snobolBuiltins()) {
        if (!isFunction(b) || !(b.systems & kCsnobol4) || anyNumber.count(std::string(b.name))) continue;
        SCOPED_TRACE(std::string(b.name));
        EXPECT_EQ(reports.at(std::string(b.name)), "25") << "the table lists fewer arguments than CSNOBOL4 takes";
    }
}

TEST_P(BuiltinsOnRealSystem, HasExactlyTheKeywordsAndPatternsMarkedForIt) {
    std::string p = "        &ERRLIMIT = 1000000\n";
    int n = 0;
    for (const Builtin& k : snobolKeywords()) {
        const std::string here = std::to_string(++n), name(k.name);
        p += numbered("K", n) + "      X = EVAL('&" + name + "')      :F(N" + here + ")\n";
        p += "        OUTPUT = '&" + name + " yes'    :(" + numbered("K", n + 1) + ")\n";
        p += numbered("N", n) + "      OUTPUT = '&" + name + " no'\n";
    }
    p += numbered("K", n + 1) + "      X = 0\n";
    for (const Builtin& b : snobolBuiltins())
        if (b.kind == BuiltinKind::Pattern)
            p += "        OUTPUT = '" + std::string(b.name) + " ' DATATYPE(" + std::string(b.name) + ")\n";
    p += "        OUTPUT = 'DONE yes'\nEND\n";
    const auto reports = run(p, "keywords");
    ASSERT_EQ(reports.count("DONE"), 1u) << "the program did not run to its end";
    for (const Builtin& k : snobolKeywords()) {
        SCOPED_TRACE(std::string(k.name));
        EXPECT_EQ(reports.at(std::string("&").append(k.name)), (k.systems & self()) ? "yes" : "no");
    }
    for (const Builtin& b : snobolBuiltins()) {
        if (b.kind != BuiltinKind::Pattern) continue;
        std::string type = reports.at(std::string(b.name));
        std::transform(type.begin(), type.end(), type.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(type, "PATTERN") << b.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, BuiltinsOnRealSystem, ::testing::ValuesIn(realSystems()), realSystemName);
INSTANTIATE_TEST_SUITE_P(Systems, CsnobolArguments, ::testing::Values(realSystems().front()), realSystemName);

}  // namespace
