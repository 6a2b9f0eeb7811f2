#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/completion.h"

using namespace travik;

namespace {

// A small program with what the scan picks out and what it must leave alone.
constexpr std::string_view kProgram =
    "* A comment that names WORDS\r\n"
    "-INCLUDE 'lib.inc'\r\n"
    "        DEFINE('FACT(N)T')\r\n"
    "        DATA(\"NODE(LEFT, RIGHT)\")\r\n"
    "        &TRIM = 1\r\n"
    "LOOP    LINE = INPUT                 :F(DONE)\r\n"
    "        COUNT = COUNT + SIZE(LINE) 'LITERAL'\r\n"
    "+             Extra                  :(LOOP)\r\n"
    "FACT    FACT = LE(N,1) 1             :S(RETURN)\r\n"
    "        FACT = N * FACT(N - 1)       :($RETURNTO)\r\n"
    "DONE    OUTPUT = count\r\n"
    "END\r\n"
    "AFTER END data words\r\n";

std::vector<std::string> texts(const std::vector<Candidate>& candidates) {
    std::vector<std::string> out;
    for (const Candidate& c : candidates) out.push_back(c.text);
    return out;
}

std::string highlighted(const ArgumentHint& hint) {
    return hint.text.substr(hint.highlightStart, hint.highlightEnd - hint.highlightStart);
}

}  // namespace

TEST(ProgramNamesScan, NamesLabelsAndPrototypesOfTheCodeOnly) {
    const ProgramNames p = scanProgramNames(kProgram);
    EXPECT_EQ(p.names, (std::vector<std::string>{"COUNT", "count", "Extra", "FACT", "LEFT", "LINE", "N", "NODE", "RIGHT", "T"}));
    EXPECT_EQ(p.labels, (std::vector<std::string>{"DONE", "FACT", "LOOP"}));
    ASSERT_EQ(p.functions.size(), 2u);
    EXPECT_EQ(p.functions[0].name, "FACT");
    EXPECT_EQ(p.functions[0].arguments, (std::vector<std::string>{"N"}));
    EXPECT_FALSE(p.functions[0].dataType);
    EXPECT_EQ(p.functions[1].name, "NODE");
    EXPECT_EQ(p.functions[1].arguments, (std::vector<std::string>{"LEFT", "RIGHT"}));
    EXPECT_TRUE(p.functions[1].dataType);
    EXPECT_EQ(p.endLine, 11);

    // The word being typed is not one of the program's names yet, wherever the caret is in it.
    const size_t extra = kProgram.find("Extra");
    for (size_t at : {extra, extra + 2, extra + 5}) {
        const ProgramNames typing = scanProgramNames(kProgram, at);
        EXPECT_EQ(std::count(typing.names.begin(), typing.names.end(), "Extra"), 0) << at;
        EXPECT_EQ(typing.names.size(), p.names.size() - 1);
    }
}

