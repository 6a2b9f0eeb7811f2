#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "language/completion.h"
#include "language/program_model.h"
#include "lines_text.h"

using namespace travik;
using travik::testing::LinesText;

namespace {

const char* kindName(FactKind k) {
    switch (k) {
    case FactKind::Label: return "label";
    case FactKind::End: return "end";
    case FactKind::Goto: return "goto";
    case FactKind::EndTarget: return "start";
    case FactKind::Function: return "function";
    case FactKind::Entry: return "entry";
    case FactKind::Include: return "include";
    case FactKind::Name: return "name";
    }
    return "?";
}

// "kind line:column NAME" for each fact, lines and columns from 1.
std::vector<std::string> facts(const ProgramModel& m) {
    std::vector<std::string> out;
    m.forEachFact([&](const Fact& f) {
        out.push_back(std::string(kindName(f.kind)) + " " + std::to_string(f.line + 1) + ":" +
                      std::to_string(f.column + 1) + " " + std::string(f.name));
    });
    return out;
}

// Names, labels and prototypes of a ProgramNames, one string each, to compare.
std::vector<std::string> listed(const ProgramNames& p) {
    std::vector<std::string> out;
    for (const std::string& n : p.names) out.push_back("name " + n);
    for (const std::string& l : p.labels) out.push_back("label " + l);
    for (const FunctionPrototype& f : p.functions) {
        std::string row = (f.dataType ? "data " : "function ") + f.name + "(";
        for (const std::string& a : f.arguments) row += a + ",";
        out.push_back(row + ")");
    }
    return out;
}

// What the model's names say, read where they are missing (in small steps).
std::vector<std::string> modelNames(ProgramModel& m, ProgramModel::Text& text) {
    int steps = 0;
    while (!m.readNames(text, 300)) ++steps;
    EXPECT_LT(static_cast<size_t>(steps), m.blockCount() + 1);
    return listed(mergeProgramNames(m.names()));
}

const char* const kProgram =
    "* Words of the input, counted\n"
    "-INCLUDE 'lib/words.inc'\n"
    "        DEFINE('COUNT(W)N')\n"
    "        DEFINE('SHOW(T)K,V', 'SHOW.BODY') ;* the body has a label of its own\n"
    "        define(\"Twice(x)\")\n"
    "        DEFINE(PROTO)\n"
    "        DEFINE('bad name(X)')\n"
    "LOOP    LINE = INPUT                  :F(DONE)\n"
    "        LINE BREAK(' ') . W =         :S(COUNT_IT)F(LOOP)\n"
    "COUNT_IT T<W> = T<W> + 1 ; N = N + 1  :(LOOP)\n"
    "        X = A<I :J>                   :( NEXT )\n"
    "NEXT    Y = 'it''s :(NOT)'            :($LABEL)\n"
    "        Z = 1                         :<CODE>\n"
    "        Z = 2                         :(F(X))\n"
    "        Z = 3                         :S(\n"
    "+               MORE)\n"
    "+               F(LESS)\n"
    "-COPY \"more.inc \"\n"
    "DONE    OUTPUT = COUNT(W)             :(END)\n"
    "SHOW.BODY OUTPUT = T                  :(RETURN)\n"
    "end     LOOP\n"
    "LATE    data after END :(NOWHERE)\n";

}  // namespace

TEST(ProgramModel, FactsOfAProgram) {
    const ProgramModel m = ProgramModel::of(kProgram);
    const std::vector<std::string> expected = {
        "include 2:11 lib/words.inc",
        "function 3:17 COUNT",
        "entry 3:17 COUNT",
        "function 4:17 SHOW",
        "entry 4:31 SHOW.BODY",
        "function 5:17 Twice",
        "entry 5:17 Twice",
        "label 8:1 LOOP",
        "goto 8:42 DONE",
        "goto 9:42 COUNT_IT",
        "goto 9:53 LOOP",
        "label 10:1 COUNT_IT",
        "goto 10:41 LOOP",
        "goto 11:42 NEXT",
        "label 12:1 NEXT",
        "goto 16:17 MORE",
        "goto 17:19 LESS",
        "include 18:8 more.inc",
        "label 19:1 DONE",
        "goto 19:41 END",
        "label 20:1 SHOW.BODY",
        "goto 20:41 RETURN",
        "end 21:1 end",
        "start 21:9 LOOP",
    };
    EXPECT_EQ(facts(m), expected);
    EXPECT_EQ(m.endLine(), 20u);
    EXPECT_EQ(m.lineCount(), 23u);  // the empty line after the last break counts, as in the editor
}

