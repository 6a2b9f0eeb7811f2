#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/snobol_lexer.h"

using namespace travik;

namespace {

// One letter per byte: . default, * comment, - control, + continuation,
// L label, s string, n number, k keyword, b built-in, g goto, l goto label,
// E end, d data.
std::string picture(std::string_view line, SnobolLineState& state) {
    std::vector<SnobolStyle> styles(line.size(), static_cast<SnobolStyle>(0xff));
    state = lexSnobolLine(line, state, styles.data());
    std::string out;
    for (SnobolStyle s : styles) out += static_cast<int>(s) < kSnobolStyleCount ? ".*-+LsnkbglEd"[static_cast<int>(s)] : '?';
    return out;
}

}  // namespace

TEST(SnobolLexer, RealLines) {
    struct Case {
        const char* line;
        const char* styles;
    };
    // A program read line by line: each line's state comes from the one before.
    const Case program[] = {
        {"* Count the words of the input", "******************************"},
        {"-INCLUDE 'lib.inc'", "------------------"},
        {"        &TRIM = 1", "........kkkkk...n"},
        {"        WORD = BREAK(' ') SPAN(' ')", "...............bbbbb.sss..bbbb.sss."},
        {"LOOP    LINE = INPUT                   :F(DONE)", "LLLL...........bbbbb...................gggllllg"},
        {"        LINE WORD =                    :S(LOOP)F(DONE)", ".......................................gggllllgggllllg"},
        {"        N = N + 1.5E3 + 12 - 'it''s'", "................nnnnn...nn...sssssss"},
        {"        OUTPUT = \"say 'hi'\"       :(LOOP)", "........bbbbbb...ssssssssss.......ggllllg"},
        {"        X = 'open", "............sssss"},
        {"        P = ARB LEN(2) . V", "............bbb.bbb.n....."},
        {"        P = ARB", "............bbb"},
        {"+           RPOS(0)    :<CODE>", "+...........bbbb.n.....ggllllg"},
        {"        Y = F(1) :S(", "..............n..ggg"},
        {".      END)", "+......lllg"},
        {"        x = span('a') :s(loop) ;  y = len(1)", "............bbbb.sss..gggllllg........bbb.n."},
        {"DONE    output = eq(n, 0) 'none'", "LLLL....bbbbbb...bb....n..ssssss"},
        {"end     start", "EEE.........."},
        {"data after END: (not code) 'x", "ddddddddddddddddddddddddddddd"},
        {"* still data", "dddddddddddd"},
    };
    SnobolLineState state;
    for (const Case& c : program) EXPECT_EQ(picture(c.line, state), c.styles) << c.line;
    EXPECT_TRUE(state.afterEnd);
}

TEST(SnobolLexer, StateCarriesOnlyWhatTheNextLineNeeds) {
    SnobolLineState s;
    picture("        X = Y :(", s);
    EXPECT_TRUE(s.inGoto);
    EXPECT_EQ(SnobolLineState::fromInt(s.toInt()), s);
    picture("* a comment keeps the statement going", s);
    EXPECT_TRUE(s.inGoto);
    picture("NEXT  X = 1", s);  // a new statement
    EXPECT_FALSE(s.inGoto);
    picture("END", s);
    EXPECT_TRUE(s.afterEnd);
    EXPECT_EQ(SnobolLineState::fromInt(s.toInt()), s);
    SnobolLineState fresh;
    EXPECT_EQ(picture("ENDING  X = 1", fresh), "LLLLLL......n");
    EXPECT_FALSE(fresh.afterEnd);
}

TEST(SnobolLexer, StatementsCommentsAndTheGotoField) {
    struct Case {
        const char* line;
        const char* styles;
    };
    // Each line lexed from a fresh state.
    const Case cases[] = {
        // A label ends at a ';', which starts a statement without a label.
        {"A;B = 1 :(C)", "L.....n.gglg"},
        // ";*" makes the rest of the line a comment; a ';' in a literal does not.
        {"  X = 1 ;* not :(THIS)", "......n..*************"},
        {"  X = ';*' :(Y)", "......ssss.gglg"},
        // A ':' inside brackets, or not after a blank, is no goto field.
        {"  X = A<I :J> :(K)", "..............gglg"},
        {"  X = F(A :B) Y", "..............."},
        {"  X = Y:(Z)", "..........."},
        {"\tX = 1\t:S(Z)", ".....n.ggglg"},
    };
    for (const Case& c : cases) {
        SnobolLineState state;
        EXPECT_EQ(picture(c.line, state), c.styles) << c.line;
    }
    // The depth of the brackets carries onto a continuation line.
    SnobolLineState s;
    picture("  X = F(A,", s);
    EXPECT_EQ(s.depth, 1);
    EXPECT_EQ(SnobolLineState::fromInt(s.toInt()), s);
    EXPECT_EQ(picture("+  :B) :(L)", s), "+......gglg");
    EXPECT_EQ(s.depth, 0);
    picture("N  X = F(", s);
    picture("Next = 2", s);  // a new statement starts at depth 0
    EXPECT_EQ(s.depth, 0);
}

TEST(SnobolLexer, BuiltinsInAnyCase) {
    for (const char* name : {"BREAK", "span", "Arbno", "lgt", "DEFINE", "TABLE", "notany", "SUCCEED"})
        EXPECT_TRUE(isSnobolBuiltin(name)) << name;
    for (const char* name : {"", "BREAKS", "SPA", "LOOP", "BREAKXYZW1", "END"}) EXPECT_FALSE(isSnobolBuiltin(name)) << name;
}

// The END line is found where the lexer would find it, whatever breaks the
// lines, wherever it falls in the eight- and sixteen-byte steps, and in any case.
TEST(SnobolLexer, FindsTheFirstEndLine) {
    constexpr size_t none = std::string_view::npos;
    const struct {
        std::string_view text;
        size_t at;
    } cases[] = {
        {"", none},
        {"END", 0},
        {"end\r\nX", 0},
        {"  X = 1\r\nEnD\tSTART\r\n", 9},
        {"X\nEND", 2},
        {"X\rEND", 2},               // a CR alone breaks the line
        {"X\r\n\r\nEND\r\n", 5},
        {"ENDING\r\n END\r\n*END\r\n+END\r\nXEND\r\n", none},  // longer labels, not in column 1, comments
        {"        X = 'END'  :(END)\r\nLOOP\r\n", none},
        {"0123456\nEND", 8},         // a line break at the last byte of a step
        {"0123456789abcd\nEND", 15},
        {"0123456789abcdef\r\nEND\r\n1\r\nEND", 18},  // the first of two
        {"E\nE\nEN\nEND ", 7},
        {"0123456789abcde\nEND", 16},  // at the last byte of a sixteen-byte step
        {"0123456789abcdef0123456789abcd\nEND\r\n", 31},
    };
    for (const auto& c : cases) EXPECT_EQ(findSnobolEndLine(c.text), c.at) << c.text;
    // Far into a long text, past many steps.
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "        N = N + 1   :S(END)\r\n";
    EXPECT_EQ(findSnobolEndLine(text), none);
    const size_t at = text.size();
    text += "end";
    EXPECT_EQ(findSnobolEndLine(text), at);
}
