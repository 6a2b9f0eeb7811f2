#include "tools/core/pretty_printer.h"

#include <gtest/gtest.h>

#include "document/core/text.h"

using namespace travik;

namespace {

// The laid-out lines; as many as went in.
std::vector<std::string> pretty(const std::vector<std::string_view>& lines) {
    const std::string text = prettyPrint(lines).text;
    std::vector<std::string> out;
    for (std::string_view line : editorLines(text)) out.emplace_back(line);
    if (lines.size() == 1 && text.empty()) out.emplace_back();
    EXPECT_EQ(out.size(), lines.size());
    return out;
}

std::string prettyText(std::string_view text) {
    std::string out;
    for (const std::string& line : pretty(fileLines(text))) out += line + "\n";
    return out;
}

}  // namespace

TEST(PrettyPrinter, Layouts) {
    using V = std::vector<std::string>;
    const struct {
        std::vector<std::string_view> in;
        V out;
    } cases[] = {
        {{}, {}},
        {{"", "   ", "  X = 1"}, {"", "    ", "    X = 1"}},
        // Statements inside /WHILE ... /WEND go one level deeper; marker lines stay out.
        {{" * /WHILE", " X = X + 1", " * /WEND", " Y = 1"}, {"    * /WHILE", "        X = X + 1", "    * /WEND", "    Y = 1"}},
        // /IF, /ELSE, /FI.
        {{" /IF", " A", " /ELSE", " B", " /FI", " C"}, {"    /IF", "        A", "    /ELSE", "        B", "    /FI", "    C"}},
        // A closing marker with no opener takes the level to 0, but a statement
        // is still laid out at level 1: in column 1 it would become a label.
        {{" /WEND", " X = 1", " /WHILE", " Y"}, {"    /WEND", "    X = 1", "    /WHILE", "    Y"}},
        {{" /WEND", " /WEND", "\tX = 1", "   ", "L1 Y = 2", "* c", "+ Z"},
         {"    /WEND", "    /WEND", "    X = 1", "    ", "L1 Y = 2", "* c", "+ Z"}},
        // Below level 1 labels, comments and continuations keep their own rules.
        {{" /FI", "LOOP X = 1", "*   c", ".  C", "L", ""}, {"    /FI", "LOOP X = 1", "* c", ". C", "L", ""}},
        // Comments and continuations keep their first character.
        {{"*", "*    note  ", "+   B)", ".  C"}, {"*   ", "*   note", "+   B)", ".   C"}},
        // Labels: the statement lines up at level x 4 + 1 when the label fits.
        {{"AB X = 1", "LOOP X = 1", "LONGLABEL  Y = 2", "END", "L   "}, {"AB  X = 1", "LOOP X = 1", "LONGLABEL Y = 2", "END", "L   "}},
        // A tab in column 1 is a statement without a label, like a blank.
        {{"\tOUTPUT = 'x'", "\t/WHILE", "\tX"}, {"    OUTPUT = 'x'", "    /WHILE", "        X"}},
        // Markers are case-sensitive and found inside longer words.
        {{" /if", " /FIX", " Z"}, {"    /if", "    /FIX", "    Z"}},
        // Bytes outside ASCII and NUL bytes pass through.
        {{std::string_view(" caf\xc3\xa9 \0 x", 10)}, {std::string("    caf\xc3\xa9 \0 x", 13)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pretty(c.in), c.out);
        // The editor's text, split in place, lays out the same.
        std::string editorText;
        for (size_t i = 0; i < c.in.size(); ++i) editorText += (i ? "\r\n" : "") + std::string(c.in[i]);
        EXPECT_EQ(prettyPrintText(editorText).text, prettyPrint(c.in).text);
    }
}

TEST(PrettyPrinter, LabelLinesAtDeeperLevels) {
    // At level 2 a short label is padded to column 9; a comment gets level x 4 - 2 blanks.
    EXPECT_EQ(pretty({" /WHILE", "LP X = 1", "* deep", " /WEND"}),
              (std::vector<std::string>{"    /WHILE", "LP      X = 1", "*       deep", "    /WEND"}));
}

TEST(PrettyPrinter, CountsLinesNotOccurrencesAndWarnsInOrder) {
    const PrettyResult r = prettyPrint({" /WHILE /WHILE", " /WHILE", " /WEND", " /IF", " /IF", " /IF"});
    EXPECT_EQ(r.counts.whileCount, 2);
    EXPECT_EQ(r.counts.wendCount, 1);
    EXPECT_EQ(r.counts.ifCount, 3);
    EXPECT_EQ(r.counts.fiCount, 0);
    EXPECT_EQ(unmatchedMarkerMessages(r.counts),
              (std::vector<std::string>{"Warning - /WHILE - /WEND unmatched, 2  and  1 occurrences.",
                                        "Warning - /IF - /FI unmatched, 3  and 0 occurrences."}));
    EXPECT_TRUE(unmatchedMarkerMessages(prettyPrint({" /WEND", " /WHILE"}).counts).empty());
}

TEST(PrettyPrinter, StrayClosingMarkerInACommentKeepsStatementsOffColumnOne) {
    // "/FILE" holds "/FI": the level drops to 0 after the comment, yet every
    // statement below it keeps its indentation and the counts are untouched.
    const std::vector<std::string_view> in = {
        "*       server for protocols that support it, SFTP/SCP/FILE",
        "        CURL_PROTO = 'FILE'",
        "        DEFINE('CURLGET(URL)')            :(CURLGET_END)",
        "CURLGET CURLGET = FETCH(URL)             :S(RETURN)F(FRETURN)",
        "* /IF the proxy is set",
        "        PROXY = ''",
        "* /FI",
        "        OUTPUT = CURL_PROTO",
    };
    const PrettyResult r = prettyPrint(in);
    EXPECT_EQ(pretty(in), (std::vector<std::string>{
                              "* server for protocols that support it, SFTP/SCP/FILE",
                              "    CURL_PROTO = 'FILE'",
                              "    DEFINE('CURLGET(URL)')            :(CURLGET_END)",
                              "CURLGET CURLGET = FETCH(URL)             :S(RETURN)F(FRETURN)",
                              "* /IF the proxy is set",
                              "    PROXY = ''",
                              "* /FI",
                              "    OUTPUT = CURL_PROTO",
                          }));
    EXPECT_EQ(r.counts.ifCount, 1);
    EXPECT_EQ(r.counts.fiCount, 2);
    EXPECT_EQ(unmatchedMarkerMessages(r.counts),
              (std::vector<std::string>{"Warning - /IF - /FI unmatched, 1  and 2 occurrences."}));
    // The layout is stable: a second run changes nothing.
    const std::vector<std::string> once = pretty(in);
    EXPECT_EQ(prettyPrint(std::vector<std::string_view>(once.begin(), once.end())).text, r.text);
}

TEST(PrettyPrinter, MixedMarkerLines) {
    int32_t level = 3, next = 0;
    MarkerCounts counts;
    scanMarkers(" /WHILE /WEND", level, next, counts);  // one level out, next stays there
    EXPECT_EQ(level, 2);
    EXPECT_EQ(next, 2);
    level = 3;
    scanMarkers(" /IF /FI", level, next, counts);  // an /IF line alone
    EXPECT_EQ(level, 3);
    EXPECT_EQ(next, 4);
    EXPECT_EQ(counts.fiCount, 0);
}

TEST(PrettyPrinter, TwiceEqualsOnce) {
    const char* programs[] = {
        "* Count the words of the input\n"
        "        &TRIM = 1\n"
        "        WORD = BREAK(' ') . W SPAN(' ')\n"
        "READ    LINE = INPUT              :F(DONE)\n"
        "* /WHILE a word is left\n"
        "NEXT    LINE WORD =                :F(READ)\n"
        "        N = N + 1                  :(NEXT)\n"
        "* /WEND\n"
        "DONE    OUTPUT = 'Words: ' N\n"
        "END\n",

        "        DEFINE('FACT(N)')            :(FACT_END)\n"
        "FACT    FACT = 1\n"
        "* /IF N > 1\n"
        "        LE(N,1)                      :S(RETURN)\n"
        "        FACT = N * FACT(N - 1)       :(RETURN)\n"
        "* /ELSE\n"
        "        FACT = 1\n"
        "* /FI\n"
        "FACT_END OUTPUT = FACT(5)\n"
        "END\n",

        "\tT = TABLE()\n"
        "LOOP\tLINE = INPUT :F(SHOW)\n"
        "  /WHILE\n"
        "\tT<LINE> = T<LINE> + 1\n"
        "  /IF\n"
        "+\t  :(LOOP)\n"
        "  /FI\n"
        "  /WEND\n"
        "SHOW OUTPUT = 'done'\n"
        "END\n",
    };
    for (const char* p : programs) {
        const std::string once = prettyText(p);
        EXPECT_EQ(prettyText(once), once) << once;
    }
}