TEST(ProgramModel, EditsReadOnlyWhatChangedAndAgreeWithAFreshReading) {
    // A long program (several blocks), edited line by line as a user would,
    // and in bulk; after each edit the model agrees with one read afresh.
    LinesText text;
    for (int i = 0; i < 3000; ++i) {
        switch (i % 6) {
        // Appended piece by piece: GCC 12 warns falsely of "literal" + std::string (-Wrestrict).
        case 0: {
            std::string row = "L";
            row += std::to_string(i);
            row += "  X = X + 1   :S(L";
            row += std::to_string(i + 6);
            row += ")";
            text.rows.push_back(row);
            break;
        }
        case 1: text.rows.push_back(std::string("* comment ").append(std::to_string(i))); break;
        case 2: text.rows.push_back("        Y = F(X,"); break;
        case 3: text.rows.push_back("+           Z)    :F(DONE)"); break;
        case 4: text.rows.push_back(""); break;
        default: text.rows.push_back("        DEFINE('F" + std::to_string(i) + "(A)')"); break;
        }
    }
    text.rows.push_back("DONE  END");
    text.rows.push_back("END");
    text.rows.push_back("AFTER :(X)");
    ProgramModel m;
    m.reset(text.lineCount());
    // Read a few hundred lines at a time, as a reading spread over turns of the event loop does.
    int turns = 1;
    while (!m.update(text, 300)) ++turns;
    EXPECT_GT(turns, 5);
    ASSERT_EQ(facts(m), facts(ProgramModel::of(text.whole())));
    EXPECT_GT(m.blockCount(), 5u);
    // The names for completion, read block by block, are those of the whole text.
    ASSERT_EQ(modelNames(m, text), listed(scanProgramNames(text.whole())));

    struct Edit {
        size_t first, count;
        std::vector<std::string> with;
    };
    const Edit edits[] = {
        {2999, 1, {"L2999  X = 1 :(DONE)"}},               // typing at the end
        {256, 1, {"+ :(AT256)"}},                          // a block's first line continues the one before
        {10, 0 + 1, {"        X = 1", "END", "        Y = 2"}},  // END early: all that follows is data
        {11, 1, {"        NOT END"}},                     // and taken away again
        {500, 1200, {"HUGE :(L6)"}},                       // a deletion across blocks
        {3, 1, std::vector<std::string>(700, "+  :(MANY)")},  // many continuation lines in one block
        {0, 1, {"-INCLUDE 'first.inc'"}},
        {text.rows.size() - 1000 - 3, 3, {"", "", ""}},
    };
    std::mt19937 random(23);
    for (const Edit& e : edits) {
        text.replace(m, e.first, e.count, e.with);
        EXPECT_FALSE(m.upToDate());
        if (e.count > 100) {
            while (!m.update(text, 100)) {
            }
        }
        m.update(text);
        ASSERT_EQ(facts(m), facts(ProgramModel::of(text.whole()))) << "after an edit at line " << e.first;
        EXPECT_EQ(m.endLine(), ProgramModel::of(text.whole()).endLine());
        ASSERT_EQ(modelNames(m, text), listed(scanProgramNames(text.whole()))) << "after an edit at line " << e.first;
    }
    // Typing: one character at a time, anywhere.
    for (int i = 0; i < 300; ++i) {
        const size_t line = random() % text.rows.size();
        std::string changed = text.rows[line];
        const char typed = " +(:;'LEND*-"[random() % 12];
        changed.insert(changed.begin() + static_cast<ptrdiff_t>(random() % (changed.size() + 1)), typed);
        if (random() % 5 == 0) text.replace(m, line, 1, {changed.substr(0, changed.size() / 2), changed.substr(changed.size() / 2)});
        else text.replace(m, line, 1, {changed});
        if (i % 7 == 0) {
            m.update(text);
            ASSERT_EQ(facts(m), facts(ProgramModel::of(text.whole()))) << "after typing at line " << line;
            if (i % 21 == 0) {
                ASSERT_EQ(modelNames(m, text), listed(scanProgramNames(text.whole()))) << "after typing at line " << line;
            }
        }
    }
    // A text that is not the one the model was told of is read again whole.
    text.rows.push_back("EXTRA :(X)");
    m.update(text);
    EXPECT_EQ(facts(m), facts(ProgramModel::of(text.whole())));
}