TEST(ProgramNamesScan, OddTextsAndLineBreaks) {
    EXPECT_TRUE(scanProgramNames("").names.empty());
    EXPECT_EQ(scanProgramNames("").endLine, -1);
    // Any line break; a label alone on its line; a DEFINE whose prototype is not a string literal.
    const ProgramNames p = scanProgramNames("A\n B = C\rD\r\n        DEFINE(PROTO)\n        DEFINE('bad')\n        DEFINE('G(X')");
    EXPECT_EQ(p.labels, (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(p.names, (std::vector<std::string>{"B", "C", "PROTO"}));
    EXPECT_TRUE(p.functions.empty());
}

TEST(CompletionContext, WhatTheCaretAsksFor) {
    const struct {
        const char* statement;  // up to the caret
        CompletionKind kind;
        const char* word;  // the word typed so far
    } cases[] = {
        {"        X = REP", CompletionKind::Name, "REP"},
        {"        X = rep", CompletionKind::Name, "rep"},
        {"        X = .NA", CompletionKind::Name, "NA"},
        {"        X = A.B", CompletionKind::Name, "A.B"},
        {"        X = ", CompletionKind::Name, ""},
        {"        X = Y ; Z = SP", CompletionKind::Name, "SP"},
        {"LOOP    X = SP", CompletionKind::Name, "SP"},
        {"        X = 'a' RE", CompletionKind::Name, "RE"},
        {"        X = \"it's\" RE", CompletionKind::Name, "RE"},
        {"        X = 'it''s' RE", CompletionKind::Name, "RE"},
        {"        X = &AN", CompletionKind::Keyword, "AN"},
        {"        X = &", CompletionKind::Keyword, ""},
        {"        X = Y :S(LO", CompletionKind::Label, "LO"},
        {"        X = Y :F(", CompletionKind::Label, ""},
        {"        X = Y :<CO", CompletionKind::Label, "CO"},
        {"        X = Y :S(A)F(DO", CompletionKind::Label, "DO"},
        {"        X = Y :($NA", CompletionKind::Name, "NA"},
        {"        X = Y\r\n+       REP", CompletionKind::Name, "REP"},
        {"        X = Y :S(A)\r\n+       F(LO", CompletionKind::Label, "LO"},
        {"        X = Y :S(A)\n.       F(LO", CompletionKind::Label, "LO"},
        {"END     ST", CompletionKind::Label, "ST"},
        {"end     ", CompletionKind::Label, ""},
        // Nothing to offer.
        {"", CompletionKind::None, ""},
        {"LOO", CompletionKind::None, "LOO"},
        {"LOOP", CompletionKind::None, "LOOP"},
        {"END", CompletionKind::None, "END"},
        {"* comment REP", CompletionKind::None, "REP"},
        {"-INCLUDE 'REP", CompletionKind::None, "REP"},
        {"        X = 'REP", CompletionKind::None, "REP"},
        {"        X = 'it''s REP", CompletionKind::None, "REP"},
        {"        X = \"", CompletionKind::None, ""},
        {"        X = 12", CompletionKind::None, ""},
        {"        X = 1.5E", CompletionKind::None, ""},
        {"        X = Y :", CompletionKind::None, ""},
        {"        X = Y :S(A) ", CompletionKind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::string_view statement = c.statement;
        const CompletionContext context = completionContext(statement);
        EXPECT_EQ(context.kind, c.kind);
        ASSERT_LE(context.wordStart, statement.size());
        EXPECT_EQ(statement.substr(context.wordStart), c.word);
    }
}

TEST(CompletionCandidates, WhatFitsInTheTypedCase) {
    ProgramNames program;
    program.names = {"COUNT", "count2", "Counter", "Size", "WORDS"};
    program.labels = {"DONE", "LOOP", "LOOP2"};
    program.functions = {{"FACT", {"N"}, false}, {"NODE", {"LEFT", "RIGHT"}, true}};
    const struct {
        CompletionKind kind;
        const char* prefix;
        std::vector<std::string> offered;
    } cases[] = {
        {CompletionKind::Name, "REP", {"REPLACE"}},
        {CompletionKind::Name, "rep", {"replace"}},
        {CompletionKind::Name, "Rep", {"Replace"}},
        {CompletionKind::Name, "rEP", {"REPLACE"}},
        {CompletionKind::Name, "cou", {"count", "count2", "counter"}},  // as typed
        {CompletionKind::Name, "Cou", {"Count", "Count2", "Counter"}},
        {CompletionKind::Name, "COU", {"COUNT", "COUNT2", "COUNTER"}},
        {CompletionKind::Name, "Wor", {"Words"}},
        {CompletionKind::Name, "si", {"sin", "size"}},       // the program's "Size" is the built-in
        {CompletionKind::Name, "SIZE", {}},                  // what is typed already is not offered
        {CompletionKind::Name, "FEN", {"FENCE"}},            // a pattern and a function: offered once
        {CompletionKind::Name, "fa", {"fact", "fail"}},
        {CompletionKind::Name, "FA", {"FACT", "FAIL"}},
        {CompletionKind::Name, "NO", {"NODE", "NOTANY"}},
        {CompletionKind::Name, "RET", {}},                   // labels are no names
        {CompletionKind::Name, "file_i", {"file_isdir"}},
        {CompletionKind::Keyword, "an", {"anchor"}},
        {CompletionKind::Keyword, "STC", {"STCOUNT"}},
        {CompletionKind::Keyword, "REP", {}},
        {CompletionKind::Label, "LO", {"LOOP", "LOOP2"}},
        {CompletionKind::Label, "lo", {"loop", "loop2"}},
        {CompletionKind::Label, "re", {"return"}},
        {CompletionKind::Label, "", {"ABORT", "CONTINUE", "DONE", "END", "FRETURN", "LOOP", "LOOP2", "NRETURN", "RETURN", "SCONTINUE"}},
        {CompletionKind::None, "REP", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(texts(completionCandidates(c.kind, c.prefix, program)), c.offered);
    }
    const auto details = completionCandidates(CompletionKind::Name, "FRE", program);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].detail, "function (CSNOBOL4 only)");
    EXPECT_EQ(completionCandidates(CompletionKind::Keyword, "PROF", program)[0].detail, "keyword (Macro SPITBOL only)");
    EXPECT_EQ(completionCandidates(CompletionKind::Label, "LOOP", program)[0].detail, "label");
    EXPECT_EQ(completionCandidates(CompletionKind::Name, "NOD", program)[0].detail, "data type");
}

TEST(CompletionCandidates, NamesFilledElsewhereAreSortedAsTheScanSortsThem) {
    ProgramNames program;
    program.names = {"qb", "QA", "qa", "QB", "QA", "qab"};
    program.labels = {"Z", "y"};
    sortForCompletion(program);
    EXPECT_EQ(program.names, (std::vector<std::string>{"QA", "qa", "qab", "QB", "qb"}));
    EXPECT_EQ(program.labels, (std::vector<std::string>{"y", "Z"}));
    EXPECT_EQ(texts(completionCandidates(CompletionKind::Name, "QA", program)), (std::vector<std::string>{"QAB"}));
}

TEST(CompletionCandidates, ManyNamesAreCutToTheFirst) {
    ProgramNames program;
    for (int i = 0; i < 2000; ++i) program.names.push_back(std::string("V").append(std::to_string(10000 + i)));
    const auto offered = completionCandidates(CompletionKind::Name, "V1", program, 10);
    ASSERT_EQ(offered.size(), 10u);
    EXPECT_EQ(offered.front().text, "V10000");
    EXPECT_EQ(offered.back().text, "V10009");
}

TEST(CallAtCaret, TheCallAndArgumentTheCaretIsIn) {
    const struct {
        const char* statement;
        const char* name;  // nullptr: in no call
        int argument;
    } cases[] = {
        {"        X = REPLACE(", "REPLACE", 0},
        {"        X = REPLACE(A, B", "REPLACE", 1},
        {"        X = REPLACE(A, 'x,y', ", "REPLACE", 2},
        {"        X = REPLACE(A, \"it's, \", ", "REPLACE", 2},
        {"        X = REPLACE(A, F(B, C), ", "REPLACE", 2},
        {"        X = REPLACE(A, F(B, ", "F", 1},
        {"        X = REPLACE(A, T<1, 2>, ", "REPLACE", 2},
        {"        X = REPLACE(A, T[1, 2], ", "REPLACE", 2},
        {"        X = REPLACE(A, (B C), ", "REPLACE", 2},
        {"        X = REPLACE(A, (B, ", "REPLACE", 1},
        {"        X = F(A,\r\n+       B, ", "F", 2},
        {"        X = F(A); Y = G(", "G", 0},
        {"        X = A.B(", "A.B", 0},
        {"        X = .F(", "F", 0},
        {"LOOP    F(", "F", 0},
        {"        X = REPLACE (A, ", nullptr, 0},  // a blank: not a call
        {"        X = REPLACE(A) ", nullptr, 0},
        {"        X = F(A) :S(L", nullptr, 0},
        {"        X = F(A :S(L", "S", 0},  // a colon inside brackets starts no goto field
        {"        X = 'F(' ", nullptr, 0},
        {"* F(", nullptr, 0},
        {"        X = &ANCHOR(", nullptr, 0},
        {"        X = 12(", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto call = callAtCaret(c.statement);
        if (!c.name) {
            EXPECT_FALSE(call.has_value());
            continue;
        }
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->name, c.name);
        EXPECT_EQ(call->argument, c.argument);
        EXPECT_EQ(std::string_view(c.statement).substr(call->openParen - call->name.size(), call->name.size() + 1),
                  call->name + "(");
    }
    // Every call, the innermost first: an unknown function's hint gives way to the call around it.
    const auto calls = callsAtCaret("        X = REPLACE(A, F(B, (C, ");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "F");
    EXPECT_EQ(calls[0].argument, 1);
    EXPECT_EQ(calls[1].name, "REPLACE");
    EXPECT_EQ(calls[1].argument, 1);
}

TEST(ArgumentHint, ArgumentsWithTheCurrentOneMarked) {
    ProgramNames program;
    program.functions = {{"F", {"A", "B"}, false}, {"Size", {"X"}, false}, {"NODE", {"L", "R"}, true}};
    const struct {
        const char* name;
        int argument;
        const char* firstLine;
        const char* marked;
    } cases[] = {
        {"REPLACE", 0, "REPLACE(S1, S2, S3)", "S1"},
        {"replace", 2, "REPLACE(S1, S2, S3)", "S3"},
        {"REPLACE", 3, "REPLACE(S1, S2, S3)", ""},  // one more than it takes
        {"BREAK", 0, "BREAK(S)", "S"},
        {"APPLY", 0, "APPLY(F, ARG1, ...)", "F"},
        {"APPLY", 2, "APPLY(F, ARG1, ...)", "..."},
        {"APPLY", 7, "APPLY(F, ARG1, ...)", "..."},
        {"TIME", 0, "TIME()", ""},
        {"F", 1, "F(A, B)", "B"},
        {"SIZE", 0, "Size(X)", "X"},  // the program's own definition wins
        {"NODE", 0, "NODE(L, R)", "L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hint = argumentHint(c.name, c.argument, program);
        ASSERT_TRUE(hint.has_value());
        EXPECT_EQ(hint->text.substr(0, hint->text.find('\n')), c.firstLine);
        EXPECT_EQ(highlighted(*hint), c.marked);
        EXPECT_LE(hint->highlightEnd, hint->text.find('\n'));
    }
    EXPECT_EQ(argumentHint("FREEZE", 0, program)->text,
              "FREEZE(T)\nstops table T from making entries on lookup (CSNOBOL4 only)");
    EXPECT_EQ(argumentHint("F", 0, program)->text, "F(A, B)\na function this program defines");
    EXPECT_FALSE(argumentHint("UNKNOWN", 0, program).has_value());
    EXPECT_FALSE(argumentHint("ARB", 0, program).has_value());  // a pattern, not a function
}