TEST(ProgramModel, TheWordBeingTypedIsNoNameOfTheProgram) {
    LinesText text;
    text.rows = {"        COUNTER = 1", "        TOTAL = TOT", "        N = COUNT", "END", "DATA LINE"};
    ProgramModel m;
    m.reset(text.lineCount());
    m.update(text);
    EXPECT_TRUE(m.readNames(text));
    const auto without = [&](size_t line, size_t column) {
        return mergeProgramNames(m.namesWithout(text, line, column)).names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(without(2, 17), Names({"COUNTER", "N", "TOT", "TOTAL"}));  // COUNT, being typed
    EXPECT_EQ(without(1, 19), Names({"COUNT", "COUNTER", "N", "TOTAL"}));
    EXPECT_EQ(without(1, 8), Names({"COUNT", "COUNTER", "N", "TOT"}));  // the caret before a name touches it too
    EXPECT_EQ(mergeProgramNames(m.names()).names, Names({"COUNT", "COUNTER", "N", "TOT", "TOTAL"}));
}

TEST(ProgramModel, ReferenceAtAPlace) {
    LinesText text;
    for (std::string_view rest = kProgram; !rest.empty();) {
        const size_t brk = rest.find('\n');
        text.rows.emplace_back(rest.substr(0, brk));
        rest.remove_prefix(brk + 1);
    }
    ProgramModel m;
    m.reset(text.lineCount());
    m.update(text);
    struct Case {
        size_t line, column;  // from 1
        const char* kind;
        const char* name;
        const char* entry;
    };
    const Case cases[] = {
        {8, 43, "goto", "DONE", ""},         // inside
        {8, 46, "goto", "DONE", ""},         // just after the name
        {9, 54, "goto", "LOOP", ""},
        {16, 20, "goto", "MORE", ""},        // on a continuation line
        {17, 21, "goto", "LESS", ""},
        {8, 1, "label", "LOOP", ""},
        {3, 18, "function", "COUNT", "COUNT"},
        {4, 18, "function", "SHOW", "SHOW.BODY"},
        {4, 33, "entry", "SHOW.BODY", ""},
        {19, 20, "name", "COUNT", ""},       // a call of the function
        {19, 24, "name", "W", ""},
        {2, 12, "include", "lib/words.inc", ""},
        {18, 9, "include", "more.inc", ""},
        {21, 10, "start", "LOOP", ""},
        {12, 43, "name", "LABEL", ""},       // a computed goto is not a label
        {12, 20, "", "", ""},                // inside a literal
        {1, 5, "", "", ""},                  // a comment
        {4, 50, "", "", ""},                 // after ";*"
        {22, 2, "", "", ""},                 // data after END
        {8, 30, "", "", ""},                 // blanks
    };
    for (const Case& c : cases) {
        const ProgramModel::Reference r = m.referenceAt(text, c.line - 1, c.column - 1);
        const std::string where = std::to_string(c.line) + ":" + std::to_string(c.column);
        EXPECT_EQ(r.name, c.name) << where;
        if (r.name.empty()) continue;
        EXPECT_EQ(kindName(r.kind), std::string(c.kind)) << where;
        EXPECT_EQ(r.entry, c.entry) << where;
        EXPECT_EQ(r.line, c.line - 1) << where;
    }
    // The lexer's state where a line starts: inside a goto field continued from above, or after END.
    EXPECT_TRUE(m.stateAt(text, 15).inGoto);
    EXPECT_FALSE(m.stateAt(text, 14).inGoto);
    EXPECT_TRUE(m.stateAt(text, 21).afterEnd);
    EXPECT_FALSE(m.stateAt(text, 20).afterEnd);
}

TEST(ProgramModel, NamesFoldAndTheSystemsLabelsAreKnown) {
    EXPECT_TRUE(sameName("Loop.2_x", "LOOP.2_X"));
    EXPECT_FALSE(sameName("LOOP", "LOOP2"));
    EXPECT_FALSE(sameName("\xc3\xa4", "\xc3\x84"));  // only ASCII letters fold
    EXPECT_EQ(foldedName("Abc.d"), "ABC.D");
    for (const char* name : {"END", "return", "FRETURN", "nreturn", "CONTINUE", "SCONTINUE", "Abort"})
        EXPECT_TRUE(isSystemLabel(name)) << name;
    for (const char* name : {"", "RETURNS", "FAIL", "START"}) EXPECT_FALSE(isSystemLabel(name)) << name;
}
